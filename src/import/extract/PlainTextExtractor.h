#pragma once

#include "import/extract/TextExtractor.h"

// Plain text, Markdown, XML and mail files, read with their encoding detected.
class PlainTextExtractor : public TextExtractor
{
public:
    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;
};
