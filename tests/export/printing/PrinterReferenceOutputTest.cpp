// A fixture job that touches every kind of item (headings, a forced page break, log entries
// with marks and tabs, wrapped lines, placeholders inside an item, a coloured inset box, a
// line, an image, an item too tall for a page) printed to PDF and read back with poppler:
// the page count, the text of each page and the box of every word must stay what they were
// when the reference was recorded. Speed work on the engine must not change what a reader
// sees. KALVENTO_RECORD_REFERENCE=1 writes the reference anew after an intended change.
#include "PdfProbe.h"
#include "PrintingFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace printing_fixtures;

namespace {

// Builds one fixed print job, renders it to a PDF in memory and turns that into plain text, which
// is compared as a whole with a text file in the source tree. When recording is switched on, the
// same text is written to that file and the test is skipped before any comparison. The second test
// renders nothing: it only searches the stored file for traces of particular items, so changes to
// the fixture can require changes there too.
const QString referencePath =
    QStringLiteral(KALVENTO_SOURCE_DIR "/tests/export/printing/data/printer-reference-output.txt");

// Gives the whole string one format. Texts with several formats are put together by appending such
// pieces, as the footer is.
PrinterAttributedString bundleStyled(const QString &text, const QString &family, double size,
                                     const QColor &color = Qt::black)
{
    return PrinterAttributedString(text, PrinterAttributedString::charFormat(BundleFonts::font(family, size), color));
}

std::unique_ptr<PrinterItem> item(const PrinterAttributedString &text, double left, double top, double bottom = 0)
{
    auto result = std::make_unique<PrinterItem>();
    result->setAttributedString(text);
    result->setLeftMargin(left);
    result->setRightMargin(40);
    result->setTopMargin(top);
    result->setBottomMargin(bottom);
    return result;
}

// The text depends on i alone and never on the clock, so each run prints the same job. Entry 10,
// for example, gets the cross because 10 % 7 is 3, the long name because 10 % 5 is 0, the time
// 10:10, the ID part 0010 and the size 1370.
QString entryText(int i)
{
    QString text = i % 7 == 3 ? QStringLiteral("\u2717\tCorrupted") : QStringLiteral("\u2713\tValid");
    text += QStringLiteral("\n\tTime: 12.03.24, 10:%1 (created)").arg(i % 60, 2, 10, QLatin1Char('0'));
    text += QStringLiteral("\n\tID: 6F1C2A4E-%1-4B7D-9A0E-5C3F2B1D8E7A").arg(i, 4, 10, QLatin1Char('0'));
    text += QStringLiteral("\n\tOriginal name: Rechnung_%1.pdf").arg(i);
    if (i % 5 == 0)
        text += QStringLiteral(" of the supplier Beispiel & S\u00f6hne GmbH, delivered in March with the "
                               "second half of the order and the corrected invoice of February");
    text += QStringLiteral("\n\tFile kind: PDF document\n\tFile size: %1 bytes").arg(1000 + 37 * i);
    // The second test expects this line on page 3, so whatever moves entry 13 to another page must
    // be matched there.
    if (i == 13)
        text += QStringLiteral("\n\tPrinted on page <pageNumber/> of <pageCount/>");
    return text;
}

std::unique_ptr<PrinterDocument> fixtureJob()
{
    const QString bold = QStringLiteral("DovurErov-Bold");
    const QString regular = QStringLiteral("DovurErov-Regular");
    const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
    std::vector<std::unique_ptr<PrinterItem>> list;
    list.push_back(item(bundleStyled(QStringLiteral("Complete log"), bold, 23), 72, 0));
    list.push_back(item(bundleStyled(QStringLiteral("12.03.2024 - 19.04.2024"), regular, 17, grey), 116, 3));
    list.push_back(item(bundleStyled(QStringLiteral("Office Archive"), bold, 11), 116, 36));
    list.push_back(
        item(bundleStyled(QStringLiteral("Created: 02.01.2024\nState: Archive valid"), regular, 11, grey), 116, 36));
    list.push_back(item(bundleStyled(QStringLiteral("Every entry records one action on one archived file. The "
                                                    "mark in front of it says whether the stored file is intact "
                                                    "now, at the time of printing; a file that fails its seal "
                                                    "test is marked as corrupted."),
                                     regular, 11, grey),
                        116, 36));
    auto heading = item(bundleStyled(QStringLiteral("Complete log"), bold, 9), 72, 0, 40);
    // The entries follow on a fresh page, whatever space the title items leave on theirs.
    heading->setPageBreakBefore(true);
    list.push_back(std::move(heading));
    // Each entry has at least six lines, so there are 240 or more, while 90 lines of the same size
    // are already taller than a page. Entries therefore meet several page ends.
    for (int i = 0; i < 40; ++i)
        list.push_back(item(bundleStyled(entryText(i), regular, 8), 72, 0));

    auto boxed = textItem(QStringLiteral("R-17\t12.03.2024\tInvoice of the supplier\n\t\t\t\tpaid, see bank "
                                         "statement 03/2024"),
                          8, 72, 3, 6);
    // The recorded view holds no colours or strokes; of this box it records where the insets put
    // the words.
    boxed->setHorizontalInset(5);
    boxed->setVerticalInset(4);
    boxed->setBackgroundColor(QColor(230, 236, 245));
    list.push_back(std::move(boxed));
    auto line = std::make_unique<PrinterItem>();
    line->setHorizontalLineItem(true);
    line->setLeftMargin(72);
    line->setRightMargin(40);
    line->setTopMargin(6);
    line->setBackgroundColor(Qt::darkGray);
    list.push_back(std::move(line));
    // The second test looks for this size, 120 x 40, in the reference.
    list.push_back(imageItem(120, 40, 1, 6));

    QString tall;
    for (int i = 1; i <= 90; ++i)
        tall += QStringLiteral("Line %1 of an item taller than a page\n").arg(i);
    list.push_back(item(bundleStyled(tall.trimmed(), regular, 8), 72, 12));
    list.push_back(item(bundleStyled(QStringLiteral("The end <PAGENUMBER/>"), regular, 8), 72, 6));

    auto doc = document(std::move(list));
    doc->setHeaderView(std::make_unique<PrinterTextView>(
        QRectF(72, 20, 483, 30), bundleStyled(QStringLiteral("Head <PAGENUMBER/>"), regular, 7, grey)));
    PrinterAttributedString footer = bundleStyled(QStringLiteral("Created with the archive"), bold, 6, grey);
    // The first newline ends the bold line and the second ends an empty paragraph, which the 1-pt
    // font keeps very low.
    footer.append(PrinterAttributedString(QStringLiteral("\n\n"),
                                          PrinterAttributedString::charFormat(BundleFonts::systemFont(1), grey)));
    footer.append(bundleStyled(QStringLiteral("<pageNumber/>/<pageCount/> | 12.03.24, 10:00 | Complete log | Office"),
                               regular, 6, grey));
    doc->setFooterView(std::make_unique<PrinterTextView>(QRectF(72, 0, 554, 40), footer));
    return doc;
}

// What a reader of the PDF sees: the pages, each page's text, every word with its box to a
// hundredth of a point, and the images.
QString readerView(const QByteArray &pdf)
{
    const PdfProbe probe(pdf);
    QString view;
    const int pages = probe.pageCount();
    // The page count has to come first, because the test judges by the start of the text whether
    // the PDF could be read.
    view += QStringLiteral("pages %1, %2\n").arg(pages).arg(probe.pageSize());
    view += QStringLiteral("images %1\n").arg(probe.images().join(QStringLiteral(", ")));
    for (int page = 1; page <= pages; ++page)
        view += QStringLiteral("--- text of page %1\n").arg(page) + probe.text(page);
    // Zero is no page number here, so the first word opens a section. A page without words gets
    // none.
    int page = 0;
    for (const PdfProbe::Word &word : probe.words()) {
        if (word.page != page) {
            page = word.page;
            view += QStringLiteral("--- words of page %1\n").arg(page);
        }
        // Rounding hides tiny shifts: 72.001 and 72.004 both read 72.00. The word is filled in
        // last, so a percent sign with a digit in it is not taken for a place marker.
        view += QStringLiteral("%1 %2 %3 %4 %5\n")
                    .arg(word.box.left(), 0, 'f', 2)
                    .arg(word.box.top(), 0, 'f', 2)
                    .arg(word.box.right(), 0, 'f', 2)
                    .arg(word.box.bottom(), 0, 'f', 2)
                    .arg(word.text);
    }
    return view;
}

// The first line where the two differ, for a message a reader can act on.
QString firstDifference(const QString &expected, const QString &actual)
{
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    // Goes on to the end of the longer text, so missing or extra lines are reported against
    // "<end>".
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
        const QString a = i < want.size() ? want[i] : QStringLiteral("<end>");
        const QString b = i < got.size() ? got[i] : QStringLiteral("<end>");
        // Both texts go in through one arg call, so a "%3" inside the expected line is not
        // replaced by the other line.
        if (a != b)
            return QStringLiteral("line %1: expected \"%2\", got \"%3\"").arg(i + 1).arg(a, b);
    }
    return QString();
}

} // namespace

