#pragma once

#include "app/mainview/QXSortDescriptor.h"

#include <QCollator>
#include <QSortFilterProxyModel>
#include <vector>

class DocumentsListModel;

// The documents list in the order of its sort descriptor. The order is made when the
// descriptor is applied and when the list is rearranged; edits do not move rows by themselves.
class DocumentsSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit DocumentsSortProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    QXSortDescriptor sortDescriptor() const { return m_descriptor; }
    // Takes effect with the next rearrange().
    void setSortDescriptor(const QXSortDescriptor &descriptor);
    // Sorts again by the descriptor. The rows move, so the caller keeps its selection.
    void rearrange();

    // The comparison the lists use for texts as people read them.
    static QCollator standardCollator();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private slots:
    void sourceChanged() { forgetKeys(); }

private:
    enum class KeyKind { Date, Number, Text };
    void prepareKeys() const;
    void forgetKeys() const { m_keysValid = false; }

    DocumentsListModel *m_documents = nullptr;
    QXSortDescriptor m_descriptor;
    QCollator m_collator;
    // Sort keys by source row, made once per sort rather than at every comparison, and
    // forgotten whenever the source changes.
    mutable bool m_keysValid = false;
    mutable KeyKind m_kind = KeyKind::Date;
    mutable std::vector<qint64> m_numbers;
    mutable std::vector<double> m_reals;
    mutable std::vector<QCollatorSortKey> m_collated;
    mutable std::vector<QString> m_texts;
};
