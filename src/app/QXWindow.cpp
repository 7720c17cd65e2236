/*
 * Adds three things to a main window: a bar above the content, a close that can be refused, and
 * signals for activation and first display. The bar is built when the first accessory view
 * arrives, and later views join it in the same row. Closing passes through closeEvent(), where a
 * flag set by closeWithoutAsking() outranks the handler.
 */
#include "app/QXWindow.h"

#include "app/QXTitlebarViewController.h"
#include "platform/NotificationCenter.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

QXWindow::QXWindow(QWidget *parent) : QMainWindow(parent) {}

QXWindow::~QXWindow()
{
    qInfo("dealloc: %s", qPrintable(objectName()));
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QXWindow::addTitlebarAccessoryViewController(QXTitlebarViewController *controller)
{
    QWidget *view = controller ? controller->view() : nullptr;
    if (!view)
        return;
    if (!m_accessoryBar) {
        // The content moves below a bar of its own; its views stay where they were inside it.
        QWidget *content = takeCentralWidget();
        auto *frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("windowFrame"));
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_accessoryBar = new QWidget(frame);
        m_accessoryBar->setObjectName(QStringLiteral("titlebarAccessory"));
        auto *row = new QHBoxLayout(m_accessoryBar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *line = new QFrame(frame);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setForegroundRole(QPalette::Mid);
        column->addWidget(m_accessoryBar);
        column->addWidget(line);
        // takeCentralWidget() gave up ownership of the content, and this layout makes the frame
        // its new parent. Left in place, it would have been deleted by setCentralWidget() below.
        // Stretch 1 gives it the spare height.
        if (content)
            column->addWidget(content, 1);
        setCentralWidget(frame);
    }
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_accessoryBar->layout()->addWidget(view);
    view->show();
}

QWidget *QXWindow::titlebarAccessoryBar() const
{
    return m_accessoryBar;
}

void QXWindow::closeWithoutAsking()
{
    // Must be set before close(), which delivers the close event at once. It stays set, so later
    // closes skip the handler too.
    m_closeAllowed = true;
    close();
}

void QXWindow::center()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the window manager's decorations, and move() places that same frame, so
    // the window is centred with its title bar counted.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void QXWindow::closeEvent(QCloseEvent *event)
{
    // The order matters: the handler may ask the user something, so it is called only when nothing
    // has already allowed the close. Without a handler the window simply closes.
    if (m_closeAllowed || !m_closeHandler || m_closeHandler()) {
        event->accept();
        return;
    }
    event->ignore();
}

void QXWindow::changeEvent(QEvent *event)
{
    // The same event type reports gaining and losing activation; isActiveWindow() tells which.
    if (event->type() == QEvent::ActivationChange)
        emit isActiveWindow() ? becameKey() : resignedKey();
    QMainWindow::changeEvent(event);
}

bool QXWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The base class has handled the update by now, so the signal follows the first repaint. The
    // flag is set before emitting so that a nested update cannot send it twice.
    if (!m_exposed && event->type() == QEvent::UpdateRequest) {
        m_exposed = true;
        emit firstExposed();
    }
    return handled;
}
