#pragma once

#include "import/extract/TextExtractor.h"

// Saved web pages: a property list whose main resource holds the page's bytes.
class WebArchiveTextExtractor : public TextExtractor
{
public:
    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;
};
