#pragma once

#include "import/FileIngest.h"
#include "import/PreparedIngest.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <memory>

class Document;
class KalventoDocument;
class KalventoGroup;
class KalventoPreferences;
class QUrl;

// What became of one file.
struct IngestResult
{
    enum class Outcome {
        // Record stored and sealed.
        Stored,
        // The file's bytes could not be read: the document and its record exist, but the record
        // holds no "data" and the seal is empty.
        StoredWithoutData,
        // Nothing was made or stored (too large to hold in memory, no package to store into).
        Refused,
    };

    Outcome outcome = Outcome::Refused;
    // Null only when refused.
    std::shared_ptr<KalventoDocument> document;
    // Why the data is missing or the file was refused, for the log.
    QString reason;

    bool isStored() const { return outcome == Outcome::Stored; }
};

// The ingest of one file into one archived document of `document`'s archive: metadata, Finder
// tags and comment, searchable text, thumbnail and icon, the record in the package's "Files"
// wrapper and its seal. It does not add the document to a group's list, number it, log it or
// save: the import roads do that.
//
// It runs in two steps: prepareForPath() does everything that only reads the file (on any
// thread, giving a plain value), commitPrepared() makes the document and stores the record in
// the package (on the main thread). kalventoForURL() is both in a row.
//
// The recognition settings are taken when the ingest is made; the other settings are read on
// every call, so make a new ingest per import road.
class KalventoIngest
{
public:
    // Options from the archive's settings.
    explicit KalventoIngest(Document *document, const ConverterOptions &converters = ConverterOptions());
    KalventoIngest(Document *document, const IngestOptions &options);

    // `currentGroup` becomes the new document's parent (it may be null); the document is not
    // added to its list. The Finder comment is set at the next turn of the main event loop.
    IngestResult kalventoForURL(const QUrl &url, KalventoGroup *currentGroup) const;

    // The archive's values for prepareForPath(); main thread.
    IngestContext context() const;
    // The first step, on any thread: reads the file at `rawPath` (its bytes as the file system
    // has them) and makes its texts, dates, thumbnail, seal and archived record. Touches no
    // archive. A set `cancel` ends it early as refused.
    PreparedIngest prepareForPath(const QByteArray &rawPath, const IngestContext &context,
                                  const std::atomic<bool> *cancel = nullptr) const;
    // The second step, on the main thread: the new document with `currentGroup` as its parent,
    // its record in the package's "Files" wrapper, and the comment step at the next turn.
    IngestResult commitPrepared(const PreparedIngest &prepared, KalventoGroup *currentGroup) const;

    const FileIngest &fileIngest() const { return m_fileIngest; }

    static IngestOptions optionsForPreferences(const KalventoPreferences *preferences,
                                               const ConverterOptions &converters = ConverterOptions());

    // The file's name split at its last extension: "Invoice 2021.final.pdf" gives
    // "Invoice 2021.final" and "pdf". A leading dot starts a name, not an extension (".profile").
    struct NameParts
    {
        QString name;
        QString extension;
    };
    static NameParts splitFileName(const QString &fileName);

    // The name under which the record is stored: `name` itself when it, and it with ".png", are
    // plain file names that every file system takes; otherwise a safe variant of it.
    static QString recordFileName(const QString &name);

    // Records are read whole into memory, and archiving copies them once more; larger files are
    // refused rather than risk running out of memory.
    static constexpr qint64 kMaximumFileSize = qint64(2) * 1024 * 1024 * 1024;
    // Longest file name in bytes that Linux file systems take.
    static constexpr int kMaximumFileNameBytes = 255;

private:
    Document *m_document;
    FileIngest m_fileIngest;
};
