/*
 * Completes the text of an editable combo box as the user types. The line edit's textEdited signal
 * leads to complete(), which compares the new text with m_previous, looks up the shortest matching
 * item and writes it back with the added tail selected. QLineEdit::setText() does not emit
 * textEdited, so that write does not lead back into complete().
 */
#include "controls/QXAutocompleteComboboxCell.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace {
// Case- and accent-blind form for comparing: decomposed, marks dropped, case folded.
QString foldedForComparison(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    return folded.toCaseFolded();
}
} // namespace

QXAutocompleteComboboxCell::QXAutocompleteComboboxCell(QComboBox *box) : QObject(box), m_box(box)
{
    // A combo box has a line edit only while it is editable, so it must be editable before this
    // object is made; otherwise nothing is connected.
    if (box->lineEdit())
        connect(box->lineEdit(), &QLineEdit::textEdited, this, &QXAutocompleteComboboxCell::complete);
}

QString QXAutocompleteComboboxCell::completedString(const QStringList &items, const QString &typed)
{
    if (typed.isNull())
        return QString();
    const QString prefix = foldedForComparison(typed);
    QString best;
    for (const QString &item : items) {
        const QString composed = item.normalized(QString::NormalizationForm_C);
        if (!foldedForComparison(composed).startsWith(prefix))
            continue;
        // Strictly shorter, so among matches of equal length the first in the list wins.
        if (best.isNull() || composed.size() < best.size())
            best = composed;
    }
    return best;
}

QString QXAutocompleteComboboxCell::completedString(const QString &typed) const
{
    QStringList items;
    if (m_box)
        for (int i = 0; i < m_box->count(); ++i)
            items.append(m_box->itemText(i));
    return completedString(items, typed);
}

void QXAutocompleteComboboxCell::complete(const QString &typed)
{
    const QString previous = m_previous;
    m_previous = typed;
    QLineEdit *field = m_box ? m_box->lineEdit() : nullptr;
    // Only typing at the end completes; deleting or editing inside the text never does.
    if (!field || typed.isEmpty() || typed.size() <= previous.size() || field->cursorPosition() != typed.size())
        return;
    const QString completion = completedString(typed);
    if (completion.isNull() || completion.size() <= typed.size())
        return;
    field->setText(completion);
    field->setSelection(int(typed.size()), int(completion.size() - typed.size()));
    // Keeps only the typed part: after "be" became "berlin", typing "r" gives "ber", longer than
    // "be", and completes again.
    m_previous = completion.left(typed.size());
}
