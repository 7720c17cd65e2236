#include "controls/buttons/KitColors.h"

#include "controls/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace KitColors {

namespace {
// The system's colours for the view's class: a window that paints its own background (the
// preferences window takes the control background) does not change them.
QPalette paletteOf(const QWidget *view)
{
    return view ? QApplication::palette(view) : QApplication::palette();
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

QColor grey(double level, double alpha)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

QColor blended(const QColor &color, double fraction, const QColor &toward)
{
    const auto mix = [fraction](float from, float to) { return float(from * (1.0 - fraction) + to * fraction); };
    const QColor rgb = color.toRgb();
    const QColor target = toward.toRgb();
    return QColor::fromRgbF(mix(rgb.redF(), target.redF()), mix(rgb.greenF(), target.greenF()),
                            mix(rgb.blueF(), target.blueF()), rgb.alphaF());
}

QColor windowBackground(const QWidget *view)
{
    return paletteOf(view).color(QPalette::Active, QPalette::Window);
}

QColor controlBackground(const QWidget *view)
{
    return paletteOf(view).color(QPalette::Active, QPalette::Base);
}

QColor controlAccent(const QWidget *view)
{
    return paletteOf(view).color(QPalette::Active, QPalette::Highlight);
}

QColor controlLightHighlight(const QWidget *)
{
    // White in the light and the dark appearance alike: the rounded faces darken it, and a
    // dark palette's Light role would leave them black on black.
    return QColor(Qt::white);
}

QColor unemphasizedSelectedContentBackground(const QWidget *view)
{
    return paletteOf(view).color(QPalette::Active, QPalette::Midlight);
}

QColor disabledControlText(const QWidget *view)
{
    return paletteOf(view).color(QPalette::Disabled, QPalette::ButtonText);
}

QColor label(const QWidget *view)
{
    return paletteOf(view).color(QPalette::Active, QPalette::WindowText);
}

QColor secondaryLabel(const QWidget *view)
{
    return withAlpha(label(view), 0.5);
}

QColor tertiaryLabel(const QWidget *view)
{
    return withAlpha(label(view), 0.26);
}

QColor darkGray()
{
    return grey(1.0 / 3.0);
}

bool isDarkAppearance(const QWidget *view)
{
    return Appearance::isDark(paletteOf(view));
}

QColor gray()
{
    return grey(0.5);
}

} // namespace KitColors
