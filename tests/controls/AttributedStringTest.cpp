/*
 * Exercises two sets of helpers on QTextDocument: one returns a copy with another font and colour,
 * the other replaces literal text in place or in a copy. Font tests start from a small styled
 * document, pass it through a helper and flatten the result into runs of text and format, which
 * are compared one by one. Replacement tests compare the plain text, and one looks at the formats
 * as well. Several tests read the source again afterwards, because the copying helpers must leave
 * it untouched.
 */
#include "controls/AttributedStringReplacement.h"
#include "controls/QXAttributedStringAdditions.h"

#include <QApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace QXAttributedStringAdditions;
using namespace AttributedStringReplacement;

struct TextRun
{
    QString text;
    QTextCharFormat format;
};

// Walks the blocks in order and lists their fragments. Qt joins neighbouring text of equal format
// into one fragment, so the number of runs tells where formats change, not how often text was
// inserted. A block without text adds nothing, and paragraph breaks do not show in the result.
std::vector<TextRun> runsOf(const QTextDocument &document)
{
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// Builds three runs that differ in what they state themselves: "Bold" has family, size and weight,
// "Italic" has size and slant but no family, and "plain" in the second paragraph has nothing. The
// last two therefore lean on the default font, DejaVu Serif at 12 points, which a font replacement
// has to resolve.
std::unique_ptr<QTextDocument> styledText()
{
    auto document = std::make_unique<QTextDocument>();
    QFont base(QStringLiteral("DejaVu Serif"));
    base.setPointSizeF(12);
    document->setDefaultFont(base);
    QTextCursor cursor(document.get());
    QTextCharFormat bold;
    bold.setFontFamilies({QStringLiteral("DejaVu Serif")});
    bold.setFontPointSize(9);
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Bold"), bold);
    QTextCharFormat italic;
    italic.setFontPointSize(14);
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("Italic"), italic);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("plain"), QTextCharFormat());
    return document;
}

