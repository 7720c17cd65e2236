/*
 * Checks that importing a file in two steps, prepareForPath and then commitPrepared, gives the
 * same result as the fixture's one-step ingest. The parameterised test prepares on a worker thread
 * with a context taken beforehand, commits on the test's own thread, and compares the two
 * documents field by field and then their archived records. Two plain tests cover refusal: a
 * folder and a cancel flag that is already set are turned down in the first step, and committing
 * the refused folder stores nothing.
 */
#include "IngestFixture.h"

#include "platform/ExtendedAttributes.h"

#include <QFile>
#include <thread>

namespace {

// Every stored field but those that name the document itself.
void expectSameDocument(const KalventoDocument &oneStep, const KalventoDocument &twoStep)
{
    for (const QString &key : oneStep.coderKeys()) {
        if (key == u"uniqueID")
            continue;
        PlistValue expected = oneStep.storedValue(key);
        PlistValue actual = twoStep.storedValue(key);
        // These two values may hold the document's own ID, so each side's ID is replaced by U
        // first; the rest of the path must still match.
        if (key == u"path" || key == u"iconPath") {
            EXPECT_EQ(expected.toString().replace(oneStep.uniqueID(), QStringLiteral("U")),
                      actual.toString().replace(twoStep.uniqueID(), QStringLiteral("U")))
                << key.toStdString();
            continue;
        }
        EXPECT_TRUE(expected == actual) << key.toStdString();
    }
    EXPECT_EQ(oneStep.parent(), twoStep.parent());
}

struct SourceCase
{
    const char *label;
    // Runs inside the test body, when the fixture's files exist, and not when the suite is
    // instantiated. As a plain function pointer it takes only lambdas that capture nothing.
    QString (*make)(const ImportFixtures &files);
};
// GoogleTest finds this by argument type and prints the label instead of the struct's raw bytes.
void PrintTo(const SourceCase &c, std::ostream *os)
{
    *os << c.label;
}

class TwoStepIngest : public IngestTest, public ::testing::WithParamInterface<SourceCase>
{};

// The first step on another thread and the second on this one give the document and record
// that kalventoForURL gives.
TEST_P(TwoStepIngest, GivesTheSameDocumentAsTheOneStepRoad)
{
    const QString source = GetParam().make(m_files);
    preferences().setReadFinderTags(true);
    preferences().setAutoLockDocuments(true);

    const IngestResult oneStep = ingest(source);
    drainTurns();

    // This local hides the fixture's ingest() for the rest of the body, so the one-step import has
    // to stand above it.
    KalventoIngest ingest(&m_document);
    const IngestContext context = ingest.context();
    const int recordsBefore = int(m_document.filesFileWrapper()->fileWrappers().size());
    PreparedIngest prepared;
    // The join comes before prepared is read, so the references captured here are never used by
    // two threads at once.
    std::thread worker([&] { prepared = ingest.prepareForPath(QFile::encodeName(source), context); });
    worker.join();
    // The first step leaves the archive alone.
    EXPECT_EQ(int(m_document.filesFileWrapper()->fileWrappers().size()), recordsBefore);
    const IngestResult twoStep = ingest.commitPrepared(prepared, m_group.get());
    drainTurns();

    ASSERT_EQ(oneStep.outcome, twoStep.outcome);
    // This holds for the Vanished source too: a path with no file behind it must still give a
    // document on both roads.
    ASSERT_TRUE(oneStep.document && twoStep.document);
    expectSameDocument(*oneStep.document, *twoStep.document);
    const QString recordName = oneStep.document->path().section(QLatin1Char('/'), -1);
    EXPECT_TRUE(record(*oneStep.document, recordName) == record(*twoStep.document, recordName));
    // Two empty records would also compare equal, so the line above proves nothing without this
    // one.
    EXPECT_FALSE(record(*twoStep.document, recordName).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TwoStepIngest,
    ::testing::Values(SourceCase{"TextPdf",
                                 [](const ImportFixtures &files) {
                                     return files.textPdf(QStringLiteral("Rechnung 4711.pdf"),
                                                          {QStringLiteral("Summe 119,00 EUR")});
                                 }},
                      SourceCase{"TaggedAndCommentedText",
                                 [](const ImportFixtures &files) {
                                     const QString path = files.write(QStringLiteral("Quittung.txt"), "12,50 EUR\n");
                                     ExtendedAttributes::setFinderTags(path, {QStringLiteral("Steuer 2024")});
                                     ExtendedAttributes::setFinderComment(path, QStringLiteral("bar bezahlt"));
                                     return path;
                                 }},
                      SourceCase{"Vanished",
                                 [](const ImportFixtures &files) { return files.path(QStringLiteral("weg.pdf")); }}));

TEST_F(IngestTest, AFolderIsRefusedInTheFirstStepAndTheSecondStoresNothing)
{
    // The .pdf ending makes the folder look like a document by name, so the refusal has to come
    // from what the path is.
    const QString folder = m_files.path(QStringLiteral("Ordner.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    KalventoIngest ingest(&m_document);
    const PreparedIngest prepared = ingest.prepareForPath(QFile::encodeName(folder), ingest.context());
    EXPECT_TRUE(prepared.isRefused());
    const IngestResult result = ingest.commitPrepared(prepared, m_group.get());
    EXPECT_EQ(result.outcome, IngestResult::Outcome::Refused);
    EXPECT_FALSE(result.document);
    EXPECT_TRUE(m_document.filesFileWrapper()->fileWrappers().isEmpty());
}

TEST_F(IngestTest, ACancelledFirstStepIsRefused)
{
    KalventoIngest ingest(&m_document);
    // Set before the call, so the result does not depend on timing.
    const std::atomic<bool> cancel{true};
    const PreparedIngest prepared = ingest.prepareForPath(
        QFile::encodeName(m_files.write(QStringLiteral("a.txt"), "a")), ingest.context(), &cancel);
    EXPECT_TRUE(prepared.isRefused());
    EXPECT_TRUE(prepared.archivedRecord.isEmpty());
}

} // namespace
