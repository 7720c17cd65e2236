/*
 * Keeps the full item list apart from the model and refills the model with the matching items
 * whenever the edit text changes. The layout's items are taken over on first use, and the methods
 * that change the list or text make sure of that first. Two flags stop the signals raised by these
 * updates from starting the work again.
 */
#include "controls/QXAutocompleteComboBox.h"

#include <QLineEdit>
#include <QStringListModel>
#include <algorithm>

QXAutocompleteComboBox::QXAutocompleteComboBox(QWidget *parent) : QComboBox(parent), m_model(new QStringListModel(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's own inline completion would rewrite the typed text; the list does the helping here.
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this, &QXAutocompleteComboBox::filter);
}

void QXAutocompleteComboBox::loadLayoutItems()
{
    if (m_loaded)
        return;
    // Set first, because the model and text changes below can lead through filter back here.
    m_loaded = true;
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    m_allItems = items;
    m_filteredItems = items;
    // Changing the model can replace the edit text, so it is saved and put back.
    const QString text = currentText();
    setModel(m_model);
    m_model->setStringList(items);
    setEditText(text);
}

QStringList QXAutocompleteComboBox::allItems() const
{
    return m_loaded ? m_allItems : QStringList();
}

void QXAutocompleteComboBox::setAllItems(const QStringList &items)
{
    // Loading later would overwrite the new list with the layout's items.
    loadLayoutItems();
    m_allItems = items;
    filter(currentText());
}

void QXAutocompleteComboBox::setObjectValue(const QString &value)
{
    loadLayoutItems();
    setEditText(value);
    // Needed when the text is unchanged, as no change signal filters then.
    filter(value);
}

QStringList QXAutocompleteComboBox::filteredItems(const QStringList &items, const QString &text)
{
    if (text.isEmpty())
        return items;
    QStringList filtered;
    for (const QString &item : items)
        if (item.startsWith(text, Qt::CaseInsensitive))
            filtered.append(item);
    // For "ap", the items "Apple pie", "Banana", "apple" give "apple", "Apple pie"; equal lengths
    // keep their order.
    std::stable_sort(filtered.begin(), filtered.end(),
                     [](const QString &left, const QString &right) { return left.size() < right.size(); });
    return filtered;
}

void QXAutocompleteComboBox::filter(const QString &text)
{
    if (m_filtering)
        return;
    loadLayoutItems();
    m_filtering = true;
    // setText moves the cursor to the end, which would disturb typing in mid-text.
    const int cursor = lineEdit() ? lineEdit()->cursorPosition() : 0;
    m_filteredItems = filteredItems(m_allItems, text);
    m_model->setStringList(m_filteredItems);
    // A new list moves the current item, which would put an item's text in place of the typed one.
    setCurrentIndex(-1);
    if (lineEdit()) {
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    m_filtering = false;
}
