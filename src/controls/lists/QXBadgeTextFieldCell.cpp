/*
 * Measures and paints a text badge. Drawing insets the cell frame, derives the background from the
 * text size and the height, then places the text from that background. Font, size, rectangles,
 * radius and colours come through virtual methods, so a subclass changes the look without its own
 * drawing code. Text, colours and style must be set before drawWithFrame is called.
 */
#include "controls/lists/QXBadgeTextFieldCell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QFont QXBadgeTextFieldCell::systemFont(bool bold)
{
    QFont font;
    // Rows are measured in device-independent pixels, so the size is a pixel size.
    font.setPixelSize(11);
    font.setBold(bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
    return font;
}

QFont QXBadgeTextFieldCell::attributedStringFont() const
{
    return systemFont(true);
}

QSizeF QXBadgeTextFieldCell::badgeValueSize() const
{
    // The virtual font is measured, so a subclass with another font gets a badge of matching
    // width.
    const QFontMetricsF metrics(attributedStringFont());
    return QSizeF(metrics.horizontalAdvance(m_stringValue), metrics.height());
}

QRectF QXBadgeTextFieldCell::resultingBoundsWithCellFrame(const QRectF &cellFrame)
{
    return cellFrame.adjusted(1, 1, -1, -1);
}

QRectF QXBadgeTextFieldCell::badgeBackgroundRectWithResultingBounds(const QRectF &bounds) const
{
    const QSizeF value = badgeValueSize();
    const qreal h = bounds.height();
    // The extra h gives the text half a height of room at both ends. Bounds at x 1, 58 wide and 14
    // high, with a text 20.5 wide, give a pill from 24 to 58.
    return QRectF(std::floor(bounds.x() + bounds.width() - (value.width() + h)), bounds.y(),
                  std::floor(value.width() + h), h);
}

QRectF QXBadgeTextFieldCell::badgeValueRectWithResultingBounds(const QRectF &bounds) const
{
    const QRectF background = badgeBackgroundRectWithResultingBounds(bounds);
    const QSizeF value = badgeValueSize();
    const qreal h = bounds.height();
    // The text's top is placed by its line height: with h 14 and a line of 13 it lies 1 above the
    // pill's top.
    return QRectF(background.x() + (h - 1) / 2, background.y() + std::floor((h - 1 - value.height()) / 2) - 1,
                  value.width(), h);
}

void QXBadgeTextFieldCell::drawWithFrame(QPainter &painter, const QRectF &cellFrame) const
{
    const QRectF bounds = resultingBoundsWithCellFrame(cellFrame);
    const QRectF background = badgeBackgroundRectWithResultingBounds(bounds);
    const qreal radius = cornerRadiusForHeight(bounds.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (m_backgroundStyle == 1) {
        // A soft white edge in place of a shadow, so the pill stands out on dark rows.
        QPainterPath glow;
        // The edge is 1 wider all round and painted first, so the pill covers all but its rim.
        glow.addRoundedRect(background.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
        painter.fillPath(glow, QColor(255, 255, 255, 110));
    }
    QPainterPath path;
    path.addRoundedRect(background, radius, radius);
    painter.fillPath(path, fillColor());
    painter.setFont(attributedStringFont());
    painter.setPen(textColor());
    painter.drawText(badgeValueRectWithResultingBounds(bounds), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     m_stringValue);
    painter.restore();
}
