/*
 * Collects alpha and frame changes, animates each with its own QVariantAnimation, and ends them
 * together from one delayed call. run creates the group, lets the caller register changes, then
 * starts it; finishNow stops the animations, applies the end values and runs the completion. That
 * delayed call, not the animations' own finish, decides when the group is over, and m_finished
 * makes the ending happen once.
 */
#include "controls/QXAnimationGroup.h"

#include "controls/ViewAlpha.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

#include <QVariantAnimation>
#include <QWidget>

bool QXAnimationGroup::animationDisabled()
{
    return UserDefaults::boolForKey(QStringLiteral("prefs_DisableAnimation"));
}

QEasingCurve QXAnimationGroup::easeInEaseOut()
{
    // The control points of the classic ease-in-ease-out timing function.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve QXAnimationGroup::easeIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve QXAnimationGroup::defaultCurve()
{
    return QEasingCurve(QEasingCurve::Linear);
}

// A negative duration counts as 0.
QXAnimationGroup::QXAnimationGroup(QObject *owner, double duration, const QEasingCurve &curve,
                                   std::function<void()> completion)
    : QObject(owner), m_duration(duration > 0 ? duration : 0.0), m_curve(curve), m_completion(std::move(completion))
{}

QXAnimationGroup *QXAnimationGroup::run(QObject *owner, double duration, const QEasingCurve &curve,
                                        const std::function<void(QXAnimationGroup &)> &changes,
                                        std::function<void()> completion)
{
    // `changes` runs before this returns, so it may capture locals by reference; the completion
    // may not. The group deletes itself after finishing, so a caller that keeps the pointer needs
    // a QPointer.
    auto *group = new QXAnimationGroup(owner, duration, curve, std::move(completion));
    if (changes)
        changes(*group);
    group->start();
    return group;
}

void QXAnimationGroup::animateAlpha(QWidget *view, qreal to)
{
    if (!view)
        return;
    Change change;
    change.view = view;
    change.isAlpha = true;
    change.alpha = to;
    add(change, ViewAlpha::alphaValue(view), to);
}

void QXAnimationGroup::animateFrame(QWidget *view, const QRect &to)
{
    if (!view)
        return;
    Change change;
    change.view = view;
    change.isAlpha = false;
    change.frame = to;
    add(change, view->geometry(), to);
}

void QXAnimationGroup::add(Change change, const QVariant &from, const QVariant &to)
{
    // Nothing is recorded here, so finishNow does not set this value again.
    if (m_duration <= 0 || m_finished) {
        apply(change);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    // Rounds to milliseconds with a minimum of 1: 0.25 s gives 250, and 0.0002 s would give 0 but
    // becomes 1.
    animation->setDuration(qMax(1, int(m_duration * 1000.0 + 0.5)));
    animation->setEasingCurve(m_curve);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The view can be destroyed while the animation runs, so the lambda holds a guarded pointer.
    const QPointer<QWidget> view = change.view;
    const bool isAlpha = change.isAlpha;
    connect(animation, &QVariantAnimation::valueChanged, this, [view, isAlpha](const QVariant &value) {
        if (!view)
            return;
        if (isAlpha)
            ViewAlpha::setAlphaValue(view, value.toReal());
        else
            view->setGeometry(value.toRect());
    });
    change.animation = animation;
    m_changes.push_back(change);
}

void QXAnimationGroup::apply(const Change &change)
{
    if (!change.view)
        return;
    if (change.isAlpha)
        ViewAlpha::setAlphaValue(change.view, change.alpha);
    else
        change.view->setGeometry(change.frame);
}

void QXAnimationGroup::start()
{
    for (const Change &change : m_changes)
        change.animation->start();
    // The group is the call's context: once it is gone the pending completion is dropped.
    dispatchAfter(m_duration, this, [this] { finishNow(); });
}

void QXAnimationGroup::finishNow()
{
    if (m_finished)
        return;
    // Set before the completion runs, so a finishNow called from inside it returns at once.
    m_finished = true;
    for (const Change &change : m_changes) {
        // Stopped before the end value is applied, so no later tick can overwrite it.
        if (change.animation)
            change.animation->stop();
        apply(change);
    }
    m_changes.clear();
    deleteLater();
    // Moved into a local because the completion may destroy the owner and this group with it; no
    // member is touched after the call.
    if (auto completion = std::move(m_completion))
        completion();
}
