// A print job measures recurring paragraphs once. Whatever it has measured before, the
// height of a text must equal the height of that text laid out alone in one document, or
// pagination would change.
#include "PrintingFixtures.h"

#include "export/printing/PrinterTextMeasure.h"

#include <gtest/gtest.h>

using namespace printing_fixtures;

namespace {

// Compares the heights that PrinterTextMeasure returns with those of a PrinterTextView that lays
// out the same text by itself, and demands exact equality. One list of cases serves two tests:
// each case alone with a fresh measure, asked twice, and all cases in turn through one shared
// measure. A last test sends many generated log entries through one measure. Test parameters carry
// only a name and an index into the list, so both must follow its order.
PrinterAttributedString bundleStyled(const QString &text, const QString &family, double size,
                                     const QColor &color = Qt::black)
{
    return PrinterAttributedString(text, PrinterAttributedString::charFormat(BundleFonts::font(family, size), color));
}

// Only the family names are stored here. The fonts themselves are made in bundleStyled, while a
// test runs.
const QString regular = QStringLiteral("DovurErov-Regular");
const QString bold = QStringLiteral("DovurErov-Bold");

struct MeasureCase
{
    const char *name;
    PrinterAttributedString text;
    // Applies to each case that gives no width of its own.
    double width = 483;
};

// The cases are built when a test runs: fonts need the application.
struct MeasureCaseName
{
    const char *name;
    // Position in the list that measureCases returns, counted from 0.
    size_t index;
};

void PrintTo(const MeasureCaseName &c, std::ostream *os)
{
    *os << c.name;
}

// Add new cases at the end, each with its own MeasureCaseName below. One put in the middle shifts
// the indexes of all that follow.
std::vector<MeasureCase> measureCases()
{
    std::vector<MeasureCase> cases;
    cases.push_back({"OneLine", bundleStyled(QStringLiteral("\u2713\tValid"), regular, 8)});
    cases.push_back(
        {"LogEntry", bundleStyled(QStringLiteral("\u2713\tValid\n\tTime: 12.03.24, 10:00 (created)\n\tID: 6F1C\n"
                                                 "\tFile kind: PDF document"),
                                  regular, 8)});
    // The words of this case and the next are those of OneLine, in another size or weight. A
    // measure that knew paragraphs by their text alone would give them the 8-pt height.
    cases.push_back({"SameTextLarger", bundleStyled(QStringLiteral("\u2713\tValid"), regular, 11)});
    cases.push_back({"SameTextBold", bundleStyled(QStringLiteral("\u2713\tValid"), bold, 8)});
    // No height is assumed for empty text: what counts is that the measure agrees with the view.
    cases.push_back({"Empty", PrinterAttributedString()});
    // Two separators make three empty paragraphs.
    cases.push_back({"OnlySeparators", bundleStyled(QStringLiteral("\n\n"), regular, 17)});
    // This case and the two after it put empty paragraphs first, last and in the middle, since
    // position could affect how they count.
    cases.push_back({"LeadingEmptyParagraph", bundleStyled(QStringLiteral("\n\u2713\tValid"), regular, 8)});
    cases.push_back({"TrailingEmptyParagraph", bundleStyled(QStringLiteral("\u2713\tValid\n"), regular, 8)});
    cases.push_back({"EmptyParagraphsBetween", bundleStyled(QStringLiteral("Top\n\n\nBottom"), regular, 11)});
    // U+2029 starts a new paragraph, while U+2028 only breaks the line within one, so this text
    // has three paragraphs on four lines.
    cases.push_back({"ParagraphAndLineSeparators",
                     bundleStyled(QStringLiteral("One\u2029Two\u2028still two\u2029\u2713\tValid"), regular, 8)});
    cases.push_back({"WrapsAtTheWidth",
                     bundleStyled(QStringLiteral("Every entry records one action on one archived file, and the mark "
                                                 "in front of it says whether the stored file is intact now.\n"
                                                 "\u2713\tValid"),
                                  regular, 11)});
    // Text and font are those of the case before, only the width drops from 483 to 200, so a
    // height remembered without its width would be wrong here.
    cases.push_back({"WrapsAtANarrowerWidth",
                     bundleStyled(QStringLiteral("Every entry records one action on one archived file, and the mark "
                                                 "in front of it says whether the stored file is intact now.\n"
                                                 "\u2713\tValid"),
                                  regular, 11),
                     200});
    cases.push_back({"ZeroWidth", bundleStyled(QStringLiteral("\u2713\tValid\nNo room"), regular, 8), 0});

    // The log footer: runs of three fonts, the separators in a 1-pt font.
    PrinterAttributedString footer = bundleStyled(QStringLiteral("Created with the archive"), bold, 6, Qt::gray);
    footer.append(PrinterAttributedString(QStringLiteral("\n\n"),
                                          PrinterAttributedString::charFormat(BundleFonts::systemFont(1), Qt::gray)));
    footer.append(bundleStyled(QStringLiteral("1/7 | 12.03.24, 10:00 | Complete log"), regular, 6, Qt::gray));
    cases.push_back({"RunsOfSeveralFonts", footer});
    // Both paragraphs read the same, but in the first the word is bold at 14 pt. Only the formats
    // of the runs tell them apart.
    PrinterAttributedString mixed = bundleStyled(QStringLiteral("\u2713\t"), regular, 8);
    mixed.append(bundleStyled(QStringLiteral("Valid"), bold, 14));
    mixed.append(bundleStyled(QStringLiteral("\n\u2713\tValid"), regular, 8));
    cases.push_back({"FontsChangeInsideAParagraph", mixed});

    QTextBlockFormat tabbed;
    // With these stops the second paragraph has the words of OneLine but another layout, so the
    // paragraph format matters as much as the font.
    tabbed.setTabPositions({QTextOption::Tab(60, QTextOption::LeftTab), QTextOption::Tab(140, QTextOption::LeftTab)});
    tabbed.setAlignment(Qt::AlignRight);
    PrinterAttributedString columns(QStringLiteral("R-17\t12.03.2024\tInvoice\n\u2713\tValid"),
                                    PrinterAttributedString::charFormat(BundleFonts::font(regular, 8)), tabbed);
    cases.push_back({"ParagraphFormatWithTabStops", columns});
    // The first run ends with a newline, so the paragraph format changes exactly where a new
    // paragraph begins.
    PrinterAttributedString switching = bundleStyled(QStringLiteral("\u2713\tValid\n"), regular, 8);
    switching.append(columns);
    cases.push_back({"ParagraphFormatChangesAtARun", switching});

    QTextBlockFormat spaced;
    spaced.setTopMargin(5);
    spaced.setBottomMargin(7);
    // Two equal paragraphs, one first and one last: the spacing has to come out right at the edges
    // and between them, though words and formats are the same.
    PrinterAttributedString withSpacing(QStringLiteral("\u2713\tValid\n\u2713\tValid"),
                                        PrinterAttributedString::charFormat(BundleFonts::font(regular, 8)), spaced);
    cases.push_back({"ParagraphSpacing", withSpacing});
    return cases;
}

double aloneInOneDocument(const MeasureCase &c)
{
    // The frame is only 1 high, so the height has to come from the text laid out and not from the
    // frame.
    return PrinterTextView(QRectF(72, 0, c.width, 1), c.text).usedTextHeight();
}

} // namespace

