/*
 * Builds an archive package in a temporary directory and stores documents in it: a keyed archive
 * as the record, a PNG beside it, and the relative paths and the seal set on the document. The
 * constructor sets the integrity text before a record can be stored, because storeRecord makes
 * each seal from that text.
 */
#pragma once

#include "ArchiveFixture.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/PlistValue.h"
#include "store/Seal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

// An archive on disk whose documents have real stored records, sealed with the archive's
// integrity text.
class RecordFixture : public ArchiveFixture
{
public:
    RecordFixture()
    {
        package = dir.path() + QStringLiteral("/Test.kvtdoc");
        QDir().mkpath(package + QStringLiteral("/Files"));
        document.setFileURL(QUrl::fromLocalFile(package));
        document.setString(QStringLiteral("integrity-text-of-the-tests"));
    }

    // Stores `bytes` as the record of `item` with a small thumbnail beside it.
    void storeRecord(KalventoDocument &item, const QByteArray &bytes, QColor thumbnailColor = Qt::darkCyan)
    {
        const QString relative = QStringLiteral("Files/%1/%2").arg(item.uniqueID(), item.name());
        // QFile does not create directories, so the item's own folder has to exist before the two
        // files are written.
        QDir().mkpath(package + QStringLiteral("/Files/") + item.uniqueID());
        QImage thumbnail(40, 30, QImage::Format_ARGB32);
        thumbnail.fill(thumbnailColor);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "PNG");
        PlistDictionary record;
        record.insert(QStringLiteral("data"), PlistValue(bytes));
        record.insert(QStringLiteral("quickLook"), PlistValue(png));
        record.insert(QStringLiteral("fileIcon"), PlistValue(png));
        writeFile(package + QLatin1Char('/') + relative, KeyedArchiver::archivedDataWithRootObject(PlistValue(record)));
        writeFile(package + QLatin1Char('/') + relative + QStringLiteral(".png"), png);
        item.setPath(relative);
        item.setIconPath(relative + QStringLiteral(".png"));
        // Storing again under the same name overwrites the files and sets a fresh seal; a test
        // that wants a mismatch must put the old seal back afterwards. If no seal can be made, the
        // string becomes empty.
        item.setString(Seal::sealOfData(bytes, document.string()).value_or(QString()));
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir dir;
    QString package;
};
