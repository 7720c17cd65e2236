/*
 * Drives the main view as a user would, by selection, splitter, keys and buttons, and checks what
 * the controller and the archive make of it. The tests share an archive with two groups, whose
 * sort settings are stored before the view loads. Delayed effects are reached by advancing the
 * test clock, so a check before and one after the advance show that the delay exists. Menu
 * validation runs as a table of cases on the same archive.
 */
#include "MainViewFixture.h"

#include "app/mainview/MainSplitRules.h"
#include "app/mainview/QXPreviewPanel.h"
#include "controls/lists/QXTableView.h"
#include "controls/localize/QXSegmentedControl.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoPreferences.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

namespace {

class MainViewTest : public MainViewFixture
{
protected:
    void prepareArchive() override
    {
        inbox = archive.addGroup(QStringLiteral("Inbox"));
        // The order tells three sortings apart: as added it is R-10, R-9, R-100, as plain text
        // R-10, R-100, R-9, and by number R-9, R-10, R-100.
        for (const char *slip : {"R-10", "R-9", "R-100"}) {
            auto item = ArchiveFixture::addDocument(inbox, QString::fromLatin1(slip));
            item->setSlipNumber(QString::fromLatin1(slip));
            // The extension makes the preview treat the record as text, and it ends the path that
            // the preview test looks for.
            item->setExtension(QStringLiteral("txt"));
            archive.storeRecord(*item, QByteArray("text of ") + slip);
        }
        // The 2 gives this group two documents, which the selection and search tests count on.
        other = archive.addGroup(QStringLiteral("Other"), 2);
        // Stored before the controller exists, so the view has to pick the order up from the
        // archive. With 4 and 1 it sorts by slip number, lowest first.
        archive.document.preferences()->setSortOrder(4);
        archive.document.preferences()->setSortKind(1);
    }

    void TearDown() override
    {
        // The panel is shared between tests, so it is hidden before the controller behind it is
        // deleted.
        if (QXPreviewPanel::sharedPreviewPanelExists())
            QXPreviewPanel::sharedPreviewPanel()->orderOut();
        MainViewFixture::TearDown();
    }

    // Titles in the order the list shows them, not the order in which the group stores its
    // documents.
    QStringList arrangedTitles() const
    {
        QStringList titles;
        for (const auto &item : controller->documentsArrayController()->arrangedDocuments())
            titles.append(item->title());
        return titles;
    }

