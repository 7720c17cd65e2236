#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;

// Completion for an editable combo box: while the user types at the end of the text, the
// text becomes the shortest item that begins with it, ignoring case and accents, and the
// completed part is selected so that typing on replaces it. Deleting never completes.
class QXAutocompleteComboboxCell : public QObject
{
    Q_OBJECT
public:
    explicit QXAutocompleteComboboxCell(QComboBox *box);

    // The shortest of `items` (in composed form) that begins with `typed`, ignoring case and
    // accents; a null text when none does or `typed` is null.
    static QString completedString(const QStringList &items, const QString &typed);
    QString completedString(const QString &typed) const;

private:
    void complete(const QString &typed);

    QPointer<QComboBox> m_box;
    QString m_previous;
};
