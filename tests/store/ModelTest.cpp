/*
 * Pins down how the store's model classes present themselves to the archive: the keys they code
 * and their order, what a new object holds, and how a nil field reads back. Two parameterised
 * suites carry the bulk, building objects from the class name in a table row. The plain tests
 * after them cover typed accessors, refused values, change signals, parent links and the voucher
 * counter. Values written by key are read back through the typed getters and the other way round,
 * so both views of a field must agree.
 */
#include "localisation/QXLocalizationDictionary.h"
#include "platform/archive/Archivable.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"
#include "store/KalventoPreferences.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Uses the ordinary constructors, so the object carries its defaults; the registered factories and
// createForDecoding() leave the fields nil instead. A name that matches none of the four
// comparisons falls through to KalventoPreferences, so a new model class needs its own branch here
// before it gets rows in the tables.
std::shared_ptr<KalventoDatabaseObject> makeNew(const QString &className)
{
    if (className == QLatin1String("KalventoContainer"))
        return std::make_shared<KalventoContainer>();
    if (className == QLatin1String("KalventoGroup"))
        return std::make_shared<KalventoGroup>();
    if (className == QLatin1String("KalventoDocument"))
        return std::make_shared<KalventoDocument>();
    if (className == QLatin1String("KalventoLogObject"))
        return std::make_shared<KalventoLogObject>();
    return std::make_shared<KalventoPreferences>();
}

// One row for each model class. The class name also becomes the test's name suffix, so it must be
// unique in the table and hold only letters, digits and underscores, as GoogleTest demands.
struct ClassCase
{
    const char *className;
    // Compared as a list, so the order counts as much as the names: swapping two keys in a class
    // fails its row.
    QStringList coderKeys;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClassCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ClassCase &c, std::ostream *os)
{
    *os << c.className;
}

class ModelClasses : public ::testing::TestWithParam<ClassCase>
{};

// Both lists must match exactly. The class chain runs from the concrete class up to NSObject,
// which for a group gives KalventoGroup, KalventoDatabaseObject, NSObject.
TEST_P(ModelClasses, CodeTheirFieldsUnderTheirNamesInOrder)
{
    const auto object = makeNew(QString::fromLatin1(GetParam().className));
    EXPECT_EQ(object->coderKeys(), GetParam().coderKeys);
    EXPECT_EQ(object->archiveClassChain(),
              (QStringList{QString::fromLatin1(GetParam().className), QStringLiteral("KalventoDatabaseObject"),
                           QStringLiteral("NSObject")}));
}

// Looks the class up by its archived name, as opposed to makeNew, which calls the constructor
// directly. An object from the factory must hold no defaults, so that a key absent from an archive
// can be told from one stored with the default value.
TEST_P(ModelClasses, RegisteredFactoryMakesAnObjectWhoseFieldsAreAllNil)
{
    const ArchivableFactory factory = ArchiveClassRegistry::factoryForClass(QString::fromLatin1(GetParam().className));
    // Has to stop the test here, because the next step calls the factory.
    ASSERT_TRUE(factory);
    const auto object = std::dynamic_pointer_cast<KalventoDatabaseObject>(factory());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->archiveClassName(), QString::fromLatin1(GetParam().className));
    // Covers uniqueID, creationDate and properties too, so the factory may not generate an ID or a
    // date either. The key is added to the message because the loop shares one expectation.
    for (const QString &key : GetParam().coderKeys)
        EXPECT_TRUE(object->storedValue(key).isNil()) << qPrintable(key);
}

// Two objects are made only to compare their IDs; the remaining checks look at the first one.
TEST_P(ModelClasses, NewObjectsGetAUniqueIDCreationDateAndEmptyMutableProperties)
{
    const auto a = makeNew(QString::fromLatin1(GetParam().className));
    const auto b = makeNew(QString::fromLatin1(GetParam().className));
    EXPECT_NE(a->uniqueID(), b->uniqueID());
    // QUuid's default text is lower case in braces. This check and the next one rule that form
    // out, so the ID must be upper case and bare.
    EXPECT_EQ(a->uniqueID(), a->uniqueID().toUpper());
    EXPECT_FALSE(a->uniqueID().contains(QLatin1Char('{')));
    EXPECT_TRUE(a->creationDate().isValid());
    EXPECT_TRUE(a->storedValue(QStringLiteral("properties")).isDictionary());
    // Mutability is checked apart from emptiness, since an empty but immutable dictionary would
    // pass the last check and still break this rule.
    EXPECT_TRUE(a->storedValue(QStringLiteral("properties")).isMutable());
    EXPECT_TRUE(a->properties().isEmpty());
}

