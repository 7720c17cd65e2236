/*
 * Fills its rectangle with a colour chosen by the kind. The choice and the drawing are static, so
 * they also work with a foreign painter and no widget; paintEvent() merely passes in its own.
 */
#include "controls/lists/QXZelvarTableCellKindView.h"

#include <QPainter>

QXZelvarTableCellKindView::QXZelvarTableCellKindView(QWidget *parent) : QWidget(parent) {}

void QXZelvarTableCellKindView::setBackgroundStyle(qint64 style)
{
    m_backgroundStyle = style;
    update();
}

std::optional<QColor> QXZelvarTableCellKindView::fillColorForKind(const QVariant &kind)
{
    // Starts as true because a missing kind skips the conversion and counts as 0. Text such as
    // "abc" sets it to false and gets no colour.
    bool ok = true;
    const qlonglong value = kind.isValid() && !kind.isNull() ? kind.toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    if (value == 0)
        return QColor::fromRgbF(0.973f, 0.137f, 0.173f, 0.35f);
    if (value == 1)
        return QColor::fromRgbF(0.282f, 0.676f, 0.041f, 0.47f);
    return std::nullopt;
}

void QXZelvarTableCellKindView::drawKind(QPainter &painter, const QRectF &rect, const QVariant &kind)
{
    if (const std::optional<QColor> color = fillColorForKind(kind))
        painter.fillRect(rect, *color);
}

void QXZelvarTableCellKindView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawKind(painter, QRectF(rect()), m_kind);
}
