#pragma once

#include "export/ArchiveExport.h"

#include "store/StoredFileRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Document;
class KalventoDocument;

// One document's file copy as a value: what it needs is copied from the archive on the main
// thread (prepare), so that reading the stored file, testing its seal and writing the copy
// can run on any thread. The save panel between the two steps stays on the main thread.
class FileCopyJob
{
public:
    static std::shared_ptr<FileCopyJob> prepare(const Document &owner, const KalventoDocument &document);

    // Reads the stored file and tests it against its seal: Exported when it may be copied,
    // else FileNotFound or FileCorrupted.
    ArchiveExport::Result check();
    // Writes the checked bytes to `path`, whole or not at all; never into the archive's own
    // package. False with `error` set.
    bool write(const QString &path, QString *error = nullptr) const;
    // The tags and the comment, set on the finished copy a moment later when the archive
    // writes Finder tags.
    void tagLater(const QString &path) const;

    QString copyName() const { return m_copyName; }
    // How an alert names the document.
    QString description() const { return m_description; }

private:
    FileCopyJob() = default;

    std::optional<QString> m_recordPath;
    QString m_seal;
    QString m_integrityText;
    QString m_packagePath;
    QString m_copyName;
    QString m_description;
    QStringList m_tags;
    QString m_comment;
    bool m_writeFinderTags = true;
    // The checked record; its data is a view into the record's own bytes, so the record is kept.
    std::optional<StoredFileRecord> m_record;
};
