// Archive Settings… in the archive window's menu opens the archive's preferences window.
#include "../AppTestSupport.h"

#include "app/DocumentWindowController.h"
#include "app/MainMenu.h"
#include "app/preferences/Preferences.h"
#include "store/DocumentController.h"
#include "store/KalventoContainer.h"
#include "store/KalventoPreferences.h"

#include <QAction>

namespace {

class PreferencesMenuTest : public AppFixture
{};

TEST_F(PreferencesMenuTest, ArchiveSettingsOpensTheWindowOfItsArchiveOnce)
{
    // The document is opened without display, so the test creates the window controller itself and
    // decides when the window appears.
    auto *document =
        static_cast<Document *>(DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
    auto *controller = new DocumentWindowController(document);
    controller->showWindow();
    // The main view is loaded only after the welcome phase. The clock first passes the delay, then
    // the duration with 0.01 to spare, so the end is surely crossed.
    advance(DocumentWindowController::welcomeDelay);
    advance(controller->welcomeDuration() + 0.01);
    ASSERT_TRUE(document->isMainViewLoaded());
    document->preferences()->setIsSetupDone(true);
    document->container()->setContainerTitle(QStringLiteral("Belege"));
    // The item's enabled state is refreshed here, after setup is marked done; the check below
    // reads that state.
    controller->mainMenu()->validateMenuItems();
    QAction *item = controller->mainMenu()->action(MenuAction::ShowPreferencesWindow);
    ASSERT_TRUE(item->isEnabled());

    item->trigger();
    auto *preferences = qobject_cast<Preferences *>(document->prefsWindow());
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(preferences->window()->isVisible());
    EXPECT_TRUE(preferences->window()->windowTitle().endsWith(QStringLiteral("(Belege)")));
    // The second trigger must find the existing window, not build another.
    item->trigger();
    EXPECT_EQ(document->prefsWindow(), preferences) << "one preferences window per archive";
}

} // namespace
