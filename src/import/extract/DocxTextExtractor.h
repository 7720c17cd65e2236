#pragma once

#include "import/extract/TextExtractor.h"

#include <QtGlobal>

// Word documents in Office Open XML: the text runs of the main document part.
class DocxTextExtractor : public TextExtractor
{
public:
    // Largest main document part we inflate; anything bigger is treated as hostile.
    static constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;

    explicit DocxTextExtractor(qint64 maxDocumentBytes = kMaxDocumentBytes);

    bool canExtract(const QString &extension) const override;
    QString extract(const QString &path) const override;

private:
    qint64 m_maxDocumentBytes;
};
