#pragma once

#include "import/extract/ConverterOptions.h"
#include "import/extract/TextExtractor.h"

class TextRecogniser;

// PDFs: their text layer, or, when that holds no letter or digit (a scan), the recognised
// text of the first page. The PDF is parsed and drawn in the worker process under the
// converters' limits; a PDF stopped there gives no text.
class PdfTextExtractor : public TextExtractor
{
public:
    PdfTextExtractor(const TextRecogniser &recogniser, const ConverterOptions &converters);

    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;

    // Whether the text has at least one letter, mark or digit.
    static bool hasAlphanumeric(const QString &text);

private:
    const TextRecogniser &m_recogniser;
    ConverterOptions m_converters;
};
