/*
 * Builds the view from the generated form and fills its labels from the document's container. The
 * texts are written when the view takes over the window, so a later title change shows at the next
 * viewActions().
 */
#include "app/PlaceholderMainView.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "ui_MainView.h"

PlaceholderMainView::PlaceholderMainView(QObject *parent) : MainView(parent) {}

PlaceholderMainView::~PlaceholderMainView()
{
    // The form object holds just pointers; the widgets are children of the view and go with it.
    delete m_ui;
}

QWidget *PlaceholderMainView::loadView()
{
    auto *view = new QWidget;
    m_ui = new Ui::MainView;
    m_ui->setupUi(view);
    setToolbarView(m_ui->toolbarView);
    return view;
}

void PlaceholderMainView::viewActions()
{
    MainView::viewActions();
    showTexts();
}

void PlaceholderMainView::showTexts()
{
    // The labels don't exist until loadView() has run.
    if (!m_ui)
        return;
    const std::shared_ptr<KalventoContainer> container = document() ? document()->container() : nullptr;
    const QString title = container ? container->containerTitle() : QString();
    m_ui->containerTitleLabel->setText(title);
    m_ui->containerDescriptionLabel->setText(container ? container->containerDescription() : QString());
    m_ui->toolbarTitleLabel->setText(title.isEmpty() ? localizedString(QStringLiteral("APPNAME")) : title);
}