class PrinterTextMeasureCases : public ::testing::TestWithParam<MeasureCaseName>
{};

TEST_P(PrinterTextMeasureCases, AFreshMeasureAgreesWithTheTextLaidOutAlone)
{
    // Takes a copy, because the list is a temporary that is gone after this statement.
    const MeasureCase c = measureCases().at(GetParam().index);
    // Catches an index that has slipped against the list, before a case is tested under another
    // one's name.
    ASSERT_STREQ(c.name, GetParam().name);
    // Uses the view's own measuring device, so that both sides work with the same font metrics.
    PrinterTextMeasure measure(PrinterTextView::measuringDevice());
    const double alone = aloneInOneDocument(c);
    // Exact on purpose, with no tolerance for rounding.
    EXPECT_EQ(measure.usedTextHeight(c.text, c.width), alone);
    // Now every paragraph of it is known.
    EXPECT_EQ(measure.usedTextHeight(c.text, c.width), alone);
}

// The indexes 0 to 17 repeat the order of the push_back calls in measureCases.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrinterTextMeasureCases,
    ::testing::Values(MeasureCaseName{"OneLine", 0}, MeasureCaseName{"LogEntry", 1},
                      MeasureCaseName{"SameTextLarger", 2}, MeasureCaseName{"SameTextBold", 3},
                      MeasureCaseName{"Empty", 4}, MeasureCaseName{"OnlySeparators", 5},
                      MeasureCaseName{"LeadingEmptyParagraph", 6}, MeasureCaseName{"TrailingEmptyParagraph", 7},
                      MeasureCaseName{"EmptyParagraphsBetween", 8}, MeasureCaseName{"ParagraphAndLineSeparators", 9},
                      MeasureCaseName{"WrapsAtTheWidth", 10}, MeasureCaseName{"WrapsAtANarrowerWidth", 11},
                      MeasureCaseName{"ZeroWidth", 12}, MeasureCaseName{"RunsOfSeveralFonts", 13},
                      MeasureCaseName{"FontsChangeInsideAParagraph", 14},
                      MeasureCaseName{"ParagraphFormatWithTabStops", 15},
                      MeasureCaseName{"ParagraphFormatChangesAtARun", 16}, MeasureCaseName{"ParagraphSpacing", 17}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrinterTextMeasure, WhatWasMeasuredBeforeNeverChangesAHeight)
{
    // One job's measure sees every case in turn, twice, so that each text meets paragraphs
    // that other texts brought in, with the same words in other fonts, widths and positions.
    const std::vector<MeasureCase> cases = measureCases();
    PrinterTextMeasure measure(PrinterTextView::measuringDevice());
    // In the second round even OneLine, the first case, is measured after the paragraphs of the 17
    // others.
    for (int round = 0; round < 2; ++round) {
        for (const MeasureCase &c : cases)
            EXPECT_EQ(measure.usedTextHeight(c.text, c.width), aloneInOneDocument(c)) << c.name << " round " << round;
    }
}

TEST(PrinterTextMeasure, ALongJobKeepsItsHeightsRightBeyondTheKeptParagraphs)
{
    // More distinct paragraphs than the measure keeps, with one that recurs throughout.
    PrinterTextMeasure measure(PrinterTextView::measuringDevice());
    const int entries = PrinterTextMeasure::KeptParagraphs / 2 + 50;
    for (int i = 0; i < entries; ++i) {
        // No width is given, so the entries are measured at 483.
        const MeasureCase c{"entry", bundleStyled(QStringLiteral("\u2713\tValid\n\tID: %1\n\tName: Rechnung %2")
                                                      .arg(i)
                                                      .arg(QString(i % 40, QLatin1Char('x'))),
                                                  regular, 8)};
        // Laying out a whole document for comparison is done only for entries 0, 97, 194 and so on
        // and for the last one. The entries between must still be measured, since they fill the
        // measure with other paragraphs.
        if (i % 97 == 0 || i + 1 == entries)
            ASSERT_EQ(measure.usedTextHeight(c.text, c.width), aloneInOneDocument(c)) << i;
        else
            measure.usedTextHeight(c.text, c.width);
    }
}
