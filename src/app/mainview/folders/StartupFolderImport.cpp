/*
 * Starts one FolderSweep over the archive's monitored folders and mirrors its progress in the
 * import sheet. While the sweep runs, labelChanged feeds updateLabelText; its end leads to finish,
 * which saves, closes the sheet and refreshes the lists 0.18 s later. The sheet's indicator and
 * label are looked up by object name, so renaming them in the layout silently stops their updates.
 */
#include "app/mainview/folders/StartupFolderImport.h"

#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/MainViewController.h"
#include "import/KalventoIngest.h"
#include "import/folders/FolderSweep.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "store/Document.h"

#include "controls/lists/QXTableView.h"
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

StartupFolderImport::StartupFolderImport(MainViewController *mainView) : QObject(mainView), m_mainView(mainView) {}

bool StartupFolderImport::isRunning() const
{
    return m_sweep && m_sweep->isRunning();
}

void StartupFolderImport::doTheStartupFolderImport()
{
    Document *archive = m_mainView->document();
    if (isRunning() || !FolderSweep::isWanted(archive))
        return;
    updateLabelText(localizedString(QStringLiteral("MONITORED_FOLDER_IMPORT_START")));
    QDialog *sheet = m_mainView->folderImportSheet();
    // Bounds of 0 and 0 put QProgressBar in its busy state; finish ends that with the range 0 to
    // 1.
    if (auto *indicator = sheet->findChild<QProgressBar *>(QStringLiteral("folderImportIndicator")))
        indicator->setRange(0, 0);
    QWidget *window = m_mainView->view() ? m_mainView->view()->window() : nullptr;
    // The old flags are passed on, since setParent without them would turn the dialog into an
    // embedded child widget.
    if (window && sheet->parentWidget() != window)
        sheet->setParent(window, sheet->windowFlags());
    sheet->open();
    archive->checkForFilesWrapper();

    // A sweep found here is no longer running, as isRunning was tested above; deleting a null
    // pointer does nothing.
    delete m_sweep;
    m_sweep = new FolderSweep(archive, this);
    connect(m_sweep, &FolderSweep::labelChanged, this, &StartupFolderImport::updateLabelText);
    connect(m_sweep, &FolderSweep::finished, this, &StartupFolderImport::finish);
    m_sweep->start(KalventoIngest::optionsForPreferences(archive->preferences().get()));
}

void StartupFolderImport::updateLabelText(const QString &text)
{
    m_mainView->setFolderImportString(text);
    if (auto *label = m_mainView->folderImportSheet()->findChild<QLabel *>(QStringLiteral("folderImportStringLabel")))
        label->setText(text);
}

void StartupFolderImport::finish()
{
    if (Document *archive = m_mainView->document()) {
        archive->updateChangeCount(BaseDocument::ChangeDone);
        archive->saveDocument();
    }
    if (auto *indicator =
            m_mainView->folderImportSheet()->findChild<QProgressBar *>(QStringLiteral("folderImportIndicator")))
        indicator->setRange(0, 1);
    m_mainView->folderImportSheet()->done(0);
    qInfo("monitored folders imported");
    dispatchAfter(0.18, this, [this] {
        m_mainView->groupsArrayController()->rearrangeObjects();
        m_mainView->updateDocumentsCount();
        // Rows shown during the sweep had no saved record to read their thumbnails from yet.
        m_mainView->documentsArrayController()->rowImages()->clear();
        if (QXTableView *list = m_mainView->documentsTableView())
            list->viewport()->update();
    });
    // Emitted before the delayed refresh above has run, so a receiver may still see the old
    // counts.
    emit finished();
}
