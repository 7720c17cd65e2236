#include "export/printing/PrinterTextLayout.h"

#include "export/printing/PrinterAttributedString.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

// Qt measures tab stops in pixels of the screen's resolution and scales them to the paint
// device; the engine's tab stops are points, so they are converted with the same figure.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

// The distance of the default tab stops, as the summaries' columns expect.
constexpr double DefaultTabStopDistance = 28.0;
// The size of text that carries no font of its own.
constexpr double DefaultFontSize = 12.0;

// Points to the units of QTextOption and QTextBlockFormat tab stops on `device`.
double tabUnits(double points, const QPaintDevice *device)
{
    return points * qt_defaultDpiY() / double(device->logicalDpiY());
}

QTextBlockFormat blockFormatForDevice(QTextBlockFormat format, const QPaintDevice *device)
{
    QList<QTextOption::Tab> tabs = format.tabPositions();
    if (tabs.isEmpty())
        return format;
    for (QTextOption::Tab &tab : tabs)
        tab.position = tabUnits(tab.position, device);
    format.setTabPositions(tabs);
    return format;
}

} // namespace

bool PrinterTextLayout::isParagraphSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

QVector<PrinterTextParagraph> PrinterTextLayout::paragraphs(const PrinterAttributedString &text)
{
    QVector<PrinterTextParagraph> result(1);
    bool paragraphStarts = true;
    for (const auto &run : text.runs()) {
        qsizetype from = 0;
        while (from <= run.text.size()) {
            qsizetype to = from;
            while (to < run.text.size() && !PrinterTextLayout::isParagraphSeparator(run.text.at(to)))
                ++to;
            if (paragraphStarts && to > from) {
                result.last().blockFormat = run.blockFormat;
                paragraphStarts = false;
            }
            if (to > from)
                result.last().fragments.append({run.text.mid(from, to - from), run.charFormat});
            if (to == run.text.size())
                break;
            // A new paragraph starts in the separator's formats until its own text says otherwise.
            result.append({run.blockFormat, run.charFormat, {}});
            paragraphStarts = true;
            from = to + 1;
        }
    }
    if (paragraphStarts && !text.runs().isEmpty())
        result.last().blockFormat = text.runs().last().blockFormat;
    return result;
}

std::unique_ptr<QTextDocument> PrinterTextLayout::document(const QVector<PrinterTextParagraph> &paragraphs,
                                                           double width, QPaintDevice *device, bool keepGlyphs)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    QFont defaultFont = QGuiApplication::font();
    defaultFont.setPointSizeF(DefaultFontSize);
    document->setDefaultFont(defaultFont);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setTabStopDistance(tabUnits(DefaultTabStopDistance, device));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->documentLayout()->setPaintDevice(device);
    // The width before the text, so the text is laid out once.
    document->setTextWidth(qMax(0.0, width));

    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    bool first = true;
    for (const PrinterTextParagraph &paragraph : paragraphs) {
        const QTextBlockFormat blockFormat = blockFormatForDevice(paragraph.blockFormat, device);
        if (first) {
            cursor.setBlockFormat(blockFormat);
            if (paragraph.blockCharFormat)
                cursor.setBlockCharFormat(*paragraph.blockCharFormat);
        } else {
            cursor.insertBlock(blockFormat, paragraph.blockCharFormat.value_or(QTextCharFormat()));
        }
        first = false;
        for (const PrinterTextParagraph::Fragment &fragment : paragraph.fragments)
            cursor.insertText(fragment.text, fragment.format);
    }
    // A layout that is drawn right away keeps the shaped glyphs it made, or drawing would
    // shape every line again; set before the edit block ends, which lays the text out.
    if (keepGlyphs) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    cursor.endEditBlock();
    return document;
}

bool PrinterTextLayout::heightsAddUp(const QVector<PrinterTextParagraph> &paragraphs)
{
    for (const PrinterTextParagraph &paragraph : paragraphs) {
        const QTextBlockFormat &format = paragraph.blockFormat;
        if (format.topMargin() != 0 || format.bottomMargin() != 0 ||
            format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            return false;
    }
    return true;
}
