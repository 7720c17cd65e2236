/*
 * Checks that the menu, the toolbar and the window's own validation agree on which archive actions
 * are allowed. The window tests bring a real archive up to its main view, then change groups and
 * selections and ask each side again; the rule tests feed bare states to the shared table without
 * a window. Menu items are refreshed before each reading, while the toolbar is read with no
 * refresh call.
 */
#include "AppTestSupport.h"

#include "app/ArchiveActions.h"
#include "app/MainMenu.h"
#include "app/QXWindow.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/MainViewController.h"
#include "app/mainview/ToolbarActions.h"
#include "controls/localize/QXSegmentedControl.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QAction>
#include <QTest>

namespace {

// An archive window with its real main view, key, through the welcome view.
class ActionTableTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_document = static_cast<Document *>(
            DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
        m_controller = new DocumentWindowController(m_document);
        m_controller->showWindow();
        // The first step passes the delay before the welcome view, the second outlasts the welcome
        // itself by 0.01 s. The main view can be fetched only after both.
        advance(DocumentWindowController::welcomeDelay);
        advance(m_controller->welcomeDuration() + 0.01);
        ASSERT_TRUE(m_document->isMainViewLoaded());
        m_view = qobject_cast<MainViewController *>(m_controller->mainView());
        ASSERT_NE(m_view, nullptr);
        // The document rule, for one, fails outside the key window whatever is selected, so no
        // test may start before the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller->window()));
    }

    std::shared_ptr<KalventoGroup> addGroup()
    {
        auto group = std::make_shared<KalventoGroup>();
        // The parent is a plain pointer to the container, set before the group joins it. Selecting
        // the group is left to the caller.
        group->setParent(m_document->container().get());
        m_document->container()->appendGroups({group});
        return group;
    }

    bool menuEnabled(MenuAction action)
    {
        // The enabled flag stored in the action can lag behind the selection, so it is worked out
        // anew before it is read.
        m_controller->mainMenu()->validateMenuItems();
        return m_controller->mainMenu()->action(action)->isEnabled();
    }

    Document *m_document = nullptr;
    DocumentWindowController *m_controller = nullptr;
    MainViewController *m_view = nullptr;
};

TEST_F(ActionTableTest, ExportIsDisabledUntilTheArchiveHoldsAGroup)
{
    ASSERT_EQ(m_document->container()->groupCount(), 0);
    EXPECT_FALSE(m_view->validateUserInterfaceItem(QStringLiteral("exportDocument:")));
    EXPECT_FALSE(m_controller->validateUserInterfaceItem(MenuAction::ExportDocument));
    EXPECT_FALSE(menuEnabled(MenuAction::ExportDocument));

    addGroup();
    // Clearing the selection after the append makes sure that the group's presence alone enables
    // the export.
    m_view->groupsArrayController()->removeSelection();
    EXPECT_TRUE(m_controller->validateUserInterfaceItem(MenuAction::ExportDocument))
        << "the archive export needs a group, not a selected one";
    EXPECT_TRUE(menuEnabled(MenuAction::ExportDocument));
}

TEST_F(ActionTableTest, GroupItemsAreDisabledWithNothingSelected)
{
    auto group = addGroup();
    m_view->groupsArrayController()->removeSelection();
    // The main view alone would allow the deletion; the window's rule says no.
    EXPECT_TRUE(m_view->validateUserInterfaceItem(QStringLiteral("deleteGroup:")));
    for (MenuAction action : {MenuAction::MainViewDeleteGroup, MenuAction::MainViewEditGroup,
                              MenuAction::MainViewExportGroup, MenuAction::MainViewNewDocument}) {
        EXPECT_FALSE(m_controller->validateUserInterfaceItem(action)) << int(action);
        EXPECT_FALSE(menuEnabled(action)) << int(action);
    }
    // A shortcut of the disabled item reaches nothing.
    PanelAnswers::clear();
    // Qt ignores trigger() on a disabled action, so no handler runs and the group stays. The flag
    // was last refreshed by menuEnabled() in the loop above.
    m_controller->mainMenu()->action(MenuAction::MainViewDeleteGroup)->trigger();
    EXPECT_EQ(m_document->container()->groupCount(), 1);

    m_view->groupsArrayController()->setSelectionIndex(0);
    for (MenuAction action : {MenuAction::MainViewDeleteGroup, MenuAction::MainViewEditGroup,
                              MenuAction::MainViewExportGroup, MenuAction::MainViewNewDocument})
        EXPECT_TRUE(menuEnabled(action)) << int(action);
    EXPECT_FALSE(menuEnabled(MenuAction::MainViewDeleteDocument));
}

