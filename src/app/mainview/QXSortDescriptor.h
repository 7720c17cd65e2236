#pragma once

#include <QString>

class KalventoDocument;

// The documents list's sort: a key of the document, the direction and the comparison.
struct QXSortDescriptor
{
    enum class Comparison {
        Natural,           // dates and numbers by value, texts code unit by code unit
        LocalizedStandard, // texts as people read them: "R-9" before "R-10", case ignored
    };

    QString key = QStringLiteral("dateAdded");
    bool ascending = true;
    Comparison comparison = Comparison::Natural;

    // The archive's sort order (0 "fileDate" ... 8 "fileSize", anything else "dateAdded").
    static QXSortDescriptor forSortOrder(qint64 sortOrder, bool ascending);

    bool operator==(const QXSortDescriptor &other) const = default;
};
