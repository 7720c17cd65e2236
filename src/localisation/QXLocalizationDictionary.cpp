/*
 * Looks up the texts of one language in a table read from a property list document.
 * localizedString() asks the shared dictionary, which is created on first use with a language
 * chosen from the user's preferences. Lookups take a shared pointer to a table that is never
 * changed, so a reload can swap in a new one while they run. A text without a translation comes
 * back as its own key.
 */
#include "localisation/QXLocalizationDictionary.h"

#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QLocale>
#include <array>
#include <atomic>
#include <utility>

namespace {

struct LanguageName
{
    const char *code;
    const char *name;
};

// Read in both directions: from code to name for display, and from English name to code when a
// preference holds "German" instead of "de".
constexpr std::array<LanguageName, 11> kLanguageNames{{
    {"de", "German"},
    {"en", "English"},
    {"nl", "Dutch"},
    {"fr", "French"},
    {"es", "Spanish"},
    {"it", "Italian"},
    {"da", "Danish"},
    {"sv", "Swedish"},
    {"pt", "Portuguese"},
    {"fi", "Finnish"},
    {"nb", "Norwegian"},
}};

// Guards creating and deleting the shared dictionary; once it exists, g_shared is read without it.
std::mutex g_sharedMutex;
std::atomic<QXLocalizationDictionary *> g_shared{nullptr};

std::mutex g_pathMutex;
QString g_documentPathForTesting;

} // namespace

QXLocalizationDictionary::QXLocalizationDictionary(const QString &language) : m_language(language)
{
    reloadLocalizationDictionary();
}

QXLocalizationDictionary *QXLocalizationDictionary::sharedLocalizationDictionary()
{
    // Double-checked creation instead of a function-local static, so that tests can observe
    // and undo it.
    QXLocalizationDictionary *shared = g_shared.load(std::memory_order_acquire);
    if (shared)
        return shared;
    std::lock_guard lock(g_sharedMutex);
    // Another thread may have created it between the first load and the lock. The mutex already
    // orders this read, so relaxed is enough.
    shared = g_shared.load(std::memory_order_relaxed);
    if (!shared) {
        shared = new QXLocalizationDictionary(chooseLocalizationLanguage(preferredLanguages()));
        // Pairs with the acquire load above: a thread that sees the pointer also sees the fully
        // built object.
        g_shared.store(shared, std::memory_order_release);
    }
    return shared;
}

QString QXLocalizationDictionary::localizedStringForDictionaryString(const QString &key) const
{
    // Holding the table until the return keeps `it` valid even if a reload replaces the table
    // meanwhile.
    const std::shared_ptr<const Table> current = table();
    const auto it = current->constFind(key);
    if (it == current->cend() || it->isEmpty())
        return key;
    return *it;
}

void QXLocalizationDictionary::reloadLocalizationDictionary()
{
    // The file is read and the table built before the lock is taken, so lookups wait only for the
    // swap.
    auto rebuilt = std::make_shared<const Table>(tableFromDocument(PropertyList::fromFile(documentPath()), m_language));
    std::shared_ptr<const Table> previous;
    {
        std::lock_guard lock(m_tableMutex);
        previous = std::exchange(m_table, std::move(rebuilt));
    }
    // The old table is freed here, outside the lock, unless a lookup still holds it.
}

QString QXLocalizationDictionary::fullLanguageForLanguage(const QString &code) const
{
    for (const LanguageName &entry : kLanguageNames)
        if (code == QLatin1String(entry.code))
            return QString::fromLatin1(entry.name);
    return QStringLiteral("Unknown");
}

// The caller gets a copy, which later reloads do not change.
QXLocalizationDictionary::Table QXLocalizationDictionary::localizationDictionary() const
{
    return *table();
}

