// Filling in "<key/>" placeholders of text views: every occurrence in any case, values that
// would bring their own placeholder back, and the attributes that the inserted text takes.
#include "PrintingFixtures.h"

#include <gtest/gtest.h>

using namespace printing_fixtures;

// Runs texts through PrinterTextView and checks what becomes of their placeholders. The table
// cases go through substituteVariables with a map of values and compare only the resulting plain
// string. The attribute tests also look at the runs, the pieces of text with their own formats,
// and partly use replaceText, which takes one whole placeholder and its value. Each test builds
// its own view, so no replaced text carries over from one to the next.
struct PlaceholderCase
{
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    QString text;
    // Keys are written without the brackets: the key pageNumber fills in <pageNumber/>.
    QVariantMap variables;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlaceholderCase.
void PrintTo(const PlaceholderCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrinterPlaceholder : public ::testing::TestWithParam<PlaceholderCase>
{};

TEST_P(PrinterPlaceholder, SubstitutesEveryOccurrence)
{
    const PlaceholderCase &c = GetParam();
    PrinterTextView view(QRectF(0, 0, 100, 20), styled(c.text));
    view.substituteVariables(c.variables);
    EXPECT_EQ(view.attributedString().string(), c.expected);
}

namespace {
// The values are strings on purpose: a number in the variant would leave the placeholder as it is,
// as the case with the int 5 shows.
const QVariantMap numbers{{QStringLiteral("pageNumber"), QStringLiteral("2")},
                          {QStringLiteral("pageCount"), QStringLiteral("3")}};
} // namespace

// Two cases need a closer look. With the value "[<PageNumber/>]" the first <pageNumber/> turns
// into "Error: Recursion" and the second stays unfilled. A null QString still counts as text in a
// variant, so "x<a/>y" becomes "xy".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterPlaceholder,
    ::testing::Values(
        PlaceholderCase{"PageOfCount", QStringLiteral("<pageNumber/>/<pageCount/> | Archive"), numbers,
                        QStringLiteral("2/3 | Archive")},
        PlaceholderCase{"AnyCase", QStringLiteral("<PAGENUMBER/> of <PageCount/>"), numbers, QStringLiteral("2 of 3")},
        PlaceholderCase{"Twice", QStringLiteral("<pageNumber/> and <pageNumber/>"), numbers, QStringLiteral("2 and 2")},
        PlaceholderCase{"RecursionStopsAtTheFirst",
                        QStringLiteral("<pageNumber/> x <pageNumber/>"),
                        {{QStringLiteral("pageNumber"), QStringLiteral("[<PageNumber/>]")}},
                        QStringLiteral("Error: Recursion x <pageNumber/>")},
        PlaceholderCase{"ValueThatIsNoTextIsSkipped",
                        QStringLiteral("<count/>"),
                        {{QStringLiteral("count"), 5}},
                        QStringLiteral("<count/>")},
        PlaceholderCase{"OtherPlaceholdersStay", QStringLiteral("a < b <other/>"), numbers,
                        QStringLiteral("a < b <other/>")},
        PlaceholderCase{"ValueWithOtherPlaceholderEnds",
                        QStringLiteral("<a/>"),
                        {{QStringLiteral("a"), QStringLiteral("<b/>")}, {QStringLiteral("b"), QStringLiteral("B")}},
                        QStringLiteral("B")},
        PlaceholderCase{
            "EmptyValueRemoves", QStringLiteral("x<a/>y"), {{QStringLiteral("a"), QString()}}, QStringLiteral("xy")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrinterPlaceholderAttributes, PlainValueTakesThePlaceholdersAttributes)
{
    const QColor red(200, 0, 0);
    PrinterAttributedString text = styled(QStringLiteral("Page "), 9);
    text.append(styled(QStringLiteral("<pageNumber/>"), 14, true, red));
    text.append(styled(QStringLiteral(" end"), 9));
    PrinterTextView view(QRectF(0, 0, 200, 20), text);
    view.substituteVariables(numbers);

    const auto &runs = view.attributedString().runs();
    // Three runs mean that the value took the place of the placeholder's run without merging into
    // its 9-pt neighbours. The indexes below rely on this count.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1].text, QStringLiteral("2"));
    EXPECT_EQ(runs[1].charFormat.fontPointSize(), 14);
    EXPECT_TRUE(runs[1].charFormat.font().bold());
    EXPECT_EQ(runs[1].charFormat.foreground().color(), red);
}

TEST(PrinterPlaceholderAttributes, StyledValueGetsThePlaceholdersFontWithItsOwnTraits)
{
    const QColor grey(128, 128, 128);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    PrinterAttributedString text(QStringLiteral("<title/>"),
                                 PrinterAttributedString::charFormat(BundleFonts::systemFont(9), grey), centred);
    PrinterTextView view(QRectF(0, 0, 200, 20), text);

    // Sizes 30 and 20, blue and red all differ from the placeholder's 9 pt and grey, so anything
    // the value wrongly keeps shows up.
    QFont italic = BundleFonts::systemFont(30);
    italic.setItalic(true);
    PrinterAttributedString value = styled(QStringLiteral("Bold"), 20, true, Qt::red);
    value.append(QStringLiteral(" italic"), PrinterAttributedString::charFormat(italic, Qt::blue));
    view.replaceText(QStringLiteral("<TITLE/>"), QVariant::fromValue(value));

    const auto &runs = view.attributedString().runs();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(view.attributedString().string(), QStringLiteral("Bold italic"));
    for (const auto &run : runs) {
        EXPECT_EQ(run.charFormat.fontPointSize(), 9) << qPrintable(run.text);
        EXPECT_EQ(run.charFormat.foreground().color(), grey) << qPrintable(run.text);
        EXPECT_EQ(run.blockFormat.alignment(), Qt::AlignHCenter) << qPrintable(run.text);
    }
    // Each run is checked for the trait it has and the one it lacks, so a trait that spreads to
    // the other run fails.
    EXPECT_TRUE(runs[0].charFormat.font().bold());
    EXPECT_FALSE(runs[0].charFormat.font().italic());
    EXPECT_FALSE(runs[1].charFormat.font().bold());
    EXPECT_TRUE(runs[1].charFormat.font().italic());
}

// Recursion is found in the value's text even in another case, and as with plain values the second
// <a/> stays.
TEST(PrinterPlaceholderAttributes, StyledValueHoldingThePlaceholderBecomesTheErrorText)
{
    PrinterTextView view(QRectF(0, 0, 200, 20), styled(QStringLiteral("<a/> <a/>")));
    view.replaceText(QStringLiteral("<a/>"), QVariant::fromValue(styled(QStringLiteral("again <A/>"))));
    EXPECT_EQ(view.attributedString().string(), QStringLiteral("Error: Recursion <a/>"));
}
