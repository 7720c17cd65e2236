#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class KalventoDocument;
class QMimeData;

// The data the two lists put on a drag. Rows travel as the keyed archive of an index set,
// documents as the keyed archive of an array of whole documents, files as "text/uri-list".
namespace RowsPasteboard {

inline QString movedRowsType()
{
    return QStringLiteral("application/x-kalvento-MOVED_ROWS_TYPE");
}
inline QString copiedRowsType()
{
    return QStringLiteral("application/x-kalvento-COPIED_ROWS_TYPE");
}
inline QString movedItemsType()
{
    return QStringLiteral("application/x-kalvento-MOVED_ROWS_TYPE_ITEMS");
}
inline QString copiedItemsType()
{
    return QStringLiteral("application/x-kalvento-COPIED_ROWS_TYPE_ITEMS");
}
inline QString fileNamesType()
{
    return QStringLiteral("text/uri-list");
}

QByteArray archivedRows(const QList<int> &rows);
// The rows of an archived index set; empty for anything else.
QList<int> rowsFromArchive(const QByteArray &data);
QByteArray archivedDocuments(const QList<std::shared_ptr<KalventoDocument>> &documents);
// The documents of an archived array, in their order; empty for anything else.
QList<std::shared_ptr<KalventoDocument>> documentsFromArchive(const QByteArray &data);

// Moves the elements at `rows` so that they stand, in their order, where `insertion` pointed
// before the move; answers the rows they stand at then.
template<typename T>
QList<int> moveObjects(QList<T> &objects, QList<int> rows, int insertion);

} // namespace RowsPasteboard

template<typename T>
QList<int> RowsPasteboard::moveObjects(QList<T> &objects, QList<int> rows, int insertion)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&objects](int row) { return row < 0 || row >= objects.size(); });
    insertion = qBound(0, insertion, int(objects.size()));
    int below = 0;
    for (int row : rows)
        below += row < insertion ? 1 : 0;
    QList<T> moved;
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        moved.prepend(objects.takeAt(rows[i]));
    const int destination = insertion - below;
    QList<int> result;
    for (int i = 0; i < moved.size(); ++i) {
        objects.insert(destination + i, moved[i]);
        result.append(destination + i);
    }
    return result;
}
