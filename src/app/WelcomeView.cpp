#include "app/WelcomeView.h"

#include "controls/QXBrisvelProgress.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Bundle.h"
#include "platform/archive/PropertyList.h"
#include "ui_WelcomeView.h"

WelcomeView::WelcomeView(QObject *parent) : QXKalventoViewController(parent) {}

WelcomeView::~WelcomeView()
{
    delete m_ui;
}

QXBrisvelProgress *WelcomeView::brisvelProgress() const
{
    return m_brisvelProgress;
}

QProgressBar *WelcomeView::progressIndicator() const
{
    return m_progressIndicator;
}

QString WelcomeView::startupCopyright()
{
    const PlistValue info = PropertyList::fromFile(Bundle::resourcePath(QStringLiteral("Info.plist")));
    return info[QStringLiteral("QXStartupCopyright")].toString();
}

QWidget *WelcomeView::loadView()
{
    auto *view = new QWidget;
    m_ui = new Ui::WelcomeView;
    m_ui->setupUi(view);
    m_brisvelProgress = m_ui->brisvelProgress;
    m_progressIndicator = m_ui->progressIndicator;
    setToolbarView(m_ui->toolbarView);
    // The text in the form serves as the localisation key and is replaced by its translation.
    m_ui->toolbarTitleLabel->setText(localizedString(m_ui->toolbarTitleLabel->text()));

    m_version = QStringLiteral("%1").arg(localizedString(QStringLiteral("APPNAME")));
    m_copyright = startupCopyright();
    m_claim = QStringLiteral("%1").arg(localizedString(QStringLiteral("App_Claim")));
    m_brisvelProgress->setProgress(0.0);
    showTexts();
    return view;
}

void WelcomeView::setCompany(const QString &company)
{
    m_company = company;
    // Before loadView there are no labels to fill; loadView calls showTexts itself and picks up
    // the stored company.
    if (m_ui)
        showTexts();
}

void WelcomeView::showTexts()
{
    m_ui->versionLabel->setText(m_version);
    m_ui->claimLabel->setText(m_claim);
    m_ui->copyrightLabel->setText(m_copyright);
    m_ui->companyLabel->setText(m_company);
    // An empty company hides its label instead of leaving a blank one.
    m_ui->companyLabel->setVisible(!m_company.isEmpty());
}

void WelcomeView::viewWillDisappear()
{
    // The pointer is null if the view was not loaded or the progress widget is already gone.
    if (m_brisvelProgress)
        m_brisvelProgress->setProgress(1.0);
}
