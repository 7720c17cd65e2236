/*
 * Shows an archive's location and the running state of its integrity check. Loading the view
 * builds the layout and then the IntegrityValidation; popoverViewActions() later fills in the path
 * and starts the check. From then on the validation's change signals drive showState(), which
 * redraws every dependent control from the current values and keeps nothing from the previous
 * call.
 */
#include "app/mainview/popovers/DocumentInfo_Popover.h"
#include "controls/BrisvelBeachBallView.h"

#include "app/mainview/LayoutLocalizer.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Bundle.h"
#include "platform/Workspace.h"
#include "store/Document.h"
#include "store/IntegrityValidation.h"
#include "ui_DocumentInfo_Popover.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QUrl>

namespace {
QString text(const char *key)
{
    return localizedString(QString::fromLatin1(key));
}
} // namespace

DocumentInfo_Popover::DocumentInfo_Popover(QObject *parent) : QXPopoverViewController(parent) {}

DocumentInfo_Popover::~DocumentInfo_Popover() = default;

QWidget *DocumentInfo_Popover::loadView()
{
    auto *view = new QWidget;
    m_ui = std::make_unique<Ui::DocumentInfo_Popover>();
    m_ui->setupUi(view);
    return view;
}

void DocumentInfo_Popover::viewDidLoad()
{
    // Made here and not in the constructor because it needs the document, so setDocument() has to
    // come before the first view() call.
    m_validation = new IntegrityValidation(document(), this);
    LayoutLocalizer::localizeTreeAndFollow(view());
    connect(m_ui->openPathButton, &QAbstractButton::clicked, this, &DocumentInfo_Popover::openPath);
    connect(m_ui->openFailLogButton, &QAbstractButton::clicked, this, &DocumentInfo_Popover::openFailLog);
    // The three signals share one signature, which lets their pointers sit in one list. Each
    // triggers the same full redraw, so it doesn't matter which arrives first.
    for (auto changed : {&IntegrityValidation::integrityStringChanged, &IntegrityValidation::isValidatingChanged,
                         &IntegrityValidation::isDataIntegerChanged})
        connect(m_validation, changed, this, &DocumentInfo_Popover::showState);
    // Puts the controls into their state before any check; m_path is still empty, so the path
    // button starts disabled.
    showState();
}

void DocumentInfo_Popover::popoverViewActions()
{
    // m_ui is set by loadView() just before viewDidLoad() makes m_validation, so this test covers
    // the use of m_validation below as well.
    if (!m_ui || !document())
        return;
    // The path is stored before the check starts, because showState() decides from m_path whether
    // the path button is enabled.
    m_path = document()->fileURL().toLocalFile();
    m_ui->pathControl->setText(QDir::toNativeSeparators(m_path));
    m_ui->pathControl->setToolTip(m_path);
    m_validation->startValidation();
}

void DocumentInfo_Popover::showState()
{
    if (!m_ui)
        return;
    const QString shown = m_validation->integrityString();
    m_ui->integrityStringLabel->setText(shown);
    // The outcome is recognised by comparing the shown text with the localized strings, so these
    // keys must stay the ones IntegrityValidation takes its texts from. Requiring that no check is
    // running keeps a failure text left from an earlier check from enabling the log button.
    const bool corrupt = !m_validation->isValidating() && shown == text("INTEGRITY_STRING_DATABASE_CORRUPT");
    const bool validating = shown == text("INTEGRITY_STRING_VALIDATING");
    m_ui->validationProgressIndicator->setVisible(validating);
    if (validating)
        m_ui->validationProgressIndicator->startAnimating();
    else
        m_ui->validationProgressIndicator->stopAnimating();
    // A passed check wins over the corrupt text. In any other state the icon stays null, which
    // clears the pixmap and hides the image.
    QStyle *style = view()->style();
    QIcon icon;
    if (m_validation->isDataInteger())
        icon = style->standardIcon(QStyle::SP_DialogApplyButton);
    else if (corrupt)
        icon = QIcon(Bundle::resourcePath(QStringLiteral("images/Error.png")));
    m_ui->integrityImageView->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(24, 24));
    m_ui->integrityImageView->setVisible(!icon.isNull());
    // The log holds the failure lines of the check just shown (written right after its text).
    m_ui->openFailLogButton->setEnabled(corrupt);
    // Looked up again on each redraw, so a package that has been moved away disables the button at
    // the next change of the check.
    m_ui->openPathButton->setEnabled(!m_path.isEmpty() && QFileInfo::exists(m_path));
}

void DocumentInfo_Popover::openPath()
{
    if (!m_path.isEmpty())
        Workspace::revealInFileManager(m_path);
}

void DocumentInfo_Popover::openFailLog()
{
    // The log could not be written: IntegrityValidation has said why in the system log.
    if (!QFileInfo::exists(IntegrityValidation::integrityLogPath())) {
        QApplication::beep();
        return;
    }
    // Plain text opens in the user's default text editor.
    Workspace::openUrl(QUrl::fromLocalFile(IntegrityValidation::integrityLogPath()));
}

// Signals only on a real change: setting false on a new popover does nothing.
void DocumentInfo_Popover::setIsValidBOOL(bool value)
{
    if (m_isValidBOOL == value)
        return;
    m_isValidBOOL = value;
    emit isValidBOOLChanged();
}
