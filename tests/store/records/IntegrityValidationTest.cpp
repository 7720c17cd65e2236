/*
 * Runs integrity checks on small archives that were damaged on purpose and compares the result
 * text, the flags and the log file. A check is started on an IntegrityValidation and does its work
 * on a shared serial queue, so the tests wait for the queue to be idle before they read a result.
 * The log path does not depend on the archive, which is why the fixture removes the file before a
 * test. QueueGate holds the queue back, so that a test can cancel, close or destroy something
 * between the start of a check and its run. The result also goes to the document, where it
 * outlives the object that started the check.
 */
#include "store/records/RecordsFixture.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "platform/QXDispatch.h"
#include "store/Document.h"
#include "store/DocumentController.h"
#include "store/IntegrityValidation.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"
#include "store/Seal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>

namespace {
QString text(const char *key)
{
    return localizedString(QString::fromLatin1(key));
}

// An absent file reads as an empty text, so tests that need to know whether a log was written ask
// logExists instead.
QString logContents()
{
    QFile file(IntegrityValidation::integrityLogPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool logExists()
{
    return QFileInfo::exists(IntegrityValidation::integrityLogPath());
}

// Two spaces come before the path and an empty line after it. The comparison is exact, so both
// count.
QString missingLine(const QString &path)
{
    return QStringLiteral("%1  %2\n\n").arg(text("INTEGRITY_LOG_MISSING_FAIL"), path);
}

QString unreadableLine(const QString &path)
{
    return QStringLiteral("%1  %2\n\n").arg(text("INTEGRITY_LOG_CORRUPTED_FAIL"), path);
}

// Uses the same label as an unreadable record; only the colon in place of the two spaces tells the
// two failures apart.
QString alteredLine(const QString &path)
{
    return QStringLiteral("%1: %2\n\n").arg(text("INTEGRITY_LOG_CORRUPTED_FAIL"), path);
}

// Holds the serial queue until released, so that what is queued behind it waits.
class QueueGate
{
public:
    // Returns at once, perhaps before the block has started. That is enough, because the queue is
    // serial and whatever is queued later has to wait for this block.
    QueueGate()
    {
        QXDispatch::sharedQueues()->async([state = m_state] {
            std::unique_lock lock(state->mutex);
            // The condition covers a gate opened before the wait began, which would otherwise miss
            // the notification, and also wake-ups without a cause.
            state->changed.wait(lock, [&] { return state->open; });
        });
    }
    // Opens the gate on every way out of a scope, so a failed ASSERT cannot leave the shared queue
    // blocked for later tests. Opening it twice does no harm.
    ~QueueGate() { open(); }
    void open()
    {
        {
            // The inner scope gives up the lock before the notification, so the woken thread does
            // not run straight into a held mutex.
            const std::lock_guard lock(m_state->mutex);
            m_state->open = true;
        }
        m_state->changed.notify_all();
    }

private:
    // Shared with the waiting block, which may wake after the gate is gone.
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class IntegrityTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(IntegrityValidation::integrityLogPath()); }
    // Lets queued work finish before the next test, so that a late check cannot write its log into
    // that test.
    void TearDown() override { QXDispatch::sharedQueues()->waitUntilIdle(); }

    // Runs one whole check as the popover does and waits for its result.
    static void validate(IntegrityValidation &validation)
    {
        validation.startValidation();
        QXDispatch::sharedQueues()->waitUntilIdle();
    }
};

// Names are filled with zeros to three digits, and the contents differ in text, length and fill
// letter. File 1 is "Voucher-001" followed by 71 times "b", 82 bytes in all. Files are dealt out
// to the groups in turn: with two groups, 0 and 2 go to the first, 1 and 3 to the second.
QList<RecordsFixture::File> numberedFiles(int count, int groups = 1)
{
    QList<RecordsFixture::File> files;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Voucher-%1").arg(i, 3, 10, QLatin1Char('0'));
        files.append(
            {name, QStringLiteral("pdf"), name.toUtf8() + QByteArray(64 + i * 7, char('a' + i % 26)), {}, i % groups});
    }
    return files;
}

// A damage to an archive of documents spread over groups, and the log it must produce.
struct LogCase
{
    const char *name;
    int files;
    int groups;
    // Applied to the finished archive before the check starts.
    std::function<void(RecordsFixture &)> damage;
    // A function and not a text, because the record paths exist only once the archive has been
    // built.
    std::function<QString(RecordsFixture &)> expectedLog; // empty: a valid archive
};

void PrintTo(const LogCase &c, std::ostream *os)
{
    *os << c.name;
}

// IntegrityTest is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class IntegrityLog : public IntegrityTest, public ::testing::WithParamInterface<LogCase>
{};

TEST_P(IntegrityLog, ResultTextAndLogLines)
{
    const LogCase &c = GetParam();
    RecordsFixture archive(numberedFiles(c.files, c.groups), c.groups);
    c.damage(archive);
    // Worked out after the damage, since the damage may change the paths that the log names.
    const QString expected = c.expectedLog(archive);

    IntegrityValidation validation(&archive.document());
    // Must exist before the check starts, or the first of the two changes would be missed: one
    // when checking begins, one when it ends.
    QSignalSpy validatingChanges(&validation, &IntegrityValidation::isValidatingChanged);
    validate(validation);

    EXPECT_FALSE(validation.isValidating());
    EXPECT_EQ(validatingChanges.count(), 2);
    if (expected.isEmpty()) {
        EXPECT_TRUE(validation.isDataInteger());
        EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_DATABASE_VALID"));
        // A valid archive leaves no file at all, not an empty one.
        EXPECT_FALSE(logExists());
    } else {
        EXPECT_FALSE(validation.isDataInteger());
        EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_DATABASE_CORRUPT"));
        EXPECT_EQ(logContents(), expected);
    }
    // The document shows the same text as the object that ran the check.
    EXPECT_EQ(archive.document().integrityString(), validation.integrityString());
}

QString documentPath(RecordsFixture &a, int index)
{
    return a.documentAt(index)->path();
}

// An archive without documents counts as valid. Once the database fails, its line is the whole
// log, even if a record is missing as well. A record reached outside the package counts as
// missing, whether its path climbs out or its directory is a link.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegrityLog,
    ::testing::Values(
        LogCase{"AllIntact", 5, 2, [](RecordsFixture &) {}, [](RecordsFixture &) { return QString(); }},
        LogCase{"NoDocuments", 0, 1, [](RecordsFixture &) {}, [](RecordsFixture &) { return QString(); }},
        LogCase{"MissingThenAlteredInDocumentOrder", 4, 2,
                [](RecordsFixture &a) {
                    a.removeRecordDirectory(1);
                    a.changeOneByte(2);
                },
                [](RecordsFixture &a) { return missingLine(documentPath(a, 1)) + alteredLine(documentPath(a, 2)); }},
        LogCase{"AlteredBeforeMissing", 3, 1,
                [](RecordsFixture &a) {
                    a.changeOneByte(0);
                    a.removeRecordDirectory(2);
                },
                [](RecordsFixture &a) { return alteredLine(documentPath(a, 0)) + missingLine(documentPath(a, 2)); }},
        LogCase{"UnreadableRecord", 2, 1, [](RecordsFixture &a) { a.truncateRecord(1); },
                [](RecordsFixture &a) { return unreadableLine(documentPath(a, 1)); }},
        LogCase{"DatabaseAlteredAlone", 3, 1, [](RecordsFixture &a) { a.alterDatabase(); },
                [](RecordsFixture &) { return text("INTEGRITY_LOG_DATABASE_FAIL"); }},
        LogCase{"DatabaseLineHidesFileFailures", 3, 1,
                [](RecordsFixture &a) {
                    a.alterDatabase();
                    a.removeRecordDirectory(0);
                },
                [](RecordsFixture &) { return text("INTEGRITY_LOG_DATABASE_FAIL"); }},
        LogCase{"RecordPathLeavingThePackageIsMissing", 2, 1,
                [](RecordsFixture &a) {
                    // The right bytes do lie at the target, so only the fact that the path leaves
                    // the package can make this record missing.
                    RecordsFixture::writeRecord(a.folder() + QStringLiteral("/Voucher-001"), numberedFiles(2)[1].bytes);
                    // The first step up leads from Files to the package, the second to the folder
                    // that holds it.
                    a.documentAt(1)->setPath(QStringLiteral("Files/../../Voucher-001"));
                },
                [](RecordsFixture &) { return missingLine(QStringLiteral("Files/../../Voucher-001")); }},
        LogCase{"RecordDirectoryLinkedOutIsMissing", 2, 1,
                [](RecordsFixture &a) {
                    const QString directory = QFileInfo(a.recordPath(0)).absolutePath();
                    RecordsFixture::writeRecord(a.folder() + QStringLiteral("/Elsewhere/Voucher-000"),
                                                numberedFiles(2)[0].bytes);
                    // The directory has to go first, because QFile::link fails when the name of
                    // the link is already taken.
                    QDir(directory).removeRecursively();
                    QFile::link(a.folder() + QStringLiteral("/Elsewhere"), directory);
                },
                [](RecordsFixture &a) { return missingLine(documentPath(a, 0)); }},
        // Records are hashed several at a time; the lines still follow document order.
        LogCase{"ManyRecordsFailuresScattered", 40, 3,
                [](RecordsFixture &a) {
                    // Neighbours such as 17 and 18 are included, as well as the last record, so a
                    // mix-up between records hashed at the same time would show.
                    for (int i : {3, 17, 18, 31, 39})
                        a.changeOneByte(i);
                    for (int i : {0, 22})
                        a.removeRecordDirectory(i);
                },
                [](RecordsFixture &a) {
                    // Walks the indexes upwards, so both kinds of line mix in the order 0, 3, 17,
                    // 18, 22, 31, 39 and are not grouped by kind.
                    QString log;
                    for (int i = 0; i < 40; ++i) {
                        if (i == 0 || i == 22)
                            log += missingLine(documentPath(a, i));
                        else if (i == 3 || i == 17 || i == 18 || i == 31 || i == 39)
                            log += alteredLine(documentPath(a, i));
                    }
                    return log;
                }}),
    [](const ::testing::TestParamInfo<LogCase> &info) { return std::string(info.param.name); });

