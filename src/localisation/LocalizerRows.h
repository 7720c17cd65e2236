#pragma once

#include "platform/archive/PlistValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The localisation editor's rows ("base", "english", "localization", "kind", "description",
// "comment"; a value missing in the item is missing in the row) and the writing of the edited
// language back into a localisation document. No widgets.
namespace LocalizerRows {

using Row = QVariantMap;

QList<Row> rowsFromDocument(const PlistValue &document, const QString &language);

// The document with every item's `language` text replaced by the rows' ("base" →
// "localization", the last row of a base decides; a row without text removes the entry).
// Nothing when `document` is not a localisation document.
std::optional<PlistValue> writeBack(const PlistValue &document, const QList<Row> &rows, const QString &language);

// The words of a search text: runs of spaces count as one, spaces around are dropped.
QStringList searchWords(const QString &searchText);
// Every word occurs in "base", "english" or "localization" (case and accents ignored), and
// the row is of `kind` when one is given.
bool rowMatches(const Row &row, const QStringList &words, std::optional<int> kind);

// Share of rows whose text has at least two characters, 0 to 100 in whole numbers.
int percentDone(const QList<Row> &rows);
QString calculationString(double percent);

// Writes the document in place of `path` only once it is completely written: a failed write
// leaves the previous file as it was.
bool writeDocumentAtomically(const QString &path, const PlistValue &document);

} // namespace LocalizerRows
