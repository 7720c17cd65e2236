#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

class PlistValue;

// The application-wide table from localisation key to the text of the interface language.
// The language is chosen once per process; the table is read from the bundle's localisation
// document and replaced as a whole on reload, so lookups from any thread see either the old
// or the new table, never a half-built one.
class QXLocalizationDictionary
{
public:
    using Table = QHash<QString, QString>;

    static QXLocalizationDictionary *sharedLocalizationDictionary();

    QString localizedStringForDictionaryString(const QString &key) const;
    void reloadLocalizationDictionary();
    QString fullLanguageForLanguage(const QString &code) const;
    QString language() const { return m_language; }
    // A copy of the current table: key to text, only for keys that have a text.
    Table localizationDictionary() const;

    // The interface language for an ordered list of preferred languages ("de-DE", "zh-Hans-CN",
    // "German", ...); "en" for an empty list.
    static QString chooseLocalizationLanguage(const QStringList &preferredLanguages);
    // The user default "AppleLanguages" when set, else the system's UI languages.
    static QStringList preferredLanguages();
    static QStringList preferredLanguagesFrom(const std::optional<QStringList> &appleLanguages,
                                              const QStringList &systemLanguages);
    // Key to text of `language` for the items of a localisation document; empty for anything
    // that is not one.
    static Table tableFromDocument(const PlistValue &document, const QString &language);
    // Where the localisation document is read from.
    static QString documentPath();

    // Test hooks: read the document from elsewhere (empty restores the bundle's), and forget
    // the shared instance so that the next use chooses the language again. Only safe while no
    // other thread uses the table.
    static void setDocumentPathForTesting(const QString &path);
    static void resetSharedLocalizationDictionaryForTesting();
    static bool isSharedLocalizationDictionaryCreatedForTesting();

private:
    explicit QXLocalizationDictionary(const QString &language);
    std::shared_ptr<const Table> table() const;

    const QString m_language;
    mutable std::mutex m_tableMutex;
    std::shared_ptr<const Table> m_table;
};

// The text of `key` in the interface language; the key itself when there is none.
// The empty text comes back unchanged without a lookup.
QString localizedString(const QString &key);
