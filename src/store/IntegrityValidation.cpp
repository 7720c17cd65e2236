/*
 * Checks an archive off the main thread and reports back to it. validateIntegrety packs the
 * request into a shared Run and queues runCheck, which hops to the main thread for a snapshot,
 * runs check on the worker, then hops back to show the result and write the log. A cancel flag,
 * reachable from the Run, the registry and the document's destroyed handler, ends a check early
 * and is tested again before each report. check knows the document only through the snapshot,
 * which is why it can run on any thread.
 */
#include "store/IntegrityValidation.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/AtomicFile.h"
#include "platform/Dispatch.h"
#include "platform/QXDispatch.h"
#include "store/Document.h"
#include "store/DocumentController.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"
#include "store/PackagePath.h"
#include "store/Seal.h"
#include "store/StoredFileRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QThreadPool>
#include <QtDebug>
#include <algorithm>
#include <mutex>
#include <vector>

// One started check. The QPointers are touched on the main thread only.
struct IntegrityValidation::Run
{
    // Becomes null when the object that started the check is deleted; results then go straight to
    // the document.
    QPointer<IntegrityValidation> validation;
    QPointer<Document> document;
    std::optional<QByteArray> data;
    // Held separately from the Run, so that others can set the flag without keeping the Run and
    // its data copy alive.
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);

    bool isCancelled() const { return cancel->load() || !document; }
};

namespace {
// The cancel flags of started checks, by document. The mutex guards `runs`. The document pointer
// is only compared, never dereferenced, so an entry may outlast its document.
struct RunRegistry
{
    std::mutex mutex;
    std::vector<std::pair<const Document *, std::weak_ptr<std::atomic<bool>>>> runs;
};

RunRegistry &registry()
{
    static RunRegistry instance;
    return instance;
}

void registerRun(const Document *document, const std::shared_ptr<std::atomic<bool>> &cancel)
{
    RunRegistry &r = registry();
    const std::lock_guard lock(r.mutex);
    // Drops flags that nobody holds any more. The document's destroyed handler holds one too, so
    // an entry can last until its document is gone.
    std::erase_if(r.runs, [](const auto &entry) { return entry.second.expired(); });
    r.runs.emplace_back(document, cancel);
}

// Closing an archive removes it from the controller: its checks end there.
void watchClosing()
{
    // The initialiser of a function-local static runs once, so there is one connection however
    // many checks start. A closed document of another type casts to null, which cancelChecks
    // ignores.
    static const bool connected = [] {
        QObject::connect(
            DocumentController::sharedDocumentController(), &DocumentController::documentRemoved,
            [](BaseDocument *closed) { IntegrityValidation::cancelChecks(qobject_cast<Document *>(closed)); });
        return true;
    }();
    (void)connected;
}

QString failureLine(const QString &format, const char *key, const QString &path)
{
    // The two-argument arg() substitutes both places in one pass, so a path that itself contains
    // "%1" or "%2" is left as it is.
    return format.arg(localizedString(QString::fromLatin1(key)), path);
}
} // namespace

IntegrityValidation::IntegrityValidation(Document *document, QObject *parent) : QObject(parent), m_document(document) {}

IntegrityValidation::~IntegrityValidation() = default;

void IntegrityValidation::setIntegrityString(const QString &text)
{
    // The document gets the text before the comparison below, so it is updated even when this
    // object already holds the same text.
    if (m_document)
        m_document->setIntegrityString(text);
    if (text == m_integrityString)
        return;
    m_integrityString = text;
    emit integrityStringChanged();
}

void IntegrityValidation::setIsValidating(bool value)
{
    if (value == m_isValidating)
        return;
    m_isValidating = value;
    emit isValidatingChanged();
}

void IntegrityValidation::setIsDataInteger(bool value)
{
    if (value == m_isDataInteger)
        return;
    m_isDataInteger = value;
    emit isDataIntegerChanged();
}

void IntegrityValidation::setValidationPossible(Document &document, MarkChange mark)
{
    const std::shared_ptr<KalventoPreferences> preferences = document.preferences();
    if (!preferences)
        return;
    if (mark == MarkChange::Yes)
        preferences->setValue(QStringLiteral("validationPosssible"), true);
    else
        preferences->setValidationPosssible(true);
}

void IntegrityValidation::startValidation()
{
    setIsValidating(true);
    validateIntegrety(m_document ? m_document->clientData() : std::nullopt);
}

