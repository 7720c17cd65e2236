#include "app/mainview/import/IngestRun.h"

#include "import/KalventoIngest.h"
#include "platform/Dispatch.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoDocument.h"

#include <QFile>
#include <QUrl>

IngestRun::IngestRun(Document *document, QObject *parent) : QObject(parent), m_document(document) {}

IngestRun::~IngestRun() = default;

void IngestRun::start(const QList<QByteArray> &paths, KalventoGroup *group)
{
    m_paths = paths;
    m_group = group;
    m_next = 0;
    m_running = true;
    const quint64 generation = ++m_generation;
    // One file per turn of the event loop, so the window repaints between files.
    dispatchAfter(0, this, [this, generation] {
        if (generation == m_generation)
            ingestNext();
    });
}

void IngestRun::cancel()
{
    ++m_generation;
    m_running = false;
}

void IngestRun::ingestNext()
{
    if (!m_running)
        return;
    if (!m_document) {
        m_running = false;
        return;
    }
    if (m_next >= m_paths.size()) {
        m_running = false;
        emit finished();
        return;
    }
    const int index = m_next++;
    const QByteArray path = m_paths[index];
    const quint64 generation = m_generation;
    KalventoIngest ingest(m_document);
    const IngestResult result = ingest.kalventoForURL(QUrl::fromLocalFile(QFile::decodeName(path)), m_group);
    if (result.isStored()) {
        emit stored(index, result.document);
    } else {
        // A file that could not be read leaves nothing behind in the package.
        if (result.document && m_document && m_document->filesFileWrapper()) {
            const std::shared_ptr<FileWrapper> files = m_document->filesFileWrapper();
            if (const std::shared_ptr<FileWrapper> record = files->fileWrapperNamed(result.document->uniqueID()))
                files->removeFileWrapper(record);
        }
        emit failed(index, path, result.reason);
    }
    if (generation != m_generation)
        return;
    emit progress(index + 1, int(m_paths.size()));
    dispatchAfter(0, this, [this, generation] {
        if (generation == m_generation)
            ingestNext();
    });
}
