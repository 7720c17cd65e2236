/*
 * Declares the extractor for "doc" files, which keeps its own copy of the converter options for
 * use in extract().
 */
#pragma once

#include "import/extract/ConverterOptions.h"
#include "import/extract/TextExtractor.h"

// Word 97-2003 documents, through catdoc.
class WordTextExtractor : public TextExtractor
{
public:
    explicit WordTextExtractor(const ConverterOptions &options);

    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;

private:
    ConverterOptions m_options;
};
