#pragma once

#include <QWidget>

// A view that lies over other controls: a click on it gives the keyboard focus to the
// frontmost sibling under the pointer and then takes its own course.
class QXClickThruView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The deepest widget of the frontmost visible sibling of `view` (other than `view`) under
    // `location`, given in the parent's coordinates; null when there is none.
    static QWidget *findNextSiblingBelowEventLocation(const QWidget *view, const QPoint &location);
    // The focusable widget that a click on `hit` focuses: `hit` or its nearest ancestor that
    // takes the focus by click.
    static QWidget *clickFocusTarget(QWidget *hit);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
