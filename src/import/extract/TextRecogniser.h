#pragma once

#include "import/RecognitionOptions.h"

#include <QString>

class QImage;

// Recognises the text of an image with Tesseract. Each call has its own engine, so one
// recogniser may be used from several threads at once.
class TextRecogniser
{
public:
    explicit TextRecogniser(const RecognitionOptions &options = RecognitionOptions());

    // The recognised lines in reading order, each after a single blank; "" when nothing
    // was recognised or the image is unusable.
    QString textForImage(const QImage &image) const;

    // The Tesseract language list for the options: "eng", "deu" or "deu+eng".
    QString languages() const;
    // The resolution at which pages should be drawn for this recogniser.
    double preferredDpi() const;
    // The largest image the recogniser works on; larger ones are scaled down first.
    qint64 maxPixels() const;

    const RecognitionOptions &options() const { return m_options; }

private:
    RecognitionOptions m_options;
};
