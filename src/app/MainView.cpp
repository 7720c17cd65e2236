/*
 * Chooses the concrete main view an archive window gets and supplies the defaults for operations a
 * view may leave out.
 */
#include "app/MainView.h"

#include "app/mainview/MainViewController.h"

#include <QApplication>

namespace {
// Constructed on first use, so setFactory works even during static initialisation.
MainView::Factory &factory()
{
    static MainView::Factory instance;
    return instance;
}
} // namespace

MainView::MainView(QObject *parent) : QXKalventoViewController(parent) {}

MainView *MainView::make(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return new MainViewController(parent);
}

void MainView::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}

void MainView::exportLogAction(QObject *)
{
    QApplication::beep();
}

bool MainView::validateUserInterfaceItem(const QString &) const
{
    return true;
}

bool MainView::validateToolbarItem(const QString &action) const
{
    // A virtual call, so a subclass's menu rule also governs the toolbar.
    return validateUserInterfaceItem(action);
}
