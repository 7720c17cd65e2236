/*
 * Converts a localisation document into editor rows and back, and searches and counts those rows.
 * rowsFromDocument() makes one row from each dictionary in "baseItems"; writeBack() collects the
 * rows' translations by base text and applies them to a copy of the document. searchWords()
 * prepares the words that rowMatches() looks for, and writeDocumentAtomically() stores a document
 * as XML.
 */
#include "localisation/LocalizerRows.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/AtomicFile.h"
#include "platform/archive/PropertyList.h"

#include <QHash>

namespace LocalizerRows {

namespace {
const QString kBase = QStringLiteral("base");
const QString kItems = QStringLiteral("baseItems");

// Case- and accent-blind form of a text for containment.
QString folded(const QString &text)
{
    // The decomposition splits "é" into "e" and a combining mark, which the loop leaves out, so
    // "É" and "e" fold to the same text.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    }
    return result.toCaseFolded();
}
} // namespace

QList<Row> rowsFromDocument(const PlistValue &document, const QString &language)
{
    QList<Row> rows;
    const PlistArray items = document[kItems].toArray();
    for (const PlistValue &item : items) {
        // Such an item gets no row, so a row's index need not be its item's index.
        if (!item.isDictionary())
            continue;
        Row row;
        const auto copyText = [&](const QString &from, const QString &to) {
            // A value that is not a string is left out of the row, just as a missing one is.
            const PlistValue value = item[from];
            if (value.isString())
                row.insert(to, value.toString());
        };
        copyText(kBase, QStringLiteral("base"));
        copyText(QStringLiteral("en"), QStringLiteral("english"));
        copyText(language, QStringLiteral("localization"));
        copyText(QStringLiteral("description"), QStringLiteral("description"));
        copyText(QStringLiteral("comment"), QStringLiteral("comment"));
        if (item[QStringLiteral("kind")].isNumber())
            row.insert(QStringLiteral("kind"), int(item[QStringLiteral("kind")].toInteger()));
        rows.append(row);
    }
    return rows;
}

std::optional<PlistValue> writeBack(const PlistValue &document, const QList<Row> &rows, const QString &language)
{
    // An empty language is refused as well, since the texts would otherwise go under an empty key.
    if (!document.isDictionary() || !document[kItems].isArray() || language.isEmpty())
        return std::nullopt;
    QHash<QString, QString> texts;
    for (const Row &row : rows) {
        const QString base = row.value(kBase).toString();
        const QString text = row.value(QStringLiteral("localization")).toString();
        if (text.isEmpty())
            texts.remove(base);
        else
            texts.insert(base, text);
    }
    PlistArray items = document[kItems].toArray();
    for (PlistValue &item : items) {
        if (!item.isDictionary())
            continue;
        PlistDictionary entries = item.toDictionary();
        // An item loses its text when its row is empty and also when no row names its base. `rows`
        // must therefore cover the whole document, not a filtered part of it.
        const auto text = texts.constFind(entries.value(kBase).toString());
        if (text == texts.cend())
            entries.remove(language);
        else
            entries.insert(language, PlistValue(*text));
        // `entries` is a copy, so the change counts only once it is put back.
        item = PlistValue(entries);
    }
    // Starting from the whole dictionary keeps the document's other top-level entries.
    PlistDictionary root = document.toDictionary();
    root.insert(kItems, PlistValue(items));
    return PlistValue(root);
}

QStringList searchWords(const QString &searchText)
{
    QString text = searchText;
    // One pass turns four spaces into two, hence the loop. Afterwards at most one space is left at
    // either end, so removing one character there is enough and split() yields no empty words.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    if (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '));
}

// The words may be found in different fields. With no words, every row of the wanted kind matches.
bool rowMatches(const Row &row, const QStringList &words, std::optional<int> kind)
{
    // A missing kind would read as 0, so its presence is tested first.
    if (kind && (!row.contains(QStringLiteral("kind")) || row.value(QStringLiteral("kind")).toInt() != *kind))
        return false;
    for (const QString &word : words) {
        const QString needle = folded(word);
        bool found = false;
        for (const char *field : {"base", "english", "localization"})
            found = found || folded(row.value(QString::fromLatin1(field)).toString()).contains(needle);
        if (!found)
            return false;
    }
    return true;
}

int percentDone(const QList<Row> &rows)
{
    if (rows.isEmpty())
        return 0;
    qsizetype translated = 0;
    for (const Row &row : rows) {
        if (row.value(QStringLiteral("localization")).toString().size() >= 2)
            ++translated;
    }
    // The division rounds down: 2 of 3 rows give 66, and 100 appears only when every row counts.
    return int(translated * 100 / rows.size());
}

QString calculationString(double percent)
{
    // The sentence comes from the table: its one placeholder is filled here, so a translated
    // text cannot make the formatting read arguments that are not there.
    QString sentence = localizedString(QStringLiteral("about %.0lf%% done"));
    const QString number = QString::number(percent, 'f', 0) + QLatin1Char('%');
    // A translation without the exact placeholder gives way to the English sentence, so the number
    // is never lost: 42.6 becomes "about 43% done".
    if (!sentence.contains(QLatin1String("%.0lf%%")))
        sentence = QStringLiteral("about %.0lf%% done");
    return sentence.replace(QLatin1String("%.0lf%%"), number);
}

bool writeDocumentAtomically(const QString &path, const PlistValue &document)
{
    // Empty output counts as a failure, so it never replaces the file at `path`.
    const QByteArray bytes = PropertyList::toXml(document);
    return !bytes.isEmpty() && AtomicFile::write(path, bytes);
}

} // namespace LocalizerRows
