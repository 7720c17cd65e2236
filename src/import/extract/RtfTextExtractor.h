#pragma once

#include "import/extract/ConverterOptions.h"
#include "import/extract/TextExtractor.h"

// Rich Text Format, converted to HTML by unrtf and read as HTML.
class RtfTextExtractor : public TextExtractor
{
public:
    explicit RtfTextExtractor(const ConverterOptions &options);

    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;

private:
    ConverterOptions m_options;
};
