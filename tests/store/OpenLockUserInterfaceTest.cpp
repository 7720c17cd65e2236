/*
 * Checks that a registered OpenLockUserInterface takes over both the lock question and the quit
 * that follows a refusal. The fixture prepares an archive held by another computer and registers
 * FakeShell with the shared controller, while a quit handler and a test clock reveal whether the
 * store still schedules a quit itself.
 */
#include "ArchiveTestSupport.h"

#include "platform/Clock.h"
#include "store/OpenLockUserInterface.h"

namespace {

// The shell as the store sees it: answers the question and notes the quit it is asked for.
class FakeShell : public OpenLockUserInterface
{
public:
    Document::LockAnswer askToTakeOverOpenLock(const Document::LockAlert &alert) override
    {
        questions.append(alert.informativeText);
        return answer;
    }
    void delayedQuit() override { ++quits; }

    // Refuses unless a test changes it before opening.
    Document::LockAnswer answer = Document::LockAnswer::Quit;
    QStringList questions;
    int quits = 0;
};

class OpenLockUserInterfaceTest : public ArchiveTest
{
protected:
    // The base fixture is set up first, because path() and makeArchive() come from it.
    void SetUp() override
    {
        ArchiveTest::SetUp();
        Clock::setCurrent(&clock);
        DocumentController::sharedDocumentController()->setOpenLockUserInterface(&shell);
        Document::setQuitHandler([this] { ++seamQuits; });
        package = path("Held.kvtdoc");
        makeArchive(package);
        editDatabase(package, [](PlistDictionary &root) {
            root.insert("isAlreadyOpen", PlistValue(true));
            root.insert("host", PlistValue(QStringLiteral("Laptop (Max Muster)")));
        });
    }
    // The shared controller and the static hooks outlive the fixture, so they must drop their
    // pointers to its members before those are destroyed.
    void TearDown() override
    {
        DocumentController::sharedDocumentController()->setOpenLockUserInterface(nullptr);
        Document::setQuitHandler({});
        Clock::setCurrent(nullptr);
        ArchiveTest::TearDown();
    }

    TestClock clock;
    FakeShell shell;
    QString package;
    int seamQuits = 0;
};

TEST_F(OpenLockUserInterfaceTest, TheShellIsAskedAndDecidesTheQuit)
{
    DocumentError error;
    EXPECT_FALSE(open(package, &error));
    ASSERT_EQ(shell.questions.size(), 1);
    EXPECT_TRUE(shell.questions[0].contains(QStringLiteral("Laptop (Max Muster)")));
    EXPECT_EQ(shell.quits, 1) << "handed to the shell at once; its own timing is the shell's";
    EXPECT_TRUE(error.isLockRefused());
    // Well past the 0.35 s after which the store's own delayed quit would have fired.
    clock.advance(1.0);
    EXPECT_EQ(seamQuits, 0) << "the store schedules nothing of its own";
}

TEST_F(OpenLockUserInterfaceTest, TakingOverAsksNoQuit)
{
    shell.answer = Document::LockAnswer::TakeOver;
    auto document = open(package);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->host(), std::optional<QString>(myLockText()));
    EXPECT_EQ(shell.quits, 0);
}

} // namespace
