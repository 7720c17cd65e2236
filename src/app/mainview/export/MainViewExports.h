#pragma once

#include "export/ArchiveExport.h"
#include "export/ExportUserInterface.h"

#include <QObject>

class BackgroundExport;
class MainViewController;
class QWidget;

// The export roads of the archive window: a group or the whole archive into a folder, one
// document's file copy, and the complete audit log as a PDF. It is the window's side of the
// exports: its save panels, its window-modal alerts, and the busy state of the main view
// while the log PDF is built. The folder exports and the log PDF run on a worker thread
// behind a progress sheet that can cancel them.
class MainViewExports : public QObject, public ExportUserInterface
{
    Q_OBJECT
public:
    explicit MainViewExports(MainViewController *mainView);
    ~MainViewExports() override;

    void exportGroup();
    void exportDocument();
    void createFileCopy();
    void exportLogAction();

    void showNoFileError(const KalventoDocument &document);
    void showFileCorruptedError(const KalventoDocument &document);

    // ExportUserInterface: the panels and alerts on the archive window.
    QString chooseFolder(const QString &title, const QString &proposedName) override;
    QString chooseSavePath(const QString &title, const QString &proposedName,
                           const QStringList &allowedFileTypes) override;
    void showAlert(const Alert &alert) override;
    void setBusy(bool busy) override;

    BackgroundExport *background() const { return m_background; }
    bool isRunning() const;

signals:
    // After every road, with how it ended (tests and the window wait for it).
    void exportFinished(ArchiveExport::Result result);
    void alertShown(const QString &messageText, const QString &informativeText);
    void savePanelShown(const QString &title, const QString &proposedName, const QStringList &allowedFileTypes);

private:
    QWidget *window() const;
    void runFolderExport(const std::shared_ptr<FolderExportJob> &job);

    MainViewController *m_mainView;
    BackgroundExport *m_background;
};
