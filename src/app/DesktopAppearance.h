#pragma once

#include "platform/ColorScheme.h"

#include <QObject>
#include <QPalette>

// Gives the program the desktop's light or dark look. When the desktop prefers dark and the
// platform handed Qt a light palette, the dark palette takes its place; when the desktop
// turns light again, the platform's palette comes back. A palette that is dark already (a
// platform theme or style that follows the desktop) is left alone.
class DesktopAppearance : public QObject
{
    Q_OBJECT
public:
    explicit DesktopAppearance(QObject *parent = nullptr);

    // Follows the desktop from now on, starting with its present choice.
    void start();
    void apply(ColorScheme::Preference preference);
    bool usesDarkPalette() const { return m_usesDarkPalette; }

private:
    ColorScheme *m_colorScheme = nullptr;
    QPalette m_platformPalette;
    bool m_usesDarkPalette = false;
};