// Five rows times three tests give fifteen cases, each ending in its class name. Keys are matched
// letter for letter, validationPosssible included, so renaming one here or in a class changes what
// is expected of the archive.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelClasses,
    ::testing::Values(
        ClassCase{
            "KalventoContainer",
            {"uniqueID", "creationDate", "containerTitle", "containerDescription", "groups", "logs", "properties"}},
        ClassCase{"KalventoGroup",
                  {"uniqueID", "creationDate", "groupTitle", "groupDescription", "documents", "groupColorTag",
                   "isLocked", "hasMonitoredFolder", "folderPath", "properties"}},
        ClassCase{"KalventoLogObject",
                  {"uniqueID", "creationDate", "logKind", "objectUniqueID", "logText", "properties"}},
        ClassCase{"KalventoDocument",
                  {"uniqueID",         "creationDate",  "fileDate", "modificationDate", "string",    "path",
                   "iconPath",         "name",          "title",    "extension",        "fileKind",  "fileType",
                   "slipNumber",       "contentString", "fileSize", "comment",          "note",      "dateAdded",
                   "documentColorTag", "isLocked",      "tags",     "fileID",           "properties"}},
        ClassCase{"KalventoPreferences",
                  {"uniqueID",
                   "creationDate",
                   "isFirstStartEverDone",
                   "isSetupDone",
                   "isFirstSaveDone",
                   "autoSaveBOOL",
                   "autoLockDocuments",
                   "autoVoucherNumbering",
                   "voucherNumber",
                   "voucherPrefix",
                   "voucherSuffix",
                   "readFinderTags",
                   "writeFinderTags",
                   "includeSummary",
                   "includeComment",
                   "includeTags",
                   "groupIndex",
                   "documentIndex",
                   "sortOrder",
                   "sortKind",
                   "validationPosssible",
                   "useOCR",
                   "ocrPrioritiseAccuracy",
                   "folderImportDateUsageKind",
                   "ocrLanguageKind",
                   "properties"}}),
    [](const auto &info) { return std::string(info.param.className); });

// One default of one class. A class and key pair may appear only once, because the two together
// form the test's name.
struct DefaultCase
{
    const char *className;
    const char *key;
    PlistValue expected; // a text is a localisation key when `localised`
    // Off unless a row says otherwise, so that plain rows can stop after three values.
    bool localised = false;
};
void PrintTo(const DefaultCase &c, std::ostream *os)
{
    *os << c.className << "." << c.key;
}

class NewObjectDefaults : public ::testing::TestWithParam<DefaultCase>
{};

// Reads each default by key from a freshly constructed object. A localised row is translated when
// the test runs: NEW_GROUP_TITLE is passed through localizedString() and the result is compared,
// so the test holds whatever language is in use.
TEST_P(NewObjectDefaults, HoldTheDefaultsOfANewArchive)
{
    const auto object = makeNew(QString::fromLatin1(GetParam().className));
    const PlistValue expected =
        GetParam().localised ? PlistValue(localizedString(GetParam().expected.toString())) : GetParam().expected;
    EXPECT_EQ(object->storedValue(QString::fromLatin1(GetParam().key)), expected) << GetParam().key;
}

// Gives the four list defaults, groups, logs, documents and tags, one common expected value.
PlistValue emptyArray()
{
    return PlistValue(PlistArray(), true);
}

