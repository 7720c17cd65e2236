#pragma once

#include "import/extract/TextExtractor.h"

class TextRecogniser;

// Photos and scans: the image's text as recognised.
class ImageTextExtractor : public TextExtractor
{
public:
    explicit ImageTextExtractor(const TextRecogniser &recogniser);

    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;

private:
    const TextRecogniser &m_recogniser;
};
