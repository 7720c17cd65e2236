/*
 * Feeds the localisation editor's table. The model holds the rows and turns them into texts,
 * colours and headings; the filter sits on top and decides through LocalizerRows::rowMatches which
 * of them are shown. Row numbers in the model are source rows, so callers holding a row of the
 * filtered table must map it first.
 */
#include "app/localizer/LocalizerRowsModel.h"

#include "localisation/QXLocalizationDictionary.h"

#include <QBrush>
#include <QColor>

namespace {
// Both arrays are indexed by column, so their order must stay in step with each other and with the
// column count of 3.
const char *const kColumns[] = {"base", "english", "localization"};
const char *const kTitles[] = {"LOCALIZER_KEY", "LOCALIZER_ENGLISH", "LOCALIZER_TRANSLATION"};
} // namespace

void LocalizerRowsModel::setRows(const QList<LocalizerRows::Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void LocalizerRowsModel::setLocalization(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // An empty translation removes the entry, so an untranslated row has no "localization" key
    // rather than an empty one.
    if (text.isEmpty())
        m_rows[row].remove(QStringLiteral("localization"));
    else
        m_rows[row].insert(QStringLiteral("localization"), text);
    emit dataChanged(index(row, 2), index(row, 2));
}

int LocalizerRowsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LocalizerRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant LocalizerRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LocalizerRows::Row &row = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return row.value(QString::fromLatin1(kColumns[index.column()])).toString();
    // Kind 0 red, kind 1 green, as the key column shows it.
    if (role == Qt::ForegroundRole && index.column() == 0 && row.contains(QStringLiteral("kind"))) {
        const int kind = row.value(QStringLiteral("kind")).toInt();
        if (kind == 0)
            return QBrush(QColor(0xb0, 0x20, 0x20));
        if (kind == 1)
            return QBrush(QColor(0x20, 0x80, 0x30));
    }
    return {};
}

QVariant LocalizerRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
        return localizedString(QString::fromLatin1(kTitles[section]));
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LocalizerRowsFilter::setFilter(const QStringList &words, std::optional<int> kind)
{
    m_words = words;
    m_kind = kind;
    invalidateFilter();
}

bool LocalizerRowsFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The cast is unchecked: the source must be a LocalizerRowsModel. A row out of range yields an
    // empty row.
    const auto *model = static_cast<const LocalizerRowsModel *>(sourceModel());
    return LocalizerRows::rowMatches(model->rows().value(sourceRow), m_words, m_kind);
}
