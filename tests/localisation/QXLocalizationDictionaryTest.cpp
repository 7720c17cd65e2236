/*
 * Checks how a key becomes the text shown: the preferred languages settle one language, the
 * document's items are reduced to a table for it, and a key without a usable text stands for
 * itself. Tests that use a document write it before the first lookup, because that lookup makes
 * the shared table, which then stays until a reload or reset. The choice of language is also
 * tested alone through static functions that need no document. The last test runs lookups on
 * several threads against repeated reloads.
 */
#include "LocalizationFixture.h"

#include <QLocale>
#include <atomic>
#include <thread>
#include <vector>

namespace {

const QString kDe = QStringLiteral("de");
const QString kEn = QStringLiteral("en");

// An empty string still makes a column, which is a different case from a column left out; tests
// for the latter build their dictionary by hand.
PlistDictionary texts(const QString &en, const QString &de)
{
    return PlistDictionary{{kEn, PlistValue(en)}, {kDe, PlistValue(de)}};
}

} // namespace

using LocalizationLookup = LocalizationFixture;

TEST_F(LocalizationLookup, EmptyTextStaysEmptyWithoutMakingTheTable)
{
    // This item has an empty base, so a table lookup of the empty text could answer x or y. The
    // empty result shows that the document plays no part.
    writeDocument({item(QString(), texts(QStringLiteral("x"), QStringLiteral("y")))});
    EXPECT_EQ(localizedString(QString()), QString());
    // The first call passed a null string and this one an empty string that is not null; both must
    // return before the table is made.
    EXPECT_EQ(localizedString(QStringLiteral("")), QString());
    EXPECT_FALSE(QXLocalizationDictionary::isSharedLocalizationDictionaryCreatedForTesting());
    // Only the side effect matters here: the first text that is not empty creates the shared
    // instance.
    localizedString(QStringLiteral("OK"));
    EXPECT_TRUE(QXLocalizationDictionary::isSharedLocalizationDictionaryCreatedForTesting());
}

// Both strings are UTF-8. Where expected equals key, the case is about falling back.
struct LookupCase
{
    const char *key;
    const char *expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of its
// type; otherwise a failure shows the struct's raw bytes.
void PrintTo(const LookupCase &c, std::ostream *os)
{
    *os << c.key;
}

// Running the fixture for each parameter gives each case a new directory and a newly made table.
class LocalizationLookupTable : public LocalizationFixture, public ::testing::WithParamInterface<LookupCase>
{};

TEST_P(LocalizationLookupTable, ResolvesOrFallsBackToTheKey)
{
    // Has texts but no base, so there is no key to file it under.
    PlistDictionary noBase = texts(QStringLiteral("e"), QStringLiteral("no base"));
    // For a repeated key the later item decides, even when it has no German text. TAKEN_BACK first
    // gets erste, then loses it to the English-only item and shows its key; LAST_WINS goes from
    // erste to zweite. The number 7, the item without a base and the plain string must be passed
    // over without spoiling their neighbours.
    writeDocument({
        item(QStringLiteral("TRANSLATED"), texts(QStringLiteral("New Group"), QStringLiteral("Neue Gruppe"))),
        item(QStringLiteral("EMPTY_TEXT"), texts(QStringLiteral("Empty"), QString())),
        item(QStringLiteral("ENGLISH_ONLY"), PlistDictionary{{kEn, PlistValue("Only English")}}),
        item(QStringLiteral("TAKEN_BACK"), texts(QStringLiteral("first"), QStringLiteral("erste"))),
        item(QStringLiteral("TAKEN_BACK"), PlistDictionary{{kEn, PlistValue("second")}}),
        item(QStringLiteral("LAST_WINS"), texts(QStringLiteral("first"), QStringLiteral("erste"))),
        item(QStringLiteral("LAST_WINS"), texts(QStringLiteral("second"), QStringLiteral("zweite"))),
        item(QStringLiteral("NOT_A_TEXT"), PlistDictionary{{kDe, PlistValue(7)}}),
        PlistValue(noBase),
        PlistValue(QStringLiteral("not an item")),
        item(QStringLiteral("Trailing space "),
             texts(QStringLiteral("x "), QStringLiteral("Leerzeichen\tund\nZeile "))),
    });
    // The region has to be dropped for this to match the de column.
    setLanguages({QStringLiteral("de-DE")});
    EXPECT_EQ(localizedString(QString::fromUtf8(GetParam().key)), QString::fromUtf8(GetParam().expected));
}

// ENGLISH_ONLY shows that English is no second choice: without a German text the key itself is
// shown. The last case keeps the space at the end of both key and text, and the tab and line break
// inside the text, so nothing is trimmed or folded on the way.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizationLookupTable,
                         ::testing::Values(LookupCase{"TRANSLATED", "Neue Gruppe"},
                                           LookupCase{"EMPTY_TEXT", "EMPTY_TEXT"},
                                           LookupCase{"ENGLISH_ONLY", "ENGLISH_ONLY"},
                                           LookupCase{"TAKEN_BACK", "TAKEN_BACK"}, LookupCase{"LAST_WINS", "zweite"},
                                           LookupCase{"NOT_A_TEXT", "NOT_A_TEXT"},
                                           LookupCase{"Unknown key.", "Unknown key."},
                                           LookupCase{"Trailing space ", "Leerzeichen\tund\nZeile "}));

