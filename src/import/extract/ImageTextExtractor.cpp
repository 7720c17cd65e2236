/*
 * Loads a photo or scan under ImageLoader's default pixel limit and returns what the recogniser
 * reads in it. The recogniser is held by reference and must outlive the extractor.
 */
#include "import/extract/ImageTextExtractor.h"

#include "import/extract/ImageLoader.h"
#include "import/extract/TextRecogniser.h"

#include <QImage>
#include <QString>

ImageTextExtractor::ImageTextExtractor(const TextRecogniser &recogniser) : m_recogniser(recogniser) {}

bool ImageTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"jpg" || extension == u"jpeg" || extension == u"png" || extension == u"tif" ||
           extension == u"tiff" || extension == u"heic";
}

QString ImageTextExtractor::extract(const QString &path) const
{
    return m_recogniser.textForImage(ImageLoader::load(path));
}
