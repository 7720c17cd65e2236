/*
 * Runs the main view's exports: a group or the whole archive into a folder, a copy of one stored
 * file, and the audit log as a PDF. Each action checks its needs on the main thread and hands the
 * slow part to the one BackgroundExport, whose completion reports back and emits exportFinished.
 * Folder exports ask for the target before their job, the file copy and the log after a first one.
 * Completions fetch the archive again, because it may have gone meanwhile.
 */
#include "app/mainview/export/MainViewExports.h"

#include "app/Alert.h"
#include "app/mainview/MainViewController.h"
#include "app/mainview/export/BackgroundExport.h"
#include "app/mainview/export/ExportSavePanel.h"
#include "export/AuditLogPDF.h"
#include "export/FileCopyJob.h"
#include "export/FolderExportJob.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QApplication>
#include <QProgressBar>
#include <QSplitter>

MainViewExports::MainViewExports(MainViewController *mainView)
    : QObject(mainView), m_mainView(mainView), m_background(new BackgroundExport(this))
{}

MainViewExports::~MainViewExports() = default;

bool MainViewExports::isRunning() const
{
    return m_background->isRunning();
}

QWidget *MainViewExports::window() const
{
    // Null while the view does not exist; the progress sheet is then modal to the whole
    // application.
    QWidget *view = m_mainView->view();
    return view ? view->window() : nullptr;
}

void MainViewExports::exportGroup()
{
    Document *archive = m_mainView->document();
    const std::shared_ptr<KalventoGroup> group = m_mainView->currentGroup();
    // A refused action only beeps. exportFinished is not emitted, unlike after a cancelled panel.
    if (!archive || !group || isRunning()) {
        QApplication::beep();
        return;
    }
    const QString folder = chooseFolder(localizedString(QStringLiteral("EXPORT_GROUP_TITLE")), group->groupTitle());
    if (folder.isEmpty()) {
        emit exportFinished(ArchiveExport::Result::Cancelled);
        return;
    }
    // The job is built here, on the main thread; the worker receives only the finished job object.
    runFolderExport(ArchiveExport(*archive, *this).groupExportJob(*group, folder));
}

void MainViewExports::exportDocument()
{
    Document *archive = m_mainView->document();
    // The container is needed as well, since its title is the name proposed for the folder.
    if (!archive || !archive->container() || isRunning()) {
        QApplication::beep();
        return;
    }
    const QString folder =
        chooseFolder(localizedString(QStringLiteral("EXPORT_DOCUMENT_MENU")), archive->container()->containerTitle());
    if (folder.isEmpty()) {
        emit exportFinished(ArchiveExport::Result::Cancelled);
        return;
    }
    runFolderExport(ArchiveExport(*archive, *this).archiveExportJob(folder));
}

// Shared end of both folder exports: runs the job on the worker, then reports and signals its
// outcome on the main thread.
void MainViewExports::runFolderExport(const std::shared_ptr<FolderExportJob> &job)
{
    // Worker and completion share this result. It needs no lock, because the completion is queued
    // only after the work has returned.
    auto outcome = std::make_shared<FolderExportJob::Outcome>();
    m_background->start(
        window(), localizedString(QStringLiteral("EXPORT_PROGRESS")),
        [job, outcome](JobProgress &progress) { *outcome = job->run(&progress); },
        [this, job, outcome](bool) {
            // Without an archive there is nothing to report on, but the end is still signalled
            // below. The cancelled flag is ignored here: the outcome's own result tells how the
            // job ended.
            if (Document *archive = m_mainView->document())
                ArchiveExport(*archive, *this).report(*job, outcome->result, outcome->failedEntry, outcome->failedPath);
            emit exportFinished(outcome->result);
        });
}

// Works in two background jobs with the save panel between them: the first checks the stored file,
// the second writes the copy. A failed check is reported before the user is asked for a path.
void MainViewExports::createFileCopy()
{
    Document *archive = m_mainView->document();
    const std::shared_ptr<KalventoDocument> document = m_mainView->currentDocument();
    if (!archive || !document) {
        QApplication::beep();
        return;
    }
    if (isRunning()) {
        QApplication::beep();
        return;
    }
    // Reading and testing a large stored file, and writing its copy, go to the worker; the
    // panel between them stays here.
    const std::shared_ptr<FileCopyJob> job = FileCopyJob::prepare(*archive, *document);
    // Holds Cancelled until the worker has stored the result of its check.
    auto checked = std::make_shared<ArchiveExport::Result>(ArchiveExport::Result::Cancelled);
    const QString label = localizedString(QStringLiteral("EXPORT_PROGRESS"));
    m_background->start(
        window(), label, [job, checked](JobProgress &) { *checked = job->check(); },
        [this, job, checked, label](bool cancelled) {
            Document *archive = m_mainView->document();
            // Tested before the check's result, so a cancelled job shows no error and no panel.
            if (cancelled || !archive) {
                emit exportFinished(ArchiveExport::Result::Cancelled);
                return;
            }
            if (*checked != ArchiveExport::Result::Exported) {
                ArchiveExport(*archive, *this).report(*job, *checked);
                emit exportFinished(*checked);
                return;
            }
            const QString path =
                chooseSavePath(localizedString(QStringLiteral("Export File Copy")), job->copyName(), {});
            if (path.isEmpty()) {
                emit exportFinished(ArchiveExport::Result::Cancelled);
                return;
            }
            auto written = std::make_shared<bool>(false);
            // Starting a second job from the first one's completion works because BackgroundExport
            // clears its running mark before it calls the completion.
            m_background->start(
                window(), label, [job, path, written](JobProgress &) { *written = job->write(path); },
                [this, job, path, written](bool) {
                    // The write result alone decides here, not the cancelled flag: a copy that was
                    // fully written counts as exported even if Cancel came late.
                    if (!*written) {
                        if (Document *archive = m_mainView->document())
                            ArchiveExport(*archive, *this).showWriteError(path);
                        emit exportFinished(ArchiveExport::Result::WriteFailed);
                        return;
                    }
                    // Comes only after a successful write, since it concerns the file now at that
                    // path.
                    job->tagLater(path);
                    emit exportFinished(ArchiveExport::Result::Exported);
                });
        });
}