TEST_F(LocalizationLookup, TableHoldsOnlyKeysWithATextOfTheLanguage)
{
    writeDocument({
        item(QStringLiteral("A"), texts(QStringLiteral("a"), QStringLiteral("ä"))),
        item(QStringLiteral("EMPTY"), texts(QStringLiteral("e"), QString())),
        item(QStringLiteral("EN_ONLY"), PlistDictionary{{kEn, PlistValue("en")}}),
    });
    setLanguages({QStringLiteral("de")});
    // EMPTY is in the table with an empty text, while EN_ONLY is absent. Both show their key in
    // the end, but for EMPTY that is decided at lookup and not when the table is made.
    const QXLocalizationDictionary::Table expected{{QStringLiteral("A"), QStringLiteral("ä")},
                                                   {QStringLiteral("EMPTY"), QString()}};
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary(), expected);
}

struct LanguageCase
{
    // In order of preference; the entries may be language codes or English language names.
    QStringList preferred;
    const char *language;
};

void PrintTo(const LanguageCase &c, std::ostream *os)
{
    *os << c.preferred.join(QLatin1Char(',')).toStdString();
}

// The function under test is static and works on its argument alone, so the document fixture is
// not needed.
class LocalizationLanguageChoice : public ::testing::TestWithParam<LanguageCase>
{};

TEST_P(LocalizationLanguageChoice, TakesTheFirstPreferredLanguage)
{
    EXPECT_EQ(QXLocalizationDictionary::chooseLocalizationLanguage(GetParam().preferred),
              QString::fromLatin1(GetParam().language));
}

// An empty list gives en. Otherwise the first entry alone decides: Norwegian before de gives nb. A
// region is cut off, so pt-BR becomes pt and zh-Hans-CN becomes zh-Hans, but the four parts of
// a-b-c-d stay as they are. A known English name turns into its code, and an unknown one such as
// Klingon passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizationLanguageChoice,
                         ::testing::Values(LanguageCase{{}, "en"}, LanguageCase{{"pt-BR", "en"}, "pt"},
                                           LanguageCase{{"de-DE"}, "de"}, LanguageCase{{"zh-Hans-CN"}, "zh-Hans"},
                                           LanguageCase{{"en"}, "en"}, LanguageCase{{"a-b-c-d"}, "a-b-c-d"},
                                           LanguageCase{{"German"}, "de"}, LanguageCase{{"Norwegian", "de"}, "nb"},
                                           LanguageCase{{"English"}, "en"}, LanguageCase{{"Klingon"}, "Klingon"},
                                           LanguageCase{{"en-US", "German"}, "en"}));

struct PreferredCase
{
    // Becomes part of the test's name, so it may hold only ASCII letters, digits and underscores
    // and must be unique in the suite.
    const char *name;
    // No value means that the user default is not set, which differs from a default set to an
    // empty list.
    std::optional<QStringList> appleLanguages;
    QStringList system;
    QStringList expected;
};

