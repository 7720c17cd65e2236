/*
 * Exercises adding, editing and deleting groups and documents through the main view's controller,
 * and the completion of tags. Alerts are answered in advance: a test queues the button index with
 * PanelAnswers, calls the action, and can then check that the answer was used up. Results are read
 * from the archive, where a deletion leaves a log entry and an ID in deleteIDSArray(), while
 * cancelling a new object leaves neither. Edits in the sheets reach the model as they are typed,
 * so closing a sheet is checked separately from storing the value.
 */
#include "MainViewFixture.h"

#include "app/mainview/DocumentSheet.h"
#include "app/mainview/GroupSheet.h"
#include "app/mainview/TagTokenField.h"
#include "controls/localize/QXPlaceholderTextField.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoLogObject.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class GroupsAndDocumentsTest : public MainViewFixture
{
protected:
    void prepareArchive() override
    {
        inbox = archive.addGroup(QStringLiteral("Inbox"), 3);
        // Gives each inbox document a stored file, which the group deletion test later looks for
        // in the package.
        for (const auto &item : inbox->documents())
            archive.storeRecord(*item, item->title().toUtf8());
        other = archive.addGroup(QStringLiteral("Other"), 1);
    }

    std::shared_ptr<KalventoGroup> inbox;
    std::shared_ptr<KalventoGroup> other;
};

struct LockCase
{
    // Used for failure messages only. It contains spaces, which GoogleTest does not accept in test
    // names, so the suite builds those separately.
    const char *name;
    bool groupLocked;
    int lockedDocument; // -1: none
};

void PrintTo(const LockCase &c, std::ostream *os)
{
    *os << c.name;
}

class GroupDeletionLockTest : public GroupsAndDocumentsTest, public ::testing::WithParamInterface<LockCase>
{};

