/*
 * Holds the full list of documents and a second, arranged list derived from it, which is the one
 * views see. rearrangeObjects filters the content, sorts it by the descriptor's key and swaps the
 * result in within a model reset. setContent and setSortDescriptor only store their input, so the
 * rows change when rearrangeObjects runs, directly or through setFilterPredicate.
 */
#include "app/mainview/popovers/SearchResultsModel.h"

#include "app/mainview/DocumentsSortProxy.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoDocument.h"

#include <QCollator>
#include <algorithm>

namespace {
// -1, 0 or 1 for two values of one sort key.
int compareValues(const QVariant &left, const QVariant &right, const QXSortDescriptor &descriptor,
                  const QCollator &collator)
{
    // One date is enough to compare as dates: a null value on the other side becomes an invalid
    // QDateTime and ranks below a valid one, so undated documents come first when ascending.
    if (left.metaType().id() == QMetaType::QDateTime || right.metaType().id() == QMetaType::QDateTime) {
        const QDateTime a = left.toDateTime(), b = right.toDateTime();
        if (a.isValid() != b.isValid())
            return a.isValid() ? 1 : -1;
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    if (left.metaType().id() == QMetaType::Double || left.metaType().id() == QMetaType::Int ||
        left.metaType().id() == QMetaType::LongLong) {
        const double a = left.toDouble(), b = right.toDouble();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const QString a = left.toString(), b = right.toString();
    if (descriptor.comparison == QXSortDescriptor::Comparison::LocalizedStandard)
        return collator.compare(a, b);
    return a.compare(b);
}
} // namespace

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractTableModel(parent) {}

void SearchResultsModel::setContent(const QList<std::shared_ptr<KalventoDocument>> &documents)
{
    m_content = documents;
}

void SearchResultsModel::setFilterPredicate(const std::optional<DocumentSearch::Predicate> &predicate)
{
    m_predicate = predicate;
    rearrangeObjects();
}

void SearchResultsModel::setSortDescriptor(const QXSortDescriptor &descriptor)
{
    m_descriptor = descriptor;
}

void SearchResultsModel::rearrangeObjects()
{
    QList<std::shared_ptr<KalventoDocument>> arranged = DocumentSearch::filter(m_content, m_predicate);
    const QByteArray key = m_descriptor.key.toLatin1();
    const QCollator collator = DocumentsSortProxy::standardCollator();
    // Each key is read once, before the sort, instead of at every comparison. keys[i] belongs to
    // arranged[i], so only indexes are sorted: keys C, A, B give the order 1, 2, 0.
    std::vector<QVariant> keys;
    keys.reserve(size_t(arranged.size()));
    for (const std::shared_ptr<KalventoDocument> &document : std::as_const(arranged))
        keys.push_back(document->property(key.constData()));
    std::vector<qsizetype> order(size_t(arranged.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Descending flips the test instead of reversing the list, so documents with equal keys keep
    // the filter's order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int compared = compareValues(keys[size_t(a)], keys[size_t(b)], m_descriptor, collator);
        return m_descriptor.ascending ? compared < 0 : compared > 0;
    });
    // m_arranged may change only between these two calls. The reset also makes attached views drop
    // their selection.
    beginResetModel();
    m_arranged.clear();
    m_arranged.reserve(arranged.size());
    for (qsizetype index : order)
        m_arranged.append(arranged[index]);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_arranged.size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, for which documentAt returns null, as it does for a row past
    // the end.
    const std::shared_ptr<KalventoDocument> document = documentAt(index.row());
    if (!document || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    switch (index.column()) {
    case TitleColumn:
        return document->title().isEmpty() ? document->name() : document->title();
    case SlipNumberColumn:
        return document->slipNumber();
    case FileDateColumn:
        return document->shortFileDate();
    case FileKindColumn:
        return document->fileKind();
    default:
        return {};
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the Column enum, since the section number indexes this array.
    static const char *const keys[] = {"SEARCH_COLUMN_TITLE", "SEARCH_COLUMN_SLIP_NUMBER", "SEARCH_COLUMN_FILE_DATE",
                                       "SEARCH_COLUMN_FILE_KIND"};
    return section >= 0 && section < ColumnCount ? localizedString(QString::fromLatin1(keys[section])) : QVariant();
}
