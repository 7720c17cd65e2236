#pragma once

#include "export/printing/PrinterTextLayout.h"

#include <QCache>
#include <QVector>

class PrinterAttributedString;
class QPaintDevice;

// The heights of text as one print job measures it. A paragraph that recurs at the same
// width (the mark line of every log entry, a file kind, a date) is laid out once: a long
// job spends most of its layout time shaping text, and a paragraph's height depends only
// on the paragraph, its width and the device.
class PrinterTextMeasure
{
public:
    // `device` answers the metrics the text is measured with; not owned.
    explicit PrinterTextMeasure(QPaintDevice *device);

    // The height that `text` uses laid out at `width`, equal to the height of the whole text
    // laid out in one document.
    double usedTextHeight(const PrinterAttributedString &text, double width);

    // Paragraphs whose height is known; the least recently used are dropped beyond this.
    static constexpr int KeptParagraphs = 4096;

private:
    struct Key
    {
        PrinterTextParagraph paragraph;
        double width = 0;
        bool operator==(const Key &other) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    QPaintDevice *m_device;
    QCache<Key, double> m_heights;
};
