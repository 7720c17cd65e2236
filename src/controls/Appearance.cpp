#include "controls/Appearance.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace Appearance {

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

bool isDark(const QWidget *widget)
{
    return isDark(widget ? widget->palette() : QApplication::palette());
}

QColor labelColor(const QWidget *widget)
{
    return (widget ? widget->palette() : QApplication::palette()).color(QPalette::WindowText);
}

} // namespace Appearance
