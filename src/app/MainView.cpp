#include "app/MainView.h"

#include "app/PlaceholderMainView.h"

namespace {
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
    return new PlaceholderMainView(parent);
}

void MainView::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}