TEST(FontReplacementTest, KeepsSizesAndTraitsWhileChangingTheFamily)
{
    const auto source = styledText();
    const auto replaced = attributedStringByReplacingFont(*source, QFont(QStringLiteral("DejaVu Sans")));
    const auto runs = runsOf(*replaced);
    ASSERT_EQ(runs.size(), 3u);

    EXPECT_EQ(runs[0].text, QStringLiteral("Bold"));
    EXPECT_EQ(runs[0].format.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(runs[0].format.fontPointSize(), 9);
    EXPECT_EQ(runs[0].format.fontWeight(), QFont::Bold);
    EXPECT_FALSE(runs[0].format.fontItalic());

    EXPECT_EQ(runs[1].format.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(runs[1].format.fontPointSize(), 14);
    EXPECT_TRUE(runs[1].format.fontItalic());
    EXPECT_EQ(runs[1].format.fontWeight(), QFont::Normal);

    // A run without its own size takes the document's.
    EXPECT_EQ(runs[2].format.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(runs[2].format.fontPointSize(), 12);
    EXPECT_EQ(replaced->toPlainText(), source->toPlainText());
}

TEST(FontReplacementTest, LeavesTheReceiverUnchanged)
{
    const auto source = styledText();
    // The returned copy is dropped on purpose, as only the source matters here. The dark variant
    // is used because it also sets a text colour, so a write to the source would show up as a
    // foreground property.
    attributedStringByReplacingDarkFont(*source, QFont(QStringLiteral("DejaVu Sans")));
    const auto runs = runsOf(*source);
    EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_FALSE(runs[0].format.hasProperty(QTextFormat::ForegroundBrush));
}

struct ColourCase
{
    const char *variant;
    QColor colour;
    // When set, the test ignores the colour field and looks up the application's window text
    // colour while it runs.
    bool label = false;
};

// GoogleTest finds this overload by the namespace of its argument, so it has to stay in the same
// namespace as the struct.
void PrintTo(const ColourCase &c, std::ostream *os)
{
    *os << c.variant;
}

class FontReplacementColourTest : public ::testing::TestWithParam<ColourCase>
{};

TEST_P(FontReplacementColourTest, EveryRunTakesTheVariantsColour)
{
    const auto source = styledText();
    const QFont font(QStringLiteral("DejaVu Sans"));
    const QString variant = QString::fromLatin1(GetParam().variant);
    // Any variant other than "dark" and "light" falls through to the plain function, which is how
    // "label" reaches it.
    const auto replaced = variant == QLatin1String("dark")    ? attributedStringByReplacingDarkFont(*source, font)
                          : variant == QLatin1String("light") ? attributedStringByReplacingLightFont(*source, font)
                                                              : attributedStringByReplacingFont(*source, font);
    for (const TextRun &run : runsOf(*replaced)) {
        SCOPED_TRACE(run.text.toStdString());
        const QColor colour = run.format.foreground().color();
        const QColor expected =
            GetParam().label ? QApplication::palette().color(QPalette::WindowText) : GetParam().colour;
        // QColor::rgb() leaves out the real alpha, so this line compares the hue alone and the
        // next one the opacity. The tolerance there allows for storage in 8 bits: 0.725 may become
        // 185/255, about 0.7255.
        EXPECT_EQ(colour.rgb(), expected.rgb());
        EXPECT_NEAR(colour.alphaF(), 0.725, 0.003);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FontReplacementColourTest,
                         ::testing::Values(ColourCase{"dark", Qt::white}, ColourCase{"light", Qt::black},
                                           ColourCase{"label", QColor(), true}));

enum class Operation { First, All };

struct ReplaceCase
{
    const char *name;
    Operation operation;
    QString text;
    QString target;
    QString replacement;
    QString result;
};

void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReplacementTest : public ::testing::TestWithParam<ReplaceCase>
{};

TEST_P(ReplacementTest, ReplacesLiterally)
{
    const ReplaceCase c = GetParam();
    QTextDocument document;
    document.setPlainText(c.text);
    if (c.operation == Operation::First)
        replace(document, c.target, c.replacement);
    else
        replaceAllOccurencesOf(document, c.target, c.replacement);
    EXPECT_EQ(document.toPlainText(), c.result);
}

// Two cases limit each other. In "aab", replacing "ab" by "b" gives "ab", which must be replaced
// again to give "b". In "a-a" the replacement "aa" holds the target, and the call must still end
// with "aa-aa". The case across paragraphs merges two blocks into one, since the line break is
// part of the target. The lambda turns the case name into the test name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacementTest,
    ::testing::Values(ReplaceCase{"first", Operation::First, "page #P# of #P#", "#P#", "3", "page 3 of #P#"},
                      ReplaceCase{"missingReplacementDeletes", Operation::First, "abcabc", "b", QString(), "acabc"},
                      ReplaceCase{"emptyTargetNeverFound", Operation::First, "abc", "", "x", "abc"},
                      ReplaceCase{"notFound", Operation::First, "abc", "d", "x", "abc"},
                      ReplaceCase{"caseMatters", Operation::First, "ABC abc", "abc", "x", "ABC x"},
                      ReplaceCase{"acrossParagraphs", Operation::First, "one\ntwo", "e\nt", "E T", "onE Two"},
                      ReplaceCase{"all", Operation::All, "#P# / #P# / #P#", "#P#", "12", "12 / 12 / 12"},
                      ReplaceCase{"allAgainAndAgain", Operation::All, "aab", "ab", "b", "b"},
                      ReplaceCase{"allReplacementHoldsTarget", Operation::All, "a-a", "a", "aa", "aa-aa"},
                      ReplaceCase{"allEmptyTarget", Operation::All, "abc", "", "x", "abc"}),
    [](const ::testing::TestParamInfo<ReplaceCase> &info) { return std::string(info.param.name); });

TEST(ReplacementFormatTest, InsertedTextTakesTheFormatOfTheFirstReplacedCharacter)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("ab"), plain);
    cursor.insertText(QStringLiteral("cd"), bold);
    // The text is "abcd" here. "dx" starts to match at the last letter but runs past the end, so
    // nothing may change. "cd" then becomes a bold "XY". "bX" straddles plain and bold, and its
    // replacement takes the plain format of "b", so "--" joins "a" in one run and leaves "Y" bold.
    replace(document, QStringLiteral("dx"), QStringLiteral("!"));
    replace(document, QStringLiteral("cd"), QStringLiteral("XY"));
    replace(document, QStringLiteral("bX"), QStringLiteral("--"));

    const auto runs = runsOf(document);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, QStringLiteral("a--"));
    EXPECT_NE(runs[0].format.fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[1].text, QStringLiteral("Y"));
    EXPECT_EQ(runs[1].format.fontWeight(), QFont::Bold);
}

TEST(ReplacementCopyTest, CopyIsReplacedAndTheReceiverKept)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Seite #P#"));
    const auto copy = attributedStringByReplacing(document, QStringLiteral("#P#"), QStringLiteral("1"));
    EXPECT_EQ(copy->toPlainText(), QStringLiteral("Seite 1"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Seite #P#"));
}

} // namespace
