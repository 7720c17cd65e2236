#pragma once

#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterView.h"

#include <QColor>
#include <QSizeF>
#include <QVector>

class PrinterTextMeasure;
class QPaintDevice;
class QTextDocument;

// The view of a text or line item, and the view that callers build for page footers and
// headers. The text is laid out with QTextDocument at 72 dpi, so one unit is one point.
// Only the styled text is kept; the layout is rebuilt for measuring and for drawing, which
// keeps the memory of a long document small.
class PrinterTextView : public PrinterView
{
public:
    PrinterTextView() = default;
    explicit PrinterTextView(const QRectF &frame, const PrinterAttributedString &text = PrinterAttributedString());

    const PrinterAttributedString &attributedString() const { return m_text; }
    void setAttributedString(const PrinterAttributedString &text) { m_text = text; }
    // Inset of the text inside the view: width on the left and right, height on top and bottom.
    QSizeF textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QSizeF &inset) { m_inset = inset; }
    // Filled behind the text when valid; a line item is a view of this colour and no text.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    // The height that the laid-out text uses at the view's width (insets not counted); a
    // job's shared measure lays out each recurring paragraph once.
    double usedTextHeight(PrinterTextMeasure *measure = nullptr) const;
    // The text cut at line boundaries into pieces, the first at most `firstHeight` high and
    // every other at most `height`; every piece holds at least one line.
    QVector<PrinterAttributedString> textPieces(double firstHeight, double height) const;

    // For each key, in the map's order, replaces "<key/>" by the key's text or styled text;
    // stops as soon as the text holds no "<". Other values are skipped.
    void substituteVariables(const QVariantMap &variables) override;
    // Replaces every case-insensitive occurrence of `placeholder` by `value` (a QString or a
    // PrinterAttributedString; anything else counts as the empty text). A value that holds
    // the placeholder itself turns the occurrence into "Error: Recursion" and ends.
    void replaceText(const QString &placeholder, const QVariant &value);

    std::unique_ptr<PrinterView> clone() const override;

    // The paint device that text is measured against: a PDF writer at 72 dpi, like the one
    // that renders the pages, so measured and drawn text agree.
    static QPaintDevice *measuringDevice();

protected:
    PrinterTextView(const PrinterTextView &other) = default;
    void draw(QPainter &painter) const override;

private:
    // The width the text is laid out at, the same for measuring and drawing.
    double textWidth() const;
    std::unique_ptr<QTextDocument> layoutDocument(QPaintDevice *device, bool keepGlyphs = false) const;

    PrinterAttributedString m_text;
    QSizeF m_inset{0, 0};
    QColor m_backgroundColor;
};