    std::shared_ptr<KalventoGroup> inbox;
    std::shared_ptr<KalventoGroup> other;
};

TEST_F(MainViewTest, OpensWithTheFirstGroupAndTheArchivesSortOrder)
{
    EXPECT_EQ(controller->currentGroup(), inbox);
    EXPECT_NE(controller->currentDocument(), nullptr);
    EXPECT_EQ(arrangedTitles(), QStringList({"R-9", "R-10", "R-100"}));
    EXPECT_EQ(controller->sortDescriptor().key, QStringLiteral("slipNumber"));
    EXPECT_TRUE(controller->actionSegment()->isEnabledForSegment(1));
}

TEST_F(MainViewTest, SelectionChangesMarkTheArchiveAndTheScannerNeedsAGroup)
{
    // Cleared first, so the mark seen below can come only from the change of selection.
    archive.document.setIsDirty(false);
    selectGroup(other);
    EXPECT_TRUE(archive.document.isDirty());
    EXPECT_EQ(controller->documentsArrayController()->arrangedCount(), 2);
    // Without a group the documents list is empty too, and segment 1 has no group to work on.
    controller->groupsArrayController()->removeSelection();
    EXPECT_FALSE(controller->actionSegment()->isEnabledForSegment(1));
    EXPECT_EQ(controller->documentsArrayController()->arrangedCount(), 0);
    // The saved selection rows are what the archive writes.
    selectGroup(other);
    // "Other" is the second group, hence row 1.
    EXPECT_EQ(controller->groupsSelectionIndex(), 1);
    controller->documentsArrayController()->removeSelection();
    EXPECT_EQ(controller->documentsSelectionIndex(), DocumentSelectionLists::notFound);
}

TEST_F(MainViewTest, SplitLimitsForAWindowOfOneThousand)
{
    // The upper limit of the first divider is the width divided by 3.33 and cut off: 1000 gives
    // 300.3 and 1000.9 gives 300.57, both 300, where rounding would make the second 301. For the
    // second divider the expected values lie 371 from the given position, 1000 - 629 and 381 - 10.
    EXPECT_EQ(MainSplitRules::minimumForDivider(0, 0), 229);
    EXPECT_EQ(MainSplitRules::maximumForDivider(1000, 0), 300);
    EXPECT_EQ(MainSplitRules::maximumForDivider(1000.9, 0), 300);
    EXPECT_EQ(MainSplitRules::maximumForDivider(1000, 1), 629);
    EXPECT_EQ(MainSplitRules::minimumForDivider(10, 1), 381);

    QWidget *groupsPane = controller->mainSplitView()->widget(0);
    // The frame's width is used, which can be more than the 1000 the window was resized to when
    // the platform adds borders.
    const int width = window->frameGeometry().width();
    EXPECT_EQ(groupsPane->minimumWidth(), 229);
    // The minimum wins in a narrow window: at 700 the division gives 210, and the maximum stays
    // 229.
    EXPECT_EQ(groupsPane->maximumWidth(), qMax(229, int(width / 3.33)));
    // Asks for far too much and then far too little, so both limits have to hold.
    controller->mainSplitView()->setSizes({1000, 1});
    EXPECT_LE(groupsPane->width(), groupsPane->maximumWidth());
    controller->mainSplitView()->setSizes({1, 1000});
    EXPECT_GE(groupsPane->width(), 229);
}

TEST_F(MainViewTest, ToolbarButtonsFollowTheGroupsPane)
{
    // The position is origin plus pane width minus 180: 400 + 250 - 180 = 470. With the view's own
    // origin of 190, a pane of 250 puts the buttons at 260.
    EXPECT_EQ(MainSplitRules::alignedToolbarButtonX(400, 250), 470);
    const double origin = controller->toolbarButtonViewOriginX();
    EXPECT_EQ(origin, 190);
    controller->mainSplitView()->setSizes({250, 750});
    controller->alignToolbarButtonView();
    // Read back from the splitter, which may not give the pane exactly the 250 asked for.
    const int pane = controller->mainSplitView()->widget(0)->width();
    EXPECT_EQ(controller->toolbarButtonView()->x(), int(std::floor(origin + pane - 180)));
}

TEST_F(MainViewTest, SpaceBarTogglesThePreviewAndTheArrowKeysMoveItsDocument)
{
    controller->documentsArrayController()->setSelectionIndex(0);
    QXTableView *list = controller->documentsTableView();
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(QXPreviewPanel::sharedPreviewPanelExists());
    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->shownKind(), QXPreviewPanel::Kind::Text);
    EXPECT_TRUE(panel->shownPath().endsWith(QStringLiteral("R-9.txt")));
    // The toolbar's first segment gives its label to the preview while it is open.
    EXPECT_EQ(controller->actionSegment()->labelForSegment(0), QString());

    // The key goes to the panel, yet it is the selection in the archive window that moves, from
    // R-9 to R-10, and the preview follows it.
    QTest::keyClick(panel, Qt::Key_Down);
    EXPECT_EQ(controller->currentDocument()->title(), QStringLiteral("R-10"));
    EXPECT_TRUE(panel->shownPath().endsWith(QStringLiteral("R-10.txt")));

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(controller->actionSegment()->labelForSegment(0), localizedString(QStringLiteral("NEW_MAIN_BUTTON")));

    // Without a selected document the space bar does nothing.
    controller->documentsArrayController()->removeSelection();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MainViewTest, ThePreviewOpensInsideTheScreenAndLeavesTheKeyboardToTheArchiveWindow)
{
    // A shortcut of the archive window, as its menu items have them.
    auto *shortcut = new QAction(window);
    // Stands in for a menu shortcut; the counter shows whether it still reaches the archive window
    // while the preview is open.
    shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    window->addAction(shortcut);
    int triggered = 0;
    QObject::connect(shortcut, &QAction::triggered, [&triggered] { ++triggered; });
    // Close to the corner of the screen there is little room to the left and above, so the panel's
    // place has to respect the screen's edges.
    window->move(20, 30);
    window->activateWindow();
    QApplication::processEvents();
    controller->documentsArrayController()->setSelectionIndex(0);
    QXTableView *list = controller->documentsTableView();
    list->setFocus();

    QTest::keyClick(list, Qt::Key_Space);
    QApplication::processEvents();
    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    ASSERT_TRUE(panel->isVisible());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(panel->frameGeometry()))
        << panel->frameGeometry().x() << "," << panel->frameGeometry().y() << " " << panel->frameGeometry().width()
        << "x" << panel->frameGeometry().height();

    EXPECT_EQ(QApplication::activeWindow(), window);
    // Has to hold before the next lines use the widget. The keys are sent to whatever has the
    // focus, as real typing would be.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1) << "the archive window's shortcuts still work";
    // The same key closes it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(panel->isVisible());
}

