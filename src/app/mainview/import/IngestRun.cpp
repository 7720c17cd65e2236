/*
 * Wraps one ImportQueue and passes its four signals on unchanged, signal to signal, so a caller
 * deals with this object alone. Starting, cancelling and the running state go straight to the
 * queue, and no state is kept here besides the pointer to it.
 */
#include "app/mainview/import/IngestRun.h"

#include "import/ImportQueue.h"
#include "import/KalventoIngest.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"

// The ingest options are worked out once, here, so they are fixed before start(); without a
// document they are derived from null preferences.
IngestRun::IngestRun(Document *document, QObject *parent)
    : QObject(parent)
    , m_queue(new ImportQueue(
          document, KalventoIngest::optionsForPreferences(document ? document->preferences().get() : nullptr), this))
{
    connect(m_queue, &ImportQueue::progress, this, &IngestRun::progress);
    connect(m_queue, &ImportQueue::stored, this, &IngestRun::stored);
    connect(m_queue, &ImportQueue::failed, this, &IngestRun::failed);
    connect(m_queue, &ImportQueue::finished, this, &IngestRun::finished);
}

IngestRun::~IngestRun() = default;

void IngestRun::start(const QList<QByteArray> &paths, KalventoGroup *group)
{
    m_queue->start(paths, group);
}

void IngestRun::cancel()
{
    m_queue->cancel();
}

bool IngestRun::isRunning() const
{
    return m_queue->isRunning();
}
