#pragma once

#include "import/extract/ConverterOptions.h"

#include <QImage>
#include <QString>

// Thumbnails of the files we can draw: images and the first page of PDFs. Other files have
// none, and the caller shows their type icon instead.
class Thumbnailer
{
public:
    // Neither side is longer than `maxSide` pixels; null when the file has no thumbnail. PDF
    // pages are drawn in the worker process under the limits of `converters`.
    static QImage thumbnail(const QString &path, int maxSide, const ConverterOptions &converters = ConverterOptions());
};
