/*
 * Answers whether colours count as dark, supplies a dark palette, and gives a window the
 * background that controls have. That background is copied from the application's palette, so a
 * small event filter owned by the window copies it again whenever the application's palette
 * changes. darkPalette() only builds the palette; applying it is left to the caller.
 */
#include "controls/Appearance.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

void copyBaseToWindow(QWidget *window)
{
    // Only the window role is the window's own; every other role keeps following the
    // application's palette.
    QPalette palette = window->palette();
    // Read from the application's palette at each call, so a repeated call picks up the new colour
    // after a theme change.
    palette.setColor(QPalette::Window, QApplication::palette(window).color(QPalette::Base));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

// Being a child of the window it watches, it is deleted together with it and needs no other owner.
class ControlBackgroundFollower : public QObject
{
public:
    explicit ControlBackgroundFollower(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Setting the palette in response sends the window a PaletteChange, which is a different
        // event, so the filter does not set itself off again.
        if (event->type() == QEvent::ApplicationPaletteChange)
            copyBaseToWindow(static_cast<QWidget *>(watched));
        // Not consumed, so the window still handles the change itself.
        return false;
    }
};

} // namespace

namespace Appearance {

bool isDark(const QPalette &palette)
{
    // Judged by the window background: the (50, 50, 52) of darkPalette() has a lightness of about
    // 0.2 and counts as dark, white has 1.0 and does not. Exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

bool isDark(const QWidget *widget)
{
    // Without a widget the application's palette decides.
    return isDark(widget ? widget->palette() : QApplication::palette());
}

QColor labelColor(const QWidget *widget)
{
    return (widget ? widget->palette() : QApplication::palette()).color(QPalette::WindowText);
}

QPalette darkPalette()
{
    const QColor window(50, 50, 52);
    const QColor base(30, 30, 32);
    const QColor text(232, 232, 232);
    const QColor disabledText(128, 128, 128);
    const QColor highlight(38, 106, 186);
    // Built from one colour first, so that roles not set below still get values derived from it.
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 63));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(60, 60, 63));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 90, 90));
    palette.setColor(QPalette::Light, QColor(85, 85, 88));
    palette.setColor(QPalette::Midlight, QColor(70, 70, 73));
    palette.setColor(QPalette::Mid, QColor(45, 45, 47));
    palette.setColor(QPalette::Dark, QColor(20, 20, 21));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(90, 160, 240));
    palette.setColor(QPalette::LinkVisited, QColor(170, 130, 230));
    // setColor() without a group writes all groups, so the disabled colours must come after the
    // general ones or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 73));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

void useControlBackgroundForWindow(QWidget *window)
{
    if (!window)
        return;
    // The first copy is made here, since the follower acts only on later palette changes. One call
    // per window is enough.
    copyBaseToWindow(window);
    new ControlBackgroundFollower(window);
}

} // namespace Appearance