TEST_F(ActionTableTest, ToolbarItemsFollowTheSameTable)
{
    ToolbarActions *toolbar = m_view->toolbarActions();
    ASSERT_NE(toolbar, nullptr);
    QXSegmentedControl *action = m_view->actionSegment();
    QXSegmentedControl *secondary = m_view->secondaryActionSegment();
    EXPECT_FALSE(action->isEnabledForSegment(1)) << "the scanner needs a group";
    EXPECT_FALSE(secondary->isEnabledForSegment(0)) << "the preview needs a document";
    EXPECT_FALSE(secondary->isEnabledForSegment(1)) << "the file copy needs a document";
    EXPECT_TRUE(toolbar->menuItem(MenuAction::MainViewNewGroup)->isEnabled());
    EXPECT_FALSE(toolbar->menuItem(MenuAction::MainViewNewDocument)->isEnabled());

    auto group = addGroup();
    m_view->groupsArrayController()->setSelectionIndex(0);
    EXPECT_TRUE(action->isEnabledForSegment(1));
    EXPECT_TRUE(toolbar->menuItem(MenuAction::MainViewNewBatchDocuments)->isEnabled());
    EXPECT_FALSE(secondary->isEnabledForSegment(1));

    auto item = std::make_shared<KalventoDocument>();
    item->setParent(group.get());
    group->appendDocuments({item});
    // Index 0 is the document just added to the selected group; selecting it is what turns both
    // secondary segments on.
    m_view->documentsArrayController()->setSelectionIndex(0);
    EXPECT_TRUE(secondary->isEnabledForSegment(0));
    EXPECT_TRUE(secondary->isEnabledForSegment(1));

    // The toolbar's new-group item runs the window's handler: a new group, selected.
    PanelAnswers::clear();
    toolbar->menuItem(MenuAction::MainViewNewGroup)->trigger();
    EXPECT_EQ(m_document->container()->groupCount(), 2);
    // The archive already held one group, so the new one sits at index 1 and must have taken the
    // selection from index 0.
    EXPECT_EQ(m_view->currentGroup(), m_document->container()->groupAt(1));
}

// One row of the rule table: the rule, the state it is asked in and the expected answer. As the
// rows below show, the five flags of a state stand for key window, finished set-up, selected
// group, selected document and groups held, in that order.
struct RuleCase
{
    ArchiveActions::Rule rule;
    ArchiveActions::State state;
    bool holds;
};

class ActionRuleTest : public ::testing::TestWithParam<RuleCase>
{};

TEST_P(ActionRuleTest, RulesNeedTheKeyWindowAndTheirObject)
{
    EXPECT_EQ(ArchiveActions::holds(GetParam().rule, GetParam().state), GetParam().holds);
}

using R = ArchiveActions::Rule;
using S = ArchiveActions::State;
// Rows that must fail set flags the rule should not look at, so reading the wrong one shows up:
// HoldsGroups stays false with a group and a document selected when the last flag is false.
INSTANTIATE_TEST_SUITE_P(Rules, ActionRuleTest,
                         ::testing::Values(RuleCase{R::Always, S{}, true},
                                           RuleCase{R::SetupDone, S{false, true, false, false, false}, true},
                                           RuleCase{R::SetupDone, S{true, false, false, false, false}, false},
                                           RuleCase{R::KeyWindow, S{false, true, true, true, true}, false},
                                           RuleCase{R::GroupSelected, S{true, false, false, true, true}, false},
                                           RuleCase{R::GroupSelected, S{true, false, true, false, false}, true},
                                           RuleCase{R::DocumentSelected, S{true, false, true, false, true}, false},
                                           RuleCase{R::DocumentSelected, S{false, false, true, true, true}, false},
                                           RuleCase{R::HoldsGroups, S{true, false, false, false, true}, true},
                                           RuleCase{R::HoldsGroups, S{true, false, true, true, false}, false}));

TEST(ActionTable, EveryArchiveActionHasOneEntryAndTheApplicationsNone)
{
    // The walk relies on the action values being consecutive between these two ends. Actions other
    // than CloseWindow and the document actions have a null entry, so a caller must test for it.
    for (int raw = int(MenuAction::NewDocument); raw <= int(MenuAction::OpenSupportWebsite); ++raw) {
        const auto action = MenuAction(raw);
        const ArchiveActions::Entry *entry = ArchiveActions::entry(action);
        if (action == MenuAction::CloseWindow || isDocumentAction(action)) {
            ASSERT_NE(entry, nullptr) << raw;
            EXPECT_NE(entry->handler, nullptr) << raw;
        } else {
            EXPECT_EQ(entry, nullptr) << raw;
        }
    }
    EXPECT_EQ(ArchiveActions::mainViewRule(QStringLiteral("addDocument:")), R::GroupSelected);
    EXPECT_EQ(ArchiveActions::mainViewRule(QStringLiteral("createFileCopy:")), R::DocumentSelected);
    // A selector the table does not know gets the rule that holds even in an empty state.
    EXPECT_EQ(ArchiveActions::mainViewRule(QStringLiteral("noSuchAction:")), R::Always);
}

} // namespace
