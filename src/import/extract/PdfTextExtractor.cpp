#include "import/extract/PdfTextExtractor.h"

#include "import/extract/PdfFile.h"
#include "import/extract/TextRecogniser.h"

#include <QString>

PdfTextExtractor::PdfTextExtractor(const TextRecogniser &recogniser) : m_recogniser(recogniser) {}

bool PdfTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"pdf";
}

bool PdfTextExtractor::hasAlphanumeric(const QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype index = 0; index < size; ++index) {
        char32_t codePoint = text.at(index).unicode();
        if (QChar::isHighSurrogate(codePoint) && index + 1 < size && text.at(index + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
            ++index;
        }
        if (QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint))
            return true;
    }
    return false;
}

QString PdfTextExtractor::extract(const QString &path) const
{
    const PdfFile pdf(path);
    const std::optional<QString> text = pdf.text();
    if (!text)
        return QString();
    if (hasAlphanumeric(*text))
        return *text;
    return m_recogniser.textForImage(pdf.renderFirstPage(m_recogniser.preferredDpi(), m_recogniser.maxPixels()));
}