TEST(PrinterReferenceOutput, AReaderSeesTheRecordedPagesTextsAndWordPositions)
{
    auto doc = fixtureJob();
    const QString actual = readerView(doc->plainPDFDocument());
    ASSERT_TRUE(actual.startsWith(QStringLiteral("pages ")));
    // Stands before the recording branch, so that a failed reading, with its page count of -1, is
    // never stored as the reference.
    ASSERT_FALSE(actual.startsWith(QStringLiteral("pages -1")));

    // An unset variable reads as 0, so a normal run compares.
    if (qEnvironmentVariableIntValue("KALVENTO_RECORD_REFERENCE") == 1) {
        QDir().mkpath(QFileInfo(referencePath).absolutePath());
        QFile out(referencePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        // Leaves the test here, so a recording run shows as skipped and not as passed.
        GTEST_SKIP() << "reference recorded in " << referencePath.toStdString();
    }
    QFile in(referencePath);
    // Neither reading nor writing uses text mode, so line ends count: a copy of the file with
    // converted line ends differs from its first line on.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << referencePath.toStdString();
    const QString expected = QString::fromUtf8(in.readAll());
    // EXPECT_EQ would print both texts in full; this way the message names one line, and it is
    // worked out only on failure.
    EXPECT_TRUE(expected == actual) << firstDifference(expected, actual).toStdString();
}

// The reference itself shows the fixture's cases, so that it cannot silently lose them.
TEST(PrinterReferenceOutput, TheReferenceCoversTheFixturesCases)
{
    QFile in(referencePath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << referencePath.toStdString();
    const QString reference = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(reference.contains(QStringLiteral("Printed on page 3 of ")));
    // The last of the 90 lines shows that the tall item was carried on to its end and not cut off.
    EXPECT_TRUE(reference.contains(QStringLiteral("Line 90 of an item")));
    EXPECT_TRUE(reference.contains(QStringLiteral("\u2717")));
    EXPECT_TRUE(reference.contains(QStringLiteral("images 120 x 40")));
    // The fixture writes placeholders in lower and upper case, in header, footer and items; one
    // left unfilled in any of them would show here.
    EXPECT_FALSE(reference.contains(QStringLiteral("<page"), Qt::CaseInsensitive));
}
