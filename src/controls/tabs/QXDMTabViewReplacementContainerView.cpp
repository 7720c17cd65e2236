/*
 * Keeps a row of child buttons and a paged view in step. Clicks on a button, calls from code and
 * page changes reported by the tab view all end in selectMainTabViewViewIndex, which sets the
 * buttons, turns the page and announces the new index. The tab view is held by a guarded pointer,
 * so once it is destroyed the strip goes on working as one without pages. Layout is separate from
 * selection and is redone on resize and when children come or go.
 */
#include "controls/tabs/QXDMTabViewReplacementContainerView.h"

#include "controls/ViewGeometry.h"
#include "controls/ViewTransition.h"
#include "controls/tabs/QXDMInverseTabButtonCell.h"
#include "controls/tabs/QXDMTabViewReplacementButton.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

QXDMTabViewReplacementContainerView::QXDMTabViewReplacementContainerView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void QXDMTabViewReplacementContainerView::setBackgroundTag(int tag)
{
    m_backgroundTag = tag;
    // Reaches the buttons that exist now; a tab that wakes later reads the strip's property
    // itself.
    for (QAbstractButton *button : buttons())
        if (auto *tab = qobject_cast<QXDMTabViewReplacementButton *>(button))
            tab->tabCell()->setBackgroundTag(unsigned(qMax(tag, 0)));
    update();
}

void QXDMTabViewReplacementContainerView::setCorrespondingTabView(QWidget *tabView)
{
    // A refused widget leaves the former tab view connected, while null is accepted and detaches
    // it.
    if (tabView && !qobject_cast<QTabWidget *>(tabView) && !qobject_cast<QStackedWidget *>(tabView))
        return;
    // Without this a replaced tab view would go on moving the selection, and setting the same view
    // twice would connect it twice.
    if (m_tabView)
        disconnect(m_tabView, nullptr, this, nullptr);
    m_tabView = tabView;
    connectTabView();
}

void QXDMTabViewReplacementContainerView::connectTabView()
{
    if (auto *tabs = qobject_cast<QTabWidget *>(m_tabView.data())) {
        // The strip stands in for the tab view's own bar.
        tabs->tabBar()->hide();
        connect(tabs, &QTabWidget::currentChanged, this,
                &QXDMTabViewReplacementContainerView::tabViewDidSelectTabViewItem);
    } else if (auto *stack = qobject_cast<QStackedWidget *>(m_tabView.data())) {
        connect(stack, &QStackedWidget::currentChanged, this,
                &QXDMTabViewReplacementContainerView::tabViewDidSelectTabViewItem);
    }
}

int QXDMTabViewReplacementContainerView::tabCount() const
{
    if (auto *tabs = qobject_cast<QTabWidget *>(m_tabView.data()))
        return tabs->count();
    if (auto *stack = qobject_cast<QStackedWidget *>(m_tabView.data()))
        return stack->count();
    // No tab view means no known page count, which callers must tell apart from 0: with -1 the
    // selection has no upper limit, with 0 every index is refused.
    return -1;
}

QList<QAbstractButton *> QXDMTabViewReplacementContainerView::buttons() const
{
    return findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
}

QAbstractButton *QXDMTabViewReplacementContainerView::tabViewButton(int index) const
{
    if (index < 0 || index >= maximumTabCount)
        return nullptr;
    const QList<QAbstractButton *> all = buttons();
    for (int position = 0; position < all.size(); ++position) {
        // A button without a "tag" counts by its position among the buttons. If two buttons answer
        // to the same index, the first one wins.
        const QVariant tag = all[position]->property("tag");
        if ((tag.isValid() ? tag.toInt() : position) == index)
            return all[position];
    }
    return nullptr;
}

void QXDMTabViewReplacementContainerView::awakeFromNib()
{
    for (QAbstractButton *button : buttons()) {
        // QXNibAwaking is not a QObject class, so the button has to be asked for it with
        // dynamic_cast; buttons that lack it are only connected.
        if (auto *kit = dynamic_cast<QXNibAwaking *>(button))
            kit->wake();
        connect(button, &QAbstractButton::clicked, this, [this, button] { selectMainTabViewAction(button); });
    }
    // A tab view already set by code takes precedence over the name from the layout.
    if (!m_tabView && !m_correspondingTabViewName.isEmpty() && window())
        setCorrespondingTabView(window()->findChild<QWidget *>(m_correspondingTabViewName));
    align();
    // The index starts at 0, so this first selection sets the buttons and the page but emits no
    // tabViewIndexChanged unless another tab was selected before.
    selectMainTabViewViewIndex(0);
}

