/*
 * Swaps the application's palette for a dark one and back as the desktop's preference changes.
 * start() connects the change signal to apply() and then calls apply() itself with the present
 * preference.
 */
#include "app/DesktopAppearance.h"

#include "controls/Appearance.h"

#include <QApplication>
#include <QWidget>

namespace {

// Widgets under a style sheet keep the palette they were polished with; polishing them again
// lets them follow the new one.
void repolishStyleSheets()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (!widget->styleSheet().isEmpty())
            widget->setStyleSheet(widget->styleSheet());
}

} // namespace

DesktopAppearance::DesktopAppearance(QObject *parent) : QObject(parent), m_platformPalette(QApplication::palette()) {}

void DesktopAppearance::start()
{
    // A second start() must not connect again, or each change would arrive twice.
    if (!m_colorScheme) {
        m_colorScheme = new ColorScheme(this);
        connect(m_colorScheme, &ColorScheme::preferenceChanged, this, &DesktopAppearance::apply);
    }
    apply(ColorScheme::desktopPreference());
}

void DesktopAppearance::apply(ColorScheme::Preference preference)
{
    const bool wantsDark = preference == ColorScheme::Preference::PreferDark;
    // The palette is saved just before the swap, as it may have changed since construction.
    if (wantsDark && !m_usesDarkPalette && !Appearance::isDark(QApplication::palette())) {
        m_platformPalette = QApplication::palette();
        QApplication::setPalette(Appearance::darkPalette());
        m_usesDarkPalette = true;
        repolishStyleSheets();
    } else if (!wantsDark && m_usesDarkPalette) {
        // Only a palette swapped in above is undone.
        QApplication::setPalette(m_platformPalette);
        m_usesDarkPalette = false;
        repolishStyleSheets();
    }
}
