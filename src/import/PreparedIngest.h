#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The archive's values that the first step of an ingest needs, taken on the main thread.
struct IngestContext
{
    // The archive's integrity text, mixed into every seal.
    QString integrityText;
    bool readFinderTags = false;
};

// What the first step of an ingest learns from one file: plain values only, made on any thread
// and handed to the main thread, which turns them into a document of the archive.
struct PreparedIngest
{
    enum class Status {
        // Read, sealed and archived.
        Ready,
        // The bytes could not be read (the file is unreadable or has vanished); the record holds
        // no "data" and there is no seal.
        Unreadable,
        // Nothing may be made of it: not a regular file, too large, cancelled.
        Refused,
    };

    Status status = Status::Refused;
    // The path as the file system has it, and the one the first step read it through (for a
    // name that is not valid UTF-8, a temporary link that is gone once the step is done).
    QByteArray rawPath;
    QString filePath;
    // Why the bytes are missing or the file was refused, for the log.
    QString reason;

    // The file's name without its last extension, and that extension as written.
    QString name;
    QString extension;
    QString fileKind;
    // Absent when the file's attributes cannot be read.
    std::optional<qint64> fileSize;
    QDateTime modificationDate;
    QDateTime creationDate;
    QString fileID;
    QStringList finderTags;
    QString finderComment;
    QString contentString;
    QString seal;
    QByteArray quickLook;
    // The keyed archive of the record's dictionary, ready to be stored.
    QByteArray archivedRecord;

    bool isRefused() const { return status == Status::Refused; }
};