// Test names join class and key, as in KalventoGroup_isLocked. The expected values keep their
// plist kind: flags are booleans, indexes and kinds are integers, and fileSize is a real number.
// The dates of a new document depend on when it is made, so they are tested separately below.
INSTANTIATE_TEST_SUITE_P(
    Table, NewObjectDefaults,
    ::testing::Values(DefaultCase{"KalventoContainer", "containerTitle", PlistValue("NEW_CONTAINER_TITLE"), true},
                      DefaultCase{"KalventoContainer", "containerDescription", PlistValue("")},
                      DefaultCase{"KalventoContainer", "groups", emptyArray()},
                      DefaultCase{"KalventoContainer", "logs", emptyArray()},
                      DefaultCase{"KalventoGroup", "groupTitle", PlistValue("NEW_GROUP_TITLE"), true},
                      DefaultCase{"KalventoGroup", "documents", emptyArray()},
                      DefaultCase{"KalventoGroup", "groupColorTag", PlistValue(7)},
                      DefaultCase{"KalventoGroup", "isLocked", PlistValue(false)},
                      DefaultCase{"KalventoGroup", "hasMonitoredFolder", PlistValue(false)},
                      DefaultCase{"KalventoGroup", "folderPath", PlistValue("")},
                      DefaultCase{"KalventoLogObject", "logKind", PlistValue(0)},
                      DefaultCase{"KalventoLogObject", "logText", PlistValue("")},
                      DefaultCase{"KalventoDocument", "fileSize", PlistValue(0.0)},
                      DefaultCase{"KalventoDocument", "documentColorTag", PlistValue(7)},
                      DefaultCase{"KalventoDocument", "isLocked", PlistValue(false)},
                      DefaultCase{"KalventoDocument", "tags", emptyArray()},
                      DefaultCase{"KalventoDocument", "fileID", PlistValue("")},
                      DefaultCase{"KalventoDocument", "string", PlistValue("")},
                      DefaultCase{"KalventoPreferences", "isFirstStartEverDone", PlistValue(false)},
                      DefaultCase{"KalventoPreferences", "isSetupDone", PlistValue(false)},
                      DefaultCase{"KalventoPreferences", "isFirstSaveDone", PlistValue(false)},
                      DefaultCase{"KalventoPreferences", "autoSaveBOOL", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "autoLockDocuments", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "autoVoucherNumbering", PlistValue(false)},
                      DefaultCase{"KalventoPreferences", "voucherNumber", PlistValue(0)},
                      DefaultCase{"KalventoPreferences", "voucherPrefix", PlistValue("")},
                      DefaultCase{"KalventoPreferences", "voucherSuffix", PlistValue("")},
                      DefaultCase{"KalventoPreferences", "readFinderTags", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "writeFinderTags", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "includeSummary", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "includeComment", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "includeTags", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "groupIndex", PlistValue(0)},
                      DefaultCase{"KalventoPreferences", "documentIndex", PlistValue(0)},
                      DefaultCase{"KalventoPreferences", "sortOrder", PlistValue(0)},
                      DefaultCase{"KalventoPreferences", "sortKind", PlistValue(0)},
                      DefaultCase{"KalventoPreferences", "validationPosssible", PlistValue(false)},
                      DefaultCase{"KalventoPreferences", "useOCR", PlistValue(false)},
                      DefaultCase{"KalventoPreferences", "ocrPrioritiseAccuracy", PlistValue(true)},
                      DefaultCase{"KalventoPreferences", "folderImportDateUsageKind", PlistValue(1)},
                      DefaultCase{"KalventoPreferences", "ocrLanguageKind", PlistValue(0)}),
    [](const auto &info) { return std::string(info.param.className) + "_" + info.param.key; });

// The four dates must match exactly, so they have to come from one instant. Separate clock
// readings in the constructor could differ by a millisecond and make this fail now and then.
TEST(KalventoDocumentDefaults, DatesAreTheCreationTime)
{
    KalventoDocument document;
    EXPECT_EQ(document.fileDate(), document.creationDate());
    EXPECT_EQ(document.modificationDate(), document.creationDate());
    EXPECT_EQ(document.dateAdded(), document.creationDate());
}

