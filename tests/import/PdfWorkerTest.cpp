// The worker process's side of PDF reading: what it answers, and that reading a long PDF a range
// of pages per thread gives the text that reading it page by page gives.
#include "import/extract/PdfWorker.h"
#include "import/ImportFixtures.h"
#include "import/extract/ConverterOptions.h"
#include "import/extract/PdfFile.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

TEST(PdfWorker, ALongPdfReadInPartsGivesItsTextInPageOrder)
{
    ImportFixtures files;
    // The blank and the ü also check that such a file name gets through to the reader.
    const QString path = files.path(QStringLiteral("Kontoauszüge 2024.pdf"));
    {
        // The inner block matters: painter and writer are destroyed at its end, which completes
        // the PDF before anything reads it.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        for (int page = 1; page <= 70; ++page) {
            if (page > 1)
                writer.newPage();
            // Each page has its own text, page 70 for example "Seite 70 Buchung 210,50 EUR", so a
            // lost, doubled or swapped page changes the result.
            painter.drawText(200, 400, QStringLiteral("Seite %1 Buchung %2,50 EUR").arg(page).arg(page * 3));
        }
    }
    // Reading in one go gives the reference; the worker's answer must equal it to the character,
    // including what stands between pages.
    const std::optional<QString> pageByPage = PdfFile(path).text();
    ASSERT_TRUE(pageByPage);
    const PdfWorker::TextAnswer answer = PdfWorker::text(path, 150, 4400000, ConverterOptions());
    ASSERT_TRUE(answer.text);
    EXPECT_EQ(*answer.text, *pageByPage);
    // The blank after the number keeps a search from matching a longer page number.
    EXPECT_LT(answer.text->indexOf(QStringLiteral("Seite 69 ")), answer.text->indexOf(QStringLiteral("Seite 70 ")));
    EXPECT_EQ(answer.text->count(QLatin1Char('\n')), pageByPage->count(QLatin1Char('\n')));
}

TEST(PdfWorkerAnswer, TextAndPagesComeBackAsSent)
{
    // Umlaut and euro sign take more than one byte in UTF-8, so a length counted in characters
    // would cut the text.
    const auto text = PdfWorker::decode(PdfWorker::encodeText(QStringLiteral("Müller GmbH €")));
    ASSERT_TRUE(text && text->text);
    EXPECT_EQ(*text->text, QStringLiteral("Müller GmbH €"));

    // Rows of 33 one-byte pixels are padded to 36 bytes in a QImage, so mixing up width and row
    // length would shift the picture. The single odd pixel and the unequal resolutions reveal
    // shifted rows or swapped axes.
    QImage page(33, 17, QImage::Format_Grayscale8);
    page.fill(200);
    page.setPixel(5, 6, 7);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(5906);
    const auto image = PdfWorker::decode(PdfWorker::encodeImage(page));
    // An answer is of one kind only: a page comes with neither text nor the mark for no text.
    ASSERT_TRUE(image && !image->text && !image->noText);
    EXPECT_EQ(image->page, page);
    EXPECT_EQ(image->page.dotsPerMeterX(), 11811);
    EXPECT_EQ(image->page.dotsPerMeterY(), 5906);

    const auto none = PdfWorker::decode(PdfWorker::encodeNoText());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->noText);
}

TEST(PdfWorkerAnswer, MalformedAnswersAreRefused)
{
    QImage page(8, 8, QImage::Format_ARGB32);
    page.fill(Qt::red);
    const QByteArray good = PdfWorker::encodeImage(page);
    QByteArray badFormat = good;
    // The fields take four bytes each after the leading byte, so the format, the fourth of them,
    // starts at offset 13.
    badFormat[1 + 3 * 4] = char(QImage::Format_Mono);
    QByteArray badWidth = good;
    // The claimed width no longer fits the 8 x 8 pixels that follow. Decoding must compare the two
    // before it builds an image.
    badWidth[1] = char(100);
    // The list goes from nothing at all through an unknown kind and a "no text" answer with a byte
    // too many to pictures that are one byte short or long. Decoding must account for every byte.
    for (const QByteArray &answer : {QByteArray(), QByteArray("X"), QByteArray("Nx"), good.left(10), good.chopped(1),
                                     good + "x", badFormat, badWidth})
        EXPECT_FALSE(PdfWorker::decode(answer)) << answer.left(16).toHex().toStdString();
}

} // namespace
