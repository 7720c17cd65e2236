/*
 * Wraps a poppler document to read page text and draw the first page. The constructor keeps the
 * document only when it loads and is not locked; otherwise the object stays closed and its methods
 * answer with empty results. Both public render methods share renderFirstPageAt(), which turns a
 * resolution or a side length into a dpi value and lowers it to the pixel limit.
 */
#include "import/extract/PdfFile.h"

#include <QSizeF>
#include <QStringList>
#include <cmath>
#include <poppler-qt6.h>

PdfFile::PdfFile(const QString &path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    m_document = std::move(document);
}

// Defined here because destroying the unique_ptr needs the complete Poppler::Document, which the
// header only declares.
PdfFile::~PdfFile() = default;

bool PdfFile::isOpen() const
{
    return m_document != nullptr;
}

std::optional<QString> PdfFile::text() const
{
    if (!m_document)
        return std::nullopt;
    const int pages = pageCount();
    if (pages <= 0)
        return std::nullopt;
    return textOfPages(0, pages);
}

int PdfFile::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

QString PdfFile::textOfPages(int first, int end) const
{
    QString text;
    if (!m_document)
        return text;
    end = qMin(end, m_document->numPages());
    for (int index = qMax(0, first); index < end; ++index) {
        const std::unique_ptr<Poppler::Page> page = m_document->page(index);
        if (!page)
            continue;
        // Tests the document's first page, not the range's: reading pages 0 to 2 and then 2 to 4
        // puts a break before page 2, so the joined texts equal one read of 0 to 4.
        if (index > 0)
            text += QLatin1Char('\n');
        // An empty rectangle asks poppler for the whole page.
        text += page->text(QRectF());
    }
    return text;
}

QImage PdfFile::renderFirstPage(double dpi, qint64 maxPixels) const
{
    return renderFirstPageAt(dpi, maxPixels, false);
}

QImage PdfFile::renderFirstPageFitting(int maxSide) const
{
    return renderFirstPageAt(maxSide, qint64(maxSide) * maxSide, true);
}

QImage PdfFile::renderFirstPageAt(double dpiOrSide, qint64 maxPixels, bool fitting) const
{
    if (!m_document || m_document->numPages() <= 0 || dpiOrSide <= 0 || maxPixels <= 0)
        return QImage();
    const std::unique_ptr<Poppler::Page> page = m_document->page(0);
    if (!page)
        return QImage();
    // A damaged page may claim no size, or a size that is not a number.
    const QSizeF points = page->pageSizeF();
    // Written as a negated comparison so that a NaN side, for which every comparison is false, is
    // refused as well.
    if (!(points.width() >= 1.0 && points.height() >= 1.0) || !std::isfinite(points.width() * points.height()))
        return QImage();

    // Page sizes are in points, 72 to the inch. An A4 page of 595 x 842 fitted to 256 gets 72 *
    // 256 / 842, about 21.9 dpi.
    double dpi = fitting ? 72.0 * dpiOrSide / qMax(points.width(), points.height()) : dpiOrSide;
    const double pixels = (points.width() * dpi / 72.0) * (points.height() * dpi / 72.0);
    // The pixel count grows with the square of the dpi, hence the root: four times too many pixels
    // halves the dpi.
    if (pixels > double(maxPixels))
        dpi *= std::sqrt(double(maxPixels) / pixels);
    return page->renderToImage(dpi, dpi);
}