TEST_F(IntegrityTest, AnotherIntegrityTextFailsTheDatabase)
{
    RecordsFixture archive(numberedFiles(2));
    // Nothing in the package is altered. The seal depends on the integrity text too, so opening it
    // with another text is enough to break it.
    const std::unique_ptr<Document> other = archive.reopen(QStringLiteral("Some-Other-Integrity-Text"));
    IntegrityValidation validation(other.get());
    validate(validation);
    EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_DATABASE_CORRUPT"));
    EXPECT_EQ(logContents(), text("INTEGRITY_LOG_DATABASE_FAIL"));
}

TEST_F(IntegrityTest, ValidRunLeavesTheOldLogAndAFailedRunReplacesIt)
{
    RecordsFixture archive(numberedFiles(3));
    archive.removeRecordDirectory(0);
    archive.changeOneByte(1);
    IntegrityValidation first(&archive.document());
    validate(first);
    const QString firstLog = logContents();
    // Stops here if the first log is wrong, because the next step compares against it.
    ASSERT_EQ(firstLog, missingLine(archive.documentAt(0)->path()) + alteredLine(archive.documentAt(1)->path()));

    RecordsFixture healthy(numberedFiles(2));
    IntegrityValidation second(&healthy.document());
    validate(second);
    EXPECT_TRUE(second.isDataInteger());
    EXPECT_EQ(logContents(), firstLog);

    healthy.changeOneByte(1);
    IntegrityValidation third(&healthy.document());
    validate(third);
    // The new line alone: a failed run replaces the file and does not append to it.
    EXPECT_EQ(logContents(), alteredLine(healthy.documentAt(1)->path()));
}

