#pragma once

#include "controls/lists/QXBadgeTextFieldCell.h"

// The badge that takes its colours from the row alone: a gray pill with white text, a white
// pill with gray text on dark or emphasised rows.
class QXCenteredBadgeTextFieldCell : public QXBadgeTextFieldCell
{
public:
    QRectF badgeValueRectWithResultingBounds(const QRectF &bounds) const override;
    QColor fillColor() const override;
    QColor textColor() const override;
};
