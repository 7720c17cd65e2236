#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVector>
#include <memory>
#include <optional>

class PrinterAttributedString;
class QPaintDevice;
class QTextDocument;

// One paragraph of a text view as it becomes one block of the layout document: its
// paragraph format, the character format of the block itself (what an empty paragraph is
// measured in; the first paragraph has none of its own) and its styled fragments.
struct PrinterTextParagraph
{
    struct Fragment
    {
        QString text;
        QTextCharFormat format;
        bool operator==(const Fragment &other) const = default;
    };
    QTextBlockFormat blockFormat;
    std::optional<QTextCharFormat> blockCharFormat;
    QVector<Fragment> fragments;
    bool operator==(const PrinterTextParagraph &other) const = default;
};

// How the engine lays out styled text: QTextDocument at the paint device's resolution, the
// engine's default font, tab stops and wrapping, and one block per paragraph.
class PrinterTextLayout
{
public:
    // "\n" and U+2029 end a paragraph.
    static bool isParagraphSeparator(QChar c);
    // The paragraphs of `text`: "\n" and U+2029 separate them, and each takes the paragraph
    // format of the run that its first character is in.
    static QVector<PrinterTextParagraph> paragraphs(const PrinterAttributedString &text);
    // A document holding `paragraphs`, laid out at `width` against `device`. With
    // `keepGlyphs` the layout keeps its shaped glyphs, for drawing right away.
    static std::unique_ptr<QTextDocument> document(const QVector<PrinterTextParagraph> &paragraphs, double width,
                                                   QPaintDevice *device, bool keepGlyphs = false);
    // Whether each paragraph's height is its own: no paragraph spacing that the layout merges
    // with a neighbour's, no page breaks. Only then do the heights of paragraphs add up.
    static bool heightsAddUp(const QVector<PrinterTextParagraph> &paragraphs);
};
