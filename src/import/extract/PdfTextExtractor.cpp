/*
 * Gets a PDF's text from PdfWorker::text(), which answers with the text layer, with nothing, or
 * with a picture of the first page. Only the picture goes to the recogniser, whose preferred dpi
 * and pixel limit decide how it is drawn; the recogniser must outlive the extractor.
 */
#include "import/extract/PdfTextExtractor.h"

#include "import/extract/PdfWorker.h"
#include "import/extract/TextRecogniser.h"

#include <QString>

PdfTextExtractor::PdfTextExtractor(const TextRecogniser &recogniser, const ConverterOptions &converters)
    : m_recogniser(recogniser), m_converters(converters)
{}

bool PdfTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"pdf";
}

bool PdfTextExtractor::hasAlphanumeric(const QString &text)
{
    return PdfWorker::hasAlphanumeric(text);
}

QString PdfTextExtractor::extract(const QString &path) const
{
    PdfWorker::TextAnswer answer =
        PdfWorker::text(path, m_recogniser.preferredDpi(), m_recogniser.maxPixels(), m_converters);
    if (answer.text)
        return std::move(*answer.text);
    if (answer.noText)
        return QString();
    return m_recogniser.textForImage(answer.page);
}
