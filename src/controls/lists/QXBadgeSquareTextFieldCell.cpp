/*
 * Replaces the font and geometry that the inherited drawing asks for, so that the badge sits in
 * the middle of its bounds instead of at the right.
 */
#include "controls/lists/QXBadgeSquareTextFieldCell.h"

#include <cmath>

QFont QXBadgeSquareTextFieldCell::attributedStringFont() const
{
    return systemFont(false);
}

QRectF QXBadgeSquareTextFieldCell::badgeBackgroundRectWithResultingBounds(const QRectF &bounds) const
{
    const QSizeF value = badgeValueSize();
    const qreal h = bounds.height();
    // With bounds 60 wide and 14 high at x 0 and a text 20 wide, the badge is 34 wide and starts
    // at 13.
    return QRectF(std::floor(bounds.x() + (bounds.width() - (value.width() + h)) / 2), bounds.y(),
                  std::floor(value.width() + h), h);
}

QRectF QXBadgeSquareTextFieldCell::badgeValueRectWithResultingBounds(const QRectF &bounds) const
{
    const QRectF background = badgeBackgroundRectWithResultingBounds(bounds);
    const QSizeF value = badgeValueSize();
    const qreal h = bounds.height();
    return QRectF(background.x() + h / 2, background.y() + std::floor((h - value.height()) / 2), value.width(), h);
}
