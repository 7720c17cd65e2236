/*
 * Sorts documents by keys prepared in advance: the first comparison after the keys were forgotten
 * reads one key per source row, and later comparisons use only those vectors. A new descriptor, a
 * rearrangement or a change signal from the source clears the valid flag. Storing a descriptor
 * does not sort, so rearrange() has to follow it.
 */
#include "app/mainview/DocumentsSortProxy.h"

#include "app/mainview/DocumentsListModel.h"
#include "store/KalventoDocument.h"

#include <limits>

DocumentsSortProxy::DocumentsSortProxy(QObject *parent) : QSortFilterProxyModel(parent), m_collator(standardCollator())
{
    // By default Qt sorts again whenever source data changes, which would make a row jump away
    // while it is being edited.
    setDynamicSortFilter(false);
}

QCollator DocumentsSortProxy::standardCollator()
{
    // The C locale collates byte by byte and knows no numbers; its texts are English ones.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
    QCollator collator(locale);
    // Runs of digits compare as numbers, so "Scan 9" comes before "Scan 10"; plain collation would
    // put "Scan 10" first.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void DocumentsSortProxy::setSourceModel(QAbstractItemModel *model)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    // Null for a model of another type. prepareKeys() then makes no keys and lessThan() falls back
    // to the base class.
    m_documents = qobject_cast<DocumentsListModel *>(model);
    forgetKeys();
    // Connected before the base class's own handlers, so a sort that follows a change never
    // uses the keys of before it.
    if (model) {
        // String-based connections let one loop join signals with different arguments to a single
        // slot that takes none. The signatures are checked only at run time, so a misspelt one
        // still compiles.
        for (const char *signal :
             {SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)), SIGNAL(rowsInserted(QModelIndex, int, int)),
              SIGNAL(rowsRemoved(QModelIndex, int, int)), SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)),
              SIGNAL(modelReset()),
              SIGNAL(layoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint))})
            connect(model, signal, this, SLOT(sourceChanged()));
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void DocumentsSortProxy::setSortDescriptor(const QXSortDescriptor &descriptor)
{
    m_descriptor = descriptor;
    // Keys made for the previous descriptor would otherwise be compared as if they belonged to the
    // new one.
    forgetKeys();
}

void DocumentsSortProxy::rearrange()
{
    forgetKeys();
    // A new sort column or order sorts at once; the same one needs an explicit pass.
    const Qt::SortOrder order = m_descriptor.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Before the first sort sortColumn() is -1, so that call skips this pass and sort() does the
    // work alone.
    if (sortColumn() == 0 && sortOrder() == order)
        invalidate();
    // The column is 0 for every descriptor; its key decides what is compared. Qt applies the
    // descending order itself, so lessThan() only has to express the ascending one.
    sort(0, order);
}

// Fills one of the four vectors, with entry n belonging to source row n. The others stay empty,
// which is how lessThan() tells collated texts from plain ones. It is const, with mutable members,
// because Qt calls lessThan() as a const method.
void DocumentsSortProxy::prepareKeys() const
{
    m_keysValid = true;
    m_numbers.clear();
    m_reals.clear();
    m_collated.clear();
    m_texts.clear();
    const QString &key = m_descriptor.key;
    const int rows = m_documents ? m_documents->rowCount() : 0;
    auto dateKey = [](const QDateTime &date) {
        // A missing date sorts before every date, as nil does.
        return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    if (key == QLatin1String("fileSize")) {
        m_kind = KeyKind::Number;
        m_reals.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row)
            m_reals.push_back(m_documents->documentAt(row)->fileSize());
        return;
    }
    if (key == QLatin1String("slipNumber") || key == QLatin1String("title") || key == QLatin1String("tagsAsString") ||
        key == QLatin1String("fileKind")) {
        m_kind = KeyKind::Text;
        for (int row = 0; row < rows; ++row) {
            const KalventoDocument *document = m_documents->documentAt(row);
            QString text;
            if (key == QLatin1String("slipNumber"))
                text = document->slipNumber();
            else if (key == QLatin1String("title"))
                text = document->title();
            else if (key == QLatin1String("tagsAsString"))
                text = document->tagsAsString();
            else
                text = document->fileKind();
            // A collation key is costly to make but cheap to compare, so it is made once per row.
            // Plain texts compare case-sensitively by character code, which puts "Z" before "a".
            if (m_descriptor.comparison == QXSortDescriptor::Comparison::LocalizedStandard)
                m_collated.push_back(m_collator.sortKey(text));
            else
                m_texts.push_back(text);
        }
        return;
    }
    // A key not matched above is treated as a date, and one not matched below sorts by
    // dateAdded(), so an unknown key still gives a defined order.
    m_kind = KeyKind::Date;
    m_numbers.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const KalventoDocument *document = m_documents->documentAt(row);
        QDateTime date;
        if (key == QLatin1String("fileDate"))
            date = document->fileDate();
        else if (key == QLatin1String("creationDate"))
            date = document->creationDate();
        else if (key == QLatin1String("modificationDate"))
            date = document->modificationDate();
        else
            date = document->dateAdded();
        m_numbers.push_back(dateKey(date));
    }
}

bool DocumentsSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_keysValid)
        prepareKeys();
    // Qt passes source indexes here, not proxy ones, so their rows address the key vectors
    // directly.
    const size_t l = size_t(left.row());
    const size_t r = size_t(right.row());
    switch (m_kind) {
    case KeyKind::Date:
        // Rows without a key leave the switch and are compared by the base class, which keeps the
        // access within the vector.
        if (l < m_numbers.size() && r < m_numbers.size())
            return m_numbers[l] < m_numbers[r];
        break;
    case KeyKind::Number:
        if (l < m_reals.size() && r < m_reals.size())
            return m_reals[l] < m_reals[r];
        break;
    case KeyKind::Text:
        if (l < m_collated.size() && r < m_collated.size())
            return m_collated[l].compare(m_collated[r]) < 0;
        if (l < m_texts.size() && r < m_texts.size())
            return QString::compare(m_texts[l], m_texts[r], Qt::CaseSensitive) < 0;
        break;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