// Fields with a non-zero default show the difference: folderImportDateUsageKind is 1 in new
// preferences but reads 0 when nil, autoSaveBOOL goes from true to false, and documentColorTag
// from 7 to 0. A getter that fell back to the default would hide that the archive lacked the key.
TEST(NilFields, ReadAsNoZeroOrEmptyNotAsTheirDefaults)
{
    const auto preferences = KalventoPreferences::createForDecoding();
    EXPECT_EQ(preferences->folderImportDateUsageKind(), 0);
    EXPECT_FALSE(preferences->autoSaveBOOL());
    const auto document = KalventoDocument::createForDecoding();
    EXPECT_TRUE(document->fileID().isEmpty());
    EXPECT_EQ(document->documentColorTag(), 0);
    EXPECT_TRUE(document->tags().isEmpty());
}

// setStoredValue() reports a refusal by returning false and leaves the field as it was. The type
// rules depend on the key: a number is refused for a text, while a flag accepts it.
TEST(StoredValues, RefuseValuesOfTheWrongType)
{
    KalventoDocument document;
    EXPECT_FALSE(document.setStoredValue(QStringLiteral("title"), PlistValue(3)));
    EXPECT_FALSE(document.setStoredValue(QStringLiteral("fileDate"), PlistValue("today")));
    // The container is right but its element is not: lists are checked down to their members.
    EXPECT_FALSE(document.setStoredValue(QStringLiteral("tags"), PlistValue(PlistArray{PlistValue(1)})));
    EXPECT_FALSE(document.setStoredValue(QStringLiteral("noSuchKey"), PlistValue("x")));
    EXPECT_EQ(document.title(), QString());
    // Any number is a flag, an integer or a size; nil is always allowed.
    EXPECT_TRUE(document.setStoredValue(QStringLiteral("fileSize"), PlistValue(qint64(4096))));
    // Written as an integer and read back as a real number, so the typed getter converts.
    EXPECT_EQ(document.fileSize(), 4096.0);
    EXPECT_TRUE(document.setStoredValue(QStringLiteral("isLocked"), PlistValue(1)));
    EXPECT_TRUE(document.isLocked());
    // Replaces the default empty text with nil, and the next line checks that the two remain
    // distinct when read by key.
    EXPECT_TRUE(document.setStoredValue(QStringLiteral("fileID"), PlistValue()));
    EXPECT_TRUE(document.storedValue(QStringLiteral("fileID")).isNil());

    // An object list takes neither the ID of an object in place of the object nor an object of
    // another model class.
    KalventoGroup group;
    EXPECT_FALSE(
        group.setStoredValue(QStringLiteral("documents"), PlistValue(PlistArray{PlistValue(group.uniqueID())})));
    EXPECT_FALSE(group.setStoredValue(QStringLiteral("documents"),
                                      PlistValue(PlistArray{PlistValue(std::make_shared<KalventoGroup>())})));
    // A refused list must not be applied even in part.
    EXPECT_EQ(group.documentCount(), 0);
}

// From the IDs 101, empty, nil and 7 only 101 and 7 remain, in the order of the documents.
TEST(KalventoGroup, FolderFileIDsLeaveOutEmptyAndMissingOnes)
{
    KalventoGroup group;
    QList<std::shared_ptr<KalventoDocument>> documents;
    for (const PlistValue &fileID : {PlistValue("101"), PlistValue(""), PlistValue(), PlistValue("7")}) {
        auto document = std::make_shared<KalventoDocument>();
        document->setStoredValue(QStringLiteral("fileID"), fileID);
        documents.append(document);
    }
    group.setDocuments(documents);
    EXPECT_EQ(group.folderFileIDs(), (QStringList{"101", "7"}));

    // New documents have an empty fileID by default, so a group of them yields an empty list, not
    // a list of empty texts.
    KalventoGroup allEmpty;
    allEmpty.setDocuments({std::make_shared<KalventoDocument>(), std::make_shared<KalventoDocument>()});
    EXPECT_TRUE(allEmpty.folderFileIDs().isEmpty());
}

