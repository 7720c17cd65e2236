#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// A popover: a frameless panel anchored to an edge of a rectangle in a view. A transient
// popover is a Qt::Popup and closes when the user clicks anywhere outside it.
//
// Edges as the callers give them: 0 the left, 1 the top, 2 the right, 3 the bottom of the
// anchor (the edge away from the window's title bar). A popover that does not fit on the
// screen on that side opens on the opposite one.
//
// A click outside a transient popover closes it; on another button it also presses that button,
// so one click on another toolbar button opens that button's popover. A click on the popover's
// own anchor only closes it.
class QXPopover : public QWidget
{
    Q_OBJECT
public:
    enum class Behavior { ApplicationDefined = 0, Transient = 1, Semitransient = 2 };
    enum Edge { MinXEdge = 0, MinYEdge = 1, MaxXEdge = 2, MaxYEdge = 3 };

    explicit QXPopover(Behavior behavior = Behavior::Transient, QWidget *parent = nullptr);

    Behavior behavior() const { return m_behavior; }
    // The content fills the popover; the popover takes the content size.
    void setContentView(QWidget *content);
    QWidget *contentView() const { return m_content; }
    void setContentSize(const QSize &size);
    QSize contentSize() const { return m_contentSize; }
    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }

    void showRelativeToRect(const QRect &rect, QWidget *view, int edge);
    bool isShown() const { return isVisible(); }
    QWidget *anchorView() const { return m_anchor; }
    // Where a popover of `size` goes for `anchor` (global coordinates) on `screen`.
    static QPoint placement(const QRect &anchor, const QSize &size, int edge, const QRect &screen);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Behavior m_behavior;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_anchor;
    QSize m_contentSize;
    bool m_animates = true;
    bool m_closedSent = false;
};
