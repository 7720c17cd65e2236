#pragma once

#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterImageItem.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterPage.h"
#include "export/printing/PrinterTextView.h"
#include "platform/BundleFonts.h"

#include <QImage>
#include <memory>
#include <vector>

// Small builders for the tests: items as the exports make them (right margin 40), the
// exports' footer, and a document with the exports' margins.
namespace printing_fixtures {

inline PrinterAttributedString styled(const QString &text, double size = 11, bool bold = false,
                                      const QColor &color = Qt::black)
{
    return PrinterAttributedString(text,
                                   PrinterAttributedString::charFormat(BundleFonts::systemFont(size, bold), color));
}

inline std::unique_ptr<PrinterItem> textItem(const QString &text, double size = 11, double left = 72, double top = 0,
                                             double bottom = 0)
{
    auto item = std::make_unique<PrinterItem>();
    item->setAttributedString(styled(text, size));
    item->setLeftMargin(left);
    item->setRightMargin(40);
    item->setTopMargin(top);
    item->setBottomMargin(bottom);
    return item;
}

inline std::unique_ptr<PrinterImageItem> imageItem(int width, double heightPt, double devicePixelRatio = 1,
                                                   double top = 0)
{
    QImage image(width, int(heightPt * devicePixelRatio), QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    image.setDevicePixelRatio(devicePixelRatio);
    auto item = std::make_unique<PrinterImageItem>();
    item->setImage(image);
    item->setLeftMargin(72);
    item->setRightMargin(40);
    item->setTopMargin(top);
    return item;
}

// The footer of the summaries: 554 wide, 40 high, at x 72.
inline std::unique_ptr<PrinterTextView> footerView(const QString &text = QStringLiteral("<pageNumber/>/<pageCount/>"))
{
    return std::make_unique<PrinterTextView>(QRectF(72, 0, 554, 40), styled(text, 8, false, QColor(170, 170, 170)));
}

inline std::vector<std::unique_ptr<PrinterItem>> items(std::unique_ptr<PrinterItem> first)
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    list.push_back(std::move(first));
    return list;
}

// A4 (or Letter), top margin 72, bottom margin 60, as the exports print.
inline std::unique_ptr<PrinterDocument> document(std::vector<std::unique_ptr<PrinterItem>> list, int paper = 0)
{
    auto doc = std::make_unique<PrinterDocument>(std::move(list), paper);
    doc->setTopMargin(72);
    doc->setBottomMargin(60);
    return doc;
}

// The views placed for items on a page: every subview but the header and footer copies.
inline std::vector<PrinterView *> itemViews(const PrinterPage &page, const PrinterDocument &doc)
{
    std::vector<PrinterView *> views;
    const size_t skip = (doc.headerView() ? 1 : 0) + (doc.footerView() ? 1 : 0);
    const auto &subviews = page.view()->subviews();
    for (size_t i = skip; i < subviews.size(); ++i)
        views.push_back(subviews[i].get());
    return views;
}

} // namespace printing_fixtures
