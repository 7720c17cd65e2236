// Cutting and replacing styled text keeps each character's attributes.
#include "PrintingFixtures.h"

#include <gtest/gtest.h>

using namespace printing_fixtures;

TEST(PrinterAttributedString, MidAndReplaceKeepRunAttributes)
{
    PrinterAttributedString text = styled(QStringLiteral("abc"), 8);
    text.append(styled(QStringLiteral("DEF"), 12, true));
    EXPECT_EQ(text.length(), 6);

    const PrinterAttributedString middle = text.mid(2, 2);
    ASSERT_EQ(middle.runs().size(), 2);
    EXPECT_EQ(middle.runs()[0].text, QStringLiteral("c"));
    EXPECT_EQ(middle.runs()[1].text, QStringLiteral("D"));
    EXPECT_TRUE(middle.runs()[1].charFormat.font().bold());

    // Replaced characters hand their attributes to the text that replaces them.
    text.replace(3, 2, QStringLiteral("xyz"));
    EXPECT_EQ(text.string(), QStringLiteral("abcxyzF"));
    ASSERT_EQ(text.runs().size(), 2);
    EXPECT_EQ(text.runs()[1].text, QStringLiteral("xyzF"));

    text.replace(0, 100, QString());
    EXPECT_TRUE(text.isEmpty());
}
