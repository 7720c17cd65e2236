/*
 * Derives both colours from the background style, so colours given to the inherited setters have
 * no effect on drawing, and shifts the text within the inherited pill.
 */
#include "controls/lists/QXCenteredBadgeTextFieldCell.h"

#include <cmath>

QRectF QXCenteredBadgeTextFieldCell::badgeValueRectWithResultingBounds(const QRectF &bounds) const
{
    const QRectF background = badgeBackgroundRectWithResultingBounds(bounds);
    const QSizeF value = badgeValueSize();
    const qreal h = bounds.height();
    // With h 14 and a line of 13 the text's top lies 1.5 above the pill's top.
    return QRectF(background.x() + h / 2, background.y() + std::floor((h - value.height()) / 2) - 1.5, value.width(),
                  h);
}

QColor QXCenteredBadgeTextFieldCell::fillColor() const
{
    return backgroundStyle() == 1 ? QColor(Qt::white) : QColor(Qt::gray);
}

QColor QXCenteredBadgeTextFieldCell::textColor() const
{
    return backgroundStyle() == 1 ? QColor(Qt::gray) : QColor(Qt::white);
}
