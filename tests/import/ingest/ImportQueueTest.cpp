/*
 * Runs an import queue on real files and checks what it commits, what it reports and how it stops.
 * A QueueLog is connected before start() and records the signals. They arrive while the event loop
 * turns, so waitFor() and settle() drive that loop, and recordCount() shows what has really
 * reached the archive. The tests for stopping wait until the queue is visibly at work, then close
 * the archive, cancel or destroy the queue, and keep the loop turning to see that nothing more
 * comes.
 */
#include "IngestFixture.h"

#include "import/ImportQueue.h"
#include "store/DocumentController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <sys/stat.h>

namespace {

// What a queue reported, in the order it reported it.
struct QueueLog
{
    // The connections capture this and have no context object, so they last as long as the queue.
    // A log must not be copied or moved while its queue can still emit.
    explicit QueueLog(ImportQueue &queue)
    {
        // The index is the position in the list given to start(), so it begins at 0 again with
        // each run.
        QObject::connect(&queue, &ImportQueue::stored, [this](int index, std::shared_ptr<KalventoDocument> document) {
            events.append(QStringLiteral("stored %1").arg(index));
            documents.append(document);
        });
        QObject::connect(&queue, &ImportQueue::failed,
                         [this](int index, const QByteArray &path, const QString &reason) {
                             events.append(QStringLiteral("failed %1").arg(index));
                             failedPaths.append(path);
                             reasons.append(reason);
                         });
        QObject::connect(&queue, &ImportQueue::progress, [this](int done, int total) {
            progress.append(QStringLiteral("%1/%2").arg(done).arg(total));
        });
        QObject::connect(&queue, &ImportQueue::finished, [this] { ++finished; });
    }

    QStringList events;
    // Kept apart from events, so the order of stored and failed files can be compared without
    // progress in between.
    QStringList progress;
    QList<std::shared_ptr<KalventoDocument>> documents;
    QList<QByteArray> failedPaths;
    QStringList reasons;
    // A counter and not a flag, so a second finished signal would be noticed.
    int finished = 0;
};

// Gives up after 3000 rounds, each a pause of 1 ms plus up to about 10 ms of events: some 3 s when
// idle, around 33 s when busy. The return value must be checked, as running out of rounds is no
// failure in itself.
bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // Asks once more, so a condition met in the last round still counts.
    return done();
}

