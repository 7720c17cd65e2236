/*
 * Draws a button in separate passes for face, image and title. Each pass asks a virtual method for
 * its colour and hands the painting to a shared helper, so a subclass can change the look by
 * overriding only colours or the font. Enabled, pressed and focus arrive with each call in
 * QXCellState, while hover and the tags are kept in the cell between calls. Painting helpers save
 * and restore the painter, so one pass leaves no pen, opacity or render hint behind for the next.
 */
#include "controls/buttons/QXButtonCell.h"

#include "controls/QXImageAdditions.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

void QXButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                                      const QXCellState &state) const
{
    const QColor fill = bezelColor(view, state);
    // Both tests are needed: a default QColor is invalid yet reports alpha 255, so the alpha test
    // alone would let it through.
    if (!fill.isValid() || fill.alpha() == 0)
        return;
    painter.save();
    painter.fillRect(insetFrame(frame), fill);
    painter.restore();
}

void QXButtonCell::drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *view,
                             const QXCellState &state) const
{
    if (image.isNull() || image.height() <= 0)
        return;
    drawTinted(painter, image, frame, imageTint(view, state));
}

QRectF QXButtonCell::drawTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                               const QXCellState &state) const
{
    return drawStyledTitle(painter, title, frame, view, state, titleAlignment());
}

QColor QXButtonCell::bezelColor(const QWidget *, const QXCellState &) const
{
    return QColor();
}

QColor QXButtonCell::imageTint(const QWidget *, const QXCellState &) const
{
    return QColor();
}

QColor QXButtonCell::titleColor(const QWidget *view, const QXCellState &state) const
{
    // The colour group depends only on the enabled flag, so a button in an inactive window keeps
    // its active title colour.
    const QPalette palette = view ? view->palette() : QApplication::palette();
    return palette.color(state.enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
}

QFont QXButtonCell::titleFont() const
{
    return systemFont(13);
}

Qt::Alignment QXButtonCell::titleAlignment() const
{
    return (m_alignTag == 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
}

QFont QXButtonCell::systemFont(int pixels, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QRectF QXButtonCell::insetFrame(const QRectF &frame)
{
    return QRectF(frame.x(), frame.y() + 1, frame.width(), frame.height() - 2);
}

void QXButtonCell::drawFocusRing(QPainter &painter, const QRectF &frame, const QWidget *view, const QXCellState &state)
{
    if (!state.showsFirstResponder)
        return;
    QColor ring = view ? view->palette().color(QPalette::Highlight) : QColor(Qt::blue);
    ring.setAlphaF(0.5f);
    // Around the whole button: the title's frame may be moved or cut by the cell.
    const QRectF bounds = view ? QRectF(view->rect()) : frame;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the path, so insetting by 1 keeps the whole stroke inside:
    // for an 80 x 22 button the path runs from 1 to 79 and the stroke covers 0 to 80.
    painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

QRectF QXButtonCell::drawStyledTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                                     const QXCellState &state, Qt::Alignment alignment) const
{
    painter.save();
    drawFocusRing(painter, frame, view, state);
    painter.setFont(titleFont());
    painter.setPen(titleColor(view, state));
    QRectF used;
    painter.drawText(frame, int(alignment) | Qt::TextSingleLine, title, &used);
    painter.restore();
    return used;
}

void QXButtonCell::drawTinted(QPainter &painter, const QImage &image, const QRectF &frame, const QColor &tint,
                              double opacity)
{
    if (image.isNull() || image.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplied, not replaced, so an opacity the caller has already set still counts: 0.5 on a
    // painter at 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QImage drawn = tint.isValid() ? QXImageAdditions::tintedImageWithColor(image, tint) : image;
    // The source rectangle is in image pixels and the frame in button coordinates, so a 32 x 32
    // pixel image scales into a 16 x 16 frame.
    painter.drawImage(frame, drawn, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.restore();
}
