#include "app/QXKalventoViewController.h"

#include <QWidget>

QXKalventoViewController::QXKalventoViewController(QObject *parent) : QObject(parent) {}

QXKalventoViewController::~QXKalventoViewController()
{
    // The views may have left for the window; whoever holds them then, they die with us.
    delete m_toolbarView;
    delete m_view;
}

QWidget *QXKalventoViewController::view()
{
    if (!m_view)
        m_view = loadView();
    return m_view;
}

void QXKalventoViewController::viewActions()
{
    setupToolbar();
}

void QXKalventoViewController::setToolbarSegments(QWidget *action, QWidget *secondary)
{
    m_toolbarActionSegment = action;
    m_toolbarSecondaryActionSegment = secondary;
}
