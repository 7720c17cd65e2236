// The PDF as a reader sees it: paper sizes, page numbers in the footers, positions of text
// on the page, tab stops, images, fonts, and the progress of the output.
#include "PdfProbe.h"
#include "PrintingFixtures.h"

#include "export/printing/PrinterProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

using namespace printing_fixtures;

namespace {

// Three pages, each opened by a page break, with a header and the summaries' footer.
std::unique_ptr<PrinterDocument> threePages()
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    for (int i = 1; i <= 3; ++i) {
        auto item = textItem(QStringLiteral("Body%1").arg(i));
        // The first item gets no break, since a break before it would leave an empty page in
        // front.
        item->setPageBreakBefore(i > 1);
        list.push_back(std::move(item));
    }
    auto doc = document(std::move(list));
    // The upper-case placeholder is deliberate: the tests expect it to be filled like the
    // lower-case ones in the footer.
    doc->setHeaderView(
        std::make_unique<PrinterTextView>(QRectF(72, 20, 483, 30), styled(QStringLiteral("Head <PAGENUMBER/>"))));
    doc->setFooterView(footerView(QStringLiteral("<pageNumber/>/<pageCount/> | Archive")));
    return doc;
}

} // namespace

// One paper flag and the page size that pdfinfo should report for it.
struct PaperCase
{
    const char *name;
    int flag;
    QString size;
};