TEST(KalventoGroup, DocumentCountFollowsTheDocumentsList)
{
    KalventoGroup group;
    EXPECT_EQ(group.documentCount(), 0);
    // Connected before the list is set, since a spy counts only what is emitted after its
    // construction.
    QSignalSpy count(&group, &KalventoGroup::documentCountChanged);
    group.setDocuments({std::make_shared<KalventoDocument>(), std::make_shared<KalventoDocument>()});
    EXPECT_EQ(group.documentCount(), 2);
    // One signal for the whole replacement, although two documents were added.
    EXPECT_EQ(count.count(), 1);
}

// With monitored folders set to true, false, true, the groups at 0 and 2 are returned. Shared
// pointers are compared, so they must be the same objects and not copies.
TEST(KalventoContainer, FolderGroupsArrayKeepsListOrder)
{
    KalventoContainer container;
    QList<std::shared_ptr<KalventoGroup>> groups;
    for (bool monitored : {true, false, true}) {
        auto group = std::make_shared<KalventoGroup>();
        group->setHasMonitoredFolder(monitored);
        groups.append(group);
    }
    container.setGroups(groups);
    EXPECT_EQ(container.folderGroupsArray(), (QList<std::shared_ptr<KalventoGroup>>{groups[0], groups[2]}));
    // A container is its own container and has no group above it.
    EXPECT_EQ(container.container(), &container);
    EXPECT_EQ(container.group(), nullptr);
}

// A document counts as locked when its own flag or its group's flag is set. Here the group's flag
// alone does it first, while the document's own is still false.
TEST(KalventoDocument, IsFileLockedByItselfOrItsGroup)
{
    auto group = std::make_shared<KalventoGroup>();
    auto document = std::make_shared<KalventoDocument>();
    QSignalSpy lockedChanged(document.get(), &KalventoDocument::isFileLockedChanged);
    QSignalSpy nameChanged(document.get(), &KalventoDocument::nameChanged);
    EXPECT_FALSE(document->isFileLocked());
    document->setParent(group.get());
    group->setIsLocked(true);
    EXPECT_TRUE(document->isFileLocked());
    EXPECT_EQ(document->group(), group.get());
    document->setIsLocked(true);
    // The group's lock was set between these two changes and adds nothing to the document's count.
    EXPECT_EQ(lockedChanged.count(), 2); // parent, then isLocked
    // Setting the path also announces a changed name, so anything bound to the name is refreshed.
    document->setPath(QStringLiteral("Files/U/N"));
    EXPECT_EQ(nameChanged.count(), 1);
}

// The inner scope holds the only shared pointer to the group, so the group is destroyed at its
// end. The child's link must then read as null and not dangle; a child that retained its parent
// would fail here too, because the group would stay alive.
TEST(ParentLinks, AreUnretainedAndClearWhenTheOwnerGoes)
{
    auto document = std::make_shared<KalventoDocument>();
    {
        auto group = std::make_shared<KalventoGroup>();
        document->setParent(group.get());
        EXPECT_EQ(document->parent(), group.get());
    }
    EXPECT_EQ(document->parent(), nullptr);
    EXPECT_EQ(document->document(), nullptr);
}

// takeVoucherNumber() joins the text from the current number and then advances it. The counter
// starts at 0, so the first call gives 0, the second RE-1/24, and 2 is left for the next.
TEST(KalventoPreferences, VoucherNumberJoinsPrefixNumberAndSuffixAndAdvances)
{
    KalventoPreferences preferences;
    EXPECT_EQ(preferences.takeVoucherNumber(), QStringLiteral("0"));
    preferences.setVoucherPrefix(QStringLiteral("RE-"));
    preferences.setVoucherSuffix(QStringLiteral("/24"));
    EXPECT_EQ(preferences.takeVoucherNumber(), QStringLiteral("RE-1/24"));
    EXPECT_EQ(preferences.voucherNumber(), 2);
    // A nil prefix adds nothing to the text, while number and suffix stay in place: 2/24.
    preferences.setStoredValue(QStringLiteral("voucherPrefix"), PlistValue());
    EXPECT_EQ(preferences.takeVoucherNumber(), QStringLiteral("2/24"));
}

} // namespace
