#pragma once

#include <QString>

class KalventoDocument;

// The file the preview shows for a document: a plain copy of its stored file in the user's
// caches folder ("Kalvento"), named after the document's name and extension and written
// afresh on every call.
namespace PreviewItemFile {
QString copiesFolder();
// The copy's path; empty when the record cannot be read.
QString previewItemPath(const KalventoDocument &document);
// The copy's file name: "name.extension", or a neutral name when the archive's texts would
// make it anything but one plain file name.
QString copyFileName(const QString &name, const QString &extension);
} // namespace PreviewItemFile