void PrintTo(const PreferredCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocalizationPreferredLanguages : public ::testing::TestWithParam<PreferredCase>
{};

TEST_P(LocalizationPreferredLanguages, UserDefaultBeforeSystem)
{
    EXPECT_EQ(QXLocalizationDictionary::preferredLanguagesFrom(GetParam().appleLanguages, GetParam().system),
              GetParam().expected);
}

// A user default that is set wins even when empty: emptyUserDefault gives an empty list although
// the system offers fr-FR. The system's list counts only without a default, and the POSIX locale C
// is left out of it because it names no language.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizationPreferredLanguages,
                         ::testing::Values(PreferredCase{"userDefault", QStringList{"German"}, {"fr-FR"}, {"German"}},
                                           PreferredCase{"emptyUserDefault", QStringList{}, {"fr-FR"}, {}},
                                           PreferredCase{"system", std::nullopt, {"fr-FR", "fr"}, {"fr-FR", "fr"}},
                                           PreferredCase{"posixLocale", std::nullopt, {"C"}, {}},
                                           PreferredCase{"noSystemLanguage", std::nullopt, {}, {}}),
                         [](const ::testing::TestParamInfo<PreferredCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(LocalizationLookup, LanguageComesFromTheUserDefault)
{
    writeDocument({item(QStringLiteral("OK"), texts(QStringLiteral("OK"), QStringLiteral("OK")))});
    // The document has no pt column, yet pt is the answer: the choice neither looks at the columns
    // nor moves on to en.
    setLanguages({QStringLiteral("pt-BR"), QStringLiteral("en")});
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), QStringLiteral("pt"));
}

TEST_F(LocalizationLookup, SingleEntryUserDefaultIsALanguageName)
{
    // Stored as a plain string instead of a list, so this also covers reading a default of that
    // type. No document exists, and the language is settled all the same.
    UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringLiteral("German"));
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), kDe);
}

TEST_F(LocalizationLookup, WithoutUserDefaultTheSystemLanguagesDecide)
{
    // The system's languages differ between machines, so the expected value is worked out with the
    // same two functions. This proves only that the shared instance feeds them the system's list
    // when no default is set.
    const QString expected = QXLocalizationDictionary::chooseLocalizationLanguage(
        QXLocalizationDictionary::preferredLanguagesFrom(std::nullopt, QLocale::system().uiLanguages()));
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), expected);
}

TEST_F(LocalizationLookup, LanguageWithoutColumnShowsEveryKey)
{
    const QStringList keys{QStringLiteral("NEW_GROUP_TITLE"), QStringLiteral("Error!"), QStringLiteral("OK")};
    PlistArray items;
    // The suffixes make both texts differ from the key, so a German or English text shown by
    // mistake would be noticed.
    for (const QString &key : keys)
        items.append(item(key, texts(key + QStringLiteral(" en"), key + QStringLiteral(" de"))));
    writeDocument(items);
    setLanguages({QStringLiteral("zh-Hans-CN")});
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), QStringLiteral("zh-Hans"));
    for (const QString &key : keys)
        EXPECT_EQ(localizedString(key), key);
}

TEST_F(LocalizationLookup, ReloadTakesNewTextsAndKeepsTheLanguage)
{
    writeDocument(
        {item(QStringLiteral("NEW_GROUP_TITLE"), texts(QStringLiteral("New Group"), QStringLiteral("Neue Gruppe")))});
    setLanguages({QStringLiteral("de-AT")});
    // This lookup makes the table and fixes the language as de. The rest of the test depends on
    // that, hence the assertion that stops it.
    ASSERT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")), QStringLiteral("Neue Gruppe"));

    writeDocument({item(QStringLiteral("NEW_GROUP_TITLE"), texts(QStringLiteral("Group"), QStringLiteral("Gruppe")))});
    // Changing the default now must have no effect, since a reload reads the document again but
    // not the languages.
    setLanguages({QStringLiteral("en")});
    // Until the reload the old table stays.
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")), QStringLiteral("Neue Gruppe"));
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    // Group here would mean that the reload had switched to English.
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")), QStringLiteral("Gruppe"));
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), kDe);
}

struct BrokenDocumentCase
{
    // Also serves as the suffix of the test's name.
    const char *name;
    const char *bytes; // nullptr: no file at all
};

