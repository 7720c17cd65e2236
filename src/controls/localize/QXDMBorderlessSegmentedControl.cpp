/*
 * Keeps a list of image and label pairs and paints them as columns of equal width. The setters
 * change the list or the selection and ask for a repaint. Painting and mouse presses both take
 * their rectangles from frameForSegment(), so the area that reacts is the area that is drawn.
 * Setting a label or image on an index outside the list does nothing, while selecting such an
 * index clears the selection to -1.
 */
#include "controls/localize/QXDMBorderlessSegmentedControl.h"

#include "controls/localize/QXDMBorderlessSegmentedCell.h"

#include <QMouseEvent>
#include <QPainter>

QXDMBorderlessSegmentedControl::QXDMBorderlessSegmentedControl(QWidget *parent) : QWidget(parent) {}

void QXDMBorderlessSegmentedControl::awakeFromNib()
{
    adjustSize();
}

void QXDMBorderlessSegmentedControl::adjustSize()
{
    // At y 40 and height 24 this gives y 22 and height 60, with the centre still at 52. Each call
    // grows the control again, so awakeFromNib(), which wake() lets through once, is the place for
    // it.
    const QRect frame = geometry();
    setGeometry(frame.x(), frame.y() - 18, frame.width(), frame.height() + 36);
    setMinimumHeight(height()); // a layout keeps the new height
    update();
}

void QXDMBorderlessSegmentedControl::setSegmentCount(int count)
{
    m_segments.resize(qMax(0, count));
    // A selection beyond the shortened list is dropped, not moved to the last segment.
    if (m_selected >= segmentCount())
        m_selected = -1;
    update();
}

void QXDMBorderlessSegmentedControl::setLabel(const QString &label, int segment)
{
    if (segment >= 0 && segment < segmentCount()) {
        m_segments[segment].label = label;
        update();
    }
}

QString QXDMBorderlessSegmentedControl::labelForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? m_segments[segment].label : QString();
}

void QXDMBorderlessSegmentedControl::setImage(const QImage &image, int segment)
{
    if (segment >= 0 && segment < segmentCount()) {
        m_segments[segment].image = image;
        update();
    }
}

void QXDMBorderlessSegmentedControl::setSelectedSegment(int segment)
{
    m_selected = segment >= 0 && segment < segmentCount() ? segment : -1;
    update();
}

QRectF QXDMBorderlessSegmentedControl::frameForSegment(int segment) const
{
    if (segmentCount() == 0)
        return QRectF();
    // The width stays fractional: 100 points over 3 segments gives 33.33 each, so the columns fill
    // the control without a remainder.
    const double width = double(this->width()) / segmentCount();
    return QRectF(segment * width, 0, width, height());
}

void QXDMBorderlessSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < segmentCount(); ++i)
        QXDMBorderlessSegmentedCell::drawSegment(painter, frameForSegment(i), m_segments[i].image, m_segments[i].label,
                                                 i == m_selected, this);
}

void QXDMBorderlessSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < segmentCount(); ++i) {
        // QRectF counts its edges as inside, so a press exactly on a shared edge goes to the left
        // segment, which is tried first.
        if (frameForSegment(i).contains(event->position())) {
            // Selected before the signal, so that a slot reading selectedSegment() gets the new
            // index.
            setSelectedSegment(i);
            emit segmentActivated(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
