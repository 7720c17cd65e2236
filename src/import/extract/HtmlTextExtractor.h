/*
 * The TextExtractor for HTML files, answering their text without markup.
 */
#pragma once

#include "import/extract/TextExtractor.h"

class HtmlTextExtractor : public TextExtractor
{
public:
    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;
};