// The selection follows a search result after a short delay. Until the clock moves, the first
// group is still current.
TEST_F(MainViewTest, SearchResultSelectsItsGroupAndDocumentShortlyAfter)
{
    const auto wanted = other->documents()[1];
    controller->selectSearchResultForKalventoDocument(wanted);
    EXPECT_EQ(controller->currentGroup(), inbox);
    clock.advance(0.05);
    EXPECT_EQ(controller->currentGroup(), other);
    EXPECT_EQ(controller->currentDocument(), wanted);

    // A result that is no longer in the lists leaves the selection as it is.
    auto gone = std::make_shared<KalventoDocument>();
    controller->selectSearchResultForKalventoDocument(gone);
    clock.advance(0.05);
    EXPECT_EQ(controller->currentDocument(), wanted);
}

// One row of the menu table. withDocument is looked at only when withGroup is true, because
// removing the group's selection empties the documents list as well.
struct ValidationCase
{
    const char *action;
    bool withGroup;
    bool withDocument;
    bool enabled;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of ValidationCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ValidationCase &c, std::ostream *os)
{
    *os << c.action;
}

class MenuValidationTest : public MainViewTest, public ::testing::WithParamInterface<ValidationCase>
{};

TEST_P(MenuValidationTest, ItemsNeedTheKeyWindowAndTheirSelection)
{
    const ValidationCase &c = GetParam();
    // Validation depends on the archive window being active, which some platforms do not grant to
    // a test; the case is then skipped instead of failing.
    if (!window->isActiveWindow())
        GTEST_SKIP() << "the platform gives no active window";
    if (!c.withGroup)
        controller->groupsArrayController()->removeSelection();
    else if (!c.withDocument)
        controller->documentsArrayController()->removeSelection();
    EXPECT_EQ(controller->validateUserInterfaceItem(QString::fromLatin1(c.action)), c.enabled);
}

// Adding documents needs a group and copying a file needs a document. The last three actions stay
// enabled with nothing selected at all.
INSTANTIATE_TEST_SUITE_P(Actions, MenuValidationTest,
                         ::testing::Values(ValidationCase{"addDocument:", true, false, true},
                                           ValidationCase{"addDocument:", false, false, false},
                                           ValidationCase{"addBatchDocuments:", false, false, false},
                                           ValidationCase{"createFileCopy:", true, true, true},
                                           ValidationCase{"createFileCopy:", true, false, false},
                                           ValidationCase{"addGroup:", false, false, true},
                                           ValidationCase{"exportDocument:", false, false, true},
                                           ValidationCase{"deleteGroup:", false, false, true}));

TEST_F(MainViewTest, FirstRunFocusesTheArchiveTitleUntilSetUpIsDone)
{
    // The rest makes sense only on an archive that has not been set up, so the test stops here
    // otherwise.
    ASSERT_FALSE(archive.document.preferences()->isSetupDone());
    EXPECT_TRUE(controller->letsDoItButton()->isVisible());
    if (window->isActiveWindow()) {
        EXPECT_TRUE(controller->containerTitleTextField()->hasFocus());
    }
    QLineEdit *title = controller->containerTitleTextField();
    // With the old title selected, the first typed letter replaces it.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("M"));
    // Non-ASCII text is typed as key events with their text.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ü"));
    QApplication::sendEvent(title, &umlaut);
    QTest::keyClicks(title, QStringLiteral("ller GmbH"));
    // Neither Return nor a change of focus comes before this check, so each keystroke has to reach
    // the archive.
    EXPECT_EQ(archive.document.container()->containerTitle(), QStringLiteral("Müller GmbH"));

    // Typing has marked the archive as changed. Clearing the mark separates what the button does
    // from what the title did.
    archive.document.setIsDirty(false);
    QTest::mouseClick(controller->letsDoItButton(), Qt::LeftButton);
    EXPECT_TRUE(archive.document.preferences()->isSetupDone());
    EXPECT_FALSE(controller->letsDoItButton()->isVisible());
    // The archive is saved 0.36 s later.
    clock.advance(0.4);
    EXPECT_TRUE(archive.document.preferences()->isFirstSaveDone());
}

} // namespace
