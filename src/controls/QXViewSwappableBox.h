#pragma once

#include <QFrame>
#include <QPointer>

class QXAnimationGroup;

// A box whose content view is exchanged with a cross-fade: the present view fades out
// (0.175 s), then the new one fades in (0.175 s). The first view fades in over 0.35 s.
// "prefs_DisableAnimation" makes every duration 0; the phases still complete in order at
// the following turns of the event loop.
//
// The box holds its content view as a child sized to its contents rectangle. A view that is
// swapped out leaves the box with no parent, hidden and at alpha 1; viewRemoved() hands it
// back to whoever owns it (to keep or to delete).
class QXViewSwappableBox : public QFrame
{
    Q_OBJECT
public:
    explicit QXViewSwappableBox(QWidget *parent = nullptr);
    ~QXViewSwappableBox() override;

    // Shows `view` as the box's content with a cross-fade. Returns at once.
    void swapView(QWidget *view);

    // The view the box shows at present; nullptr until the first swap. setOldView only records.
    QWidget *oldView() const { return m_oldView; }
    void setOldView(QWidget *view) { m_oldView = view; }
    QWidget *contentView() const { return m_contentView; }

signals:
    void viewRemoved(QWidget *view);
    // The new view has faded in completely.
    void swapFinished(QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setContentView(QWidget *view);
    void fadeIn(QWidget *view, double duration, const QEasingCurve &curve);
    void finishPendingPhases();

    QPointer<QWidget> m_oldView;
    QPointer<QWidget> m_contentView;
    QPointer<QXAnimationGroup> m_fadeOut;
    QPointer<QXAnimationGroup> m_fadeIn;
};
