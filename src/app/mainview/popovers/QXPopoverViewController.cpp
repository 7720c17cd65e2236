#include "app/mainview/popovers/QXPopoverViewController.h"

#include "store/Document.h"

#include <QWidget>

QXPopoverViewController::QXPopoverViewController(QObject *parent) : QObject(parent) {}

QXPopoverViewController::~QXPopoverViewController()
{
    // A view that no popover holds any more is the controller's own.
    if (m_view && !m_view->parentWidget())
        delete m_view;
}

QWidget *QXPopoverViewController::view()
{
    if (!m_view) {
        m_view = loadView();
        viewDidLoad();
    }
    return m_view;
}