// Covers a lock on the group itself and a lock on a single document inside it; either must stop
// the whole deletion, without a partial result.
TEST_P(GroupDeletionLockTest, LockedGroupOrLockedDocumentKeepsEverything)
{
    const LockCase &c = GetParam();
    inbox->setIsLocked(c.groupLocked);
    // The value -1 means that no document is locked and must not be used as an index.
    if (c.lockedDocument >= 0)
        inbox->documents()[c.lockedDocument]->setIsLocked(true);
    selectGroup(inbox);
    // Index 0 is also the button that confirms a deletion in the tests below. A confirmation shown
    // here instead of a refusal would therefore delete the group and fail the counts.
    PanelAnswers::setNextAlertAnswer(0);
    controller->deleteGroup(controller);
    EXPECT_TRUE(PanelAnswers::isEmpty()); // the refusal was shown
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    EXPECT_EQ(inbox->documents().size(), 3);
    EXPECT_TRUE(archive.document.deleteIDSArray().isEmpty());
    EXPECT_TRUE(logs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Locks, GroupDeletionLockTest,
                         ::testing::Values(LockCase{"group locked", true, -1},
                                           LockCase{"one document locked", false, 1},
                                           LockCase{"last document locked", false, 2}),
                         [](const ::testing::TestParamInfo<LockCase> &info) {
                             // The index keeps the names unique, since two cases lock a document:
                             // GroupLocked0, DocumentLocked1 and DocumentLocked2.
                             return std::string(info.param.groupLocked ? "GroupLocked" : "DocumentLocked") +
                                    std::to_string(info.index);
                         });

TEST_F(GroupsAndDocumentsTest, DeletingAGroupLogsEachDocumentInOrderAndRemovesNothingFromThePackage)
{
    selectGroup(inbox);
    // Taken before the deletion; the shared pointers keep the documents alive, so their IDs can
    // still be read afterwards.
    const QList<std::shared_ptr<KalventoDocument>> deleted = inbox->documents();
    // Cleared so that the dirty flag checked at the end can only come from the deletion.
    archive.document.setIsDirty(false);
    PanelAnswers::setNextAlertAnswer(0);
    controller->deleteGroup(controller);

    ASSERT_EQ(archive.document.container()->groups().size(), 1);
    EXPECT_EQ(archive.document.container()->groups()[0], other);
    QStringList ids;
    for (const auto &item : deleted)
        ids.append(item->uniqueID());
    // Comparing whole lists also fixes the order, which has to be that of the documents in the
    // group.
    EXPECT_EQ(archive.document.deleteIDSArray(), ids);
    ASSERT_EQ(logs().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Kind 1 marks a deletion; confirming an edit writes kind 0.
        EXPECT_EQ(logs()[i]->logKind(), 1) << i;
        EXPECT_EQ(logs()[i]->objectUniqueID(), ids[i]) << i;
        EXPECT_TRUE(logs()[i]->logText().contains(ids[i])) << i;
    }
    EXPECT_TRUE(archive.document.isDirty());
    // The stored files leave the package only with the next save.
    for (const QString &id : ids)
        EXPECT_TRUE(QDir(archive.package + QStringLiteral("/Files/") + id).exists()) << id.toStdString();
    // The next group takes the selection, and the documents list follows it.
    EXPECT_EQ(controller->currentGroup(), other);
    EXPECT_EQ(controller->documentsArrayController()->arrangedCount(), 1);
}

TEST_F(GroupsAndDocumentsTest, CancelledGroupDeletionChangesNothing)
{
    selectGroup(inbox);
    // Button 1 is Cancel. The group and its documents are unlocked here, so only the answer stops
    // the deletion.
    PanelAnswers::setNextAlertAnswer(1);
    controller->deleteGroup(controller);
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    EXPECT_TRUE(archive.document.deleteIDSArray().isEmpty());
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(GroupsAndDocumentsTest, DocumentDeletionAsksAndRespectsBothLocks)
{
    const auto first = inbox->documents()[0];
    selectDocument(first);
    ASSERT_EQ(controller->currentDocument(), first);

    // The two locks are tried one at a time, so each has to block the deletion alone. Answer 0
    // would confirm it if the lock were ignored.
    inbox->setIsLocked(true);
    PanelAnswers::setNextAlertAnswer(0);
    controller->deleteDocument(controller);
    EXPECT_EQ(inbox->documents().size(), 3);
    inbox->setIsLocked(false);
    first->setIsLocked(true);
    PanelAnswers::setNextAlertAnswer(0);
    controller->deleteDocument(controller);
    EXPECT_EQ(inbox->documents().size(), 3);
    first->setIsLocked(false);

    PanelAnswers::setNextAlertAnswer(1); // Cancel
    controller->deleteDocument(controller);
    EXPECT_EQ(inbox->documents().size(), 3);
    // Covers all three attempts so far: two stopped by a lock and one cancelled.
    EXPECT_TRUE(logs().isEmpty());

    // Created after the failed attempts, so the signal counted here belongs to the deletion that
    // goes through.
    QSignalSpy counted(inbox.get(), &KalventoGroup::documentCountChanged);
    PanelAnswers::setNextAlertAnswer(0);
    controller->deleteDocument(controller);
    EXPECT_EQ(inbox->documents().size(), 2);
    EXPECT_FALSE(inbox->documents().contains(first));
    EXPECT_GE(counted.count(), 1);
    EXPECT_EQ(archive.document.deleteIDSArray(), QStringList({first->uniqueID()}));
    ASSERT_EQ(logs().size(), 1);
    EXPECT_EQ(logs()[0]->logKind(), 1);
    EXPECT_EQ(logs()[0]->objectUniqueID(), first->uniqueID());
    // No answer is left over, so the last deletion did show its alert.
    EXPECT_TRUE(PanelAnswers::isEmpty());
}

// Taking a number returns the current one and advances the counter: with 41 set, the document gets
// 41 and the counter shows 42. Cancel has to undo that step as well as remove the document.
TEST_F(GroupsAndDocumentsTest, CancelAfterAnImportTakesTheVoucherNumberBack)
{
    auto preferences = archive.document.preferences();
    preferences->setAutoVoucherNumbering(true);
    preferences->setVoucherNumber(41);
    selectGroup(inbox);
    // What the single-file import does: number the new document, add it, open the sheet.
    auto imported = std::make_shared<KalventoDocument>();
    imported->setParent(inbox.get());
    imported->setSlipNumber(preferences->takeVoucherNumber());
    controller->documentsArrayController()->addObject(imported);
    // Passing true opens the sheet for a new document, which is why its Cancel button is shown;
    // editDocument() opens the same sheet with the button hidden.
    controller->showDocumentSheet(true);
    ASSERT_TRUE(controller->addDocumentSheet()->isVisible());
    ASSERT_FALSE(controller->documentCancelButton()->isHidden());
    EXPECT_EQ(preferences->voucherNumber(), 42);

    QTest::mouseClick(controller->documentCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(controller->addDocumentSheet()->isVisible());
    EXPECT_EQ(preferences->voucherNumber(), 41);
    EXPECT_FALSE(inbox->documents().contains(imported));
    EXPECT_EQ(inbox->documents().size(), 3);
    // Taking back an unconfirmed document is not a deletion, so it leaves no log entry and no ID
    // to delete.
    EXPECT_TRUE(logs().isEmpty());
    EXPECT_TRUE(archive.document.deleteIDSArray().isEmpty());
    // The next import gets the same number again.
    EXPECT_EQ(preferences->takeVoucherNumber(), QStringLiteral("41"));
}

TEST_F(GroupsAndDocumentsTest, ConfirmingAnEditWritesOneMoreAddedEntry)
{
    const auto second = inbox->documents()[1];
    selectDocument(second);
    controller->editDocument(controller);
    QDialog *sheet = controller->addDocumentSheet();
    ASSERT_TRUE(sheet->isVisible());
    // An edit goes straight into the document, as the title check below shows before OK is
    // pressed.
    EXPECT_TRUE(controller->documentCancelButton()->isHidden());
    QLineEdit *title = controller->singleDocumentTitleTextField();
    EXPECT_EQ(title->text(), second->title());
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Telephone bill"));
    EXPECT_EQ(second->title(), QStringLiteral("Telephone bill"));

    QTest::mouseClick(controller->documentSheet()->okButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    // One entry for the whole edit: the keystrokes add none of their own, and OK writes it.
    ASSERT_EQ(logs().size(), 1);
    EXPECT_EQ(logs()[0]->logKind(), 0);
    EXPECT_EQ(logs()[0]->objectUniqueID(), second->uniqueID());
}

TEST_F(GroupsAndDocumentsTest, ReturnInTheNotesFieldStartsANewLine)
{
    selectDocument(inbox->documents()[0]);
    controller->editDocument(controller);
    QPlainTextEdit *notes = controller->notesTextField();
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("first"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("second"));
    EXPECT_TRUE(controller->addDocumentSheet()->isVisible());
    EXPECT_EQ(inbox->documents()[0]->note(), QStringLiteral("first\nsecond"));
    // The same key in the title field closes the sheet, so it is the notes field that keeps Return
    // for itself.
    QTest::keyClick(controller->singleDocumentTitleTextField(), Qt::Key_Return);
    EXPECT_FALSE(controller->addDocumentSheet()->isVisible());
}

TEST_F(GroupsAndDocumentsTest, NewGroupIsLockedByTheSettingsAndCancelOrEscapeTakesItBack)
{
    // Makes the new group start locked. Cancel still has to remove it, although deleteGroup()
    // refuses a locked group.
    archive.document.preferences()->setAutoLockDocuments(true);
    controller->addGroup(controller);
    ASSERT_EQ(archive.document.container()->groups().size(), 3);
    const auto added = archive.document.container()->groups().last();
    EXPECT_TRUE(added->isLocked());
    EXPECT_EQ(controller->currentGroup(), added);
    ASSERT_TRUE(controller->addGroupSheet()->isVisible());
    EXPECT_FALSE(controller->groupCancelButton()->isHidden());
    QTest::mouseClick(controller->groupCancelButton(), Qt::LeftButton);
    // No alert answer is queued, so Cancel is expected to take the group back without asking.
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    EXPECT_FALSE(controller->addGroupSheet()->isVisible());

    // Escape is the sheet's Cancel, so the new group does not stay behind unconfirmed.
    controller->addGroup(controller);
    ASSERT_EQ(archive.document.container()->groups().size(), 3);
    QTest::keyClick(controller->addGroupSheet(), Qt::Key_Escape);
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
}

TEST_F(GroupsAndDocumentsTest, GroupSheetEditsTheGroupDirectly)
{
    selectGroup(other);
    controller->editGroup(controller);
    EXPECT_TRUE(controller->groupCancelButton()->isHidden());
    auto *title = controller->addGroupSheet()->findChild<QLineEdit *>(QStringLiteral("groupTitleTextField"));
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Receipts 2024"));
    // Checked while the sheet is still open, so the title is stored by typing and not by closing.
    EXPECT_EQ(other->groupTitle(), QStringLiteral("Receipts 2024"));
    // The list shows the edit at once.
    EXPECT_EQ(controller->groupsArrayController()->arrangedObjects()->index(1, 0).data().toString(),
              QStringLiteral("Receipts 2024"));
    // For an existing group Escape just closes the sheet. After addGroup() the same key removes
    // the group, so the count is checked again.
    QTest::keyClick(controller->addGroupSheet(), Qt::Key_Escape);
    EXPECT_FALSE(controller->addGroupSheet()->isVisible());
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
}

TEST_F(GroupsAndDocumentsTest, AGroupWithoutTitleShowsTheLocalisedPlaceholderThroughItsBinding)
{
    other->setGroupTitle(QString());
    selectGroup(other);
    controller->editGroup(controller);
    auto *title =
        controller->addGroupSheet()->findChild<QXPlaceholderTextField *>(QStringLiteral("groupTitleTextField"));
    // Asserted because both pointers are dereferenced below; findChild() gives null if no field
    // has this name and class.
    ASSERT_TRUE(title && title->binding());
    EXPECT_TRUE(title->text().isEmpty());
    const QString placeholder = localizedString(QStringLiteral("NEW_GROUP_TITLE"));
    // If the lookup returned only the key, the two comparisons below could pass without a
    // translation.
    EXPECT_NE(placeholder, QStringLiteral("NEW_GROUP_TITLE"));
    EXPECT_EQ(title->binding()->nullPlaceholder(), placeholder);
    EXPECT_EQ(title->placeholderText(), placeholder);
    // A title set elsewhere shows at once.
    other->setValue(QStringLiteral("groupTitle"), QStringLiteral("Kasse"));
    EXPECT_EQ(title->text(), QStringLiteral("Kasse"));
    QTest::keyClick(controller->addGroupSheet(), Qt::Key_Escape);
}

TEST_F(GroupsAndDocumentsTest, ActionsWithoutASelectionBeepAndDoNothing)
{
    // With nothing selected, each action has to return before it opens a sheet or asks anything;
    // no alert answer is queued here.
    controller->removeAllSelections();
    controller->editGroup(controller);
    controller->editDocument(controller);
    controller->deleteGroup(controller);
    controller->deleteDocument(controller);
    EXPECT_FALSE(controller->addGroupSheet()->isVisible());
    EXPECT_FALSE(controller->addDocumentSheet()->isVisible());
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
}

// Three documents carry seven tags. They are chosen so that "b" occurs twice, "A" and "a" differ
// only in case, and "In" is both a whole tag and the start of "Inbox".
class TagsTest : public MainViewFixture
{
protected:
    void prepareArchive() override
    {
        auto group = archive.addGroup(QStringLiteral("G"));
        const QList<QStringList> tags = {{"invoice", "b"}, {"Inbox", "A"}, {"In", "a", "b"}};
        for (const QStringList &set : tags)
            ArchiveFixture::addDocument(group, QStringLiteral("d"))->setTags(set);
    }
};

TEST_F(TagsTest, CompletionOfInOffersInboxOnly)
{
    // Matching is by prefix and respects case, so "In" does not find "invoice". The tag "In"
    // itself is not offered, since it would complete nothing.
    EXPECT_EQ(controller->tokenFieldCompletionsForSubstring(QStringLiteral("In")), QStringList({"Inbox"}));
    EXPECT_EQ(controller->tokenFieldCompletionsForSubstring(QStringLiteral("in")), QStringList({"invoice"}));
    EXPECT_EQ(controller->tokenFieldCompletionsForSubstring(QStringLiteral("x")), QStringList());
    // Case matters for repeats; the sort ignores it.
    const QStringList all = controller->allTags();
    // Of the seven tags only the second "b" is dropped; "A" and "a" both stay, which leaves six.
    EXPECT_EQ(all.size(), 6);
    // "A" and "a" are equal to a sort that ignores case, so either may come first. Joining and
    // lowering them accepts both orders.
    EXPECT_EQ(all.mid(0, 2).join(QString()).toLower(), QStringLiteral("aa"));
    EXPECT_EQ(all.mid(2), QStringList({"b", "In", "Inbox", "invoice"}));
}

TEST_F(TagsTest, TheSheetsTagFieldCompletesTheTagUnderTheCursor)
{
    controller->documentsArrayController()->setSelectionIndex(0);
    controller->editDocument(controller);
    QLineEdit *field = controller->addDocumentSheet()->findChild<QLineEdit *>(QStringLiteral("documentTagsTokenField"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // The first document already has tags, so the cursor goes to the end and the typed text is
    // added as a further one.
    field->end(false);
    QTest::keyClicks(field, QStringLiteral(", In"));
    TagTokenField *tags = controller->documentSheet()->tagField();
    // The part under the cursor starts after the last comma, without the space that follows it.
    EXPECT_EQ(tags->substringAtCursor(), QStringLiteral("In"));
    ASSERT_EQ(tags->completer()->model()->rowCount(), 1);
    EXPECT_EQ(tags->completer()->model()->index(0, 0).data().toString(), QStringLiteral("Inbox"));
    // Emitted by hand in place of a choice from the completer's popup. The half-typed "In" has to
    // be replaced, so that "Inbox" is the last tag.
    emit tags->completer()->activated(QStringLiteral("Inbox"));
    EXPECT_EQ(controller->currentDocument()->tags().last(), QStringLiteral("Inbox"));
}

} // namespace
