/*
 * Paints a small round push button. A paint event copies the widget's enabled and pressed flags
 * into a fresh state, then has the cell draw the disc and, over it, the icon if one is set. The
 * drawing code works only from its arguments and fixed sizes, so a press shows only once the
 * widget is repainted.
 */
#include "controls/buttons/QXRounddButton.h"

#include "controls/buttons/KitColors.h"

#include <QPainter>
#include <QPainterPath>

void QXRounddButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &, const QWidget *view,
                                            const QXCellState &state) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Width 0: the thinnest line the device draws.
    QPen pen(strokeColor(state), 0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(bezelColor(view, state));
    // The disc spans x 3 to 15 and y 2 to 14, which leaves room for its edge inside the 18 x 16
    // size hint.
    painter.drawEllipse(discRect());
    painter.restore();
}

void QXRounddButtonCell::drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *,
                                   const QXCellState &) const
{
    if (image.isNull() || image.height() <= 0)
        return;
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(frame, 8, 8);
    painter.setClipPath(clip);
    // The source rectangle counts image pixels, so a 24 x 24 image made for a ratio of 2 is drawn
    // whole into 12 x 12 points.
    painter.drawImage(QRectF(frame.topLeft(), QSizeF(12, 12)), image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.restore();
}

QColor QXRounddButtonCell::bezelColor(const QWidget *, const QXCellState &state) const
{
    return KitColors::grey(state.highlighted ? 0.708 : 0.908);
}

QColor QXRounddButtonCell::strokeColor(const QXCellState &state) const
{
    return state.highlighted ? QColor(Qt::white) : KitColors::gray();
}

QXRounddButton::QXRounddButton(QWidget *parent)
    : QAbstractButton(parent), m_cell(std::make_unique<QXRounddButtonCell>())
{}

QXRounddButton::~QXRounddButton() = default;

void QXRounddButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QXCellState state;
    state.enabled = isEnabled();
    state.highlighted = isDown();
    const QRectF frame(rect());
    m_cell->drawBezelWithFrame(painter, frame, this, state);
    if (!icon().isNull())
        m_cell->drawImage(painter, icon().pixmap(QSize(12, 12), devicePixelRatioF()).toImage(), frame, this, state);
}
