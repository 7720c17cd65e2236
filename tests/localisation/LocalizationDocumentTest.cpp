// The localisation document shipped in the bundle.
#include "LocalizationFixture.h"

#include "platform/Bundle.h"

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// One row of the key table. keyRows() fills it by position, so the fields must stay in the order
// of the file's five columns.
struct KeyRow
{
    QString key;
    QString description;
    // One of label, message, html or url. The tests let rows of kind url have empty texts.
    QString kind;
    QString en;
    QString de;
};

// The key table escapes tabs, line breaks and backslashes.
QString unescape(const QString &text)
{
    // A single pass from left to right, since replacing one escape after another would read some
    // twice: two backslashes and an n must give a backslash and an n, not a line break.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end, or before a character other than these four, is kept as it
        // stands.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('t') || next == QLatin1Char('n') || next == QLatin1Char('r') ||
                next == QLatin1Char('\\')) {
                out += next == QLatin1Char('t')   ? QChar('\t')
                       : next == QLatin1Char('n') ? QChar('\n')
                       : next == QLatin1Char('r') ? QChar('\r')
                                                  : QChar('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Gives an empty list, not a partial one, when the file cannot be read or a row does not have
// exactly five fields. Tests that first assert the number of rows fail on that instead of looping
// over nothing.
QList<KeyRow> keyRows()
{
    QFile file(QStringLiteral(KALVENTO_SOURCE_DIR "/resources/localisation-keys.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<KeyRow> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Starts at 1 because the first line holds the column headings.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The line break at the end of the file leaves an empty last element after the split.
        if (lines.at(i).isEmpty())
            continue;
        // Splits before unescaping: a tab inside a text is still written as a backslash and a t
        // here, so it does not count as a column border.
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        if (fields.size() != 5)
            return {};
        rows.append(
            {fields.at(0), unescape(fields.at(1)), fields.at(2), unescape(fields.at(3)), unescape(fields.at(4))});
    }
    return rows;
}

} // namespace

using ShippedLocalizationDocument = LocalizationFixture;

TEST_F(ShippedLocalizationDocument, HoldsEveryKeyInEnglishAndGerman)
{
    const QList<KeyRow> rows = keyRows();
    // A floor on the row count, so that an empty table cannot pass by giving the loop below
    // nothing to check.
    ASSERT_GT(rows.size(), 90);
    const PlistValue document =
        PropertyList::fromFile(Bundle::resourcePath(QStringLiteral("LocalizationDictionary.wordriftdoc")));
    ASSERT_TRUE(document.isDictionary());
    EXPECT_EQ(document[QStringLiteral("application")].toString(), QStringLiteral("Kalvento"));

    QHash<QString, PlistValue> items;
    for (const PlistValue &item : document[QStringLiteral("baseItems")].toArray()) {
        const QString base = item[QStringLiteral("base")].toString();
        // Checked before the insert, which would silently replace the earlier item of the same
        // key.
        EXPECT_FALSE(items.contains(base)) << "duplicate " << base.toStdString();
        items.insert(base, item);
    }
    // Together with the lookup of each row below, equal counts rule out items the table does not
    // have, as long as the table's keys are distinct.
    EXPECT_EQ(items.size(), rows.size());
    // The table spells the kind as a word and the document stores it as a number: a row marked
    // html must have 2 in the document.
    const QHash<QString, qint64> kinds{{QStringLiteral("label"), 0},
                                       {QStringLiteral("message"), 1},
                                       {QStringLiteral("html"), 2},
                                       {QStringLiteral("url"), 3}};
    for (const KeyRow &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        ASSERT_TRUE(items.contains(row.key));
        const PlistValue item = items.value(row.key);
        EXPECT_EQ(item[QStringLiteral("en")], PlistValue(row.en));
        EXPECT_EQ(item[QStringLiteral("de")], PlistValue(row.de));
        EXPECT_EQ(item[QStringLiteral("description")], PlistValue(row.description));
        EXPECT_EQ(item[QStringLiteral("comment")], PlistValue(QString()));
        // Needed before value(), which gives 0 for an unknown word, the same number as for label.
        ASSERT_TRUE(kinds.contains(row.kind));
        EXPECT_EQ(item[QStringLiteral("kind")], PlistValue(kinds.value(row.kind)));
    }
}

TEST_F(ShippedLocalizationDocument, ResolvesTheApplicationNameInBothLanguages)
{
    QXLocalizationDictionary::setDocumentPathForTesting(QString());
    for (const QString &language : {QStringLiteral("de-DE"), QStringLiteral("en-GB")}) {
        // The shared dictionary is dropped before each change of language, so that a lookup cannot
        // be answered from the one used for the language before.
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        setLanguages({language});
        EXPECT_EQ(localizedString(QStringLiteral("APPNAME")), QStringLiteral("Kalvento"));
    }
    // Still runs under en-GB, the last language of the loop. The application's name is the same in
    // both languages, so only this key shows that the language really changes the text.
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")), QStringLiteral("New Group"));
    QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    setLanguages({QStringLiteral("de-DE")});
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")), QStringLiteral("Neue Gruppe"));
}

// The editor writes the document back with the program's own writer; the shipped file is in
// that same form, so a save changes only what was edited.
TEST_F(ShippedLocalizationDocument, IsInTheFormTheWriterProduces)
{
    QFile file(Bundle::resourcePath(QStringLiteral("LocalizationDictionary.wordriftdoc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Compares byte for byte after reading and writing once, so indentation, key order and the
    // final line break count too.
    EXPECT_EQ(PropertyList::toXml(PropertyList::fromXml(bytes)).toStdString(), bytes.toStdString());
}

// Texts are filled in with the same arguments in every language, so a format must hold the
// same placeholders, in the same order, in English and in German.
TEST_F(ShippedLocalizationDocument, EveryFormatHasTheSamePlaceholdersInBothLanguages)
{
    // The alternatives are tried in order: a literal percent sign, then numbered forms such as %1
    // or %1$@, then C formats such as %.0lf. A space is not accepted as a flag, so "100 % der"
    // holds no placeholder.
    static const QRegularExpression placeholder(
        QStringLiteral("%%|%\\d+\\$?[@dDuifgsxXc]?|%[-+#0]*\\d*(?:\\.\\d+)?(?:ll|l|h|z)?[@dDuifgsxXc]"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found << match.next().captured();
        return found;
    };
    const QList<KeyRow> rows = keyRows();
    ASSERT_GT(rows.size(), 90);
    int formats = 0;
    for (const KeyRow &row : rows) {
        const QStringList english = placeholders(row.en);
        // The lists are compared in order, so "%2 %1" in German does not match "%1 %2" in English,
        // even though both hold the same placeholders.
        EXPECT_EQ(placeholders(row.de), english)
            << row.key.toStdString() << ": \"" << row.en.toStdString() << "\" / \"" << row.de.toStdString() << '"';
        formats += english.isEmpty() ? 0 : 1;
    }
    // If the pattern stopped matching, every pair of lists would be empty and equal; this floor
    // makes that fail.
    EXPECT_GE(formats, 5);

    // The pattern itself: C and Qt placeholders are found, in order.
    EXPECT_EQ(placeholders(QStringLiteral("%@ of %d, %.0lf%% and %1 %2")),
              (QStringList{QStringLiteral("%@"), QStringLiteral("%d"), QStringLiteral("%.0lf"), QStringLiteral("%%"),
                           QStringLiteral("%1"), QStringLiteral("%2")}));
}

namespace {

// The text of a C++ string literal's body: the escapes the sources use.
QString literalText(const QString &body)
{
    // Turns literals as written in the sources into the text the program holds at run time, so
    // that they can be compared with the table's keys. Unlike unescape(), it drops the backslash
    // before characters it does not treat specially, so an escaped quote gives a quote.
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) != QLatin1Char('\\') || i + 1 >= body.size()) {
            out += body.at(i);
            continue;
        }
        const QChar next = body.at(++i);
        if (next == QLatin1Char('u') && i + 4 < body.size()) {
            out += QChar(body.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else {
            out += next;
        }
    }
    return out;
}

// A file that cannot be opened counts as empty text.
QString readSource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Searches subfolders as well. QDirIterator promises no sorted order.
QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Every key the sources and layouts name: the literal handed to the lookup (adjacent literals
// joined), the literals of calls that look their argument up, every upper-snake-case literal,
// and every text of a layout file.
QHash<QString, QString> keysNamedBySources()
{
    // Inside a literal, a backslash is taken together with the character after it, so an escaped
    // quote does not end the match. The group repeats over adjacent literals and captures them
    // with their quotes; the next pattern takes that capture apart.
    static const QRegularExpression lookup(
        QStringLiteral("localizedString\\(\\s*QStringLiteral\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)\\)"));
    static const QRegularExpression piece(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    // Needs at least one underscore, so it finds "NEW_GROUP_TITLE" and "Info_Main" but not
    // "APPNAME", which is found only where it is handed to a lookup.
    static const QRegularExpression snake(QStringLiteral("\"([A-Z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+)\""));
    // Calls that take a key and look it up themselves (alerts, panels, menu items, failed file
    // operations): their literals that start in upper case are keys.
    static const QRegularExpression keyCall(QStringLiteral(
        "\\b(?:errorAlert|showErrorSheet|archiveError|addMenuItem|addAction|setLabel|run|fail)\\s*\\(([^;]*);"));
    // Applied to the arguments that keyCall captures, which may run over several lines and nested
    // calls but hold no semicolon. The capital first letter keeps out literals such as lower-case
    // names.
    static const QRegularExpression keyLiteral(
        QStringLiteral("QStringLiteral\\(\\s*\"([A-Z](?:[^\"\\\\]|\\\\.)*)\"\\s*\\)"));
    // Texts marked notr="true" are excluded, since Qt's layouts mark with it what is not to be
    // translated.
    static const QRegularExpression uiText(QStringLiteral("<string(?![^>]*notr=\"true\")[^>]*>([^<]+)</string>"));
    // Upper-snake-case literals that name no text: layout names, environment variables,
    // user-defaults keys.
    static const QSet<QString> notKeys = {
        QStringLiteral("DocumentInfo_Popover"),    QStringLiteral("Search_Popover"),
        QStringLiteral("SortOrder_Popover"),       QStringLiteral("IK_Scanner_downloadURL"),
        QStringLiteral("KALVENTO_BUNDLE_DIR"),     QStringLiteral("KALVENTO_HOST_NAME"),
        QStringLiteral("KALVENTO_USER_FULL_NAME"), QStringLiteral("LC_ALL"),
        QStringLiteral("OMP_THREAD_LIMIT"),        QStringLiteral("PRETTY_HOSTNAME"),
        QStringLiteral("XDG_RUNTIME_DIR"),         QStringLiteral("GTK_THEME")};

    // Maps each key to a file that names it, for the failure message. A later insert replaces an
    // earlier one, so a key used in several files shows just one of them.
    QHash<QString, QString> keys;
    const QString root = QStringLiteral(KALVENTO_SOURCE_DIR);
    for (const QString &path :
         filesUnder(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        const QString source = readSource(path);
        // The extra 1 skips the slash after the root, which leaves a path such as src/main.cpp.
        const QString where = path.mid(root.size() + 1);
        for (auto match = lookup.globalMatch(source); match.hasNext();) {
            QString key;
            // Joins adjacent literals as the compiler does: "Save " followed by "all" becomes the
            // one key "Save all".
            for (auto part = piece.globalMatch(match.next().captured(1)); part.hasNext();)
                key += literalText(part.next().captured(1));
            keys.insert(key, where);
        }
        for (auto call = keyCall.globalMatch(source); call.hasNext();)
            for (auto match = keyLiteral.globalMatch(call.next().captured(1)); match.hasNext();)
                keys.insert(literalText(match.next().captured(1)), where);
        // Covers the whole source and not only calls, so keys that reach a lookup through a
        // variable or a table are found as well. The exceptions apply only here: a name listed
        // there that is passed straight to localizedString() still counts as a key.
        for (auto match = snake.globalMatch(source); match.hasNext();) {
            const QString key = match.next().captured(1);
            if (!notKeys.contains(key))
                keys.insert(key, where);
        }
    }
    for (const QString &path : filesUnder(root + QStringLiteral("/resources/layouts"), {QStringLiteral("*.ui")})) {
        const QString layout = readSource(path);
        for (auto match = uiText.globalMatch(layout); match.hasNext();) {
            QString text = match.next().captured(1);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            // Text of nothing but white space needs no translation. Other text is stored
            // untrimmed, so spaces at its ends are part of the key.
            if (!text.trimmed().isEmpty())
                keys.insert(text, path.mid(root.size() + 1));
        }
    }
    return keys;
}

} // namespace

// A key the code or a layout names but the table lacks would show as itself, in English, in
// the German program.
TEST_F(ShippedLocalizationDocument, EveryKeyOfTheSourcesAndLayoutsHasTextsInBothLanguages)
{
    QHash<QString, KeyRow> table;
    for (const KeyRow &row : keyRows())
        table.insert(row.key, row);
    const QHash<QString, QString> keys = keysNamedBySources();
    // Guards against patterns that no longer match the sources: with few or no keys found, nothing
    // would be missing and the test would pass.
    ASSERT_GT(keys.size(), 150);
    // Layout texts that are signs, not words.
    static const QSet<QString> signs = {QStringLiteral("+"), QStringLiteral("–"), QStringLiteral("-"),
                                        QStringLiteral("?"), QStringLiteral("…")};
    QStringList missing;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (signs.contains(it.key()))
            continue;
        // For an unknown key this is an empty row, which is why the condition below asks the table
        // itself whether the key exists.
        const KeyRow row = table.value(it.key());
        // Rows of kind url only have to exist; their texts are expected to be empty, as the test
        // of the help texts checks.
        const bool isAddress = row.kind == QLatin1String("url");
        if (!table.contains(it.key()) || (!isAddress && (row.en.isEmpty() || row.de.isEmpty())))
            missing << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    }
    // QHash has no fixed order and it can change from run to run; sorting keeps the message the
    // same.
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QLatin1Char('\n')));
}

// The help popovers' HTML: every text there in both languages, well formed, Latin-1 or
// entities (the popover encodes it so), and the only link the manual's address filled in at
// run time; the table itself names no address outside.
TEST_F(ShippedLocalizationDocument, HelpTextsAreWellFormedHtmlInBothLanguages)
{
    QHash<QString, KeyRow> table;
    for (const KeyRow &row : keyRows())
        table.insert(row.key, row);
    // The groups are the closing slash, the name, the attributes and the slash of a self-closing
    // tag. An attribute must have a lower-case name and a value in double quotes; a tag written in
    // another way does not match, and its < is then reported as stray.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z]+)((?:\\s+[a-z]+=\"[^\"<>]*\")*)\\s*(/?)>"));
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    static const QRegularExpression entity(QStringLiteral("&([a-zA-Z]+|#\\d+);"));
    static const QSet<QString> allowedTags = {QStringLiteral("p"),      QStringLiteral("a"),  QStringLiteral("b"),
                                              QStringLiteral("i"),      QStringLiteral("em"), QStringLiteral("br"),
                                              QStringLiteral("strong"), QStringLiteral("ul"), QStringLiteral("li")};
    static const QSet<QString> knownEntities = {
        QStringLiteral("amp"),    QStringLiteral("lt"),    QStringLiteral("gt"),    QStringLiteral("quot"),
        QStringLiteral("bdquo"),  QStringLiteral("ldquo"), QStringLiteral("rdquo"), QStringLiteral("ndash"),
        QStringLiteral("hellip"), QStringLiteral("nbsp")};
    const QStringList keys = {QStringLiteral("Info_Main"),    QStringLiteral("Info_Document"),
                              QStringLiteral("Info_Scanner"), QStringLiteral("Info_Group"),
                              QStringLiteral("Info_Batch"),   QStringLiteral("Info_Folder"),
                              QStringLiteral("Info_Default"), QStringLiteral("HELP_INFO_LINK")};
    for (const QString &key : keys) {
        ASSERT_TRUE(table.contains(key)) << key.toStdString();
        const KeyRow row = table.value(key);
        EXPECT_EQ(row.kind, QStringLiteral("html")) << key.toStdString();
        // Equal texts would mean that one language was copied into the other and never translated.
        EXPECT_NE(row.en, row.de) << key.toStdString();
        for (const QString &text : {row.en, row.de}) {
            SCOPED_TRACE((key + QStringLiteral(": ") + text).toStdString());
            ASSERT_FALSE(text.trimmed().isEmpty());
            // A stack of the elements still open: an opening tag adds its name, a closing tag must
            // match the last one.
            QStringList open;
            // The end of the last tag matched, so that the text between two tags can be checked
            // too.
            qsizetype at = 0;
            for (auto match = tag.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                // In "<p>a < b</p>" the first tag ends at 3 and the next begins at 8, so "a < b"
                // is looked at and its < is reported.
                EXPECT_FALSE(text.mid(at, m.capturedStart() - at).contains(QLatin1Char('<'))) << "a stray <";
                at = m.capturedEnd();
                const QString name = m.captured(2).toLower();
                EXPECT_TRUE(allowedTags.contains(name)) << name.toStdString();
                // Elements with no closing tag never go on the stack, or they would be reported as
                // left open.
                if (name == QLatin1String("br") || !m.captured(4).isEmpty())
                    continue;
                if (m.captured(1).isEmpty()) {
                    open << name;
                } else {
                    // takeLast() must not be called on an empty list, so a closing tag too many
                    // ends the test here.
                    ASSERT_FALSE(open.isEmpty()) << "closes " << name.toStdString() << " that is not open";
                    // For "<b><i></b>" the stack holds b and i, so the closing b meets i and the
                    // wrong nesting is reported.
                    EXPECT_EQ(open.takeLast(), name);
                }
            }
            // The loop looks only at text before a tag, so what follows the last one is checked
            // here. In a text without tags, at is still 0 and the whole of it is searched.
            EXPECT_FALSE(text.mid(at).contains(QLatin1Char('<'))) << "a stray <";
            EXPECT_TRUE(open.isEmpty()) << "left open: " << open.join(u',').toStdString();
            // An ä, U+00E4, may stand as it is, but a low opening quote, U+201E, lies above the
            // limit and has to be written as &bdquo;.
            for (const QChar c : text)
                EXPECT_LT(c.unicode(), 0x100) << "not Latin-1: U+" << QString::number(c.unicode(), 16).toStdString();
            // References by number pass whatever their value; a name must be one of those listed
            // above.
            for (auto match = entity.globalMatch(text); match.hasNext();) {
                const QString name = match.next().captured(1);
                EXPECT_TRUE(name.startsWith(u'#') || knownEntities.contains(name)) << name.toStdString();
            }
            for (auto match = href.globalMatch(text); match.hasNext();)
                EXPECT_EQ(match.next().captured(1), QStringLiteral("%1")) << "an address in the table";
        }
    }
    // The check of the links passes when a text has none, so this one demands that the manual's
    // link is really there.
    EXPECT_TRUE(table.value(QStringLiteral("HELP_INFO_LINK")).en.contains(QStringLiteral("href=\"%1\"")));

    // The addresses are the firm's to set: none is shipped.
    int addresses = 0;
    for (const KeyRow &row : keyRows()) {
        if (row.kind != QLatin1String("url"))
            continue;
        ++addresses;
        EXPECT_TRUE(row.en.isEmpty() && row.de.isEmpty()) << row.key.toStdString();
    }
    // At least two rows of this kind must exist, so that the check for empty texts has been
    // applied to something.
    EXPECT_GE(addresses, 2);
}

// The German texts speak as a German bookkeeper does, and in one set of terms: a record is a
// "Beleg", its tags are "Schlagwörter", a file is saved with "Speichern" as Qt's own buttons say.
TEST_F(ShippedLocalizationDocument, GermanTextsUseOneSetOfBookkeepingTerms)
{
    // The first member is a regular expression, matched with regard to case; the second appears
    // only in the failure message.
    struct Term
    {
        const char *avoided;
        const char *preferred;
    };
    // The word borders decide what is hit: "Dokumente" is, "Dokumentation" is not. The adjective
    // "sicher" stays allowed, since the pattern asks for an ending such as n or t. "Audit" has no
    // border at its end, so compounds that begin with it are caught as well.
    const Term terms[] = {
        {"\\bDokument(e|s|en)?\\b", "Beleg"}, {"\\b(ge)?sicher(n|t|te|ten)\\b|\\bSichern\\b", "speichern"},
        {"\\bTags\\b", "Schlagwörter"},       {"\\bAblage\\b", "Datei"},
        {"\\bVoucher\\b", "Beleg"},           {"\\bAudit", "Prüfprotokoll"},
    };
    // Collects all hits before failing, so that one run shows each text to be changed.
    QStringList found;
    for (const KeyRow &row : keyRows()) {
        for (const Term &term : terms) {
            const QRegularExpression avoided(QString::fromUtf8(term.avoided));
            if (avoided.match(row.de).hasMatch())
                found << QStringLiteral("%1: \"%2\" (say %3)").arg(row.key, row.de, QString::fromUtf8(term.preferred));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// "HELP_INFO_LINK" holds "%1" where the manual's address goes: shown as it stands it would be a
// dead link, so every help text takes it from WebAddress::helpInfoLink().
TEST_F(ShippedLocalizationDocument, OnlyTheWebAddressHelperLooksUpTheManualLink)
{
    const QString root = QStringLiteral(KALVENTO_SOURCE_DIR);
    QStringList found;
    for (const QString &path :
         filesUnder(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        // The dot at the end covers both the header and the source file of the helper, the one
        // place where the key may stand.
        if (path.contains(QLatin1String("/localisation/WebAddress.")))
            continue;
        // The quotes belong to the search text, so a comment that mentions the key without them
        // does not count.
        if (readSource(path).contains(QLatin1String("\"HELP_INFO_LINK\"")))
            found << path.mid(root.size() + 1);
    }
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}
