#include "export/printing/PrinterTextMeasure.h"

#include "export/printing/PrinterAttributedString.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

size_t qHash(const PrinterTextMeasure::Key &key, size_t seed)
{
    // The texts and the width tell paragraphs apart well enough; equality compares formats.
    seed = qHash(key.width, seed);
    for (const PrinterTextParagraph::Fragment &fragment : key.paragraph.fragments)
        seed = qHash(fragment.text, seed);
    return seed;
}

PrinterTextMeasure::PrinterTextMeasure(QPaintDevice *device) : m_device(device), m_heights(KeptParagraphs) {}

double PrinterTextMeasure::usedTextHeight(const PrinterAttributedString &text, double width)
{
    const QVector<PrinterTextParagraph> paragraphs = PrinterTextLayout::paragraphs(text);
    if (!PrinterTextLayout::heightsAddUp(paragraphs))
        return PrinterTextLayout::document(paragraphs, width, m_device)->documentLayout()->documentSize().height();

    double height = 0;
    QVector<Key> unknown;
    for (const PrinterTextParagraph &paragraph : paragraphs) {
        Key key{paragraph, width};
        if (const double *known = m_heights.object(key))
            height += *known;
        else
            unknown.append(std::move(key));
    }
    if (unknown.isEmpty())
        return height;

    // The paragraphs not seen yet, laid out together; each block's height is the distance to
    // the next block's top, the last one's the distance to the end of the document.
    QVector<PrinterTextParagraph> missing;
    missing.reserve(unknown.size());
    for (const Key &key : unknown)
        missing.append(key.paragraph);
    const auto document = PrinterTextLayout::document(missing, width, m_device);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const double end = layout->documentSize().height();
    QTextBlock block = document->begin();
    for (qsizetype i = 0; i < unknown.size() && block.isValid(); ++i) {
        const QTextBlock next = block.next();
        const double top = layout->blockBoundingRect(block).top();
        const double bottom = next.isValid() ? layout->blockBoundingRect(next).top() : end;
        height += bottom - top;
        m_heights.insert(unknown[i], new double(bottom - top));
        block = next;
    }
    return height;
}
