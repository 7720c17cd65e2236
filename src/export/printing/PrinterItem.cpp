/*
 * Makes the view of a text or line item and cuts text that is too tall into several items. The
 * measured height is kept in m_measurement, which viewForWidth writes although it is const, so two
 * threads must not measure one item at the same time.
 */
#include "export/printing/PrinterItem.h"

#include "export/printing/PrinterTextView.h"

PrinterItem::~PrinterItem() = default;

std::unique_ptr<PrinterView> PrinterItem::viewForWidth(double pageWidth, PrinterTextMeasure *measure) const
{
    // The height of 1 is final for a line; text gets its measured height below.
    auto view = std::make_unique<PrinterTextView>(QRectF(m_leftMargin, 0, viewWidth(pageWidth), 1));
    view->setTextContainerInset(QSizeF(m_horizontalInset, m_verticalInset));
    view->setBackgroundColor(m_backgroundColor);
    if (m_isHorizontalLineItem)
        return view;
    view->setAttributedString(m_attributedString);
    const double width = viewWidth(pageWidth);
    Measurement &last = m_measurement;
    // Everything compared here can change the height. The bottom margin is added afterwards and
    // needs no new measurement.
    if (!last.valid || last.width != width || last.horizontalInset != m_horizontalInset ||
        last.verticalInset != m_verticalInset || !(last.text == m_attributedString)) {
        last = {true, width, m_horizontalInset, m_verticalInset, m_attributedString, view->usedTextHeight(measure)};
    }
    QRectF frame = view->frame();
    frame.setHeight(last.height + m_bottomMargin);
    view->setFrame(frame);
    return view;
}

std::vector<std::unique_ptr<PrinterItem>> PrinterItem::splitToFit(double pageWidth, double firstHeight,
                                                                  double height) const
{
    std::vector<std::unique_ptr<PrinterItem>> items;
    if (m_isHorizontalLineItem)
        return items;
    PrinterTextView measure(QRectF(m_leftMargin, 0, viewWidth(pageWidth), 1), m_attributedString);
    measure.setTextContainerInset(QSizeF(m_horizontalInset, m_verticalInset));
    const QVector<PrinterAttributedString> pieces = measure.textPieces(firstHeight, height);
    // A single piece would be the same item again, so it counts as not cut.
    if (pieces.size() < 2)
        return items;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The copy keeps side margins, insets and background; what belongs to one end of the item
        // is reset below.
        auto piece = std::unique_ptr<PrinterItem>(new PrinterItem(*this));
        piece->m_attributedString = pieces[i];
        piece->m_pageBreakBefore = false;
        piece->m_topMargin = i == 0 ? m_topMargin : 0;
        piece->m_bottomMargin = 0;
        items.push_back(std::move(piece));
    }
    PrinterItem &last = *items.back();
    // Measured while the piece's bottom margin is still 0. With a height of 700, a last piece of
    // 690 and a margin of 20, 10 remain.
    const double lastHeight = last.viewForWidth(pageWidth)->frame().height();
    last.m_bottomMargin = qBound(0.0, height - lastHeight, m_bottomMargin);
    return items;
}
