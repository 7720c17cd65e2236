/*
 * Takes items from the front of a queue shared by all pages of a document, places them downwards
 * and draws the result. fillWithItems() returns when the next item does not fit or asks for a new
 * page, and leaves that item at the front for the next page. Header, footer and items are all
 * subviews of one page view, so substitution and drawing reach them alike.
 */
#include "export/printing/PrinterPage.h"

#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterView.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

PrinterPage::PrinterPage(const QSizeF &pageSize)
    : m_view(std::make_unique<PrinterView>(QRectF(QPointF(0, 0), pageSize)))
{}

PrinterPage::~PrinterPage() = default;

void PrinterPage::setHeaderView(std::unique_ptr<PrinterView> view)
{
    m_headerView = std::move(view);
}

void PrinterPage::setFooterView(std::unique_ptr<PrinterView> view)
{
    m_footerView = std::move(view);
}

void PrinterPage::fillWithItems(std::deque<PrinterItem *> &items, PrinterDocument &document)
{
    const QSizeF pageSize = m_view->frame().size();
    // Each page gets its own copy, because the page number filled in differs from page to page.
    if (document.headerView())
        m_view->addSubview(document.headerView()->clone());
    if (document.footerView()) {
        auto footer = document.footerView()->clone();
        QRectF frame = footer->frame();
        // The footer's own top is ignored: 40 points high on a page of 842, it starts at 802.
        frame.moveTop(pageSize.height() - frame.height());
        footer->setFrame(frame);
        m_view->addSubview(std::move(footer));
    }

    const double limit = pageSize.height() - m_bottomMargin;
    double cursor = m_topMargin;
    bool placedAny = false;
    while (!items.empty()) {
        PrinterItem *item = items.front();
        if (item->pageBreakBefore()) {
            // Cleared before returning, or the item would end the next page in the same way.
            item->setPageBreakBefore(false);
            return;
        }
        auto view = item->viewForWidth(pageSize.width(), document.textMeasure());
        // Views start on whole points, while the cursor keeps its fraction: 100.4 plus a margin of
        // 5.2 gives a top of 105.
        const double top = std::floor(cursor + item->topMargin());
        QRectF frame = view->frame();
        if (top + frame.height() > limit) {
            // The item stays in the queue and opens the next page.
            if (placedAny)
                return;
            // Too tall even for an empty page: handing it back would go on forever.
            auto pieces = item->splitToFit(pageSize.width(), limit - top, limit - std::floor(m_topMargin));
            // The first piece was cut for the space left here, the others for a page from its top
            // margin down.
            if (!pieces.empty()) {
                items.pop_front();
                // Pushed in reverse, so that the first piece ends up at the front.
                for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
                    items.push_front(it->get());
                // Comes after the loop, since it empties `pieces`; the next round then places the
                // first piece on this page.
                document.keepItems(std::move(pieces));
                continue;
            }
            // It cannot be cut: alone on its page, held to the free height (an image scales down).
            if (limit - top > 0)
                frame.setHeight(limit - top);
        }
        frame.moveTop(top);
        view->setFrame(frame);
        m_view->addSubview(std::move(view));
        // Uses the height after any reduction above, so the cursor matches what was placed.
        cursor += item->topMargin() + frame.height();
        items.pop_front();
        placedAny = true;
    }
}

void PrinterPage::substituteVariables(const QVariantMap &variables)
{
    for (const auto &subview : m_view->subviews())
        subview->substituteVariables(variables);
}

void PrinterPage::draw(QPainter &painter) const
{
    m_view->render(painter);
}

void PrinterPage::preparePDFWriter(QPdfWriter &writer, const QSizeF &pageSize)
{
    // At 72 dots per inch one painter unit is one point, so view frames need no scaling. Size and
    // margins must be set before a painter starts on the writer.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QByteArray PrinterPage::PDFPage() const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and the writer before `data` is returned, which
        // completes the PDF.
        QPdfWriter writer(&buffer);
        preparePDFWriter(writer, m_view->frame().size());
        QPainter painter(&writer);
        draw(painter);
    }
    return data;
}
