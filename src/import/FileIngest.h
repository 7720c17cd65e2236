#pragma once

#include "import/IngestOptions.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QImage;
class QUrl;
class TextExtractorRegistry;
class TextRecogniser;

// What the ingest of one file learns from the file itself: its searchable text, recognised
// text of images, its icon and its thumbnail. Every operation is safe to call from any
// thread, and none fails outward: a file that cannot be read gives "" or a fallback image.
class FileIngest
{
public:
    explicit FileIngest(const IngestOptions &options = IngestOptions());
    ~FileIngest();
    FileIngest(const FileIngest &) = delete;
    FileIngest &operator=(const FileIngest &) = delete;

    // The searchable text of the file, chosen by `extension` in any case ("PDF" reads as
    // "pdf"); "" when there is none.
    QString contenStringFromURL(const QUrl &url, const QString &extension) const;
    // The recognised text: each line after a single blank; "" when nothing was recognised.
    QString textForImage(const QImage &image) const;
    // The icon of the file's type, 256 x 256, as PNG; the "Error" image as JPEG when the file
    // is gone.
    QByteArray fileIconFromURL(const QUrl &url) const;
    // The thumbnail, at most 256 pixels times the screen's scale, as PNG; the type icon when
    // the file has no thumbnail; the "Error" image as JPEG when the file is gone.
    QByteArray quickLookFromURL(const QUrl &url) const;

    const IngestOptions &options() const { return m_options; }

    static constexpr int kIconSize = 256;
    static constexpr int kThumbnailSize = 256;

private:
    IngestOptions m_options;
    std::unique_ptr<TextRecogniser> m_recogniser;
    std::unique_ptr<TextExtractorRegistry> m_extractors;
};
