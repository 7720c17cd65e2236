#pragma once

#include <QColor>

class QWidget;

// The named system colours that the kit's cells draw with, taken from the application's
// palette for the view's class so that they follow the light or dark appearance, and the
// fixed greys of the kit.
namespace KitColors {

// Grey `level` in RGB (red = green = blue), with `alpha`.
QColor grey(double level, double alpha = 1.0);
// `fraction` of `toward` and 1 - `fraction` of `color`, per component; alpha stays the colour's.
QColor blended(const QColor &color, double fraction, const QColor &toward);

QColor windowBackground(const QWidget *view);
QColor controlBackground(const QWidget *view);
QColor controlAccent(const QWidget *view);
QColor controlLightHighlight(const QWidget *view);
QColor unemphasizedSelectedContentBackground(const QWidget *view);
QColor disabledControlText(const QWidget *view);
QColor label(const QWidget *view);
// The label colour at the alpha of secondary and tertiary labels.
QColor secondaryLabel(const QWidget *view);
QColor tertiaryLabel(const QWidget *view);
// One third and one half grey.
QColor darkGray();
// Whether the system colours are those of the dark appearance.
bool isDarkAppearance(const QWidget *view);
QColor gray();

} // namespace KitColors
