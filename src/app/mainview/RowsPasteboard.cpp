/*
 * Packs rows and documents into keyed archives for a drag and unpacks them at the drop. Reading
 * tolerates foreign data: a root of another kind gives an empty list.
 */
#include "app/mainview/RowsPasteboard.h"

#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/KalventoDocument.h"

QByteArray RowsPasteboard::archivedRows(const QList<int> &rows)
{
    QList<quint64> indexes;
    for (int row : rows) {
        // A negative row has no unsigned form: -1 would become 18446744073709551615.
        if (row >= 0)
            indexes.append(quint64(row));
    }
    return KeyedArchiver::archivedDataWithRootObject(PlistValue(IndexSet::fromIndexes(indexes)));
}

QList<int> RowsPasteboard::rowsFromArchive(const QByteArray &data)
{
    const PlistValue root = KeyedUnarchiver::unarchiveObjectWithData(data);
    QList<int> rows;
    if (!root.isIndexSet())
        return rows;
    for (quint64 index : root.toIndexSet().indexes()) {
        // One index too large for an int rejects the whole archive, including the rows already
        // read.
        if (index > quint64(std::numeric_limits<int>::max()))
            return {};
        rows.append(int(index));
    }
    return rows;
}

QByteArray RowsPasteboard::archivedDocuments(const QList<std::shared_ptr<KalventoDocument>> &documents)
{
    PlistArray items;
    for (const auto &document : documents)
        items.append(PlistValue(document));
    return KeyedArchiver::archivedDataWithRootObject(PlistValue(items, false));
}

QList<std::shared_ptr<KalventoDocument>> RowsPasteboard::documentsFromArchive(const QByteArray &data)
{
    QList<std::shared_ptr<KalventoDocument>> documents;
    const PlistValue root = KeyedUnarchiver::unarchiveObjectWithData(data);
    for (const PlistValue &item : root.toArray()) {
        // An item that is no document is left out and the others keep their order, so the result
        // can be shorter than the array.
        if (auto document = item.toObject<KalventoDocument>())
            documents.append(document);
    }
    return documents;
}