TEST_F(IntegrityTest, LogFolderIsMadeWhenMissing)
{
    QDir(QDir::homePath() + QStringLiteral("/Documents")).removeRecursively();
    RecordsFixture archive(numberedFiles(1));
    archive.changeOneByte(0);
    IntegrityValidation validation(&archive.document());
    validate(validation);
    // An unreadable file would give an empty text, so this comparison also shows that the folder
    // was made again.
    EXPECT_EQ(logContents(), alteredLine(archive.documentAt(0)->path()));
}

TEST_F(IntegrityTest, NewArchiveShowsTheNewTextLaterWithoutChecking)
{
    TestClock clock;
    Clock::setCurrent(&clock);
    RecordsFixture archive(numberedFiles(1));
    // Real damage, so a check that ran after all would give itself away by its result and its log.
    archive.removeRecordDirectory(0);
    archive.document().preferences()->setValidationPosssible(false);

    QueueGate gate; // anything queued would wait behind it
    IntegrityValidation validation(&archive.document());
    validation.startValidation();
    EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_VALIDATING"));
    // The text changes between 1.07 and 1.08 seconds after the start, by the test clock and
    // without any real waiting.
    clock.advance(1.07);
    EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_VALIDATING"));
    clock.advance(0.01);
    EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_NEW"));
    EXPECT_EQ(archive.document().integrityString(), text("INTEGRITY_STRING_NEW"));
    // No check has finished, so the object still counts as validating and claims nothing about the
    // data.
    EXPECT_TRUE(validation.isValidating());
    EXPECT_FALSE(validation.isDataInteger());
    gate.open();
    QXDispatch::sharedQueues()->waitUntilIdle();
    // With the queue free again the text is unchanged, so no check had been waiting behind the
    // gate.
    EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_NEW"));
    EXPECT_FALSE(logExists());
    // The clock is local to this test. It must be taken out before it goes out of scope, which is
    // earlier than TearDown.
    Clock::setCurrent(nullptr);
}

