/*
 * Declares the table model of the localisation editor and the filter placed over it. The model
 * owns the rows, and edits go to it by source row; the filter keeps just its conditions and reads
 * the rows from the model.
 */
#pragma once

#include "localisation/LocalizerRows.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <optional>

// The editor's rows as a list of three columns: key, English text, translation.
class LocalizerRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<LocalizerRows::Row> &rows);
    const QList<LocalizerRows::Row> &rows() const { return m_rows; }
    // Takes a source row, not a row of the filtered table; a row out of range is ignored.
    void setLocalization(int row, const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Makes views ask for the three headings again, which are looked up in the current language
    // when asked for.
    void relocalizeHeaders() { emit headerDataChanged(Qt::Horizontal, 0, 2); }

private:
    QList<LocalizerRows::Row> m_rows;
};

// Rows whose words and kind match the editor's filters.
class LocalizerRowsFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setFilter(const QStringList &words, std::optional<int> kind);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList m_words;
    // Without a value the kind plays no part in the filter.
    std::optional<int> m_kind;
};
