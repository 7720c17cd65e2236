#pragma once

#include "controls/lists/QXBadgeTextFieldCell.h"

// A badge with almost square corners, centred in its frame (file extensions), in the plain
// system font.
class QXBadgeSquareTextFieldCell : public QXBadgeTextFieldCell
{
public:
    QFont attributedStringFont() const override;
    QRectF badgeBackgroundRectWithResultingBounds(const QRectF &bounds) const override;
    QRectF badgeValueRectWithResultingBounds(const QRectF &bounds) const override;
    qreal cornerRadiusForHeight(qreal height) const override { return height * 0.1; }
};
