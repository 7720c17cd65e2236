// The manual and support addresses point outside the program: a firm sets them as user
// defaults; unset, the menu items open nothing.
#include "AppTestSupport.h"

namespace {

class WebAddressTest : public AppFixture
{
protected:
    void TearDown() override
    {
        // User defaults outlast a single test, so both keys are removed before the base fixture
        // tears down. An address left behind would make UnsetAddressesOpenNothing fail if it ran
        // later.
        for (const char *key : {"KALVENTO_MANUAL_URL", "VELTO_SUPPORT_URL"})
            UserDefaults::removeValue(QString::fromLatin1(key));
        AppFixture::TearDown();
    }
};

TEST_F(WebAddressTest, UnsetAddressesOpenNothing)
{
    delegate().openManualWebsite();
    delegate().openSupportWebsite();
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
}

TEST_F(WebAddressTest, TheUserDefaultsChooseTheAddressesOpened)
{
    // The spaces around the address belong to the case: the target recorded below has none, so the
    // value is trimmed before it is opened.
    UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QStringLiteral(" https://example.org/manual "));
    UserDefaults::setValue(QStringLiteral("VELTO_SUPPORT_URL"), QStringLiteral("https://example.org/support"));
    delegate().openManualWebsite();
    delegate().openSupportWebsite();
    const QList<Workspace::Call> calls = Workspace::recordedCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0).target, QStringLiteral("https://example.org/manual"));
    EXPECT_EQ(calls.at(1).target, QStringLiteral("https://example.org/support"));
}

// The three values are set and not empty, yet nothing is recorded: a local file, a script and a
// bare path all lack the web scheme of the example.org addresses above.
TEST_F(WebAddressTest, AnAddressThatIsNotAWebPageIsNotOpened)
{
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm"}) {
        UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QString::fromLatin1(address));
        delegate().openManualWebsite();
    }
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
}

} // namespace