void IntegrityValidation::validateIntegrety(const std::optional<QByteArray> &data)
{
    if (!m_document)
        return;
    const std::shared_ptr<KalventoPreferences> preferences = m_document->preferences();
    auto run = std::make_shared<Run>();
    run->validation = this;
    run->document = m_document;
    if (!preferences || !preferences->validationPosssible()) {
        show(*run, localizedString(QStringLiteral("INTEGRITY_STRING_VALIDATING")), std::nullopt, std::nullopt);
        // The delayed step holds the document through a QPointer only, so the second text is
        // dropped when the document has gone in the meantime.
        dispatchAfter(1.08, [run] {
            if (!run->isCancelled())
                show(*run, localizedString(QStringLiteral("INTEGRITY_STRING_NEW")), std::nullopt, std::nullopt);
        });
        return;
    }
    // The archive's container data is a view into its database's buffer, which closing frees.
    if (data)
        run->data = QByteArray(data->constData(), data->size());
    watchClosing();
    // Registered before the run is queued, so that a cancel arriving while it still waits in the
    // queue is not missed.
    registerRun(m_document, run->cancel);
    QObject::connect(m_document, &QObject::destroyed, [cancel = run->cancel] { cancel->store(true); });
    QXDispatch::sharedQueues()->async([run] { runCheck(run); });
}

// An empty optional leaves that flag as it is. The flags are set before the text, so a listener to
// integrityStringChanged already reads matching flags.
void IntegrityValidation::show(Run &run, const QString &text, std::optional<bool> validating,
                               std::optional<bool> integer)
{
    if (IntegrityValidation *validation = run.validation) {
        if (validating)
            validation->setIsValidating(*validating);
        if (integer)
            validation->setIsDataInteger(*integer);
        validation->setIntegrityString(text);
    } else if (run.document) {
        run.document->setIntegrityString(text);
    }
}

// Runs on the shared queue. Both hops to the main thread are synchronous, so their lambdas may
// capture locals by reference.
void IntegrityValidation::runCheck(const std::shared_ptr<Run> &run)
{
    // Stays empty when the run was cancelled while queued, which ends the check before anything is
    // hashed.
    std::optional<Snapshot> taken;
    dispatchSyncMain([&] {
        if (run->isCancelled())
            return;
        IntegrityValidation::show(*run, localizedString(QStringLiteral("INTEGRITY_STRING_VALIDATING")), std::nullopt,
                                  false);
        taken = snapshot(*run->document, run->data);
    });
    if (!taken)
        return;
    const Outcome outcome = check(*taken, run->cancel.get());
    if (outcome.cancelled)
        return;
    dispatchSyncMain([&] {
        // A cancel can still come after check has returned; without this second test a closed
        // archive would get a result text and a log.
        if (run->isCancelled())
            return;
        if (!outcome.failed) {
            IntegrityValidation::show(*run, localizedString(QStringLiteral("INTEGRITY_STRING_DATABASE_VALID")), false,
                                      true);
            return;
        }
        IntegrityValidation::show(*run, localizedString(QStringLiteral("INTEGRITY_STRING_DATABASE_CORRUPT")), false,
                                  false);
        QString error;
        if (!writeIntegrityLog(outcome.logText, &error))
            qWarning().noquote() << QStringLiteral("Integrity Log Error: %1").arg(error);
    });
}

// Only raises the flags and does not wait: a running check notices between two records or at its
// next hop to the main thread.
void IntegrityValidation::cancelChecks(const Document *document)
{
    if (!document)
        return;
    RunRegistry &r = registry();
    const std::lock_guard lock(r.mutex);
    for (const auto &[owner, weakCancel] : r.runs)
        if (owner == document)
            if (const std::shared_ptr<std::atomic<bool>> cancel = weakCancel.lock())
                cancel->store(true);
}

// Copies out what check needs. The records follow allDocuments(), and that order later becomes the
// order of the log lines.
IntegrityValidation::Snapshot IntegrityValidation::snapshot(const Document &document,
                                                            const std::optional<QByteArray> &data)
{
    Snapshot taken;
    taken.packagePath = document.fileURL().toLocalFile();
    taken.integrityText = document.string();
    // Assigning a QByteArray does not copy its bytes, so `data` must own them; validateIntegrety
    // makes that deep copy beforehand.
    taken.containerData = data;
    taken.companyString = document.companyString();
    taken.databaseSealBroken = document.isDatabaseSealBroken();
    for (const std::shared_ptr<KalventoDocument> &item : document.allDocuments())
        taken.records.append({item->path(), item->string()});
    return taken;
}

