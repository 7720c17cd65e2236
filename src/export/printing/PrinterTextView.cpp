#include "export/printing/PrinterTextView.h"

#include "export/printing/PrinterTextLayout.h"
#include "export/printing/PrinterTextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

bool holdsLessThan(const PrinterAttributedString &text)
{
    for (const auto &run : text.runs()) {
        if (run.text.contains(QLatin1Char('<')))
            return true;
    }
    return false;
}

// The font attributes that a placeholder hands on to the styled text that replaces it
// (family, size, weight, slant and the like; not kern, colour or underline).
constexpr QTextFormat::Property FontProperties[] = {
    QTextFormat::FontFamilies,       QTextFormat::FontStyleName,      QTextFormat::FontPointSize,
    QTextFormat::FontPixelSize,      QTextFormat::FontSizeAdjustment, QTextFormat::FontWeight,
    QTextFormat::FontItalic,         QTextFormat::FontFixedPitch,     QTextFormat::FontStretch,
    QTextFormat::FontStyleHint,      QTextFormat::FontStyleStrategy,  QTextFormat::FontHintingPreference,
    QTextFormat::FontCapitalization,
};

// The styled value as it replaces a placeholder: each run gets the placeholder's font with
// the run's own bold and italic added, and the placeholder's colour, paragraph format and
// kern where the placeholder has them.
PrinterAttributedString adaptToPlaceholder(const PrinterAttributedString &value,
                                           const PrinterAttributedString::Run &placeholder)
{
    const QTextCharFormat &model = placeholder.charFormat;
    PrinterAttributedString adapted;
    for (const auto &run : value.runs()) {
        QTextCharFormat format = run.charFormat;
        const QFont runFont = run.charFormat.font();
        for (const auto property : FontProperties) {
            if (model.hasProperty(property))
                format.setProperty(property, model.property(property));
            else
                format.clearProperty(property);
        }
        if (runFont.bold() && format.fontWeight() < QFont::Bold)
            format.setFontWeight(QFont::Bold);
        if (runFont.italic())
            format.setFontItalic(true);
        if (model.hasProperty(QTextFormat::ForegroundBrush))
            format.setForeground(model.foreground());
        if (model.hasProperty(QTextFormat::FontLetterSpacing)) {
            format.setFontLetterSpacingType(model.fontLetterSpacingType());
            format.setFontLetterSpacing(model.fontLetterSpacing());
        }
        const QTextBlockFormat blockFormat =
            placeholder.blockFormat.propertyCount() > 0 ? placeholder.blockFormat : run.blockFormat;
        adapted.append(run.text, format, blockFormat);
    }
    return adapted;
}

struct MeasuringDevice
{
    MeasuringDevice() : writer(&buffer) { writer.setResolution(72); }
    QBuffer buffer;
    QPdfWriter writer;
};

} // namespace

PrinterTextView::PrinterTextView(const QRectF &frame, const PrinterAttributedString &text)
    : PrinterView(frame), m_text(text)
{}

QPaintDevice *PrinterTextView::measuringDevice()
{
    // Never painted on, so it never writes; it only answers metrics.
    static MeasuringDevice device;
    return &device.writer;
}

double PrinterTextView::textWidth() const
{
    return frame().width() - 2 * m_inset.width();
}

std::unique_ptr<QTextDocument> PrinterTextView::layoutDocument(QPaintDevice *device, bool keepGlyphs) const
{
    return PrinterTextLayout::document(PrinterTextLayout::paragraphs(m_text), textWidth(), device, keepGlyphs);
}

double PrinterTextView::usedTextHeight(PrinterTextMeasure *measure) const
{
    if (measure)
        return measure->usedTextHeight(m_text, textWidth());
    return layoutDocument(measuringDevice())->documentLayout()->documentSize().height();
}

QVector<PrinterAttributedString> PrinterTextView::textPieces(double firstHeight, double height) const
{
    const auto document = layoutDocument(measuringDevice());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->documentSize(); // completes the layout

    // Character positions where a piece starts; positions match m_text one for one, since
    // every paragraph separator became one block separator.
    QVector<int> starts{0};
    double pieceTop = 0;
    double limit = firstHeight;
    bool pieceHasLine = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        const double blockTop = layout->blockBoundingRect(block).top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double lineTop = blockTop + line.y();
            if (pieceHasLine && lineTop + line.height() - pieceTop > limit) {
                starts.append(block.position() + line.textStart());
                pieceTop = lineTop;
                limit = height;
            }
            pieceHasLine = true;
        }
    }

    const QString text = m_text.string();
    QVector<PrinterAttributedString> pieces;
    for (int i = 0; i < starts.size(); ++i) {
        const int from = starts[i];
        int to = i + 1 < starts.size() ? starts[i + 1] : m_text.length();
        // A piece that ends where a paragraph ends leaves the separator out, or it would
        // end with an empty line.
        if (i + 1 < starts.size() && to > from && PrinterTextLayout::isParagraphSeparator(text.at(to - 1)))
            --to;
        pieces.append(m_text.mid(from, to - from));
    }
    return pieces;
}

void PrinterTextView::substituteVariables(const QVariantMap &variables)
{
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (!holdsLessThan(m_text))
            return;
        const QMetaType type = it.value().metaType();
        if (type != QMetaType::fromType<QString>() && type != QMetaType::fromType<PrinterAttributedString>())
            continue;
        replaceText(QLatin1Char('<') + it.key() + QStringLiteral("/>"), it.value());
    }
}

void PrinterTextView::replaceText(const QString &placeholder, const QVariant &value)
{
    if (placeholder.isEmpty() || !m_text.string().contains(placeholder, Qt::CaseInsensitive))
        return;
    const QString recursion = QStringLiteral("Error: Recursion");
    const bool isStyled = value.metaType() == QMetaType::fromType<PrinterAttributedString>();
    const PrinterAttributedString styled =
        isStyled ? value.value<PrinterAttributedString>() : PrinterAttributedString();
    const QString plain = isStyled ? styled.string() : value.toString();
    const bool recursive = plain.contains(placeholder, Qt::CaseInsensitive);
    for (;;) {
        const qsizetype at = m_text.string().indexOf(placeholder, 0, Qt::CaseInsensitive);
        if (at < 0)
            return;
        if (recursive) {
            m_text.replace(int(at), int(placeholder.size()), recursion);
            return;
        }
        if (isStyled)
            m_text.replace(int(at), int(placeholder.size()), adaptToPlaceholder(styled, m_text.runAt(int(at))));
        else
            m_text.replace(int(at), int(placeholder.size()), plain);
    }
}

std::unique_ptr<PrinterView> PrinterTextView::clone() const
{
    // A plain deep copy: the styled text is a value, and the subviews are cloned.
    return std::unique_ptr<PrinterView>(new PrinterTextView(*this));
}

void PrinterTextView::draw(QPainter &painter) const
{
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0)
        painter.fillRect(QRectF(QPointF(0, 0), frame().size()), m_backgroundColor);
    if (m_text.isEmpty())
        return;
    // Laid out against the painter's own device (the PDF writer), or text would come out
    // at the wrong size.
    const auto document = layoutDocument(painter.device(), true);
    painter.save();
    painter.translate(m_inset.width(), m_inset.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}
