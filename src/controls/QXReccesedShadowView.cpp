#include "controls/QXReccesedShadowView.h"

#include "controls/BackgroundViews.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

void QXReccesedShadowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QColor background = QXBackgroundView::controlBackground(this);
    // Opaque at the bottom, a little translucent at the top.
    QLinearGradient fill(bounds.bottomLeft(), bounds.topLeft());
    fill.setColorAt(0, background);
    fill.setColorAt(1, withAlpha(background, 0.8));
    painter.fillRect(bounds, fill);

    // A huge disc just left of the view touches its left edge at half height; only the blur
    // of its edge, moved one point right, falls into the view. The blur is drawn as a few
    // rings of falling strength.
    const QColor shadow = withAlpha(palette().color(QPalette::WindowText), 0.5);
    const QPointF centre(bounds.left() - kShadowRadius + 1, bounds.center().y());
    painter.setPen(Qt::NoPen);
    constexpr int steps = 6;
    for (int i = steps; i >= 1; --i) {
        const double spread = kShadowBlur * i / steps;
        QPainterPath ring;
        ring.addEllipse(centre, kShadowRadius + spread, kShadowRadius + spread);
        painter.setBrush(withAlpha(shadow, 0.35 / steps * (steps - i + 1)));
        painter.drawPath(ring);
    }
}
