/*
 * Turns a list of items into pages and the pages into PDF bytes. layout() runs once: build() fills
 * pages from a queue of items, then paginate() writes the numbers, which need the final page
 * count. Both PDF methods lay out first, return no bytes when the job is cancelled, and otherwise
 * draw page by page in renderPages(). Pages built before a cancellation stay, and layout() does
 * not resume.
 */
#include "export/printing/PrinterDocument.h"

#include "export/printing/JobProgress.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterPage.h"
#include "export/printing/PrinterProgress.h"
#include "export/printing/PrinterTextMeasure.h"
#include "export/printing/PrinterTextView.h"
#include "export/printing/PrinterView.h"
#include "platform/Dispatch.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <deque>

namespace {

// A PDF file without pages. QPdfWriter always writes at least one page, so this one is
// written by hand: a catalog, an empty page tree and the cross-reference table.
QByteArray emptyPDF()
{
    QByteArray data("%PDF-1.4\n");
    // The cross-reference table needs the byte offset of each object, so the size is noted before
    // the object is added; the catalog starts at 9, after the header line.
    const qsizetype catalog = data.size();
    data += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const qsizetype pages = data.size();
    data += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const qsizetype xref = data.size();
    data += "xref\n0 3\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes long, hence the padding to ten digits and the space
    // before the line feed.
    data += QByteArray::number(catalog).rightJustified(10, '0') + " 00000 n \n";
    data += QByteArray::number(pages).rightJustified(10, '0') + " 00000 n \n";
    data += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return data;
}

} // namespace

PrinterDocument::PrinterDocument(std::vector<std::unique_ptr<PrinterItem>> printerItems, int paperSize)
    : m_printerItems(std::move(printerItems)), m_pageSize(paperSize == 0 ? QSizeF(595, 842) : QSizeF(612, 792))
{}

// Defined here because the header only declares the classes that the unique pointers delete.
PrinterDocument::~PrinterDocument() = default;

void PrinterDocument::setHeaderView(std::unique_ptr<PrinterView> view)
{
    m_headerView = std::move(view);
}

void PrinterDocument::setFooterView(std::unique_ptr<PrinterView> view)
{
    m_footerView = std::move(view);
}

PrinterProgress *PrinterDocument::progress() const
{
    return m_progress;
}

void PrinterDocument::setProgress(PrinterProgress *progress)
{
    m_progress = progress;
}

void PrinterDocument::setJobProgress(JobProgress *progress, double from, double to)
{
    m_job = progress;
    m_jobFrom = from;
    m_jobTo = to;
}

bool PrinterDocument::isCancelled() const
{
    return m_job && m_job->isCancelled();
}

// With a span from 0.2 to 0.6, a share of 0.5 sets the fraction to 0.4.
void PrinterDocument::reportJob(double share) const
{
    if (m_job)
        m_job->setFraction(m_jobFrom + (m_jobTo - m_jobFrom) * qBound(0.0, share, 1.0));
}

void PrinterDocument::layout()
{
    if (m_layouted)
        return;
    build();
    paginate();
    m_layouted = true;
}

void PrinterDocument::build()
{
    // The queue holds plain pointers; the items stay owned by m_printerItems, and pieces cut on
    // the way by m_pieceItems. Null items are skipped.
    std::deque<PrinterItem *> items;
    for (const auto &item : m_printerItems) {
        if (item)
            items.push_back(item.get());
    }
    const double total = double(items.size());
    m_textMeasure = std::make_unique<PrinterTextMeasure>(PrinterTextView::measuringDevice());
    while (!items.empty() && !isCancelled()) {
        auto page = std::make_unique<PrinterPage>(m_pageSize);
        page->setTopMargin(m_topMargin);
        page->setBottomMargin(m_bottomMargin);
        page->fillWithItems(items, *this);
        m_pages.push_back(std::move(page));
        // Cutting an item can make the queue longer than `total`: one item cut into three, with
        // one piece placed, gives 0.5 * (1 - 2 / 1) = -0.5, which reportJob raises to 0.
        reportJob(0.5 * (1 - double(items.size()) / total));
    }
    m_textMeasure.reset();
}

void PrinterDocument::paginate()
{
    const QString pageCount = QString::number(m_pages.size());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // The second of three pages gets pageNumber 2 and pageCount 3.
        const QVariantMap numbers{{QStringLiteral("pageCount"), pageCount},
                                  {QStringLiteral("pageNumber"), QString::number(i + 1)}};
        m_pages[i]->substituteVariables(numbers);
    }
}

void PrinterDocument::substituteVariables(const QVariantMap &variables)
{
    layout();
    for (const auto &page : m_pages)
        page->substituteVariables(variables);
}

void PrinterDocument::keepItems(std::vector<std::unique_ptr<PrinterItem>> items)
{
    // Only the ownership moves, not the items, so pointers to them in the queue stay valid.
    for (auto &item : items)
        m_pieceItems.push_back(std::move(item));
}

QByteArray PrinterDocument::plainPDFDocument()
{
    layout();
    if (isCancelled())
        return QByteArray();
    return renderPages(nullptr);
}

QByteArray PrinterDocument::PDFDocumentWithProgress(PrinterProgress *progress)
{
    // Also stored when null, so PDFDocument() clears a progress set earlier.
    m_progress = progress;
    layout();
    if (isCancelled())
        return QByteArray();
    return renderPages(progress);
}

QByteArray PrinterDocument::renderPages(PrinterProgress *progress) const
{
    if (m_pages.empty())
        return emptyPDF();
    // The progress object belongs to the main thread; it is only read and set there.
    const QPointer<PrinterProgress> target(progress);
    double value = 0;
    double step = 0;
    if (target) {
        dispatchSyncMain([&] { value = target ? target->progress() : 0; });
        // The remaining way is shared equally: starting at 0.2 with four pages, each page adds
        // 0.2.
        step = (1 - value) / double(m_pages.size());
    }

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is destroyed before the writer at the end of this block. That finishes the
        // PDF, so `data` is complete when it is returned below.
        QPdfWriter writer(&buffer);
        PrinterPage::preparePDFWriter(writer, m_pageSize);
        QPainter painter(&writer);
        for (size_t i = 0; i < m_pages.size(); ++i) {
            // Starting the painter has already opened the first page.
            if (i > 0)
                writer.newPage();
            m_pages[i]->draw(painter);
            if (isCancelled())
                return QByteArray();
            // After the first of four pages the share is 0.5 + 0.125 = 0.625.
            reportJob(0.5 + 0.5 * double(i + 1) / double(m_pages.size()));
            if (target) {
                value += step;
                // The pointer is tested again on the main thread, as the object may have been
                // deleted since the last page.
                dispatchSyncMain([&target, value] {
                    if (target)
                        target->setProgress(value);
                });
            }
        }
    }
    return data;
}