// An ideal thread count of 4 gives 4, and one of 16 gives 8.
int IntegrityValidation::maximumHashingThreads()
{
    // Beyond this the disk, not the digest, sets the pace.
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

// Works in two stages. A failed database seal ends the check with that single message and no
// record is read; otherwise the records are hashed in parallel and the log is put together
// afterwards on the calling thread. Without a cancel pointer the check runs to its end.
IntegrityValidation::Outcome IntegrityValidation::check(const Snapshot &snapshot, const std::atomic<bool> *cancel)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    Outcome outcome;
    if (snapshot.databaseSealBroken ||
        !Seal::dataMatchesSeal(snapshot.containerData, snapshot.companyString, snapshot.integrityText)) {
        outcome.failed = true;
        outcome.logText = localizedString(QStringLiteral("INTEGRITY_LOG_DATABASE_FAIL"));
        return outcome;
    }

    // Documents that share a record (a damaged or crafted archive) have it hashed once; each of
    // them still gets its own line when it fails.
    const qsizetype count = snapshot.records.size();
    // Maps each record to one hashing job. Records A, B, A give `distinct` = [A, B] and
    // `distinctOf` = [0, 1, 0]. The cleaned path makes "a/./x" and "a/x" one job, while the same
    // path with another seal stays a job of its own because its result can differ.
    QHash<std::pair<QString, QString>, qsizetype> distinctIndex;
    QList<qsizetype> distinctOf(count);
    QList<const Record *> distinct;
    for (qsizetype i = 0; i < count; ++i) {
        const Record &record = snapshot.records[i];
        const auto key = std::make_pair(QDir::cleanPath(record.path), record.seal);
        auto found = distinctIndex.constFind(key);
        if (found == distinctIndex.constEnd()) {
            found = distinctIndex.insert(key, distinct.size());
            distinct.append(&record);
        }
        distinctOf[i] = found.value();
    }
    const qsizetype distinctCount = distinct.size();
    // One slot per job, each written by one thread, so no lock is needed. A slot not reached
    // because of a cancel keeps Valid, but the cancelled return below comes before any slot is
    // read.
    std::vector<StoredFileRecord::State> distinctStates(size_t(distinctCount), StoredFileRecord::State::Valid);
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        // Each next++ hands an index to exactly one thread. With 5 jobs and 2 threads, both
        // finally draw an index past the end (5 and 6) and stop.
        for (qsizetype i = next++; i < distinctCount && !cancelled(); i = next++) {
            const Record &record = *distinct[i];
            distinctStates[size_t(i)] = StoredFileRecord::test(PackagePath::resolve(snapshot.packagePath, record.path),
                                                               record.seal, snapshot.integrityText);
        }
    };
    // With one job, or none, the work is done on the calling thread and no pool is made.
    const int threads = int(std::min<qsizetype>(maximumHashingThreads(), distinctCount));
    if (threads <= 1) {
        work();
    } else {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (int t = 0; t < threads; ++t)
            pool.start(work);
        // `work` refers to locals of this function, so all threads must be done before it goes on.
        pool.waitForDone();
    }
    if (cancelled()) {
        outcome.cancelled = true;
        return outcome;
    }

    // Unreadable and Altered share one text key; the two blanks or the colon after it tell them
    // apart in the log.
    const QString spaced = QStringLiteral("%1  %2\n\n");
    const QString colon = QStringLiteral("%1: %2\n\n");
    for (qsizetype i = 0; i < count; ++i) {
        const QString &path = snapshot.records[i].path;
        switch (distinctStates[size_t(distinctOf[i])]) {
        case StoredFileRecord::State::Valid:
            continue;
        case StoredFileRecord::State::Missing:
            outcome.logText += failureLine(spaced, "INTEGRITY_LOG_MISSING_FAIL", path);
            break;
        case StoredFileRecord::State::Unreadable:
            outcome.logText += failureLine(spaced, "INTEGRITY_LOG_CORRUPTED_FAIL", path);
            break;
        case StoredFileRecord::State::Altered:
            outcome.logText += failureLine(colon, "INTEGRITY_LOG_CORRUPTED_FAIL", path);
            break;
        }
        // Only the failing states get here, since Valid continues with the next record.
        outcome.failed = true;
    }
    return outcome;
}

QString IntegrityValidation::integrityLogPath()
{
    return QDir::homePath() + QStringLiteral("/Documents/Kalvento_Integrity_Log.txt");
}

// The folder is created first when it is missing. An old log is looked for with isSymLink() as
// well, because exists() follows links and answers false for a dangling one; QFile::remove then
// takes away the link, not its target.
bool IntegrityValidation::writeIntegrityLog(const QString &text, QString *error)
{
    const QString path = integrityLogPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    // The log of an earlier run never stands in for this one, even when this write fails.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        QFile::remove(path);
    return AtomicFile::write(path, text.toUtf8(), error);
}
