#pragma once

#include <QComboBox>
#include <QStringList>

class QStringListModel;

// An editable combo box whose list shrinks, while the user types, to the items that begin with
// the typed text in any case, shortest first; an empty text lists every item it was loaded
// with. The typed text itself is left exactly as typed.
class QXAutocompleteComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit QXAutocompleteComboBox(QWidget *parent = nullptr);

    // The items the box was loaded with; the layout's items when none were set.
    QStringList allItems() const;
    void setAllItems(const QStringList &items);
    QStringList filteredItems() const { return m_filteredItems; }

    // Shows `value` as the box's text and filters the list by it.
    void setObjectValue(const QString &value);
    static QStringList filteredItems(const QStringList &items, const QString &text);

private:
    void loadLayoutItems();
    void filter(const QString &text);

    QStringListModel *m_model;
    QStringList m_allItems;
    QStringList m_filteredItems;
    bool m_loaded = false;
    bool m_filtering = false;
};
