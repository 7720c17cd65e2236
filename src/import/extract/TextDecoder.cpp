#include "import/extract/TextDecoder.h"

#include <QStringDecoder>
#include <uchardet.h>

namespace {

const QByteArray kWindows1252 = QByteArrayLiteral("windows-1252");
const QByteArray kIso885915 = QByteArrayLiteral("ISO-8859-15");

// The detector only looks at this much; the rest of a large file tells it nothing new.
constexpr qsizetype kDetectorSampleBytes = 1024 * 1024;

QByteArray encodingFromBom(const QByteArray &bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding)
        return {};
    return QByteArray(QStringConverter::nameForEncoding(*encoding));
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The detector cannot tell ISO-8859-15 from Latin-1 or Windows-1252. In the bookkeeping texts
// we archive, byte 0xA4 is a euro sign, not the generic currency sign; we read it so when no
// byte shows either of the other two encodings (C1 range for Windows-1252, or a Latin-1
// character that ISO-8859-15 replaced).
bool looksLikeIso885915(const QByteArray &bytes)
{
    bool hasEuro = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            return false;
        switch (byte) {
        case 0xA4:
            hasEuro = true;
            break;
        case 0xA6:
        case 0xA8:
        case 0xB4:
        case 0xB8:
        case 0xBC:
        case 0xBD:
        case 0xBE:
            return false;
        default:
            break;
        }
    }
    return hasEuro;
}

QByteArray detectorGuess(const QByteArray &bytes)
{
    uchardet_t detector = uchardet_new();
    if (!detector)
        return {};
    QByteArray guess;
    if (uchardet_handle_data(detector, bytes.constData(), size_t(qMin(bytes.size(), kDetectorSampleBytes))) == 0) {
        uchardet_data_end(detector);
        guess = QByteArray(uchardet_get_charset(detector));
    }
    uchardet_delete(detector);
    if (guess.isEmpty() || !QStringDecoder(guess.constData()).isValid())
        return {};
    const QByteArray upper = guess.toUpper();
    if ((upper == "ISO-8859-1" || upper == "WINDOWS-1252") && looksLikeIso885915(bytes))
        return kIso885915;
    return guess;
}

} // namespace

QByteArray TextDecoder::detectEncoding(const QByteArray &bytes)
{
    QByteArray encoding = encodingFromBom(bytes);
    if (!encoding.isEmpty())
        return encoding;
    if (isValidUtf8(bytes))
        return QByteArrayLiteral("UTF-8");
    encoding = detectorGuess(bytes);
    return encoding.isEmpty() ? kWindows1252 : encoding;
}

QString TextDecoder::decode(const QByteArray &bytes)
{
    // Skips a byte-order mark by default.
    QStringDecoder decoder(detectEncoding(bytes).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    return decoder.decode(bytes);
}

QString TextDecoder::decode(const QByteArray &bytes, const QByteArray &encodingName)
{
    // A byte-order mark beats whatever a document claims about itself.
    if (encodingName.isEmpty() || !encodingFromBom(bytes).isEmpty())
        return decode(bytes);
    QStringDecoder decoder(encodingName.trimmed().constData());
    if (!decoder.isValid())
        return decode(bytes);
    return decoder.decode(bytes);
}
