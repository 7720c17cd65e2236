#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QVariantMap>
#include <deque>
#include <memory>

class PrinterDocument;
class PrinterItem;
class PrinterView;
class QPainter;
class QPdfWriter;

// One printed page: a view the size of the page that holds the header, the footer and the
// views of the items placed on it.
class PrinterPage
{
public:
    explicit PrinterPage(const QSizeF &pageSize);
    ~PrinterPage();

    PrinterView *view() const { return m_view.get(); }
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double margin) { m_topMargin = margin; }
    double bottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double margin) { m_bottomMargin = margin; }
    // The page's own header and footer slots. Filling a page uses the document's instead.
    PrinterView *headerView() const { return m_headerView.get(); }
    void setHeaderView(std::unique_ptr<PrinterView> view);
    PrinterView *footerView() const { return m_footerView.get(); }
    void setFooterView(std::unique_ptr<PrinterView> view);

    // Adds copies of the document's header and footer, then places items from the front of
    // `items` top-down and takes each placed item off. What stays in `items` did not fit
    // and goes on the next page.
    void fillWithItems(std::deque<PrinterItem *> &items, PrinterDocument &document);
    // Passes the placeholders to every view on the page.
    void substituteVariables(const QVariantMap &variables);

    // Draws the page with the painter's origin at its top-left corner.
    void draw(QPainter &painter) const;
    // The page as a PDF file of one page.
    QByteArray PDFPage() const;

    // Points as device units, the page size exact, no printer margins.
    static void preparePDFWriter(QPdfWriter &writer, const QSizeF &pageSize);

private:
    bool placeOversizedItem(std::deque<PrinterItem *> &items, PrinterDocument &document, double cursor);

    std::unique_ptr<PrinterView> m_view;
    double m_topMargin = 0;
    double m_bottomMargin = 0;
    std::unique_ptr<PrinterView> m_headerView;
    std::unique_ptr<PrinterView> m_footerView;
};
