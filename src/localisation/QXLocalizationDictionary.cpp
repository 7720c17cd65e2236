// Placeholder until the table is read from the localisation document.
#include "localisation/QXLocalizationDictionary.h"

QXLocalizationDictionary *QXLocalizationDictionary::sharedLocalizationDictionary()
{
    static QXLocalizationDictionary dictionary;
    return &dictionary;
}

QString QXLocalizationDictionary::localizedStringForDictionaryString(const QString &key) const
{
    return key;
}

void QXLocalizationDictionary::reloadLocalizationDictionary() {}

QString QXLocalizationDictionary::fullLanguageForLanguage(const QString &) const
{
    return QStringLiteral("Unknown");
}

QString QXLocalizationDictionary::language() const
{
    return QStringLiteral("en");
}

QString localizedString(const QString &key)
{
    return key.isEmpty()
               ? key
               : QXLocalizationDictionary::sharedLocalizationDictionary()->localizedStringForDictionaryString(key);
}
