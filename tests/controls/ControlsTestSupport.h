#pragma once

#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

// Sets "prefs_DisableAnimation" for the life of the object and removes it afterwards.
class AnimationSwitch
{
public:
    explicit AnimationSwitch(bool disabled)
    {
        UserDefaults::setValue(QStringLiteral("prefs_DisableAnimation"), disabled);
    }
    ~AnimationSwitch() { UserDefaults::removeValue(QStringLiteral("prefs_DisableAnimation")); }
    AnimationSwitch(const AnimationSwitch &) = delete;
    AnimationSwitch &operator=(const AnimationSwitch &) = delete;
};

// Runs a few turns of the event loop without waiting: enough for zero-delay calls that
// schedule further zero-delay calls.
inline void runEventLoopTurns(int turns = 6)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

inline QImage solidImage(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A palette whose control and window backgrounds are `base`, with `text` as the window's text.
inline QPalette paletteWithBase(const QColor &base, const QColor &text)
{
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}
