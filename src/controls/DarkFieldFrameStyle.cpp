/*
 * Lets the base style paint first, then strokes a translucent outline over line-edit and plain
 * frames on a dark palette. An invalid colour from frameColor tells drawPrimitive to keep the base
 * result.
 */
#include "controls/DarkFieldFrameStyle.h"

#include "controls/Appearance.h"

#include <QPainter>
#include <QStyleOption>

QColor DarkFieldFrameStyle::frameColor(const QPalette &palette)
{
    if (!Appearance::isDark(palette))
        return {};
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.22f);
    return color;
}

void DarkFieldFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A focused control keeps the frame the base style drew.
    const bool field = element == PE_FrameLineEdit;
    // Text views and other framed panels have the same edge, with square corners.
    if ((!field && element != PE_Frame) || !option || (option->state & State_HasFocus))
        return;
    const QColor color = frameColor(option->palette);
    if (!color.isValid())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1));
    painter->setBrush(Qt::NoBrush);
    const qreal radius = field ? 2 : 0;
    // The half-pixel inset keeps the 1-wide pen inside the rect: at width 100 its centre runs from
    // 0.5 to 99.5.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}