void PrintTo(const PaperCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrinterPaper : public ::testing::TestWithParam<PaperCase>
{};

// The size is read back from the finished file, so this covers the whole way from the flag to the
// PDF's page box.
TEST_P(PrinterPaper, PageSizeFollowsThePaperFlag)
{
    auto doc = document(items(textItem(QStringLiteral("Paper"))), GetParam().flag);
    const PdfProbe probe(doc->plainPDFDocument());
    EXPECT_EQ(probe.pageCount(), 1);
    EXPECT_EQ(probe.pageSize(), GetParam().size);
}

// Only 0 selects A4; the 7 stands for the remaining values, which fall back to Letter.
INSTANTIATE_TEST_SUITE_P(Flags, PrinterPaper,
                         ::testing::Values(PaperCase{"A4", 0, QStringLiteral("595 x 842 pts")},
                                           PaperCase{"Letter", 1, QStringLiteral("612 x 792 pts")},
                                           PaperCase{"AnyOtherIsLetter", 7, QStringLiteral("612 x 792 pts")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PrinterPdf, NoItemsGiveAPdfWithoutPages)
{
    auto doc = document({});
    const QByteArray pdf = doc->plainPDFDocument();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The bytes are checked directly: a page tree with a count of 0 is the sign of a valid file
    // without pages.
    EXPECT_TRUE(pdf.contains("/Count 0"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

TEST(PrinterPdf, HeaderAndFooterOnEveryPageWithItsNumbers)
{
    auto doc = threePages();
    const PdfProbe probe(doc->plainPDFDocument());
    ASSERT_EQ(probe.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        // Reading one page at a time ties each number to its page; a search through the whole text
        // would also accept swapped footers.
        const QString text = probe.text(page);
        EXPECT_TRUE(text.contains(QStringLiteral("Head %1").arg(page))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("%1/3 | Archive").arg(page))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Body%1").arg(page))) << qPrintable(text);
        // The footer sits in the 40 pt at the bottom edge, at x 72.
        const PdfProbe::Word footer = probe.word(QStringLiteral("%1/3").arg(page), page);
        EXPECT_NEAR(footer.box.left(), 72, 0.5);
        EXPECT_NEAR(footer.box.top(), 802, 0.5);
        EXPECT_LE(footer.box.bottom(), 842);
    }
}

TEST(PrinterPdf, SecondOutputGivesTheSamePagesAndNumbers)
{
    auto doc = threePages();
    const PdfProbe first(doc->plainPDFDocument());
    // The second output goes through the other entry point on the same document. It must reuse the
    // finished pages, neither appending to them nor numbering them again.
    const PdfProbe second(doc->PDFDocument());
    EXPECT_EQ(second.pageCount(), 3);
    EXPECT_EQ(first.text(), second.text());
}

TEST(PrinterPdf, TextLandsAtItsMargins)
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    list.push_back(textItem(QStringLiteral("Title"), 17));
    list.push_back(textItem(QStringLiteral("Description"), 15, 116, 23));
    QStringList words;
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("word%1").arg(i);
    list.push_back(textItem(words.join(QLatin1Char(' ')), 8, 72, 3));
    // Measured before the list moves into the document, because the expected top of the next item
    // depends on it.
    const double titleHeight = list[0]->viewForWidth(595)->frame().height();
    auto doc = document(std::move(list));
    const PdfProbe probe(doc->plainPDFDocument());

    const PdfProbe::Word title = probe.word(QStringLiteral("Title"));
    EXPECT_NEAR(title.box.left(), 72, 0.5);
    EXPECT_NEAR(title.box.top(), 72, 1);
    // Text stays text at its size (17 pt type is some 20 pt from ascent to descent).
    EXPECT_GT(title.box.height(), 17);
    EXPECT_LT(title.box.height(), 23);

    const PdfProbe::Word description = probe.word(QStringLiteral("Description"));
    EXPECT_NEAR(description.box.left(), 116, 0.5);
    // The description starts below the title's full view height plus its own 23 pt of space,
    // rounded down as in the layout.
    EXPECT_NEAR(description.box.top(), std::floor(72 + titleHeight + 23), 1);

    // The long paragraph wraps inside 72 .. 555 (595 - 40).
    double right = 0;
    int lines = 0;
    double lastTop = -1;
    for (const PdfProbe::Word &word : probe.words()) {
        if (!word.text.startsWith(QLatin1String("word")))
            continue;
        right = std::max(right, word.box.right());
        // A changed top marks the first word of a new line, and that word must sit at the left
        // margin.
        if (word.box.top() != lastTop) {
            ++lines;
            lastTop = word.box.top();
            EXPECT_NEAR(word.box.left(), 72, 0.5) << qPrintable(word.text);
        }
    }
    EXPECT_GT(lines, 3);
    EXPECT_LE(right, 555);
    // The lower bound catches a paragraph that wraps too early, which the upper bound alone would
    // accept.
    EXPECT_GT(right, 500);
}

TEST(PrinterPdf, DefaultTabStopsFallEvery28Points)
{
    // "R-1" is narrower than 28 pt, so its tab leads to the first stop. The date starts there and
    // runs past the second stop, so the next tab lands on the third, 72 + 84 = 156. The second
    // line has no text before its four tabs and reaches the fourth stop, 184.
    auto doc = document(items(textItem(QStringLiteral("R-1\t12.1.2024\tTitle\n\t\t\t\tComment"), 8)));
    const PdfProbe probe(doc->plainPDFDocument());
    EXPECT_NEAR(probe.word(QStringLiteral("12.1.2024")).box.left(), 72 + 28, 0.5);
    EXPECT_NEAR(probe.word(QStringLiteral("Title")).box.left(), 72 + 3 * 28, 0.5);
    EXPECT_NEAR(probe.word(QStringLiteral("Comment")).box.left(), 72 + 4 * 28, 0.5);
}

TEST(PrinterPdf, EntriesNeverSplitAcrossPages)
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    for (int entry = 0; entry < 40; ++entry) {
        QStringList lines;
        for (int line = 0; line < 8; ++line)
            lines << QStringLiteral("E%1L%2").arg(entry).arg(line);
        list.push_back(textItem(lines.join(QLatin1Char('\n')), 8));
    }
    auto doc = document(std::move(list));
    doc->setFooterView(footerView());
    const PdfProbe probe(doc->plainPDFDocument());
    ASSERT_GT(probe.pageCount(), 2);
    QHash<QString, int> pageOfEntry;
    int words = 0;
    for (const PdfProbe::Word &word : probe.words()) {
        if (!word.text.startsWith(QLatin1Char('E')))
            continue;
        ++words;
        const QString entry = word.text.section(QLatin1Char('L'), 0, 0);
        EXPECT_LE(word.box.bottom(), 782) << qPrintable(word.text);
        // The first line seen fixes the entry's page, and the entry's other lines must be on the
        // same one.
        if (pageOfEntry.contains(entry))
            EXPECT_EQ(pageOfEntry[entry], word.page) << qPrintable(word.text);
        else
            pageOfEntry.insert(entry, word.page);
    }
    // Without this count, lines missing from the PDF would go unnoticed, since the loop checks
    // only the words it finds.
    EXPECT_EQ(words, 40 * 8);
    // Both %1 markers take the same value, so with five pages the last footer must read "5/5".
    EXPECT_TRUE(probe.text(probe.pageCount()).contains(QStringLiteral("%1/%1").arg(probe.pageCount())));
}

TEST(PrinterPdf, TextTallerThanAPageIsPrintedWhole)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Row%1").arg(i);
    auto doc = document(items(textItem(lines.join(QLatin1Char('\n')), 11)));
    const PdfProbe probe(doc->plainPDFDocument());
    EXPECT_GE(probe.pageCount(), 3);
    QStringList printed;
    for (const PdfProbe::Word &word : probe.words())
        printed << word.text;
    // Comparing complete lists catches a row that is lost, printed twice or out of order where the
    // text was cut between pages.
    EXPECT_EQ(printed, lines);
}

TEST(PrinterPdf, ImageItemIsDrawnAtItsPlace)
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    list.push_back(textItem(QStringLiteral("Above"), 11));
    list.push_back(imageItem(200, 100, 1, 10));
    const double aboveHeight = list[0]->viewForWidth(595)->frame().height();
    auto doc = document(std::move(list));
    const PdfProbe probe(doc->plainPDFDocument());
    EXPECT_EQ(probe.images(), QStringList{QStringLiteral("200 x 100")});

    // At 72 dpi one pixel is one point: the image fills (72, top) .. (272, top + 100).
    const QImage page(probe.renderPng(1, 72));
    ASSERT_FALSE(page.isNull());
    // The image's top edge: the top margin, the text's height and the image's own 10 pt of space,
    // rounded down.
    const int top = int(std::floor(72 + aboveHeight + 10));
    // Testing red as well as blue is what rules out the white paper, whose blue is just as high.
    const auto isBlue = [&](int x, int y) {
        return page.pixelColor(x, y).blue() > 150 && page.pixelColor(x, y).red() < 100;
    };
    // Two samples lie 2 pixels inside opposite corners and three lie just outside the left, right
    // and bottom edges. Together they pin down position and size while leaving room for softened
    // edges.
    EXPECT_TRUE(isBlue(74, top + 2));
    EXPECT_TRUE(isBlue(270, top + 98));
    EXPECT_FALSE(isBlue(70, top + 50));
    EXPECT_FALSE(isBlue(275, top + 50));
    EXPECT_FALSE(isBlue(150, top + 103));
}

TEST(PrinterPdf, BundleFamiliesPrintWithTheirFaces)
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    auto heading = std::make_unique<PrinterItem>();
    heading->setAttributedString(PrinterAttributedString(
        QStringLiteral("Heading"),
        PrinterAttributedString::charFormat(BundleFonts::font(QStringLiteral("DovurErov-Bold"), 23))));
    list.push_back(std::move(heading));
    auto body = std::make_unique<PrinterItem>();
    body->setAttributedString(PrinterAttributedString(
        QStringLiteral("Body"),
        PrinterAttributedString::charFormat(BundleFonts::font(QStringLiteral("DovurErov-Regular"), 11))));
    list.push_back(std::move(body));
    auto doc = document(std::move(list));
    const PdfProbe probe(doc->plainPDFDocument());
    const QStringList fonts = probe.fontNames();
    // pdffonts lists the name stored in the font itself, which differs from the family name asked
    // for, so this shows which face was really used.
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans-Bold"))) << qPrintable(fonts.join(QLatin1Char(',')));
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans"))) << qPrintable(fonts.join(QLatin1Char(',')));
}

TEST(PrinterPdf, ProgressAdvancesOnTheMainThreadFromItsValueToFull)
{
    auto doc = threePages();
    PrinterProgress progress;
    // Set before the connection is made, so the starting value is not among the recorded ones.
    progress.setProgress(0.25);
    std::vector<double> values;
    bool allOnMain = true;
    // Connected without a receiver object, the lambda runs in whichever thread emits the signal,
    // so the check below really tests the emitter's thread.
    QObject::connect(&progress, &PrinterProgress::progressChanged, [&](double value) {
        values.push_back(value);
        allOnMain = allOnMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });

    QByteArray pdf;
    QEventLoop loop;
    QThread *worker = QThread::create([&] { pdf = doc->PDFDocumentWithProgress(&progress); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The main thread has to keep handling events while the worker prints, since the progress is
    // expected to arrive here. Calling wait() straight away would block it.
    loop.exec();
    // The finished signal comes shortly before the thread has ended; waiting makes it valid to
    // delete the thread object and read `pdf`.
    worker->wait();
    delete worker;

    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(values.size(), 3u);
    // The remaining 0.75 is shared by three pages, so each adds 0.25 to the starting 0.25 and the
    // last one reaches exactly 1.
    EXPECT_DOUBLE_EQ(values[0], 0.5);
    EXPECT_DOUBLE_EQ(values[1], 0.75);
    EXPECT_DOUBLE_EQ(values[2], 1.0);
    EXPECT_EQ(doc->progress(), &progress);
    EXPECT_EQ(PdfProbe(pdf).pageCount(), 3);
}