// Builds the PDF in memory on the worker and asks for a path only when it is ready, so cancelling
// the panel leaves no file behind.
void MainViewExports::exportLogAction()
{
    Document *archive = m_mainView->document();
    if (!archive || isRunning()) {
        QApplication::beep();
        return;
    }
    // The archive window's popover goes first.
    if (QWidget *popover = QApplication::activePopupWidget())
        popover->close();
    // Every start of the busy state needs the matching call at the top of the completion.
    setBusy(true);
    // The snapshot is taken on the main thread, so the worker builds the PDF from it and does not
    // touch the live archive.
    const AuditLogPDF::Input input = AuditLogPDF::snapshot(*archive);
    // Read once before the job starts, so the time handed to the PDF does not depend on how long
    // the worker takes.
    const QDateTime now = Clock::now();
    auto pdf = std::make_shared<QByteArray>();
    m_background->start(
        window(), localizedString(QStringLiteral("LOG_PROGRESS")),
        [input, now, pdf](JobProgress &progress) { *pdf = AuditLogPDF::pdfDocument(input, now, &progress); },
        [this, pdf](bool cancelled) {
            // Comes before the early returns, so that the window's content is back however the
            // export ends.
            setBusy(false);
            Document *archive = m_mainView->document();
            if (cancelled || !archive) {
                emit exportFinished(ArchiveExport::Result::Cancelled);
                return;
            }
            const QString completeLog = localizedString(QStringLiteral("COMPLETE_LOG"));
            const QString path = chooseSavePath(completeLog, completeLog, {QStringLiteral("pdf")});
            if (path.isEmpty()) {
                emit exportFinished(ArchiveExport::Result::Cancelled);
                return;
            }
            // Saving happens here on the main thread, because it takes the live archive and this
            // object for its messages.
            emit exportFinished(AuditLogPDF::savePDF(*pdf, path, *archive, *this) ? ArchiveExport::Result::Exported
                                                                                  : ArchiveExport::Result::WriteFailed);
        });
}

void MainViewExports::showNoFileError(const KalventoDocument &document)
{
    if (Document *archive = m_mainView->document())
        ArchiveExport(*archive, *this).showNoFileError(document);
}

void MainViewExports::showFileCorruptedError(const KalventoDocument &document)
{
    if (Document *archive = m_mainView->document())
        ArchiveExport(*archive, *this).showFileCorruptedError(document);
}

QString MainViewExports::chooseFolder(const QString &title, const QString &proposedName)
{
    // Emitted before the panel opens, because run() returns only once the user has answered.
    emit savePanelShown(title, proposedName, {});
    return ExportSavePanel::run(window(), ExportSavePanel::Target::Folder, title, proposedName);
}

QString MainViewExports::chooseSavePath(const QString &title, const QString &proposedName,
                                        const QStringList &allowedFileTypes)
{
    // The same order as for a folder; the allowed types go along, and an empty list means any
    // file.
    emit savePanelShown(title, proposedName, allowedFileTypes);
    return ExportSavePanel::run(window(), ExportSavePanel::Target::File, title, proposedName, allowedFileTypes);
}

// Shows an export's message as a sheet on the window, after signalling its texts. The leading ::
// picks the application's own Alert class rather than the parameter's type of the same name.
void MainViewExports::showAlert(const Alert &alert)
{
    emit alertShown(alert.messageText, alert.informativeText);
    ::Alert(::Alert::Style::Critical, alert.messageText, alert.informativeText, {alert.buttonTitle})
        .beginSheetModalForWindow(window(), nullptr);
}

// Swaps the split view for the progress indicator and back. Either may be missing, and the other
// is still switched.
void MainViewExports::setBusy(bool busy)
{
    if (QSplitter *split = m_mainView->mainSplitView())
        split->setVisible(!busy);
    if (QProgressBar *spinner = m_mainView->progressIndicator())
        spinner->setVisible(busy);
}
