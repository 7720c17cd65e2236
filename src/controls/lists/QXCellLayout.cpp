/*
 * Turns a part's edge distances into a rectangle within a row, and looks up a text part's colour
 * by role and number.
 */
#include "controls/lists/QXCellLayout.h"

QRectF QXCellFrame::resolvedIn(const QRectF &row) const
{
    // In a row 200 wide, left 10 and right 20 give a width of 170; with left -1, right 20 and
    // width 50 the part starts at 130.
    qreal x = row.left() + left;
    qreal w = width;
    if (left >= 0 && right >= 0)
        w = row.width() - left - right;
    else if (left < 0 && right >= 0)
        x = row.right() - right - width;
    const qreal y = top < 0 ? row.top() + (row.height() - height) / 2 : row.top() + top;
    return QRectF(x, y, qMax<qreal>(0, w), height);
}

QColor QXCellAppearance::textColor(QXCellOutlet outlet, int index) const
{
    // Numbers start at 1 and are clamped: 0 reads the first slot, 9 the sixth.
    const int i = qBound(1, index, 6) - 1;
    switch (outlet) {
    case QXCellOutlet::BlackTextField:
        return black[i];
    case QXCellOutlet::DarkGreyTextField:
        return darkGrey[i];
    case QXCellOutlet::GreyTextField:
        return grey[i];
    case QXCellOutlet::LightGreyTextField:
        return lightGrey[i];
    default:
        return QColor();
    }
}
