#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Document;
class KalventoDocument;

// A small archive on disk, sealed and saved by the store itself and opened again, as the
// integrity check and the record operations meet it. Each file becomes one stored record
// "Files/<uniqueID>/<name>" with its thumbnail beside it.
class RecordsFixture
{
public:
    struct File
    {
        QString name;
        QString extension;
        QByteArray bytes;
        QStringList tags = {};
        int group = 0; // index of the group it goes into
    };

    // Builds and saves the archive, then opens it again (validation allowed).
    explicit RecordsFixture(const QList<File> &files, int groupCount = 1);
    ~RecordsFixture();

    Document &document() { return *m_opened; }
    QString packagePath() const { return m_packagePath; }
    QString folder() const { return m_dir.path(); }
    // The opened archive's documents in document order.
    QList<std::shared_ptr<KalventoDocument>> documents() const;
    std::shared_ptr<KalventoDocument> documentAt(int index) const { return documents().value(index); }
    // Absolute path of the record of document `index`.
    QString recordPath(int index) const;

    // Opens the package again into a new Document (under another integrity text when given).
    std::unique_ptr<Document> reopen(const QString &integrityText = QString()) const;

    // Edits on disk.
    // Flips one byte inside the stored bytes of document `index`.
    void changeOneByte(int index) const;
    void removeRecordDirectory(int index) const;
    void truncateRecord(int index) const;
    // Changes the container title inside the database's sealed data, keeping the old seal, and
    // opens the archive again (the check tests the data as read at opening).
    void alterDatabase();

    // The thumbnail and icon images every record carries.
    static QByteArray thumbnailPng();
    static QByteArray iconPng();
    // Writes a stored record file for `bytes` at `path` (parents created).
    static void writeRecord(const QString &path, const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    QString m_packagePath;
    std::unique_ptr<Document> m_opened;
};
