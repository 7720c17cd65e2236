#pragma once

#include "app/mainview/QXSortDescriptor.h"
#include "store/DocumentSearch.h"

#include <QAbstractTableModel>
#include <memory>
#include <optional>

class KalventoDocument;

// The search popover's results list: every document of the archive (its content), narrowed by
// the filter predicate and arranged by the main view's sort descriptor.
class SearchResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TitleColumn, SlipNumberColumn, FileDateColumn, FileKindColumn, ColumnCount };

    explicit SearchResultsModel(QObject *parent = nullptr);

    void setContent(const QList<std::shared_ptr<KalventoDocument>> &documents);
    QList<std::shared_ptr<KalventoDocument>> content() const { return m_content; }
    // No predicate: every document of the content.
    void setFilterPredicate(const std::optional<DocumentSearch::Predicate> &predicate);
    std::optional<DocumentSearch::Predicate> filterPredicate() const { return m_predicate; }
    void setSortDescriptor(const QXSortDescriptor &descriptor);
    QXSortDescriptor sortDescriptor() const { return m_descriptor; }
    // Filters and sorts the content again.
    void rearrangeObjects();

    QList<std::shared_ptr<KalventoDocument>> arrangedObjects() const { return m_arranged; }
    std::shared_ptr<KalventoDocument> documentAt(int row) const { return m_arranged.value(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<std::shared_ptr<KalventoDocument>> m_content;
    QList<std::shared_ptr<KalventoDocument>> m_arranged;
    std::optional<DocumentSearch::Predicate> m_predicate;
    QXSortDescriptor m_descriptor;
};
