/*
 * Runs two scenarios against two text fields bound to titles in the archive, one in the group
 * sheet and one outside it, through a value-parameterised fixture. Both titles are blanked while
 * the archive is prepared, so each field starts on its placeholder. A test gets its field from
 * open(), types into it or swaps the localisation table, ends the edit with confirm() and reads
 * the model back with stored(). The table is swapped in the shared dictionary, so TearDown has to
 * put it back.
 */
#include "MainViewFixture.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXPlaceholderTextField.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"
#include "store/KalventoContainer.h"
#include "store/KalventoGroup.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fields bound to the archive's objects: an empty value shows the localised placeholder,
// which follows a test of the localisation editor and never becomes the stored value.
enum class Field { GroupTitle, ContainerTitle };

struct BoundFieldCase
{
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    Field field;
    const char *placeholderKey;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundFieldCase. Failures then show the name instead of raw bytes.
void PrintTo(const BoundFieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class BoundPlaceholdersTest : public MainViewFixture, public ::testing::WithParamInterface<BoundFieldCase>
{
protected:
    void prepareArchive() override
    {
        group = archive.addGroup(QStringLiteral("Inbox"), 1);
        group->setGroupTitle(QString());
        archive.document.container()->setContainerTitle(QString());
    }

    // The sheet is closed while the controller still exists. The test path is replaced before the
    // reload, because the shared dictionary outlives the test and would carry the changed text
    // into the next one.
    void TearDown() override
    {
        if (controller->addGroupSheet()->isVisible())
            QTest::keyClick(controller->addGroupSheet(), Qt::Key_Escape);
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
        MainViewFixture::TearDown();
    }

    // The group title's field is reached by selecting the group and opening its sheet. Either
    // branch gives null when no field of that class is found, so callers assert the pointer first.
    QXPlaceholderTextField *open(Field field)
    {
        if (field == Field::ContainerTitle)
            return qobject_cast<QXPlaceholderTextField *>(controller->containerTitleTextField());
        selectGroup(group);
        controller->editGroup(controller);
        return controller->addGroupSheet()->findChild<QXPlaceholderTextField *>(QStringLiteral("groupTitleTextField"));
    }

    // The group sheet ends with its OK button; the archive's title field with Return.
    void confirm(Field field, QXPlaceholderTextField *text)
    {
        if (field == Field::ContainerTitle) {
            QTest::keyClick(text, Qt::Key_Return);
            return;
        }
        auto *ok = controller->addGroupSheet()->findChild<QPushButton *>(QStringLiteral("groupOkButton"));
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(controller->addGroupSheet()->isVisible());
    }

    // Reads the model and not the widget, so a check shows what the binding wrote back.
    QString stored(Field field) const
    {
        return field == Field::ContainerTitle ? archive.document.container()->containerTitle() : group->groupTitle();
    }

    // What the localisation editor does after a test save whose table changed `key`'s text.
    void testWithChangedText(const QString &key, const QString &text)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString language = QXLocalizationDictionary::sharedLocalizationDictionary()->language();
        // Builds a table with a single entry: baseItems holds one dictionary that maps "base" to
        // the key and the dictionary's current language to the new text.
        PlistDictionary item;
        item.insert(QStringLiteral("base"), PlistValue(key));
        item.insert(language, PlistValue(text));
        PlistDictionary root;
        root.insert(QStringLiteral("baseItems"), PlistValue(PlistArray{PlistValue(item)}));
        const QString path = m_dir.filePath(QStringLiteral("changed.wordriftdoc"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PropertyList::toXml(PlistValue(root)));
        // Closing flushes the file, which the reload below reads by its path.
        file.close();
        // The order matters: the path is set, the table is read from it, and only then are the
        // fields told, so that they look up the new text.
        QXLocalizationDictionary::setDocumentPathForTesting(path);
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    }

    std::shared_ptr<KalventoGroup> group;
    QTemporaryDir m_dir;
};

TEST_P(BoundPlaceholdersTest, AnEmptyValueShowsTheLocalisedPlaceholderAndStaysEmpty)
{
    const BoundFieldCase &c = GetParam();
    const QString key = QString::fromLatin1(c.placeholderKey);
    QXPlaceholderTextField *text = open(c.field);
    ASSERT_TRUE(text && text->binding());
    EXPECT_TRUE(text->text().isEmpty());
    const QString placeholder = localizedString(key);
    // Rules out a lookup that merely hands the key back, which would let the two comparisons below
    // pass without any translation.
    EXPECT_NE(placeholder, key);
    EXPECT_EQ(text->binding()->nullPlaceholder(), placeholder);
    EXPECT_EQ(text->placeholderText(), placeholder);

    // The field is already open here, so it has to follow the change without being opened again.
    testWithChangedText(key, QStringLiteral("Neuer Platzhalter"));
    EXPECT_EQ(text->placeholderText(), QStringLiteral("Neuer Platzhalter"));
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_TRUE(stored(c.field).isEmpty());

    confirm(c.field, text);
    EXPECT_TRUE(stored(c.field).isEmpty());
    EXPECT_NE(stored(c.field), placeholder);
}

TEST_P(BoundPlaceholdersTest, WhatTheUserTypesIsStoredExactlyAndClearingStoresTheEmptyValue)
{
    const BoundFieldCase &c = GetParam();
    QXPlaceholderTextField *text = open(c.field);
    ASSERT_TRUE(text && text->binding());
    text->setFocus();
    // The spaces at both ends and the double space inside show that nothing is trimmed or
    // collapsed. The value is checked before confirm(), so typing alone has to store it.
    QTest::keyClicks(text, QStringLiteral(" Kasse  2026 "));
    EXPECT_EQ(stored(c.field), QStringLiteral(" Kasse  2026 "));
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_TRUE(stored(c.field).isEmpty());
    EXPECT_EQ(text->placeholderText(), localizedString(QString::fromLatin1(c.placeholderKey)));
    confirm(c.field, text);
    EXPECT_TRUE(stored(c.field).isEmpty());
    // A value set elsewhere shows at once.
    if (c.field == Field::ContainerTitle)
        archive.document.container()->setValue(QStringLiteral("containerTitle"), QStringLiteral("Belege"));
    else
        group->setValue(QStringLiteral("groupTitle"), QStringLiteral("Belege"));
    EXPECT_EQ(text->text(), QStringLiteral("Belege"));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BoundPlaceholdersTest,
    ::testing::Values(BoundFieldCase{"GroupTitle", Field::GroupTitle, "NEW_GROUP_TITLE"},
                      BoundFieldCase{"ContainerTitle", Field::ContainerTitle, "NEW_CONTAINER_TITLE"}),
    [](const ::testing::TestParamInfo<BoundFieldCase> &info) { return std::string(info.param.name); });

} // namespace