void QXDMTabViewReplacementContainerView::align()
{
    // Counts every direct child widget, not just the buttons, so any other widget placed in the
    // strip takes a share of the width too.
    const QList<QWidget *> subviews = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (subviews.isEmpty())
        return;
    // With a width of 400 and three children this gives floor(133.33) - 1 = 132, and the left
    // edges fall at 0, 132 and 264.
    const double width = std::floor(double(ViewGeometry::width(this)) / subviews.size()) - 1;
    for (int position = 0; position < subviews.size(); ++position) {
        QWidget *view = subviews[position];
        view->setGeometry(view->x(), 0, view->width(), height());
        ViewGeometry::setWidth(view, width);
        ViewGeometry::setLeft(view, position * width);
    }
}

void QXDMTabViewReplacementContainerView::selectMainTabViewViewIndex(int index)
{
    const int count = tabCount();
    if (index < 0 || (count >= 0 && index >= count))
        return;
    // The index is stored before the page is turned because turning it makes the tab view report
    // back into this method. That nested call then finds the index unchanged and emits nothing, so
    // one selection gives one signal.
    const bool changed = index != m_tabViewIndex;
    m_tabViewIndex = index;
    // All buttons are enabled first, so the previously selected one can be clicked again whichever
    // it was.
    for (int i = 0; i < maximumTabCount; ++i)
        if (QAbstractButton *button = tabViewButton(i))
            button->setEnabled(true);
    if (QAbstractButton *selected = tabViewButton(index))
        selected->setEnabled(false);
    if (auto *tabs = qobject_cast<QTabWidget *>(m_tabView.data()))
        tabs->setCurrentIndex(index);
    else if (auto *stack = qobject_cast<QStackedWidget *>(m_tabView.data()))
        stack->setCurrentIndex(index);
    if (changed)
        emit tabViewIndexChanged(index);
}

void QXDMTabViewReplacementContainerView::selectMainTabViewAction(QObject *sender)
{
    if (!sender)
        return;
    const QVariant tag = sender->property("tag");
    const auto *button = qobject_cast<QAbstractButton *>(sender);
    // A sender that is neither tagged nor a button in this strip gives -1, which the selection
    // refuses.
    const int index = tag.isValid() ? tag.toInt() : int(buttons().indexOf(const_cast<QAbstractButton *>(button)));
    selectMainTabViewViewIndex(index);
}

void QXDMTabViewReplacementContainerView::tabViewDidSelectTabViewItem(int index)
{
    selectMainTabViewViewIndex(index);
}

void QXDMTabViewReplacementContainerView::setNeedsDisplaySubviews()
{
    ViewTransition::setNeedsDisplaySubviews(this);
}

QSize QXDMTabViewReplacementContainerView::sizeHint() const
{
    const QList<QAbstractButton *> all = buttons();
    int widest = 0;
    int tallest = 28;
    for (const QAbstractButton *button : all) {
        widest = qMax(widest, button->sizeHint().width());
        tallest = qMax(tallest, button->sizeHint().height());
    }
    // The inverse of the width rule in align: three buttons with a widest hint of 80 ask for 3 *
    // 81 + 1 = 244, and align then gives each floor(81.33) - 1 = 80.
    return QSize(int(all.size()) * (widest + 1) + 1, tallest);
}

QSize QXDMTabViewReplacementContainerView::minimumSizeHint() const
{
    return sizeHint();
}

void QXDMTabViewReplacementContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    align();
}

void QXDMTabViewReplacementContainerView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // Acts on ChildPolished rather than ChildAdded, because a child may not be fully constructed
    // yet when it is added and its size hint could not be relied on. The hint of the strip depends
    // on its buttons, so the parent layout is told as well.
    if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildRemoved) {
        align();
        updateGeometry();
    }
}
