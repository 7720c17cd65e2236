#pragma once

#include <QByteArray>
#include <QString>

// Decodes text files of unknown encoding: a byte-order mark first, then UTF-8 if the bytes are
// valid UTF-8, then the charset detector's guess, and Windows-1252 when nothing else fits.
class TextDecoder
{
public:
    // The name of the encoding that decode() uses for these bytes.
    static QByteArray detectEncoding(const QByteArray &bytes);
    static QString decode(const QByteArray &bytes);
    // Decodes with a named encoding (an HTML meta charset, say); falls back to detection
    // when the name is empty or unknown.
    static QString decode(const QByteArray &bytes, const QByteArray &encodingName);
};
