/*
 * Checks that an archive or a save that fails reports why, as a reason code with matching texts.
 * The parameterised test makes an intact archive, lets the case damage it, opens it and compares
 * the resulting error with the reason the case expects. Handlers for the lock question and for
 * quitting are set first, so that a refused lock runs through without a user. A separate test
 * covers a write that cannot succeed and the errors for cancelling and for a change on disk.
 */
#include "ArchiveTestSupport.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"

namespace {

using Reason = DocumentError::Reason;

// One way to spoil an archive and the error it must lead to. The name becomes the suffix of the
// generated test, so it has to be unique and made of letters and digits.
struct ReasonCase
{
    const char *name;
    // Receives the path of the package folder and runs after the archive is made and before it is
    // opened.
    std::function<void(const QString &package)> damage;
    Reason reason;
    // Null when the case does not compare the localized text.
    const char *failureReasonKey;
};

class ErrorReasonTest : public ArchiveTest, public ::testing::WithParamInterface<ReasonCase>
{};

// Each refusal keeps the archive's domain and code and says why in a value code can switch
// on, with a detail for the log.
TEST_P(ErrorReasonTest, ARefusedArchiveSaysWhy)
{
    const ReasonCase &c = GetParam();
    const QString package = path("R.kvtdoc");
    makeArchive(package);
    c.damage(package);
    // Answers the lock question with Quit, which turns an archive marked as open elsewhere into a
    // refusal.
    Document::setLockAlertHandler([](const Document::LockAlert &) { return Document::LockAnswer::Quit; });
    // Does nothing, so the scheduled quit cannot end the test program.
    Document::setQuitHandler([] {});
    TestClock clock;
    Clock::setCurrent(&clock);

    DocumentError error;
    EXPECT_FALSE(open(package, &error));
    // The quit that a refused lock schedules runs here, into this test's handler, and not in a
    // later test that moves its own clock.
    clock.advance(1.0);
    Clock::setCurrent(nullptr);
    EXPECT_EQ(error.domain, QStringLiteral("NSBrannocDomain"));
    EXPECT_EQ(error.code, -57);
    EXPECT_EQ(error.reason, c.reason) << DocumentError::reasonName(error.reason);
    // True for the refused lock and false for the other four cases.
    EXPECT_EQ(error.isLockRefused(), c.reason == Reason::LockRefused);
    if (c.failureReasonKey) {
        // The expected text is looked up by its key, so the check holds in whichever language is
        // active.
        EXPECT_EQ(error.localizedFailureReason, localizedString(QString::fromLatin1(c.failureReasonKey)));
    }
    EXPECT_FALSE(error.detail.isEmpty());
    EXPECT_TRUE(error.logText().contains(error.detail)) << error.logText().toStdString();
    EXPECT_TRUE(error.logText().contains(QLatin1String(DocumentError::reasonName(c.reason))));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ErrorReasonTest,
    ::testing::Values(ReasonCase{"noDatabase", [](const QString &p) { QFile::remove(p + "/Kalvento.kvtdb"); },
                                 Reason::Missing, "DATABASE_MISSING_ALERT"},
                      ReasonCase{"garbageDatabase",
                                 [](const QString &p) { writeTestFile(p + "/Kalvento.kvtdb", "not a database"); },
                                 Reason::Damaged, "DATABASE_DAMAGED_ALERT"},
                      ReasonCase{"versionOfTheWrongType",
                                 [](const QString &p) {
                                     ArchiveTest::editDatabase(p, [](PlistDictionary &root) {
                                         // The number's text instead of a number: a wrong type
                                         // counts as damage, not as a version that is too new.
                                         root.insert("db_version", PlistValue(QStringLiteral("2.0")));
                                     });
                                 },
                                 Reason::Damaged, "DATABASE_DAMAGED_ALERT"},
                      ReasonCase{"newerVersion",
                                 [](const QString &p) {
                                     // A proper number this time, but above the 2.0 that this
                                     // program writes, so the reason differs from the case before.
                                     ArchiveTest::editDatabase(
                                         p, [](PlistDictionary &root) { root.insert("db_version", PlistValue(3.0)); });
                                 },
                                 Reason::TooNew, "APP_VERSION_TOO_OLD_ALERT"},
                      ReasonCase{"openElsewhere",
                                 [](const QString &p) {
                                     ArchiveTest::editDatabase(p, [](PlistDictionary &root) {
                                         // The flag says the archive is in use and the host names
                                         // another machine, so the lock is not our own.
                                         root.insert("isAlreadyOpen", PlistValue(true));
                                         root.insert("host", PlistValue(QStringLiteral("Laptop (Max Muster)")));
                                     });
                                 },
                                 Reason::LockRefused, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArchiveTest, AFailedWriteSaysSaveFailedAndACancelSaysCancelled)
{
    const QString package = path("S.kvtdoc");
    makeArchive(package);
    auto document = open(package);
    ASSERT_TRUE(document);
    // A file where the package's folder would have to be.
    writeTestFile(path("blocked"), "a file");
    // Filled by the completion callback. Nothing waits for it, so the callback must have run by
    // the time saveToURL() returns.
    std::optional<DocumentError> failure;
    document->saveToURL(QUrl::fromLocalFile(path("blocked/S.kvtdoc")), Document::typeName(),
                        BaseDocument::SaveOperation::SaveAs,
                        [&](const std::optional<DocumentError> &error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain, QStringLiteral("NSBrannocDomain"));
    EXPECT_EQ(failure->code, -57);
    EXPECT_EQ(failure->reason, Reason::SaveFailed);
    EXPECT_TRUE(failure->detail.contains(QStringLiteral("blocked/S.kvtdoc")));

    EXPECT_EQ(DocumentError::userCancelled().reason, Reason::Cancelled);
    EXPECT_EQ(DocumentError::changedOnDisk().reason, Reason::ChangedOnDisk);
    EXPECT_TRUE(DocumentError::changedOnDisk().isChangedOnDisk());
}

} // namespace
