/*
 * Finds literal text in a QTextDocument and swaps it in place, so the formatting around it
 * survives. Searches run on the document's raw text, whose indexes equal cursor positions, and a
 * match found there goes straight to a QTextCursor edit. Because an edit shifts the text behind
 * it, every search reads the document anew.
 */
#include "controls/AttributedStringReplacement.h"

#include <QTextCursor>
#include <QTextDocument>

namespace AttributedStringReplacement {

namespace {

// The document's characters by position, with paragraph breaks as "\n".
QString plainCharacters(const QTextDocument &text)
{
    QString raw = text.toRawText();
    // One character is swapped for one, so indexes into the result still serve as cursor
    // positions.
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void replaceAt(QTextDocument &text, int position, int length, const QString &replacement)
{
    QTextCursor cursor(&text);
    // The format before the cursor is that of the first replaced character.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement, format);
}

int find(const QTextDocument &text, const QString &target, int from)
{
    if (target.isEmpty())
        return -1;
    return int(plainCharacters(text).indexOf(target, from, Qt::CaseSensitive));
}

} // namespace

std::unique_ptr<QTextDocument> attributedStringByReplacing(const QTextDocument &text, const QString &target,
                                                           const QString &replacement)
{
    std::unique_ptr<QTextDocument> copy(text.clone());
    replace(*copy, target, replacement);
    return copy;
}

bool replace(QTextDocument &text, const QString &target, const QString &replacement)
{
    const int position = find(text, target, 0);
    if (position < 0)
        return false;
    replaceAt(text, position, int(target.size()), replacement);
    return true;
}

void replaceAllOccurencesOf(QTextDocument &text, const QString &target, const QString &replacement)
{
    if (target.isEmpty())
        return;
    // Each round searches from the beginning, so a match formed by an earlier replacement is found
    // too: with "ab" to "b", "aab" becomes "ab" and then "b".
    if (!replacement.contains(target)) {
        while (replace(text, target, replacement)) {
        }
        return;
    }
    int from = 0;
    for (int position = find(text, target, from); position >= 0; position = find(text, target, from)) {
        replaceAt(text, position, int(target.size()), replacement);
        // Skips the inserted text: "a" to "aa" in "aba" edits position 0, goes on from 2, edits
        // position 3 and ends with "aabaa".
        from = position + int(replacement.size());
    }
}

} // namespace AttributedStringReplacement
