#pragma once

#include "import/IngestOptions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <memory>

class Document;
class KalventoDocument;
class KalventoGroup;

// Ingests files off the main thread and hands each finished document to the main thread, in
// input order. The worker never touches the archive: it stores each record into a package of
// its own, and the main thread moves the record into the archive's "Files" wrapper before it
// reports the document. A file that is gone, unreadable, refused or changed while it was read
// is reported as failed and nothing of it is stored.
//
// Cancelled (no further commits, no signals) by cancel(), by its destruction and when its
// archive goes.
class FolderImportQueue : public QObject
{
    Q_OBJECT
public:
    FolderImportQueue(Document *document, const IngestOptions &options, QObject *parent = nullptr);
    ~FolderImportQueue() override;

    // `paths` are local paths as the file system has them. `group` is only handed through: the
    // documents are not added to it, and their parent is left for the caller to set.
    void start(const QList<QByteArray> &paths, KalventoGroup *group);
    void cancel();

signals:
    void progress(int done, int total);
    void stored(int index, std::shared_ptr<KalventoDocument> document);
    void failed(int index, const QByteArray &path, const QString &reason);
    void finished();

private:
    struct Shared;
    struct Prepared;
    void commit(int index, const std::shared_ptr<Prepared> &prepared);

    Document *m_document;
    IngestOptions m_options;
    std::shared_ptr<Shared> m_shared;
    int m_total = 0;
    int m_done = 0;
};