void PrintTo(const BrokenDocumentCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocalizationBrokenDocument : public LocalizationFixture, public ::testing::WithParamInterface<BrokenDocumentCase>
{};

TEST_P(LocalizationBrokenDocument, EveryKeyStandsForItself)
{
    // The emptyFile case has a pointer to an empty string, not a null one, so it does write a file
    // of zero bytes.
    if (GetParam().bytes)
        writeBytes(GetParam().bytes);
    setLanguages({QStringLiteral("de")});
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")), QStringLiteral("NEW_GROUP_TITLE"));
    EXPECT_EQ(localizedString(QStringLiteral("File not found.")), QStringLiteral("File not found."));
    // Checked apart from the lookups, which would also return the key if the table held other
    // entries or empty texts.
    EXPECT_TRUE(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary().isEmpty());
}

// Several cases contain NEW_GROUP_TITLE where a lenient reader might pick it up. The truncated one
// breaks off inside the German text, and Neue must not be shown; rootIsArray holds a complete
// item, but not under baseItems.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationBrokenDocument,
    ::testing::Values(
        BrokenDocumentCase{"missing", nullptr}, BrokenDocumentCase{"emptyFile", ""},
        BrokenDocumentCase{"notXml", "\x89PNG garbage"},
        BrokenDocumentCase{"truncated", "<plist version=\"1.0\"><dict><key>baseItems</key><array><dict><key>base</key>"
                                        "<string>NEW_GROUP_TITLE</string><key>de</key><string>Neue"},
        BrokenDocumentCase{"rootIsArray", "<plist><array><dict><key>base</key><string>NEW_GROUP_TITLE</string>"
                                          "<key>de</key><string>Neue Gruppe</string></dict></array></plist>"},
        BrokenDocumentCase{"noBaseItems",
                           "<plist><dict><key>application</key><string>Kalvento</string></dict></plist>"},
        BrokenDocumentCase{"baseItemsNotArray",
                           "<plist><dict><key>baseItems</key><string>NEW_GROUP_TITLE</string></dict></plist>"}),
    [](const ::testing::TestParamInfo<BrokenDocumentCase> &info) { return std::string(info.param.name); });

// Codes match exactly: DE is unknown although de is German, and no does not stand in for nb. The
// code zh-Hans can be the chosen language and still has no name here. The names do not come from
// the document, so none is written.
TEST(LocalizationLanguageNames, EnglishNameOfEachCode)
{
    const std::vector<std::pair<const char *, const char *>> names{
        {"de", "German"},    {"en", "English"},      {"nl", "Dutch"},   {"fr", "French"},     {"es", "Spanish"},
        {"it", "Italian"},   {"da", "Danish"},       {"sv", "Swedish"}, {"pt", "Portuguese"}, {"fi", "Finnish"},
        {"nb", "Norwegian"}, {"zh-Hans", "Unknown"}, {"DE", "Unknown"}, {"", "Unknown"},      {"no", "Unknown"}};
    const QXLocalizationDictionary *dictionary = QXLocalizationDictionary::sharedLocalizationDictionary();
    for (const auto &[code, name] : names)
        EXPECT_EQ(dictionary->fullLanguageForLanguage(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
}

// Lookups on several threads while the table is reloaded over and over: every answer is a
// whole table's text, never a torn or missing one.
TEST_F(LocalizationLookup, LookupsDuringReloadsSeeAWholeTable)
{
    // A generation's text is the key plus its digit, so A reads as A1 or A2. A bare A would be the
    // fallback for a missing entry and counts as bad.
    const QStringList keys{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    auto writeGeneration = [&](const QString &suffix) {
        PlistArray items;
        for (const QString &key : keys)
            items.append(item(key, PlistDictionary{{kDe, PlistValue(key + suffix)}}));
        writeDocument(items);
    };
    // Document and language must be in place before the threads start, because whichever thread
    // comes first makes the table from them.
    writeGeneration(QStringLiteral("1"));
    setLanguages({QStringLiteral("de")});

    constexpr int kThreads = 8;
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<long> lookups{0};
    // Sized in advance so that each thread writes only its own element and needs no lock; the
    // elements are read after the join.
    std::vector<const QXLocalizationDictionary *> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    // The threads also race to make the shared table.
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it. Everything else is
        // captured by reference, so the threads must be joined before these locals go away.
        threads.emplace_back([&, t] {
            seen[t] = QXLocalizationDictionary::sharedLocalizationDictionary();
            while (!stop.load()) {
                for (const QString &key : keys) {
                    const QString text = localizedString(key);
                    if (text != key + QLatin1Char('1') && text != key + QLatin1Char('2'))
                        bad.fetch_add(1);
                    lookups.fetch_add(1);
                }
            }
        });
    }
    // The main thread takes part in the race to create the instance as well.
    QXLocalizationDictionary *shared = QXLocalizationDictionary::sharedLocalizationDictionary();
    for (int round = 0; round < 200; ++round) {
        // Round 0 writes 2 over the initial 1, round 1 writes 1 again and so on, so each reload
        // really changes the texts.
        writeGeneration(round % 2 ? QStringLiteral("1") : QStringLiteral("2"));
        shared->reloadLocalizationDictionary();
        EXPECT_EQ(shared->localizationDictionary().size(), keys.size());
    }
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(bad.load(), 0);
    // With no lookups at all bad would be 0 too, so this keeps the check above from passing
    // emptily.
    EXPECT_GT(lookups.load(), 0);
    for (const QXLocalizationDictionary *instance : seen)
        EXPECT_EQ(instance, shared);
}
