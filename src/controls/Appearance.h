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
} // namespace Appearance
