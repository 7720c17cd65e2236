#include "controls/QXViewSwappableBox.h"

#include "controls/ApplicationUtilities.h"
#include "controls/QXAnimationGroup.h"
#include "controls/ViewAlpha.h"

namespace {
constexpr double kPhaseDuration = 0.175;
} // namespace

QXViewSwappableBox::QXViewSwappableBox(QWidget *parent) : QFrame(parent) {}

QXViewSwappableBox::~QXViewSwappableBox() = default;

void QXViewSwappableBox::swapView(QWidget *view)
{
    if (!view)
        return;
    // A swap while the previous one is still fading would leave its view stranded in the
    // box; the previous phases are completed at once instead.
    finishPendingPhases();

    // The new view waits invisible inside the box until it becomes the content view. A
    // parentless widget must not be shown: it would become a window of its own.
    if (view->parentWidget() != this)
        view->setParent(this);
    view->setGeometry(contentsRect());
    ViewAlpha::setAlphaValue(view, 0.0);

    const bool disabled = QXAnimationGroup::animationDisabled();
    const double d = disabled ? 0.0 : kPhaseDuration;

    QWidget *current = m_oldView;
    if (!current || current == view) {
        setContentView(view);
        m_oldView = view;
        fadeIn(view, 2 * d, disabled ? QXAnimationGroup::defaultCurve() : QXAnimationGroup::easeIn());
        return;
    }

    const QEasingCurve outCurve = (disabled || ApplicationUtilities::isYosemiteAndAbove())
                                      ? QXAnimationGroup::easeInEaseOut()
                                      : QXAnimationGroup::defaultCurve();
    const QPointer<QWidget> outgoing = current;
    const QPointer<QWidget> incoming = view;
    m_fadeOut = QXAnimationGroup::run(
        this, d, outCurve, [&](QXAnimationGroup &group) { group.animateAlpha(current, 0.0); },
        [this, outgoing, incoming, d] {
            if (outgoing) {
                outgoing->hide();
                ViewAlpha::setAlphaValue(outgoing, 1.0);
                if (m_contentView == outgoing)
                    m_contentView = nullptr;
                outgoing->setParent(nullptr);
                emit viewRemoved(outgoing);
            }
            if (!incoming)
                return;
            setContentView(incoming);
            m_oldView = incoming;
            fadeIn(incoming, d, QXAnimationGroup::easeInEaseOut());
        });
}

void QXViewSwappableBox::fadeIn(QWidget *view, double duration, const QEasingCurve &curve)
{
    const QPointer<QWidget> incoming = view;
    m_fadeIn = QXAnimationGroup::run(
        this, duration, curve, [&](QXAnimationGroup &group) { group.animateAlpha(view, 1.0); },
        [this, incoming] {
            if (incoming)
                emit swapFinished(incoming);
        });
}

void QXViewSwappableBox::finishPendingPhases()
{
    if (m_fadeOut)
        m_fadeOut->finishNow();
    if (m_fadeIn)
        m_fadeIn->finishNow();
}

void QXViewSwappableBox::setContentView(QWidget *view)
{
    // Whatever else the box shows (the previous content, or a view from the layout file) is
    // replaced.
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child == view)
            continue;
        child->hide();
        child->setParent(nullptr);
        emit viewRemoved(child);
    }
    m_contentView = view;
    if (view->parentWidget() != this)
        view->setParent(this);
    view->setGeometry(contentsRect());
    view->show();
}

void QXViewSwappableBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_contentView)
        m_contentView->setGeometry(contentsRect());
}
