#pragma once

#include "import/IngestOptions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>

class Document;
class ImportQueue;
class KalventoDocument;
class KalventoGroup;

// The sweep of an archive's monitored folders: for each watching group in list order, the new
// files of its folder are ingested off the main thread and then, on the main thread and in
// the folder's order, titled in the label, given the group, its lock and the next voucher
// number, logged as added and appended to the group. Listing and ingesting run in the
// background; every change of the model happens here, on the main thread.
class FolderSweep : public QObject
{
    Q_OBJECT
public:
    explicit FolderSweep(Document *document, QObject *parent = nullptr);
    ~FolderSweep() override;

    // A sweep runs only with automatic voucher numbering, since it numbers every document,
    // and only when some group watches a folder.
    static bool isWanted(const Document *document);

    // Starts the sweep; finished() follows once every group is done (at once when nothing is
    // to be swept). A sweep runs once.
    void start(const IngestOptions &options);
    bool isRunning() const { return m_running; }

    // The file still is what the ingest saw before it read it: the same file, size and time. A
    // file written to while it was read may have been stored half, so the sweep drops it.
    static bool isUnchangedSinceRead(const KalventoDocument &document, const QString &path);

signals:
    // The text the progress sheet shows: a group's title, then each new document's title.
    void labelChanged(const QString &text);
    // Every group is done; the running number has its new value. Not sent when the archive
    // went away first.
    void finished();

private:
    void nextGroup();
    void listed(const QList<QByteArray> &paths);
    void storeDocument(const std::shared_ptr<KalventoDocument> &document, const QByteArray &path);
    void finish();

    QPointer<Document> m_document;
    IngestOptions m_options;
    QList<std::shared_ptr<KalventoGroup>> m_groups;
    int m_groupIndex = -1;
    bool m_groupLock = false;
    bool m_running = false;
    ImportQueue *m_queue = nullptr;
};
