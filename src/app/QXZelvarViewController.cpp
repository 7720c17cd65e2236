/*
 * Runs the life of a working view: lazy loading, toolbar wiring, and moving the keyboard focus in
 * and out of the search field. When the view takes over, focus rests on a stand-by widget and goes
 * to the search field after a delay. When it leaves, the field is locked, and selectSearch()
 * unlocks it again. Focus changes are queued on the main queue, so that code checks that the
 * controller and field still exist.
 */
#include "app/QXZelvarViewController.h"

#include "controls/QXAnimationGroup.h"
#include "controls/ViewTransition.h"
#include "controls/localize/QXSegmentedControl.h"
#include "platform/Dispatch.h"
#include "store/Document.h"

#include <QLineEdit>
#include <QWidget>

QXZelvarViewController::QXZelvarViewController(QObject *parent) : QObject(parent) {}

QXZelvarViewController::~QXZelvarViewController()
{
    // Guarded pointers turn null when a window has already destroyed the views, so nothing is
    // deleted twice.
    delete m_toolbarView;
    delete m_view;
}

QWidget *QXZelvarViewController::view()
{
    if (!m_view)
        m_view = loadView();
    return m_view;
}

QWidget *QXZelvarViewController::docWindow() const
{
    // A document without a widget window falls through to the window that holds the view, or null
    // when no view is loaded.
    if (m_document)
        if (auto *window = qobject_cast<QWidget *>(m_document->docWindow()))
            return window;
    return m_view ? m_view->window() : nullptr;
}

void QXZelvarViewController::viewActions()
{
    setupToolbar();
    // The stand-by widget may not be inside this window, in which case it is left alone.
    if (QWidget *window = docWindow(); window && m_responderImageView && window->isAncestorOf(m_responderImageView))
        m_responderImageView->setFocus(Qt::OtherFocusReason);
    // 0.7 seconds normally, 0 with animations disabled.
    const double delay = QXAnimationGroup::animationDisabled() ? 0 : kSelectSearchDelay;
    dispatchAfter(delay, this, [this] { selectSearch(); });
}

void QXZelvarViewController::viewWillDisappear()
{
    if (!m_searchField)
        return;
    // Read-only and without a focus policy, the departing field cannot be reached by Tab or click,
    // or typed into.
    m_searchField->clearFocus();
    m_searchField->setFocusPolicy(Qt::NoFocus);
    m_searchField->setReadOnly(true);
}

void QXZelvarViewController::selectSearch()
{
    dispatchAsyncMain([self = QPointer<QXZelvarViewController>(this)] {
        if (!self || !self->m_searchField)
            return;
        QLineEdit *field = self->m_searchField;
        // Undoes the lock set by viewWillDisappear() or resignResponder() before the field takes
        // the focus.
        field->setReadOnly(false);
        field->setFocusPolicy(Qt::StrongFocus);
        field->selectAll();
        if (QWidget *window = self->docWindow(); window && window->isAncestorOf(field))
            field->setFocus(Qt::OtherFocusReason);
    });
}

void QXZelvarViewController::resignResponder()
{
    dispatchAsyncMain([self = QPointer<QXZelvarViewController>(this)] {
        if (!self)
            return;
        // Focus moves to the window itself first, so the field no longer has it when it is locked.
        if (QWidget *window = self->docWindow())
            window->setFocus(Qt::OtherFocusReason);
        if (QLineEdit *field = self->m_searchField) {
            field->setFocusPolicy(Qt::NoFocus);
            field->setReadOnly(true);
        }
    });
}

void QXZelvarViewController::setupToolbar()
{
    if (m_backSegment) {
        // Extra segments are kept; only segment 0 is labelled.
        if (m_backSegment->segmentCount() < 1)
            m_backSegment->setSegmentCount(1);
        m_backSegment->setLabel(m_backActionTitle, 0);
        m_backSegment->setToolTip(m_backActionTooltip, 0);
    }
    const auto wire = [this](QXSegmentedControl *segment, void (QXZelvarViewController::*action)(int)) {
        if (!segment)
            return;
        segment->setSegmentCount(2);
        segment->setTag(0, 0);
        segment->setTag(1, 1);
        // viewActions() can run repeatedly. Without dropping the earlier connection, a click after
        // the second run would trigger the action twice.
        disconnect(segment, &QXSegmentedControl::segmentActivated, this, nullptr);
        // Calling through the member pointer still dispatches virtually, so a derived controller's
        // override answers.
        connect(segment, &QXSegmentedControl::segmentActivated, this,
                [this, action](int tag) { (this->*action)(tag); });
    };
    wire(m_toolbarActionSegment, &QXZelvarViewController::toolbarActionSegmentAction);
    wire(m_toolbarHelpSegment, &QXZelvarViewController::toolbarHelpSegmentAction);
}

void QXZelvarViewController::setNeedsDisplaySubviews()
{
    // Tests the stored view instead of calling view(), which would load it just to redraw it.
    if (m_view)
        ViewTransition::setNeedsDisplaySubviews(m_view);
}
