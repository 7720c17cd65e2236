/*
 * Checks two kinds of text field in the sheets: labels that open a popover with help, and the note
 * field with its placeholder. For the labels, openSheetHint opens one of three sheets and returns
 * its label; the test clicks it, searches the top-level windows for a visible popover and closes
 * the sheet before the next round. The note test types into the field and watches the document's
 * note follow.
 */
#include "ImportRoadsFixture.h"

#include "app/mainview/DocumentSheet.h"
#include "app/mainview/GroupSheet.h"
#include "app/mainview/import/BatchSheet.h"
#include "controls/QXPlaceholderTextView.h"
#include "controls/QXPopover.h"
#include "controls/QXTextField.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/UserDefaults.h"

#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

class SheetTextFieldsTest : public ImportRoadsFixture
{
protected:
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its popover open, and the next test
        // would find it. The loop ends because a closed popover is no longer visible.
        while (QXPopover *popover = shownPopover())
            popover->close();
        // The setting would otherwise carry over into later tests.
        UserDefaults::removeValue(QStringLiteral("prefs_DisableHelpLinks"));
        ImportRoadsFixture::TearDown();
    }

    // The hint label of each sheet, its sheet opened.
    QXTextField *openSheetHint(const std::string &sheet)
    {
        if (sheet == "document") {
            selectDocument(inbox->documents()[0]);
            controller->editDocument(controller);
            return controller->documentSheet()->window()->findChild<QXTextField *>(
                QStringLiteral("documentVoucherLabel"));
        }
        if (sheet == "group") {
            selectGroup(inbox);
            controller->editGroup(controller);
            return controller->addGroupSheet()->findChild<QXTextField *>(QStringLiteral("groupFolderLabel"));
        }
        // The voucher row, and so its hint, is enabled with numbering only.
        setNumbering(true, QStringLiteral("B-"), 7);
        selectGroup(other);
        // Two files, because a single one opens the document sheet instead of the batch sheet. The
        // import goes on after this call returns, hence the wait.
        controller->viewReceivedDroppedFiles(
            controller->simpleDragAndDropView(),
            {makeFile(QStringLiteral("a.txt"), "a"), makeFile(QStringLiteral("b.txt"), "b")});
        // EXPECT and not ASSERT, as a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_TRUE(waitFor([&] { return batchSheetOpen(); }));
        return import()->batchSheet()->window()->findChild<QXTextField *>(QStringLiteral("batchVoucherLabel"));
    }

    static QXPopover *shownPopover()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *popover = qobject_cast<QXPopover *>(top); popover && popover->isVisible())
                return popover;
        return nullptr;
    }
};

TEST_F(SheetTextFieldsTest, EachSheetsHintLabelShowsItsHelpUnlessHelpLinksAreOff)
{
    struct Case
    {
        const char *sheet;
        const char *hintKey;
        const char *label;
    } cases[] = {
        {"document", "Info_Document", "Voucher No."},
        {"group", "Info_Folder", "Monitored folder"},
        {"batch", "Info_Batch", "Voucher No."},
    };
    for (const Case &c : cases) {
        for (const bool disabled : {false, true}) {
            // Set before the sheet is opened, so that the sheet finds the setting already in
            // place.
            UserDefaults::setValue(QStringLiteral("prefs_DisableHelpLinks"), disabled);
            QXTextField *hint = openSheetHint(c.sheet);
            ASSERT_NE(hint, nullptr) << c.sheet;
            EXPECT_EQ(hint->hintKey(), QString::fromLatin1(c.hintKey)) << c.sheet;
            EXPECT_EQ(hint->text(), localizedString(QString::fromLatin1(c.label))) << c.sheet;
            EXPECT_TRUE(hint->isReadOnly()) << c.sheet;
            // Stands in for the pointer entering the label: the hint is fully visible with help on
            // and fully transparent with it off.
            hint->setMouseIn(true);
            EXPECT_DOUBLE_EQ(hint->hintOpacity(), disabled ? 0.0 : 1.0) << c.sheet;

            QTest::mouseClick(hint, Qt::LeftButton, {}, hint->rect().center());
            QXPopover *popover = shownPopover();
            EXPECT_EQ(popover != nullptr, !disabled) << c.sheet << " disabled " << disabled;
            if (popover) {
                auto *text = popover->findChild<QTextBrowser *>(QStringLiteral("popoverTextView"));
                ASSERT_NE(text, nullptr);
                // The help text is HTML. Passing it through a document turns tags and entities
                // into plain text as the popover's view does, so the two can be compared.
                QTextDocument expected;
                expected.setHtml(localizedString(QString::fromLatin1(c.hintKey)));
                EXPECT_TRUE(text->toPlainText().contains(expected.toPlainText().trimmed())) << c.sheet;
                popover->close();
            }
            // Wrapped in std::string because comparing two char pointers would compare addresses.
            // Each kind of sheet has its own way to close, and it must be closed before the next
            // round opens one.
            if (std::string(c.sheet) == "batch")
                import()->cancelAddBatchDocumentsSheet();
            else if (std::string(c.sheet) == "group")
                controller->closeAddGroupSheet();
            else
                controller->closeAddDocumentSheet();
        }
    }
}

TEST_F(SheetTextFieldsTest, AnEmptyNoteShowsThePlaceholderAndStaysEmpty)
{
    const auto item = inbox->documents()[0];
    item->setNote(QString());
    selectDocument(item);
    controller->editDocument(controller);
    auto *notes = qobject_cast<QXPlaceholderTextView *>(controller->notesTextField());
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isShowingPlaceholder());
    notes->setFocus();
    EXPECT_TRUE(notes->isShowingPlaceholder()) << "also while it has the focus";

    // Typed and taken back again: the note is empty, not the placeholder.
    QTest::keyClicks(notes, QStringLiteral("x"));
    // The key press reaches the document at once, without the sheet being closed.
    EXPECT_EQ(item->note(), QStringLiteral("x"));
    QTest::keyClick(notes, Qt::Key_Backspace);
    controller->closeAddDocumentSheet();
    // Checked after closing, when a placeholder taken for real text would have ended up in the
    // note.
    EXPECT_EQ(item->note(), QString());

    // A note of its own shows no placeholder.
    item->setNote(QStringLiteral("Belegkopie an Steuerberater"));
    controller->editDocument(controller);
    // The view found at the first opening is used again, so this relies on the controller keeping
    // one note field for both openings.
    EXPECT_FALSE(notes->isShowingPlaceholder());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Belegkopie an Steuerberater"));
    controller->closeAddDocumentSheet();
    EXPECT_EQ(item->note(), QStringLiteral("Belegkopie an Steuerberater"));
}

} // namespace