// Only the first preference counts. "de-DE" gives "de" and "zh-Hans-CN" gives "zh-Hans"; an entry
// with one part or more than three stays whole. A language outside kLanguageNames is returned as
// it is.
QString QXLocalizationDictionary::chooseLocalizationLanguage(const QStringList &preferredLanguages)
{
    if (preferredLanguages.isEmpty())
        return QStringLiteral("en");
    const QString &entry = preferredLanguages.constFirst();
    const QStringList parts = entry.split(QLatin1Char('-'));
    QString language = entry;
    if (parts.size() == 2)
        language = parts.at(0);
    else if (parts.size() == 3)
        language = parts.at(0) + QLatin1Char('-') + parts.at(1);
    for (const LanguageName &name : kLanguageNames)
        if (language == QLatin1String(name.name))
            return QString::fromLatin1(name.code);
    return language;
}

QStringList QXLocalizationDictionary::preferredLanguages()
{
    const QString key = QStringLiteral("AppleLanguages");
    std::optional<QStringList> appleLanguages;
    // Tested separately because a key that is not set must stay distinct from a list stored empty.
    if (UserDefaults::contains(key))
        appleLanguages = UserDefaults::stringListForKey(key);
    return preferredLanguagesFrom(appleLanguages, QLocale::system().uiLanguages());
}

QStringList QXLocalizationDictionary::preferredLanguagesFrom(const std::optional<QStringList> &appleLanguages,
                                                             const QStringList &systemLanguages)
{
    // A stored list wins even when it is empty; chooseLocalizationLanguage() then settles on "en".
    // The same happens when nothing is left of the system's languages below.
    if (appleLanguages)
        return *appleLanguages;
    QStringList languages = systemLanguages;
    // The C locale names no language; left alone it would become the language "C".
    languages.removeAll(QStringLiteral("C"));
    languages.removeAll(QStringLiteral("POSIX"));
    return languages;
}

QXLocalizationDictionary::Table QXLocalizationDictionary::tableFromDocument(const PlistValue &document,
                                                                            const QString &language)
{
    Table result;
    const PlistArray items = document[QStringLiteral("baseItems")].toArray();
    for (const PlistValue &item : items) {
        const PlistValue base = item[QStringLiteral("base")];
        if (!base.isString())
            continue;
        // A later item without a text takes back what an earlier one with the same base gave.
        const PlistValue text = item[language];
        // A later text for the same base replaces the earlier one, so the last item decides.
        if (text.isString())
            result.insert(base.toString(), text.toString());
        else
            result.remove(base.toString());
    }
    return result;
}

QString QXLocalizationDictionary::documentPath()
{
    {
        // The lock covers copying the path, as a test may set it from another thread.
        std::lock_guard lock(g_pathMutex);
        if (!g_documentPathForTesting.isEmpty())
            return g_documentPathForTesting;
    }
    return Bundle::resourcePath(QStringLiteral("LocalizationDictionary.wordriftdoc"));
}

// Takes effect at the next load; a table already built stays until reloadLocalizationDictionary()
// is called.
void QXLocalizationDictionary::setDocumentPathForTesting(const QString &path)
{
    std::lock_guard lock(g_pathMutex);
    g_documentPathForTesting = path;
}

// Deletes the object, so pointers handed out by sharedLocalizationDictionary() must no longer be
// in use. The next call there creates a new one.
void QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting()
{
    std::lock_guard lock(g_sharedMutex);
    delete g_shared.exchange(nullptr, std::memory_order_acq_rel);
}

bool QXLocalizationDictionary::isSharedLocalizationDictionaryCreatedForTesting()
{
    return g_shared.load(std::memory_order_acquire) != nullptr;
}

// The returned pointer keeps its table alive after the lock is released, so callers can read it
// without locking.
std::shared_ptr<const QXLocalizationDictionary::Table> QXLocalizationDictionary::table() const
{
    std::lock_guard lock(m_tableMutex);
    return m_table;
}

QString localizedString(const QString &key)
{
    // An empty key returns before the shared dictionary would be created.
    if (key.isEmpty())
        return key;
    return QXLocalizationDictionary::sharedLocalizationDictionary()->localizedStringForDictionaryString(key);
}
