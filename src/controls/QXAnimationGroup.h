#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>

class QVariantAnimation;
class QWidget;

// One grouped run of animations with a completion: the alphas and frames given to it move
// to their end values over `duration` seconds on one timing curve, then the completion runs.
// The completion is a delayed call on the main queue, so completions that fall due together
// run in the order their groups were started. At the completion every end value is set
// exactly, whatever the animation timer reached. With a duration of 0 the end values are set
// at once and the completion runs at the next turn of the event loop.
class QXAnimationGroup : public QObject
{
    Q_OBJECT
public:
    // "prefs_DisableAnimation": every duration of the view swap and the zoom transition is 0.
    static bool animationDisabled();
    static QEasingCurve easeInEaseOut();
    static QEasingCurve easeIn();
    static QEasingCurve defaultCurve();

    // Runs `changes` (which calls animateAlpha/animateFrame on the group) and starts the group.
    // The group is a child of `owner`; destroying the owner drops the group and its completion.
    static QXAnimationGroup *run(QObject *owner, double duration, const QEasingCurve &curve,
                                 const std::function<void(QXAnimationGroup &)> &changes,
                                 std::function<void()> completion = {});

    void animateAlpha(QWidget *view, qreal to);
    void animateFrame(QWidget *view, const QRect &to);

    // Sets every end value and runs the completion now instead of when it falls due.
    void finishNow();

    double duration() const { return m_duration; }
    QEasingCurve curve() const { return m_curve; }
    bool isFinished() const { return m_finished; }

private:
    QXAnimationGroup(QObject *owner, double duration, const QEasingCurve &curve, std::function<void()> completion);

    struct Change
    {
        QPointer<QWidget> view;
        bool isAlpha = true;
        qreal alpha = 1.0;
        QRect frame;
        QVariantAnimation *animation = nullptr;
    };
    static void apply(const Change &change);
    void add(Change change, const QVariant &from, const QVariant &to);
    void start();

    double m_duration = 0;
    QEasingCurve m_curve;
    std::function<void()> m_completion;
    std::vector<Change> m_changes;
    bool m_finished = false;
};
