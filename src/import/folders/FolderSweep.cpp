/*
 * Walks the groups that watch folders one after another and turns each folder's new files into
 * numbered documents of the group. Control runs in a ring of callbacks: nextGroup() sends the
 * listing to a pool thread, listed() gets the paths back on the main thread and gives them to an
 * ImportQueue, storeDocument() completes what the queue delivers, and the queue's end leads to
 * nextGroup() again until finish(). The group index, the group's lock and the queue are shared
 * between these steps, so one group must be through before the next begins.
 */
#include "import/folders/FolderSweep.h"

#include "import/ImportQueue.h"
#include "import/folders/MonitoredFolderListing.h"
#include "platform/FileNumber.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

FolderSweep::FolderSweep(Document *document, QObject *parent) : QObject(parent), m_document(document) {}

FolderSweep::~FolderSweep() = default;

bool FolderSweep::isWanted(const Document *document)
{
    if (!document || !document->preferences() || !document->container())
        return false;
    return document->preferences()->autoVoucherNumbering() && !document->container()->folderGroupsArray().isEmpty();
}

void FolderSweep::start(const IngestOptions &options)
{
    // After a sweep the index stays past the last group, so this test also refuses a second start
    // once m_running is false again.
    if (m_running || m_groupIndex >= 0)
        return;
    m_options = options;
    m_running = true;
    m_groups =
        isWanted(m_document) ? m_document->container()->folderGroupsArray() : QList<std::shared_ptr<KalventoGroup>>();
    // With no groups, finished() is emitted from inside this call, so listeners must be connected
    // before start().
    nextGroup();
}

void FolderSweep::nextGroup()
{
    if (!m_document)
        return;
    ++m_groupIndex;
    if (m_groupIndex >= m_groups.size()) {
        finish();
        return;
    }
    const std::shared_ptr<KalventoGroup> &group = m_groups[m_groupIndex];
    emit labelChanged(group->groupTitle());
    const std::shared_ptr<KalventoPreferences> preferences = m_document->preferences();
    // Decided once per group: a preference changed while the group is being imported does not
    // split its documents into locked and unlocked ones.
    m_groupLock = group->isLocked() || (preferences && preferences->autoLockDocuments());

    // The group's file numbers are read here on the main thread; the listing, which may wait
    // on a slow or network folder, runs in the background.
    const QStringList fileIDs = group->folderFileIDs();
    const QSet<QString> existing(fileIDs.begin(), fileIDs.end());
    const QByteArray folder = QFile::encodeName(group->folderPath());
    // The sweep may be deleted while the folder is being listed; the pointer is then null and the
    // result is dropped.
    QPointer<FolderSweep> self(this);
    QThreadPool::globalInstance()->start([self, folder, existing] {
        const QList<QByteArray> paths = MonitoredFolderListing::importFilePathsForFolder(folder, existing);
        // `self` is only read on the main thread, inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, paths] {
                if (self)
                    self->listed(paths);
            },
            Qt::QueuedConnection);
    });
}

void FolderSweep::listed(const QList<QByteArray> &paths)
{
    if (!m_document)
        return;
    if (paths.isEmpty()) {
        nextGroup();
        return;
    }
    // The previous group's queue is deleted only here. Its finished signal arrives queued, so the
    // queue is no longer inside its own emit.
    delete m_queue;
    m_queue = new ImportQueue(m_document, m_options, this);
    // The index counts within this group's paths, so the lambda keeps its own copy of the list to
    // find the file again.
    connect(m_queue, &ImportQueue::stored, this,
            [this, paths](int index, const std::shared_ptr<KalventoDocument> &document) {
                storeDocument(document, paths.value(index));
            });
    connect(m_queue, &ImportQueue::failed, this, [](int, const QByteArray &path, const QString &reason) {
        qInfo("SKIP FILE: %s (%s)", path.constData(), qPrintable(reason));
    });
    connect(m_queue, &ImportQueue::finished, this, &FolderSweep::nextGroup, Qt::QueuedConnection);
    m_queue->start(paths, m_groups[m_groupIndex].get());
}

bool FolderSweep::isUnchangedSinceRead(const KalventoDocument &document, const QString &path)
{
    const QFileInfo info(path);
    // The file number catches a file replaced under the same name, while size and time catch one
    // rewritten in place. Times are compared in UTC.
    return info.isFile() && FileNumber::fileNumber(path) == document.fileID() &&
           info.size() == qint64(document.fileSize()) && info.lastModified().toUTC() == document.modificationDate();
}

void FolderSweep::storeDocument(const std::shared_ptr<KalventoDocument> &document, const QByteArray &path)
{
    if (!m_document || !m_document->preferences())
        return;
    // Checked before a voucher number is taken, so a dropped file leaves no gap in the numbering.
    if (!isUnchangedSinceRead(*document, QFile::decodeName(path))) {
        // Its record goes again; the next sweep imports the file as it is then.
        if (const auto files = m_document->filesFileWrapper())
            if (const auto record = files->fileWrapperNamed(document->uniqueID()))
                files->removeFileWrapper(record);
        qInfo("SKIP FILE: %s (changed while it was read)", path.constData());
        return;
    }
    const std::shared_ptr<KalventoGroup> &group = m_groups[m_groupIndex];
    const std::shared_ptr<KalventoPreferences> preferences = m_document->preferences();
    emit labelChanged(document->title());
    document->setParent(group.get());
    document->setIsLocked(m_groupLock);
    const qint64 counter = preferences->voucherNumber();
    // With prefix "R-", counter 41 and suffix "/A" the document becomes "R-41/A", and 42 is kept
    // for the next one.
    document->setSlipNumber(preferences->voucherPrefix() + QString::number(counter) + preferences->voucherSuffix());
    // Advanced with every document, so a sweep cut short by closing the archive never hands
    // out a number twice.
    preferences->setVoucherNumber(counter + 1);
    m_document->createLogObjectForDocument(*document, 0);
    group->appendDocuments({document});
}

void FolderSweep::finish()
{
    // Cleared before the signal, so a slot that asks isRunning() already gets false.
    m_running = false;
    delete m_queue;
    m_queue = nullptr;
    emit finished();
}
