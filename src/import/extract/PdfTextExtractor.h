#pragma once

#include "import/extract/TextExtractor.h"

class TextRecogniser;

// PDFs: their text layer, or, when that holds no letter or digit (a scan), the recognised
// text of the first page.
class PdfTextExtractor : public TextExtractor
{
public:
    explicit PdfTextExtractor(const TextRecogniser &recogniser);

    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;

    // Whether the text has at least one letter, mark or digit.
    static bool hasAlphanumeric(const QString &text);

private:
    const TextRecogniser &m_recogniser;
};
