/*
 * Swaps a controller and its view inside a layout without margins. Outgoing objects go through
 * deleteLater(), so one that is still handling the event behind the swap can finish first. A view
 * or controller passed in again is kept, which is why each is compared separately.
 */
#include "controls/QXBox.h"

#include <QVBoxLayout>

QXBox::QXBox(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QXBox::~QXBox() = default;

void QXBox::setViewController(QObject *controller, QWidget *view)
{
    if (controller == m_viewController && view == m_contentView)
        return;
    if (m_contentView && m_contentView != view) {
        layout()->removeWidget(m_contentView);
        m_contentView->hide();
        m_contentView->deleteLater();
    }
    if (m_viewController && m_viewController != controller)
        m_viewController->deleteLater();
    m_viewController = controller;
    m_contentView = view;
    if (controller)
        controller->setParent(this);
    if (view) {
        layout()->addWidget(view);
        view->show();
    }
}