// Lets the workers and the main loop run a while.
void settle()
{
    // Always takes the full 300 ms. That something does not happen can only be seen by waiting, so
    // there is no condition to end it early.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int recordCount(Document &document)
{
    // Counts the records in the archive itself, independent of the signals, so a commit that was
    // never reported shows up as well.
    return int(document.filesFileWrapper()->fileWrappers().size());
}

class ImportQueueTest : public IngestTest
{
public:
    IngestOptions options() const { return KalventoIngest::optionsForPreferences(m_document.preferences().get()); }

    // A large first file, read and sealed last, and small ones after it.
    QList<QByteArray> mixedFiles(int count)
    {
        QList<QByteArray> paths;
        for (int i = 0; i < count; ++i) {
            // File 0 has 24 MiB and the others only their number as text, so later files are ready
            // first. A queue that commits in order of completion would fail the order test. Tests
            // that want a quick first commit drop this file with mid(1).
            const QByteArray body = i == 0 ? QByteArray(24 * 1024 * 1024, 'x') : QByteArray::number(i);
            paths.append(QFile::encodeName(m_files.write(QStringLiteral("Beleg %1.txt").arg(i), body)));
        }
        return paths;
    }
};

TEST_F(ImportQueueTest, CommitsEveryFileInInputOrderWithItsParent)
{
    const QList<QByteArray> paths = mixedFiles(12);
    ImportQueue queue(&m_document, options());
    QueueLog log(queue);
    queue.start(paths, m_group.get());
    EXPECT_TRUE(log.events.isEmpty()); // nothing inside start()
    ASSERT_TRUE(waitFor([&] { return log.finished > 0; }));
    // More turns after finished, so that a repeated or late signal is in the log before it is
    // compared.
    drainTurns();

    QStringList expected;
    QStringList expectedProgress;
    for (int i = 0; i < paths.size(); ++i) {
        expected.append(QStringLiteral("stored %1").arg(i));
        // Progress counts finished files from 1: with twelve files the first entry is "1/12" and
        // the last "12/12".
        expectedProgress.append(QStringLiteral("%1/%2").arg(i + 1).arg(paths.size()));
    }
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(log.progress, expectedProgress);
    EXPECT_EQ(log.finished, 1);
    ASSERT_EQ(log.documents.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        const KalventoDocument &document = *log.documents[i];
        // The name has lost its extension: "Beleg 3.txt" is stored as "Beleg 3".
        EXPECT_EQ(document.name(), QStringLiteral("Beleg %1").arg(i));
        EXPECT_EQ(document.parent(), m_group.get());
        EXPECT_TRUE(recordFolder(document));
        EXPECT_FALSE(document.string().isEmpty());
    }
    // Stored, not yet listed: the road adds them to the group.
    EXPECT_TRUE(m_group->documents().isEmpty());
    EXPECT_EQ(recordCount(m_document), paths.size());
    EXPECT_FALSE(queue.isRunning());
}

TEST_F(ImportQueueTest, AnEmptyListFinishesAtTheNextTurn)
{
    ImportQueue queue(&m_document, options());
    QueueLog log(queue);
    queue.start({}, m_group.get());
    // Even with nothing to do, finished must not come from inside start(), where a caller may not
    // be ready for it.
    EXPECT_EQ(log.finished, 0);
    ASSERT_TRUE(waitFor([&] { return log.finished > 0; }));
    EXPECT_TRUE(log.events.isEmpty());
}

// A file that vanished, a pipe, a folder and an unreadable file fail; nothing of them is
// stored, and the files around them are.
TEST_F(ImportQueueTest, FilesThatCannotBeReadFailWithNothingHalfStored)
{
    // The pipe and the folder carry a .pdf name, so only a look at the file type can tell that
    // they are no documents. Reading the pipe would block, as nobody writes to it.
    const QString pipe = m_files.path(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_files.path(QStringLiteral("Ordner.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString unreadable = m_files.write(QStringLiteral("geheim.txt"), "secret");
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    // Root can open the file despite its empty permissions, so the probe finds out whether they
    // have any effect here.
    if (QFile probe(unreadable); probe.open(QIODevice::ReadOnly)) {
        // Rights that read any file: a regular file whose reads fail instead.
        ASSERT_TRUE(QFile::remove(unreadable));
        // Reading begins at offset 0, an address the process has not mapped, so the read fails
        // even for root.
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
    }
    // The four bad entries stand between two good ones, at positions 1 to 4, to show that a
    // failure neither stops the run nor shifts the indexes.
    const QList<QByteArray> paths = {
        QFile::encodeName(m_files.write(QStringLiteral("a.txt"), "a")),
        QFile::encodeName(m_files.path(QStringLiteral("weg.txt"))),
        QFile::encodeName(pipe),
        QFile::encodeName(folder),
        QFile::encodeName(unreadable),
        QFile::encodeName(m_files.write(QStringLiteral("b.txt"), "b")),
    };

    ImportQueue queue(&m_document, options());
    QueueLog log(queue);
    queue.start(paths, m_group.get());
    ASSERT_TRUE(waitFor([&] { return log.finished > 0; }));

    EXPECT_EQ(log.events, QStringList({"stored 0", "failed 1", "failed 2", "failed 3", "failed 4", "stored 5"}));
    // The failed signal carries the raw path as it was given, in input order.
    EXPECT_EQ(log.failedPaths, paths.mid(1, 4));
    for (const QString &reason : log.reasons)
        EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(recordCount(m_document), 2);
}

// Closing the archive ends the run: no further commit, no signal, not even `finished`.
TEST_F(ImportQueueTest, ClosingTheArchiveCancelsTheRun)
{
    // Created on the heap because closing may delete it. The QPointer turns null when that
    // happens, so the test can tell whether the archive may still be touched.
    auto *archive = new Document;
    archive->createInitialData();
    archive->setString(Seal::integrityText());
    archive->checkForFilesWrapper();
    DocumentController::sharedDocumentController()->addDocument(archive);
    const QPointer<Document> watched(archive);

    const QList<QByteArray> paths = mixedFiles(40).mid(1);
    ImportQueue queue(archive, options());
    QueueLog log(queue);
    // -1 means not closed yet; the slot below closes only once.
    int recordsAtClose = -1;
    // Connected after the log, so the log has its "stored 0" before the archive is closed. The
    // closing thus happens inside the queue's own signal, with the queue still in the middle of a
    // commit report.
    QObject::connect(&queue, &ImportQueue::stored, [&] {
        if (recordsAtClose < 0) {
            // Counted before removeDocument(), since the archive may be gone afterwards.
            recordsAtClose = recordCount(*archive);
            DocumentController::sharedDocumentController()->removeDocument(archive);
        }
    });
    queue.start(paths, nullptr);
    ASSERT_TRUE(waitFor([&] { return recordsAtClose >= 0; }));
    EXPECT_TRUE(queue.isCancelled());
    EXPECT_FALSE(queue.isRunning());
    if (watched) {
        EXPECT_EQ(recordCount(*watched), recordsAtClose);
    }
    // The result is ignored on purpose: this only gives a pending deletion time to happen, and the
    // checks below hold either way.
    waitFor([&] { return !watched; });
    drainTurns();
    EXPECT_EQ(log.events, QStringList({"stored 0"})) << log.reasons.join(u'|').toStdString();
    EXPECT_EQ(log.finished, 0);
}

TEST_F(ImportQueueTest, ACancelledQueueCommitsNothingMoreAndTakesANewList)
{
    const QList<QByteArray> paths = mixedFiles(30).mid(1);
    ImportQueue queue(&m_document, options());
    QueueLog log(queue);
    // Cancels from inside the first stored signal, so no second commit can slip in between.
    const QMetaObject::Connection stopper = QObject::connect(&queue, &ImportQueue::stored, [&] { queue.cancel(); });
    queue.start(paths, m_group.get());
    // Waits for an event and not for finished, which a cancelled run never sends.
    ASSERT_TRUE(waitFor([&] { return !log.events.isEmpty(); }));
    settle(); // the workers still run; nothing of them may arrive
    EXPECT_EQ(log.events, QStringList({"stored 0"}));
    EXPECT_EQ(log.finished, 0);
    EXPECT_EQ(recordCount(m_document), 1);

    // Without this the second run would be cancelled at its first file as well.
    QObject::disconnect(stopper);
    // The first file is imported again and stored a second time: one record from the cancelled run
    // plus two from this one make three.
    queue.start(paths.mid(0, 2), m_group.get());
    ASSERT_TRUE(waitFor([&] { return log.finished > 0; }));
    EXPECT_EQ(log.events, QStringList({"stored 0", "stored 0", "stored 1"}));
    EXPECT_EQ(recordCount(m_document), 3);
}

TEST_F(ImportQueueTest, ADestroyedQueueCommitsNothingMore)
{
    const QList<QByteArray> paths = mixedFiles(40).mid(1);
    auto queue = std::make_unique<ImportQueue>(&m_document, options());
    QueueLog log(*queue);
    queue->start(paths, m_group.get());
    ASSERT_TRUE(waitFor([&] { return !log.events.isEmpty(); }));
    queue.reset();
    // Taken after the queue is gone. Several files may have been committed in the turn that ended
    // the wait, so the number is not fixed and only has to stay the same from here on.
    const QStringList events = log.events;
    const int records = recordCount(m_document);
    // Shows that files were still left when the queue was destroyed; after a complete run the
    // checks below would prove nothing.
    EXPECT_LT(records, paths.size());
    drainTurns();
    settle();
    EXPECT_EQ(log.events, events);
    EXPECT_EQ(recordCount(m_document), records);
    EXPECT_EQ(log.finished, 0);
}

// A queue destroyed while a converter works (the window closes during an import) stops the
// converter instead of waiting out its time limit.
TEST_F(ImportQueueTest, DestroyingTheQueueStopsARunningConverter)
{
    const QString started = m_files.path(QStringLiteral("started"));
    IngestOptions slow = options();
    slow.converters.timeoutMs = 60000;
    // The script creates the marker file first, so its existence tells that the converter is
    // running. exec puts sleep in place of the shell, so stopping the process reaches the sleep
    // itself.
    slow.converters.pdfWorkerProgram =
        m_files.script(QStringLiteral("worker.sh"), "touch '" + QFile::encodeName(started) + "'; exec sleep 600");
    const QString pdf = m_files.textPdf(QStringLiteral("Rechnung.pdf"), {QStringLiteral("Summe")});
    auto queue = std::make_unique<ImportQueue>(&m_document, slow);
    QueueLog log(*queue);
    queue->start({QFile::encodeName(pdf)}, m_group.get());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(started); }));

    QElapsedTimer timer;
    // Started right before reset(), so only the destructor is measured.
    timer.start();
    queue.reset();
    // A quarter of 60000 ms is 15 s: generous for a slow machine, yet far below the time limit and
    // the 600 s the worker would sleep.
    EXPECT_LT(timer.elapsed(), slow.converters.timeoutMs / 4);
    drainTurns();
    // The stopped converter must not be reported as a failed file, nor its PDF be stored without
    // text.
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(recordCount(m_document), 0);
}

} // namespace
