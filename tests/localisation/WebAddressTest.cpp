// The manual's and support's addresses come from the user defaults; the help texts link to the
// manual only when one is set, and only a web page is ever linked.
#include "LocalizationFixture.h"

#include "localisation/WebAddress.h"

namespace {

class WebAddressTest : public LocalizationFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it sets the path that writeDocument needs and resets the table.
        LocalizationFixture::SetUp();
        // The address item has no text in any language, so a plain lookup would return the key's
        // name. The first test expects an empty address instead of that name.
        PlistArray items{item(QStringLiteral("HELP_INFO_LINK"),
                              {{QStringLiteral("en"), PlistValue(QStringLiteral("<a href=\"%1\">Manual</a>"))}}),
                         item(QStringLiteral("KALVENTO_MANUAL_URL"), {})};
        writeDocument(items);
    }

    void TearDown() override
    {
        // The fixture clears only AppleLanguages, so this default would otherwise reach later
        // tests.
        UserDefaults::removeValue(QStringLiteral("KALVENTO_MANUAL_URL"));
        LocalizationFixture::TearDown();
    }
};

TEST_F(WebAddressTest, WithoutAManualAddressTheHelpHasNoLink)
{
    EXPECT_TRUE(WebAddress::forKey(QStringLiteral("KALVENTO_MANUAL_URL")).isEmpty());
    EXPECT_EQ(WebAddress::helpInfoLink(), QString());
}

struct AddressCase
{
    const char *given;
    const char *link; // empty: no link
};

TEST_F(WebAddressTest, OnlyAWebAddressBecomesTheLinkAndItCannotLeaveItsAttribute)
{
    // Outer spaces are trimmed and the inner one becomes %20. A quote turns into %22 and so cannot
    // close the href, and an ampersand is written as an HTML entity. Other schemes, a bare path
    // and an address without a host give no link.
    const AddressCase cases[] = {
        {"https://example.org/manual", "<a href=\"https://example.org/manual\">Manual</a>"},
        {" http://example.org/a b ", "<a href=\"http://example.org/a%20b\">Manual</a>"},
        {"https://example.org/\"><script>x</script>",
         "<a href=\"https://example.org/%22%3E%3Cscript%3Ex%3C/script%3E\">Manual</a>"},
        {"https://example.org/?a=1&b=2", "<a href=\"https://example.org/?a=1&amp;b=2\">Manual</a>"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"https://", ""},
    };
    for (const AddressCase &each : cases) {
        // Nothing is reset between cases, so the address has to be read anew on each call.
        UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QString::fromUtf8(each.given));
        EXPECT_EQ(WebAddress::helpInfoLink(), QString::fromUtf8(each.link)) << each.given;
    }
}

} // namespace
