/*
 * Paints the widget's whole rectangle with a horizontal gradient picked from the stored kind;
 * storing a kind only schedules the repaint that shows it.
 */
#include "controls/QXZelvarKindView.h"

#include <QPainter>

void QXZelvarKindView::setKind(const QVariant &kind)
{
    m_kind = kind;
    update();
}

QLinearGradient QXZelvarKindView::gradientForKind(const QVariant &kind, double width)
{
    QLinearGradient gradient(0, 0, width, 0);
    // A variant that cannot be read as a number converts to 0, so it takes the red too.
    if (kind.toInt() == 0) {
        gradient.setColorAt(0, QColor::fromRgbF(0.973f, 0.137f, 0.173f, 0.35f));
        gradient.setColorAt(1, QColor::fromRgbF(0.973f, 0.137f, 0.173f, 0.25f));
    } else {
        gradient.setColorAt(0, QColor::fromRgbF(0.282f, 0.676f, 0.041f, 0.47f));
        gradient.setColorAt(1, QColor::fromRgbF(0.282f, 0.676f, 0.041f, 0.35f));
    }
    return gradient;
}

void QXZelvarKindView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), gradientForKind(m_kind, width()));
}
