#pragma once

class QColor;
class QPalette;
class QWidget;

// The light or dark appearance, told by the palette: a window colour whose lightness is below
// one half means dark.
namespace Appearance {
bool isDark(const QPalette &palette);
// The widget's palette, or the application's when there is no widget.
bool isDark(const QWidget *widget = nullptr);
// The label (window text) colour of the widget's palette, or the application's.
QColor labelColor(const QWidget *widget = nullptr);

// The dark counterpart of the standard light palette, for desktops that ask for a dark look
// while the platform gives Qt a light palette.
QPalette darkPalette();

// Paints `window`'s background in the control background (the palette's base colour), now
// and after every change of the application's palette.
void useControlBackgroundForWindow(QWidget *window);
} // namespace Appearance
