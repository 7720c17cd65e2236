/*
 * Renders summaries from documents held in memory, at a fixed time, and reads the PDF back as text
 * and as word boxes. No archive on disk is involved. Expected dates and labels come from the
 * program's own formatter and dictionary, so the checks do not hang on the language of the run.
 */
#include "export/ExportSummary.h"
#include "export/ExportFixture.h"
#include "export/printing/PdfProbe.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"

#include <gtest/gtest.h>

namespace {
// Numbers start at 1 and dates move on by a day: the third document has S3, Title3 and 3 January
// 2024. TagB is the same in all of them. Titles have no space, so each is a single word that can
// be counted in the PDF.
QList<std::shared_ptr<KalventoDocument>> documents(int count)
{
    QList<std::shared_ptr<KalventoDocument>> list;
    for (int i = 0; i < count; ++i) {
        auto document = std::make_shared<KalventoDocument>();
        document->setSlipNumber(QStringLiteral("S%1").arg(i + 1));
        document->setTitle(QStringLiteral("Title%1").arg(i + 1));
        document->setComment(QStringLiteral("Comment%1").arg(i + 1));
        document->setTags({QStringLiteral("TagA%1").arg(i + 1), QStringLiteral("TagB")});
        document->setFileDate(QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC).addDays(i));
        list.append(document);
    }
    return list;
}

const QDateTime now(QDate(2024, 6, 30), QTime(15, 45), Qt::UTC);

QByteArray summary(const QList<std::shared_ptr<KalventoDocument>> &list, ExportSummary::Options options = {})
{
    return ExportSummary::pdfDocument(QStringLiteral("Invoices 2024"), QStringLiteral("Incoming invoices"), list,
                                      options, now);
}

TEST(ExportSummaryTest, FirstPageShowsTitleDescriptionAndCountLine)
{
    const QByteArray bytes = summary(documents(3));
    const PdfProbe pdf(bytes);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_EQ(pdf.pageSize(), QStringLiteral("595 x 842 pts"));
    const DateFormatter medium = Document::mediumDateFormatter();
    // The range runs from the first document's date to the last one's, here 1 to 3 January.
    const QString countLine = QStringLiteral("3 %1, %2 - %3")
                                  .arg(localizedString(QStringLiteral("EXPORT_SUMMARY_FILES")),
                                       medium.stringFromDate(QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC)),
                                       medium.stringFromDate(QDateTime(QDate(2024, 1, 3), QTime(12, 0), Qt::UTC)));
    const QString text = pdfText(bytes);
    EXPECT_TRUE(text.contains(countLine)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Incoming invoices")));
    EXPECT_TRUE(text.contains(localizedString(QStringLiteral("CEATED_WITH_APPNAME"))));
    EXPECT_TRUE(text.contains(QStringLiteral("1/1 | %1 | Invoices 2024").arg(medium.stringFromDate(now))));

    // Title and entries at 72 pt, description and count line at 116 pt.
    EXPECT_NEAR(pdf.word(QStringLiteral("Invoices")).box.left(), 72, 1.5);
    EXPECT_NEAR(pdf.word(QStringLiteral("Incoming")).box.left(), 116, 1.5);
    EXPECT_NEAR(pdf.word(QStringLiteral("S1")).box.left(), 72, 1.5);
    // The comment and tag lines start at the fourth tab stop (every 28 pt).
    EXPECT_NEAR(pdf.word(QStringLiteral("Comment1")).box.left(), 72 + 4 * 28, 1.5);
    // Tags are joined by a comma without a space, which makes them one word, at 72 + 112 = 184 pt.
    EXPECT_NEAR(pdf.word(QStringLiteral("TagA1,TagB")).box.left(), 72 + 4 * 28, 1.5);
}

struct OptionsCase
{
    const char *label;
    bool includeComment;
    bool includeTags;
};

// GoogleTest prints the parameter with this when a case fails; without it the struct would appear
// as raw bytes. It is found only in the namespace of the type.
void PrintTo(const OptionsCase &c, std::ostream *os)
{
    *os << c.label;
}

class ExportSummaryOptionsTest : public ::testing::TestWithParam<OptionsCase>
{};

TEST_P(ExportSummaryOptionsTest, CommentAndTagLinesFollowTheSettings)
{
    const OptionsCase &c = GetParam();
    const QString text = pdfText(summary(documents(2), {c.includeComment, c.includeTags}));
    EXPECT_TRUE(text.contains(QStringLiteral("Title2")));
    EXPECT_EQ(text.contains(QStringLiteral("Comment2")), c.includeComment);
    EXPECT_EQ(text.contains(QStringLiteral("TagA2,TagB")), c.includeTags);
}

INSTANTIATE_TEST_SUITE_P(Options, ExportSummaryOptionsTest,
                         ::testing::Values(OptionsCase{"both", true, true}, OptionsCase{"comment_only", true, false},
                                           OptionsCase{"tags_only", false, true}, OptionsCase{"neither", false, false}),
                         [](const ::testing::TestParamInfo<OptionsCase> &info) {
                             // Becomes part of the test name, so labels take only letters, digits
                             // and underscores and must differ.
                             return std::string(info.param.label);
                         });

TEST(ExportSummaryTest, LongSummariesGoOnNumberedPagesWithEveryEntryOnce)
{
    const int count = 120;
    const QByteArray bytes = summary(documents(count));
    const PdfProbe pdf(bytes);
    const int pages = pdf.pageCount();
    ASSERT_GE(pages, 2);
    // Pages count from 1; 0 would make pdfText() return the whole document. Page 2 of 3 must hold
    // "2/3 |".
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(pdfText(bytes, page).contains(QStringLiteral("%1/%2 |").arg(page).arg(pages))) << page;
    EXPECT_FALSE(pdfText(bytes).contains(QStringLiteral("<page")));
    int titles = 0;
    // The heading is "Invoices 2024", so words that begin with Title come from entries alone. A
    // total under 120 means entries lost at a page break, one above it entries printed twice.
    for (const PdfProbe::Word &word : pdf.words()) {
        if (!word.text.startsWith(QLatin1String("Title")))
            continue;
        ++titles;
        // On a page 842 pt high this keeps the lowest 60 pt free of titles.
        EXPECT_LE(word.box.bottom(), 782 + 0.5) << word.text.toStdString();
    }
    EXPECT_EQ(titles, count);
}

TEST(ExportSummaryTest, AnEmptyExportCountsNoFilesAndNoDates)
{
    // Without documents there is no date range, so the line ends after the label; the PDF still
    // has one page.
    EXPECT_EQ(ExportSummary::countLine({}),
              QStringLiteral("0 %1").arg(localizedString(QStringLiteral("EXPORT_SUMMARY_FILES"))));
    EXPECT_EQ(PdfProbe(summary({})).pageCount(), 1);
}

TEST(ExportSummaryTest, LongTitlesAreShortened)
{
    auto document = std::make_shared<KalventoDocument>();
    document->setTitle(QString(300, QLatin1Char('x')));
    // Comment and tags are off, so the length is nearly all title: 300 characters have to be cut
    // to stay below 120.
    const QString entry = ExportSummary::entryText(*document, {false, false});
    EXPECT_LT(entry.size(), 120);
}
} // namespace
