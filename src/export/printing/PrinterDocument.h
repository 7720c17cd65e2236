#pragma once

#include <QByteArray>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <memory>
#include <vector>

class JobProgress;
class PrinterItem;
class PrinterPage;
class PrinterProgress;
class PrinterTextMeasure;
class PrinterView;

// A print job: items laid top-down on pages of one paper size between a top and a bottom
// margin, a header and a footer copied onto every page with "<pageNumber/>" and
// "<pageCount/>" filled in, and the pages rendered as one PDF file. Lengths are points.
class PrinterDocument
{
public:
    // Paper flag 0 gives A4 (595 x 842 pt), any other value US Letter (612 x 792 pt).
    PrinterDocument(std::vector<std::unique_ptr<PrinterItem>> printerItems, int paperSize);
    ~PrinterDocument();

    PrinterDocument(const PrinterDocument &) = delete;
    PrinterDocument &operator=(const PrinterDocument &) = delete;

    const std::vector<std::unique_ptr<PrinterPage>> &pages() const { return m_pages; }
    const std::vector<std::unique_ptr<PrinterItem>> &printerItems() const { return m_printerItems; }
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double margin) { m_topMargin = margin; }
    double bottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double margin) { m_bottomMargin = margin; }
    bool layouted() const { return m_layouted; }
    QSizeF pageSize() const { return m_pageSize; }
    PrinterView *headerView() const { return m_headerView.get(); }
    void setHeaderView(std::unique_ptr<PrinterView> view);
    PrinterView *footerView() const { return m_footerView.get(); }
    void setFooterView(std::unique_ptr<PrinterView> view);
    // Not owned: it belongs to the window that shows it.
    PrinterProgress *progress() const;
    void setProgress(PrinterProgress *progress);

    // Builds and numbers the pages once; later calls, and later changes of items or
    // margins, change nothing.
    void layout();
    void build();
    void paginate();
    // Lays out, then fills in the caller's own placeholders on every page.
    void substituteVariables(const QVariantMap &variables);

    // A job that reports how far the layout and the rendering have come, between `from` and
    // `to` of its fraction, and that may be cancelled: a cancelled document renders nothing
    // (the empty byte array). Not owned; it may be set and read from any one thread.
    void setJobProgress(JobProgress *progress, double from = 0, double to = 1);
    bool isCancelled() const;

    // The pages as the bytes of one PDF file; no items give a PDF without pages.
    QByteArray plainPDFDocument();
    // The same, advancing `progress` page by page from its current value to 1. The engine
    // may run on any thread; the progress is only touched on the main thread.
    QByteArray PDFDocumentWithProgress(PrinterProgress *progress);
    QByteArray PDFDocument() { return PDFDocumentWithProgress(nullptr); }

private:
    friend class PrinterPage;
    // Shared by the pages while they are built; none afterwards.
    PrinterTextMeasure *textMeasure() const { return m_textMeasure.get(); }
    // Keeps the pieces that the layout cut from an item too tall for a page.
    void keepItems(std::vector<std::unique_ptr<PrinterItem>> items);
    QByteArray renderPages(PrinterProgress *progress) const;
    // Layout takes the first half of the job's span, rendering the second.
    void reportJob(double share) const;

    std::vector<std::unique_ptr<PrinterPage>> m_pages;
    std::vector<std::unique_ptr<PrinterItem>> m_printerItems;
    std::vector<std::unique_ptr<PrinterItem>> m_pieceItems;
    std::unique_ptr<PrinterTextMeasure> m_textMeasure;
    double m_topMargin = 0;
    double m_bottomMargin = 0;
    bool m_layouted = false;
    QSizeF m_pageSize;
    std::unique_ptr<PrinterView> m_headerView;
    std::unique_ptr<PrinterView> m_footerView;
    QPointer<PrinterProgress> m_progress;
    JobProgress *m_job = nullptr;
    double m_jobFrom = 0;
    double m_jobTo = 1;
};
