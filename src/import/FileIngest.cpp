/*
 * Turns a file into searchable text or encoded image bytes, handing the work to extractors, a
 * recogniser and a thumbnailer set up from the options. Text lookups answer an empty string when
 * no extractor applies, while image lookups check the path first and then step down through
 * fallback images.
 */
#include "import/FileIngest.h"

#include "import/extract/TextExtractor.h"
#include "import/extract/TextExtractorRegistry.h"
#include "import/extract/TextRecogniser.h"
#include "import/preview/BundleImages.h"
#include "import/preview/FileType.h"
#include "import/preview/ImageEncoding.h"
#include "import/preview/Thumbnailer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QUrl>
#include <cmath>

namespace {

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QByteArray errorImage()
{
    return ImageEncoding::jpeg(BundleImages::named(QStringLiteral("Error")));
}

double screenScale()
{
    // Without a GUI application there is no screen to ask, so the scale counts as 1.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qMax(1.0, screen->devicePixelRatio()) : 1.0;
}

} // namespace

// Members initialise in the header's order, so m_recogniser must stay declared before
// m_extractors, whose setup dereferences it.
FileIngest::FileIngest(const IngestOptions &options)
    : m_options(options)
    , m_recogniser(std::make_unique<TextRecogniser>(options.recognition))
    , m_extractors(TextExtractorRegistry::standard(*m_recogniser, options.converters))
{}

FileIngest::~FileIngest() = default;

QString FileIngest::contenStringFromURL(const QUrl &url, const QString &extension) const
{
    if (!url.isLocalFile())
        return QString();
    const TextExtractor *extractor = m_extractors->extractorFor(extension);
    if (!extractor)
        return QString();
    return extractor->extract(url.toLocalFile());
}

QString FileIngest::textForImage(const QImage &image) const
{
    return m_recogniser->textForImage(image);
}

QByteArray FileIngest::fileIconFromURL(const QUrl &url) const
{
    // A URL that is not local gives an empty path, which fileExists rejects, so it ends in the
    // error image too.
    const QString path = url.toLocalFile();
    if (!fileExists(path))
        return errorImage();
    return ImageEncoding::png(FileType::icon(path, kIconSize));
}

QByteArray FileIngest::quickLookFromURL(const QUrl &url) const
{
    const QString path = url.toLocalFile();
    if (!fileExists(path))
        return errorImage();
    // At a screen scale of 1.5 this asks for 256 * 1.5 = 384 pixels.
    const QImage thumbnail =
        Thumbnailer::thumbnail(path, int(std::lround(kThumbnailSize * screenScale())), m_options.converters);
    if (thumbnail.isNull())
        return ImageEncoding::png(FileType::icon(path, kIconSize));
    const QByteArray png = ImageEncoding::png(thumbnail);
    if (!png.isEmpty())
        return png;
    return ImageEncoding::png(BundleImages::named(QStringLiteral("attachment_table_Template")));
}
