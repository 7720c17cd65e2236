#pragma once

#include "export/printing/PrinterAttributedString.h"

#include <QColor>
#include <memory>
#include <vector>

class PrinterTextMeasure;
class PrinterView;

// One printable paragraph: styled text, or a 1-pt horizontal line. Every number starts at
// 0, both flags off, the text empty and the colour invalid (absent).
class PrinterItem
{
public:
    PrinterItem() = default;
    virtual ~PrinterItem();

    const PrinterAttributedString &attributedString() const { return m_attributedString; }
    void setAttributedString(const PrinterAttributedString &text) { m_attributedString = text; }
    // Distance of the item's view from the page's left and right edges.
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin) { m_leftMargin = margin; }
    double rightMargin() const { return m_rightMargin; }
    void setRightMargin(double margin) { m_rightMargin = margin; }
    // Space above the item's view.
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double margin) { m_topMargin = margin; }
    // Space added inside the item's view, below its text.
    double bottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double margin) { m_bottomMargin = margin; }
    // Inset of the text inside the item's view.
    double horizontalInset() const { return m_horizontalInset; }
    void setHorizontalInset(double inset) { m_horizontalInset = inset; }
    double verticalInset() const { return m_verticalInset; }
    void setVerticalInset(double inset) { m_verticalInset = inset; }
    // The item opens a new page; the layout clears it when it uses it.
    bool pageBreakBefore() const { return m_pageBreakBefore; }
    void setPageBreakBefore(bool pageBreak) { m_pageBreakBefore = pageBreak; }
    bool isHorizontalLineItem() const { return m_isHorizontalLineItem; }
    void setHorizontalLineItem(bool isLine) { m_isHorizontalLineItem = isLine; }
    // Background of the item's view; the colour of a line item.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    // The item's view for a page of `pageWidth`, at y 0 and sized to its content. A print
    // job passes its shared text measure, so recurring paragraphs are laid out once.
    virtual std::unique_ptr<PrinterView> viewForWidth(double pageWidth, PrinterTextMeasure *measure = nullptr) const;

    // An item too tall for any page, cut into items that follow each other: the first at
    // most `firstHeight` high (with this item's top margin), the others at most `height`
    // (top margin 0); the last keeps the bottom margin as far as it fits. Empty when the
    // item cannot be cut (lines, images, text of one line).
    virtual std::vector<std::unique_ptr<PrinterItem>> splitToFit(double pageWidth, double firstHeight,
                                                                 double height) const;

protected:
    PrinterItem(const PrinterItem &other) = default;
    double viewWidth(double pageWidth) const { return pageWidth - m_leftMargin - m_rightMargin; }

private:
    PrinterAttributedString m_attributedString;
    double m_leftMargin = 0;
    double m_rightMargin = 0;
    double m_topMargin = 0;
    double m_bottomMargin = 0;
    double m_horizontalInset = 0;
    double m_verticalInset = 0;
    bool m_pageBreakBefore = false;
    bool m_isHorizontalLineItem = false;
    QColor m_backgroundColor;

    // The last measured text height: an item that does not fit is measured again for the
    // next page, at the same width, with the same text.
    struct Measurement
    {
        bool valid = false;
        double width = 0;
        double horizontalInset = 0;
        double verticalInset = 0;
        PrinterAttributedString text;
        double height = 0;
    };
    mutable Measurement m_measurement;
};
