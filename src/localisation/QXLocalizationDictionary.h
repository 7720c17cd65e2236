#pragma once

#include <QHash>
#include <QString>

// The application-wide table from localisation key to the text of the interface language.
class QXLocalizationDictionary
{
public:
    static QXLocalizationDictionary *sharedLocalizationDictionary();

    QString localizedStringForDictionaryString(const QString &key) const;
    void reloadLocalizationDictionary();
    QString fullLanguageForLanguage(const QString &code) const;
    QString language() const;
};

// The text of `key` in the interface language; the key itself when there is none.
// The empty text comes back unchanged without a lookup.
QString localizedString(const QString &key);
