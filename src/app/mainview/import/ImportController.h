#pragma once

#include "app/mainview/import/BatchSheet.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class Document;
class ImportQueue;
class KalventoDocument;
class KalventoGroup;
class MainViewController;
class QWidget;

// Every road by which files enter the archive from the main view: the one-file panel, a drop
// on the drop zone, a finished scan, the batch panel, a drop of several files, and a folder
// (chosen or dropped on the groups list) that becomes a group. The ingest work runs in an
// ImportQueue; this class does the steps around it in their order: the save-first rule, the
// package refusal, numbering, adding to the group, saving, and the document and batch sheets.
class ImportController : public QObject
{
    Q_OBJECT
public:
    explicit ImportController(MainViewController *mainView);
    ~ImportController() override;

    // Made when the main view's layout has loaded.
    void setUpSheets(QWidget *view);

    void addDocument();
    void receivedDroppedFiles(const QList<QByteArray> &paths);
    void addScanDocumentWithURL(const QUrl &url);
    void addBatchDocuments();
    void addFolderGroup();
    void createFolderGroupFromFolderPath(const QByteArray &path);
    void closeAddBatchDocumentsSheet();
    void cancelAddBatchDocumentsSheet();

    BatchState &batch() { return m_batch; }
    int batchArrayCount() const { return int(m_batch.documents.size()); }
    BatchSheet *batchSheet() const { return m_batchSheet; }
    // True while files of a road are being ingested.
    bool isImporting() const;
    // The beeps given so far (tests).
    int beepCount() const { return m_beeps; }

    // The names of the application bundle's "AllowedAttachmentTypes"; no road consults them.
    static QStringList allowedAttachmentTypes();

signals:
    // After each file of a running import.
    void importProgress(int done, int total);

private:
    enum class Road { Panel, Drop, Scan };
    enum class BatchRoad { Files, Folder };

    Document *archive() const;
    QWidget *archiveWindow() const;
    bool saveFirstRuleRefuses();
    bool refusesWithoutGroup();
    void beep();
    void showProgress();
    void hideProgress();
    void markChanged();
    void saveArchive();
    void scheduleSave(double seconds);
    void refusePackage();
    void importSingleFile(const QByteArray &path, Road road, const QUrl &scanURL = QUrl());
    void singleFileStored(const std::shared_ptr<KalventoDocument> &document,
                          const std::shared_ptr<KalventoGroup> &group, Road road);
    void numberDocument(KalventoDocument &document);
    void addToGroup(const std::shared_ptr<KalventoGroup> &group,
                    const QList<std::shared_ptr<KalventoDocument>> &documents);
    void showImported(const std::shared_ptr<KalventoDocument> &document);
    void collectBatch(const QList<QByteArray> &candidates, BatchRoad road);
    void prepareBatch(BatchRoad road);
    void createFolderGroup(const QByteArray &folder);
    ImportQueue *newRun(std::function<void()> onFinished);

    MainViewController *m_mainView;
    BatchSheet *m_batchSheet = nullptr;
    BatchState m_batch;
    QPointer<ImportQueue> m_run;
    std::shared_ptr<KalventoGroup> m_batchGroup;
    std::shared_ptr<KalventoGroup> m_folderGroup;
    int m_beeps = 0;
    // From the start of a road's work until the lists come back.
    bool m_busy = false;
};
