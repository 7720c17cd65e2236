#include "import/extract/TextRecogniser.h"

#include <QImage>
#include <QPainter>
#include <QtDebug>
#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace {

// Accurate: pages at 300 dpi, images as they are up to about 600 dpi A4. Fast: pages at
// 150 dpi, images scaled down to about 200 dpi A4, and no second pass over inverted text.
constexpr double kAccurateDpi = 300.0;
constexpr double kFastDpi = 150.0;
constexpr qint64 kAccurateMaxPixels = qint64(36) * 1000 * 1000;
constexpr qint64 kFastMaxPixels = qint64(4400) * 1000;

// Tesseract's OpenMP teams multiply with our own threads. OMP_THREAD_LIMIT is read once when
// the OpenMP run time loads, which happens before main() for a linked library, so besides
// setting it for child processes we turn nested teams off through the run time itself. Those
// settings belong to the calling thread, so every recognising thread makes them once.
void limitOpenMpThreads()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("OMP_THREAD_LIMIT"))
            qputenv("OMP_THREAD_LIMIT", "1");
    });
    thread_local const bool limited = [] {
        using SetInt = void (*)(int);
        if (auto setMaxActiveLevels = reinterpret_cast<SetInt>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
            setMaxActiveLevels(0);
        if (auto setNumThreads = reinterpret_cast<SetInt>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
            setNumThreads(1);
        return true;
    }();
    (void)limited;
}

// Grey pixels are what Tesseract binarises; transparency is painted on white first, since a
// transparent background would turn black.
QImage preparedImage(const QImage &image, qint64 maxPixels)
{
    QImage prepared = image;
    const qint64 pixels = qint64(image.width()) * image.height();
    if (pixels > maxPixels) {
        const double factor = std::sqrt(double(maxPixels) / double(pixels));
        prepared = image.scaled(qMax(1, int(image.width() * factor)), qMax(1, int(image.height() * factor)),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (prepared.hasAlphaChannel()) {
        QImage flattened(prepared.size(), QImage::Format_RGB32);
        flattened.fill(Qt::white);
        QPainter painter(&flattened);
        painter.drawImage(0, 0, prepared);
        painter.end();
        prepared = flattened;
    }
    return prepared.convertToFormat(QImage::Format_Grayscale8);
}

int sourceDpi(const QImage &original, const QImage &prepared, double fallback)
{
    double dpi = original.dotsPerMeterX() * 0.0254;
    if (dpi < 70.0 || dpi > 2400.0)
        dpi = fallback;
    if (original.width() > 0)
        dpi *= double(prepared.width()) / original.width();
    return qBound(70, int(std::lround(dpi)), 2400);
}

} // namespace

TextRecogniser::TextRecogniser(const RecognitionOptions &options) : m_options(options) {}

QString TextRecogniser::languages() const
{
    switch (m_options.languageKind) {
    case 1:
        return QStringLiteral("eng");
    case 2:
        return QStringLiteral("deu");
    default:
        return QStringLiteral("deu+eng");
    }
}

double TextRecogniser::preferredDpi() const
{
    return m_options.prioritiseAccuracy ? kAccurateDpi : kFastDpi;
}

qint64 TextRecogniser::maxPixels() const
{
    return m_options.prioritiseAccuracy ? kAccurateMaxPixels : kFastMaxPixels;
}

QString TextRecogniser::textForImage(const QImage &image) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        qWarning("NO VALID IMAGE FOR TEXT RECOGNITION");
        return QString();
    }
    const QImage grey = preparedImage(image, maxPixels());
    if (grey.isNull()) {
        qWarning("NO VALID IMAGE FOR TEXT RECOGNITION");
        return QString();
    }

    limitOpenMpThreads();
    // One engine per call: an engine is not safe to share between threads.
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, languages().toLatin1().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        qWarning().noquote() << QStringLiteral("Text recognition unavailable for %1").arg(languages());
        return QString();
    }
    engine->SetVariable("debug_file", "/dev/null");
    if (!m_options.prioritiseAccuracy)
        engine->SetVariable("tessedit_do_invert", "0");
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    engine->SetSourceResolution(sourceDpi(image, grey, preferredDpi()));
    if (engine->Recognize(nullptr) != 0) {
        qWarning("Text recognition failed");
        return QString();
    }

    QString text;
    std::unique_ptr<tesseract::ResultIterator> lines(engine->GetIterator());
    if (lines && !lines->Empty(tesseract::RIL_TEXTLINE)) {
        do {
            const std::unique_ptr<char[]> line(lines->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!line)
                continue;
            const QString trimmed = QString::fromUtf8(line.get()).trimmed();
            if (trimmed.isEmpty())
                continue;
            text += QLatin1Char(' ');
            text += trimmed;
        } while (lines->Next(tesseract::RIL_TEXTLINE));
    }
    engine->End();
    return text;
}