TEST_F(IntegrityTest, CancelledCheckReportsNothingAndWritesNoLog)
{
    RecordsFixture archive(numberedFiles(2));
    archive.removeRecordDirectory(0);
    IntegrityValidation validation(&archive.document());
    {
        QueueGate gate;
        validation.startValidation();
        // Comes while the check still waits behind the gate. The gate opens at the end of this
        // scope, so the check finds itself cancelled when its turn comes.
        IntegrityValidation::cancelChecks(&archive.document());
    }
    QXDispatch::sharedQueues()->waitUntilIdle();
    EXPECT_TRUE(validation.integrityString().isEmpty());
    // A cancelled check does not report its end either, so the object stays in the validating
    // state.
    EXPECT_TRUE(validation.isValidating());
    EXPECT_FALSE(logExists());
}

TEST_F(IntegrityTest, ClosingTheArchiveCancelsItsCheck)
{
    RecordsFixture archive(numberedFiles(2));
    archive.removeRecordDirectory(0);
    // The plain pointer is handed to the controller below; closing the document leads to its
    // deletion, so no smart pointer may keep owning it.
    auto *document = archive.reopen().release();
    DocumentController::sharedDocumentController()->addDocument(document);
    IntegrityValidation validation(document);
    {
        QueueGate gate;
        validation.startValidation();
        document->close();
    }
    QXDispatch::sharedQueues()->waitUntilIdle();
    EXPECT_TRUE(validation.integrityString().isEmpty());
    EXPECT_FALSE(logExists());
    // Deferred deletion needs an event loop, and none is running here. Sending these events by
    // hand destroys the closed document.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The validation outlives the document and must let go of it, not keep a dangling pointer.
    EXPECT_EQ(validation.document(), nullptr);
}

TEST_F(IntegrityTest, ResultReachesTheDocumentAfterThePopoverHasGone)
{
    RecordsFixture archive(numberedFiles(2));
    {
        QueueGate gate;
        // Declared after the gate and so destroyed before it: the check starts only once the
        // object that asked for it is gone.
        auto validation = std::make_unique<IntegrityValidation>(&archive.document());
        validation->startValidation();
    }
    QXDispatch::sharedQueues()->waitUntilIdle();
    EXPECT_EQ(archive.document().integrityString(), text("INTEGRITY_STRING_DATABASE_VALID"));
}

} // namespace

TEST_F(IntegrityTest, DatabaseSealIsTestedWhenTheArchiveIsRead)
{
    RecordsFixture intact(numberedFiles(2));
    // No check is started in this test; the flag is already known from reading the archive.
    EXPECT_FALSE(intact.document().isDatabaseSealBroken());
    EXPECT_TRUE(intact.reopen(QStringLiteral("Some-Other-Integrity-Text"))->isDatabaseSealBroken());

    RecordsFixture tampered(numberedFiles(2));
    tampered.alterDatabase();
    EXPECT_TRUE(tampered.document().isDatabaseSealBroken());
}

// Every save seals the container data anew: the failure found at reading must outlive it.
TEST_F(IntegrityTest, TamperedDatabaseIsStillReportedAfterASave)
{
    RecordsFixture archive(numberedFiles(2));
    archive.alterDatabase();
    Document &document = archive.document();
    bool saved = false;
    // Saves over the archive's own package. The callback must have run when the call returns,
    // because saved is read on the next line.
    document.saveToURL(document.fileURL(), Document::typeName(), Document::SaveOperation::Save,
                       [&](const std::optional<DocumentError> &error) { saved = !error; });
    ASSERT_TRUE(saved);
    // The package on disk is sealed again and the stored format is unchanged: a fresh read
    // finds it whole.
    EXPECT_FALSE(archive.reopen()->isDatabaseSealBroken());

    // Uses the document that read the altered package, not a fresh one, so the failure can come
    // only from what it remembered.
    IntegrityValidation validation(&document);
    validate(validation);
    EXPECT_EQ(validation.integrityString(), text("INTEGRITY_STRING_DATABASE_CORRUPT"));
    EXPECT_FALSE(validation.isDataInteger());
    EXPECT_EQ(logContents(), text("INTEGRITY_LOG_DATABASE_FAIL"));

    // The snapshot carries the flag even when the data and seal given would match.
    IntegrityValidation::Snapshot snapshot = IntegrityValidation::snapshot(document, document.clientData());
    snapshot.companyString = Seal::sealOfData(*snapshot.containerData, snapshot.integrityText);
    // Calls check directly on the snapshot, without the queue, and looks only at the returned
    // result.
    EXPECT_TRUE(IntegrityValidation::check(snapshot).failed);
}
