/*
 * Draws a flat tab button in two stages: faceWithFrame() works out rectangles, lines and colours
 * without painting, and drawBezelWithFrame() paints the parts whose colour is valid. A part is
 * therefore left out by giving it no colour. Hover, highlight, the background tag and the light or
 * dark appearance decide the face. Title and image are drawn separately and depend on the cell
 * state alone for font and opacity.
 */
#include "controls/tabs/QXDMInverseTabButtonCell.h"

#include "controls/buttons/KitColors.h"

#include <QPainter>

namespace {
QColor withAlpha(QColor color, double alpha)
{
    // Replaces the colour's own alpha and does not multiply it. The colour is a copy, so the
    // caller's stays unchanged.
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

double QXDMInverseTabButtonCell::baseShadeFraction() const
{
    // The share of black mixed into the resting background: tag 3 leaves it as it is, and a tag
    // not listed gets the strongest shade, 0.2.
    switch (m_backgroundTag) {
    case 1:
        return 0.125;
    case 2:
        return 0.075;
    case 3:
        return 0.0;
    default:
        return 0.2;
    }
}

bool QXDMInverseTabButtonCell::isDarkAppearance(const QWidget *view)
{
    // Judged by the label colour: bright text, with an HSV value above one half, means a dark
    // background.
    return KitColors::tertiaryLabel(view).valueF() > 0.5;
}

QXDMInverseTabButtonCell::Face QXDMInverseTabButtonCell::faceWithFrame(const QRectF &frame, const QWidget *view,
                                                                       const QXCellState &state) const
{
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const QColor edge = KitColors::tertiaryLabel(view);
    const bool dark = isDarkAppearance(view);
    const QColor background = KitColors::controlBackground(view);
    // Qt's pixels lie right of and below their coordinates: the edge at w is drawn in the last
    // column and the bottom line in the last row.
    const qreal edgeX = x + w - 0.5;
    Face face;
    if (state.enabled) {
        // An enabled cell that is highlighted gets neither fill nor right edge, only the bottom
        // line set further down.
        if (!state.highlighted) {
            if (isHover()) {
                // Hover lightens the full width, while the resting fill stops one column short and
                // leaves that column to the edge line. At height 24 both fill rows 1 to 22,
                // keeping the top row free and the last one for the bottom line.
                face.rect = QRectF(x, y + 1, w, h - 2);
                face.fill = KitColors::blended(background, 0.125, Qt::white);
            } else {
                face.rect = QRectF(x, y + 1, w - 1, h - 2);
                face.fill = KitColors::blended(background, baseShadeFraction(), Qt::black);
            }
            face.rightEdge = QLineF(edgeX, y + h - 1, edgeX, y + 1);
            face.rightEdgeColor = withAlpha(edge, dark ? 0.375 : 0.475);
        }
        // At y 0 and height 24 the line lies at 23.5, the middle of the last row.
        face.bottomLine = QLineF(x, y + h - 0.5, x + w + 0.5, y + h - 0.5);
        face.bottomLineColor = dark ? withAlpha(edge, 0.175) : edge;
    } else {
        // No fill colour is set for a disabled cell, so drawBezelWithFrame() does not paint this
        // rectangle.
        face.rect = QRectF(x, y + 1, w - 1, h - 2);
        if (!isHover()) {
            // Runs down to y + h, one point further than in the enabled case, as no bottom line is
            // drawn here. Under hover a disabled cell draws nothing at all.
            face.rightEdge = QLineF(edgeX, y + h, edgeX, y + 1);
            face.rightEdgeColor = withAlpha(edge, dark ? 0.175 : 0.475);
        }
    }
    return face;
}

void QXDMInverseTabButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                                                  const QXCellState &state) const
{
    const Face face = faceWithFrame(frame, view, state);
    // The pens set below must not leak into what the caller draws next.
    painter.save();
    if (face.fill.isValid())
        painter.fillRect(face.rect, face.fill);
    if (face.rightEdgeColor.isValid()) {
        painter.setPen(QPen(face.rightEdgeColor, 1));
        painter.drawLine(face.rightEdge);
    }
    if (face.bottomLineColor.isValid()) {
        painter.setPen(QPen(face.bottomLineColor, 1));
        painter.drawLine(face.bottomLine);
    }
    painter.restore();
}

void QXDMInverseTabButtonCell::drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *,
                                         const QXCellState &state) const
{
    // An invalid colour is passed as the tint, so the state reaches the image only through its
    // opacity.
    drawTinted(painter, image, frame, QColor(), imageOpacity(state));
}

QRectF QXDMInverseTabButtonCell::drawTitle(QPainter &painter, const QString &title, const QRectF &frame,
                                           const QWidget *view, const QXCellState &state) const
{
    painter.save();
    // The ring is drawn before the text, so the title lies on top of it.
    drawFocusRing(painter, frame, view, state);
    painter.setFont(titleFontForState(state));
    painter.setPen(titleColor(view, state));
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, title);
    painter.restore();
    // The result is an empty rectangle whatever was drawn, so callers cannot take the title's
    // extent from it.
    return QRectF();
}

QColor QXDMInverseTabButtonCell::titleColor(const QWidget *view, const QXCellState &state) const
{
    // The disabled state gets the main label colour and, in titleFontForState(), the heavier
    // weight, so a disabled tab stands out from the enabled ones. The two methods have to change
    // together.
    return state.enabled ? KitColors::secondaryLabel(view) : KitColors::label(view);
}

QFont QXDMInverseTabButtonCell::titleFontForState(const QXCellState &state) const
{
    return systemFont(11, state.enabled ? QFont::Light : QFont::Medium);
}
