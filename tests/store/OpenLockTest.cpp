/*
 * Checks how opening an archive treats the lock stored in its database under isAlreadyOpen, host
 * and db_kind. Each test makes an archive and opens it, mostly after editing those keys, then
 * compares the document in memory with what is on the disk. The table covers taking a free lock,
 * keeping one's own, asking about a foreign one and leaving kind 3 alone; the later tests cover
 * prepared answers, saving and release.
 */
#include "ArchiveTestSupport.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"

namespace {

// How the database was left, and what the user answers if asked.
struct LockCase
{
    const char *name;
    bool storedOpen;
    // Nothing means the host key is removed altogether, which differs from an empty text.
    std::optional<QString> storedHost;
    // Kind 3 skips both the question and the taking of the lock, as the last two rows show.
    int kind;
    std::optional<int> answer; // 0 quit, 1 continue; nothing: no alert expected
    bool opens;
    bool taken;                       // the reader took the lock (and wrote it to the disk)
    std::optional<QString> hostAfter; // in memory after reading
    bool openAfter;
};
void PrintTo(const LockCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture's own computer and user. Each of the other two texts changes just one half, so a
// comparison of only the computer or only the user would let one of them through.
const QString kMine = QStringLiteral("Office-PC (Erika Muster)");
const QString kOtherUser = QStringLiteral("Office-PC (Max Muster)");
const QString kOtherComputer = QStringLiteral("Laptop (Erika Muster)");

// ArchiveTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OpenLock : public ArchiveTest, public ::testing::WithParamInterface<LockCase>
{};

TEST_P(OpenLock, IsTakenCheckedOrHandedOver)
{
    const LockCase &c = GetParam();
    const QString package = path("L.kvtdoc");
    makeArchive(package);
    editDatabase(package, [&](PlistDictionary &root) {
        root.insert("isAlreadyOpen", PlistValue(c.storedOpen));
        if (c.storedHost)
            root.insert("host", PlistValue(*c.storedHost));
        else
            root.remove("host");
        root.insert("db_kind", PlistValue(c.kind));
    });
    int alerts = 0;
    Document::LockAlert shown;
    Document::setLockAlertHandler([&](const Document::LockAlert &alert) {
        ++alerts;
        shown = alert;
        // An alert in a row that expects none is answered with quit, and the count below reports
        // it.
        return c.answer.value_or(0) == 1 ? Document::LockAnswer::TakeOver : Document::LockAnswer::Quit;
    });
    int quits = 0;
    Document::setQuitHandler([&] { ++quits; });
    TestClock clock;
    Clock::setCurrent(&clock);

    DocumentError error;
    auto document = open(package, &error);
    EXPECT_EQ(bool(document), c.opens);
    EXPECT_EQ(alerts, c.answer ? 1 : 0);
    if (document) {
        // The lock is on the disk at once, so opening alone marks nothing.
        EXPECT_EQ(document->changeMarks, 0);
        const PlistValue onDisk = readDatabase(package);
        // The flag is set on the disk if it was set before or was taken now. Only an unlocked
        // archive of kind 3 ends up with false.
        EXPECT_EQ(onDisk["isAlreadyOpen"].toBool(), c.taken || c.storedOpen);
        EXPECT_EQ(onDisk["host"], c.taken        ? PlistValue(kMine)
                                  : c.storedHost ? PlistValue(*c.storedHost)
                                                 : PlistValue());
        EXPECT_EQ(document->host(), c.hostAfter);
        EXPECT_EQ(document->isAlreadyOpen(), c.openAfter);
    }
    // The alert quotes the stored host, so a missing one shows as an empty pair of quotes. A
    // refusal must carry the same text as its failure reason.
    if (c.answer) {
        const QString message = localizedString("DOCUMENT_OPEN_CHECK_ALERT_PART_1") + QLatin1Char('"') +
                                c.storedHost.value_or(QString()) + QStringLiteral("\"\n\n") +
                                localizedString("DOCUMENT_OPEN_CHECK_ALERT_PART_2");
        EXPECT_EQ(shown.messageText, localizedString("Warning!"));
        EXPECT_EQ(shown.informativeText, message);
        EXPECT_EQ(shown.quitButton, localizedString("Quit_App"));
        EXPECT_EQ(shown.continueButton, localizedString(QStringLiteral("Continue\u2026")));
        if (!c.opens) {
            EXPECT_EQ(error.domain, QStringLiteral("NSBrannocDomain"));
            EXPECT_EQ(error.code, -57);
            EXPECT_EQ(error.localizedDescription, localizedString("Warning!"));
            EXPECT_EQ(error.localizedFailureReason, message);
            EXPECT_TRUE(error.localizedRecoverySuggestion.isEmpty());
        }
    }
    // Quitting happens 0.35 s after the answer, not at once.
    clock.advance(0.34);
    EXPECT_EQ(quits, 0);
    // 0.34 and 0.02 add up to 0.36 s, just past the delay.
    clock.advance(0.02);
    EXPECT_EQ(quits, c.opens ? 0 : 1);
    // The clock and the counter are locals of this test, so the static hooks must let go of them
    // before it returns.
    Clock::setCurrent(nullptr);
    Document::setQuitHandler({});
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenLock,
    ::testing::Values(LockCase{"unlockedIsTaken", false, QString(""), 0, std::nullopt, true, true, kMine, true},
                      LockCase{"neverLockedIsTaken", false, std::nullopt, 0, std::nullopt, true, true, kMine, true},
                      LockCase{"heldHereOpensQuietly", true, kMine, 0, std::nullopt, true, false, kMine, true},
                      LockCase{"otherUserHereAsksAndQuits", true, kOtherUser, 0, 0, false, false, std::nullopt, false},
                      LockCase{"otherComputerAsksAndIsTakenOver", true, kOtherComputer, 0, 1, true, true, kMine, true},
                      LockCase{"missingHostAsks", true, std::nullopt, 0, 0, false, false, std::nullopt, false},
                      LockCase{"kindThreeIsNotChecked", true, kOtherComputer, 3, std::nullopt, true, false,
                               kOtherComputer, true},
                      LockCase{"kindThreeUnlockedStaysUnlocked", false, std::nullopt, 3, std::nullopt, true, false,
                               std::nullopt, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The prepared answer 1 means take over. The handler would refuse, so an opened document proves
// that the handler was bypassed.
TEST_F(ArchiveTest, AnAnswerGivenInAdvanceIsUsedBeforeTheAlertHandler)
{
    const QString package = path("P.kvtdoc");
    makeArchive(package);
    editDatabase(package, [](PlistDictionary &root) {
        root.insert("isAlreadyOpen", PlistValue(true));
        root.insert("host", PlistValue(QStringLiteral("Elsewhere (Someone)")));
    });
    bool asked = false;
    Document::setLockAlertHandler([&](const Document::LockAlert &) {
        asked = true;
        return Document::LockAnswer::Quit;
    });
    PanelAnswers::setNextAlertAnswer(1);
    auto document = open(package);
    ASSERT_TRUE(document);
    EXPECT_FALSE(asked);
    // The answer is used up by one alert and cannot leak into the next.
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_EQ(document->host(), myLockText());
}

TEST_F(ArchiveTest, AnArchiveHeldHereKeepsItsLockThroughTheNextSave)
{
    const QString package = path("H.kvtdoc");
    makeArchive(package);
    editDatabase(package, [](PlistDictionary &root) {
        root.insert("isAlreadyOpen", PlistValue(true));
        root.insert("host", PlistValue(QStringLiteral("Office-PC (Erika Muster)")));
    });
    auto document = open(package);
    ASSERT_TRUE(document);
    // The result of save() is false when saving worked.
    ASSERT_FALSE(save(*document));
    // Another computer opening it now is still warned.
    const PlistValue root = readDatabase(package);
    EXPECT_EQ(root["isAlreadyOpen"], PlistValue(true));
    EXPECT_EQ(root["host"], PlistValue(myLockText()));
}

// Release takes both the empty host and the cleared flag, and reaches the disk only with the save.
TEST_F(ArchiveTest, ReleasingTheLockWritesAnEmptyHost)
{
    const QString package = path("U.kvtdoc");
    makeArchive(package);
    auto document = open(package);
    ASSERT_TRUE(document);
    document->setHost(QString(""));
    document->setIsAlreadyOpen(false);
    ASSERT_FALSE(save(*document));
    const PlistValue root = readDatabase(package);
    EXPECT_EQ(root["isAlreadyOpen"], PlistValue(false));
    EXPECT_EQ(root["host"], PlistValue(""));
    // Opens again without a prepared answer, while the first document still exists.
    EXPECT_TRUE(open(package));
}

} // namespace
