#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

struct ConverterOptions;

// PDF text and page drawing in a process of their own, under the converters' limits (time,
// output size): a crafted PDF can keep the parser busy for minutes or exhaust its memory, and
// neither may stall the import or the window. The worker program is "kalvento-pdf" beside the
// running program.
namespace PdfWorker {

// What the worker found in a PDF for its searchable text.
struct TextAnswer
{
    // The text layer when it holds a letter or digit; otherwise nothing.
    std::optional<QString> text;
    // Without such a text: the first page drawn for recognition (null when it cannot be drawn).
    QImage page;
    // The PDF has no text at all (not a PDF, locked, no pages), or the worker failed or was
    // stopped at a limit.
    bool noText = true;
};

// The text of the PDF at `path`, or its first page at `dpi` within `maxPixels`.
TextAnswer text(const QString &path, double dpi, qint64 maxPixels, const ConverterOptions &options);
// The first page scaled so that its longer side is `maxSide` pixels; null on failure.
QImage thumbnail(const QString &path, int maxSide, const ConverterOptions &options);

// The worker program's own main(): "text <dpi> <maxPixels> <path>" or "thumbnail <maxSide>
// <path>"; the answer goes to standard output.
int main(int argc, char **argv);

// Whether the text has at least one letter, mark or digit.
bool hasAlphanumeric(const QString &text);

// The answer's wire form, both ways (tests).
QByteArray encodeText(const QString &text);
QByteArray encodeImage(const QImage &image);
QByteArray encodeNoText();
std::optional<TextAnswer> decode(const QByteArray &answer);
} // namespace PdfWorker
