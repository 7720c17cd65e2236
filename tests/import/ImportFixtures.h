#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

// Small files made on the spot, in a folder that the fixture removes again.
class ImportFixtures
{
public:
    ImportFixtures();

    QString path(const QString &name) const;
    QString write(const QString &name, const QByteArray &bytes) const;
    // An executable shell script, for converters that misbehave on purpose.
    QString script(const QString &name, const QByteArray &body) const;

    // Black lines of text on white, 48 px DejaVu Sans, one line under the other.
    static QImage textImage(const QStringList &lines);
    // A one-page PDF whose page carries `text` as text.
    QString textPdf(const QString &name, const QStringList &lines) const;
    // A one-page PDF whose page is only a picture of the lines, plus `decoration` as real text.
    QString scannedPdf(const QString &name, const QStringList &lines, const QString &decoration = QString()) const;
    // A zip file with the given entries, written by libzip.
    QString zip(const QString &name, const QList<std::pair<QByteArray, QByteArray>> &entries) const;
    // A minimal Word document with these paragraphs.
    QString docx(const QString &name, const QStringList &paragraphs) const;
    // The smallest Word 97 document that Word readers accept: a compound file with one
    // "WordDocument" stream holding the text in Windows-1252, paragraphs ended by "\r".
    QString wordDocument(const QString &name, const QString &text) const;
    // An HEIC file of the image; empty when libheif has no encoder here.
    QString heic(const QString &name, const QImage &image) const;
    // The header of a PNG that claims to be width x height and has no pixels.
    QString pngHeaderOnly(const QString &name, quint32 width, quint32 height) const;

private:
    QTemporaryDir m_dir;
};
