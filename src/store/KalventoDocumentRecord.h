#pragma once

#include "store/DateFormatter.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

class KalventoDocument;

// What a KalventoDocument derives from its stored file record: its place in the package, the
// seal test, the list images, the preview and drag-out copies, and its texts for the lists,
// the search and the complete-log PDF. The record is read afresh on every call; nothing is
// cached.
//
// Paths come from the database, which is outside input: a record or thumbnail path that would
// leave the package counts as missing (PackagePath).
class KalventoDocumentRecord
{
public:
    // The package path joined with `path`; an empty URL while the archive is untitled or the
    // path leaves the package.
    static QUrl fileURL(const KalventoDocument &document);
    // The same for `iconPath`.
    static QUrl imageURL(const KalventoDocument &document);

    // No record, no readable record, or "data" that does not match the document's seal.
    static bool isFileCorrupted(const KalventoDocument &document);
    // A copy of the record's "data"; nothing when there is none.
    static std::optional<QByteArray> fileData(const KalventoDocument &document);
    // The thumbnail beside the record ("defaultFileIcon" when unreadable), or "Error" when the
    // record is missing or corrupted.
    static QImage quickLook(const KalventoDocument &document);
    // The record's icon ("defaultFileIcon" when unreadable), or "Error" as above.
    static QImage fileIcon(const KalventoDocument &document);

    // Writes "data" atomically into the copies folder as "<name>.<extension>" and answers that
    // file's URL; an empty URL, and nothing written, when the record cannot be read or the
    // copy cannot be written.
    static QUrl previewItemURL(const KalventoDocument &document);
    // The drag-out copy's path (same folder and name). A copy already there is kept only when
    // it holds the record's bytes, so another document's file of the same name is never handed
    // out. With "writeFinderTags", the document's tags go on the copy 0.18 s later on the main
    // queue. The empty text when the record cannot be read or the copy cannot be written.
    static QString fileRepresentationPath(const KalventoDocument &document);

    static QString extensionUppercase(const KalventoDocument &document);
    // The tags joined with "," and no space.
    static QString tagsAsString(const KalventoDocument &document);
    // The uniqueID of the document's group; empty without one.
    static QString parentID(const KalventoDocument &document);
    static QString shortFileDate(const KalventoDocument &document);
    // A new formatter on every call: short date, no time, current locale.
    static DateFormatter shortDateFormatter();

    // The document's lines for the complete-log PDF, with its state mark.
    static QString logText(const KalventoDocument &document);
    // The same lines with the valid mark always.
    static QString logTextNew(const KalventoDocument &document);

    // The bundle images the lists fall back to.
    static QImage errorImage();
    static QImage defaultFileIcon();

private:
    static std::optional<QString> packageFilePath(const KalventoDocument &document, const QString &relativePath);
    static QString logLines(const KalventoDocument &document, bool valid);
};
