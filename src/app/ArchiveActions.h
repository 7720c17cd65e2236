#pragma once

#include "app/MenuAction.h"

#include <QString>

class DocumentWindowController;
class MainView;
class QObject;

// One table for the archive window's actions: for each, when the window enables it, which
// operation of the main view it reaches (and when the main view enables that), and the
// window's handler. The menus and the toolbar ask it; an item is enabled when the window's
// rule and the main view's rule both hold.
namespace ArchiveActions {

enum class Rule {
    Always,
    SetupDone,        // the archive's first-run set-up is done
    KeyWindow,        // the archive window is the key window
    GroupSelected,    // key window and a group selected
    DocumentSelected, // key window and a document selected
    HoldsGroups,      // key window and the container holds a group
};

// What the rules look at.
struct State
{
    bool keyWindow = false;
    bool setupDone = false;
    bool groupSelected = false;
    bool documentSelected = false;
    bool holdsGroups = false;
};

struct Entry
{
    MenuAction action;
    Rule windowRule;
    // The main view's operation ("addGroup:"), or nullptr when the window answers alone.
    const char *mainViewAction;
    Rule mainViewRule;
    // The same operation, called on the main view itself (nullptr when it takes no sender).
    void (MainView::*viewOperation)(QObject *sender);
    void (DocumentWindowController::*handler)();
};

bool holds(Rule rule, const State &state);
// Both rules of the entry, for a view that answers for its window.
bool enabled(const Entry &entry, const State &state);
// nullptr for the actions the application answers (new, open, quit, help).
const Entry *entry(MenuAction action);
// The main view's own rule for its operation `action`; Always for an operation no entry names.
Rule mainViewRule(const QString &action);

} // namespace ArchiveActions
