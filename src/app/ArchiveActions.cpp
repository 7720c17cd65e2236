/*
 * Keeps the enabling rules and the routes of the archive window's actions in one constant table. A
 * caller finds an action's row, then tests its rules against a State that it has filled in itself;
 * nothing here looks at a window or a selection. The window controller tests the window's rule
 * through this code and asks the main view for the second answer, while a view that answers for
 * its window can test both rules in one call. An action without a row gives a null entry, and an
 * operation without a row gives the rule Always.
 */
#include "app/ArchiveActions.h"

#include "app/DocumentWindowController.h"
#include "app/MainView.h"

#include <array>

namespace ArchiveActions {

namespace {
using W = DocumentWindowController;
using V = MainView;

// clang-format off
const std::array<Entry, 19> table = {{
    {MenuAction::CloseWindow,                 Rule::Always,           nullptr,               Rule::Always,           nullptr,                &W::closeWindow},
    {MenuAction::SaveDocument,                Rule::Always,           nullptr,               Rule::Always,           nullptr,                &W::saveDocument},
    {MenuAction::ExportDocument,              Rule::Always,           "exportDocument:",     Rule::HoldsGroups,      &V::exportDocument,     &W::exportDocument},
    {MenuAction::ExportLog,                   Rule::KeyWindow,        "exportLogAction:",    Rule::Always,           &V::exportLogAction,    &W::exportLogAction},
    {MenuAction::ShowPreferencesWindow,       Rule::SetupDone,        nullptr,               Rule::Always,           nullptr,                &W::showPreferencesWindow},
    {MenuAction::ShowScannerSheet,            Rule::GroupSelected,    nullptr,               Rule::Always,           nullptr,                &W::showScannerSheet},
    {MenuAction::MainViewNewGroup,            Rule::KeyWindow,        "addGroup:",           Rule::KeyWindow,        &V::addGroup,           &W::mainViewNewGroupAction},
    {MenuAction::MainViewNewFolderGroup,      Rule::KeyWindow,        "addFolderGroup:",     Rule::Always,           &V::addFolderGroup,     &W::mainViewNewFolderGroupAction},
    {MenuAction::MainViewEditGroup,           Rule::GroupSelected,    "editGroup:",          Rule::Always,           &V::editGroup,          &W::mainViewEditGroupAction},
    {MenuAction::MainViewDeleteGroup,         Rule::GroupSelected,    "deleteGroup:",        Rule::Always,           &V::deleteGroup,        &W::mainViewDeleteGroupAction},
    {MenuAction::MainViewExportGroup,         Rule::GroupSelected,    "exportGroup:",        Rule::Always,           &V::exportGroup,        &W::mainViewExportGroupAction},
    {MenuAction::MainViewNewDocument,         Rule::GroupSelected,    "addDocument:",        Rule::GroupSelected,    &V::addDocument,        &W::mainViewNewDocumentAction},
    {MenuAction::MainViewNewBatchDocuments,   Rule::GroupSelected,    "addBatchDocuments:",  Rule::GroupSelected,    &V::addBatchDocuments,  &W::mainViewNewBatchDocumentsAction},
    {MenuAction::MainViewEditDocument,        Rule::DocumentSelected, "editDocument:",       Rule::Always,           &V::editDocument,       &W::mainViewEditDocumentAction},
    {MenuAction::MainViewDeleteDocument,      Rule::DocumentSelected, "deleteDocument:",     Rule::Always,           &V::deleteDocument,     &W::mainViewDeleteDocumentAction},
    {MenuAction::MainViewCopyDocument,        Rule::DocumentSelected, "createFileCopy:",     Rule::DocumentSelected, &V::createFileCopy,     &W::mainViewCopyDocumentAction},
    {MenuAction::MainViewCreateFileCopy,      Rule::DocumentSelected, "createFileCopy:",     Rule::DocumentSelected, &V::createFileCopy,     &W::mainViewCreateFileCopyAction},
    {MenuAction::MainViewQuickLookDocument,   Rule::DocumentSelected, "generateQuickLook:",  Rule::Always,           &V::generateQuickLook,  &W::mainViewQuickLookDocumentAction},
    {MenuAction::MainViewApplySortDescriptor, Rule::Always,           "applySortDescriptor", Rule::Always,           nullptr,                &W::mainViewApplySortDescriptor},
}};
// clang-format on
} // namespace

// The selection and group rules also demand the key window: with groupSelected true and keyWindow
// false, GroupSelected still fails. A caller that answers for a toolbar therefore has to set
// keyWindow itself.
bool holds(Rule rule, const State &state)
{
    switch (rule) {
    case Rule::Always:
        return true;
    case Rule::SetupDone:
        return state.setupDone;
    case Rule::KeyWindow:
        return state.keyWindow;
    case Rule::GroupSelected:
        return state.keyWindow && state.groupSelected;
    case Rule::DocumentSelected:
        return state.keyWindow && state.documentSelected;
    case Rule::HoldsGroups:
        return state.keyWindow && state.holdsGroups;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above; such a
    // rule leaves the item disabled.
    return false;
}

// For ExportDocument the window's rule is Always and the main view's is HoldsGroups, so with the
// key window but no group the first holds, the second fails, and the item is disabled.
bool enabled(const Entry &entry, const State &state)
{
    return holds(entry.windowRule, state) && holds(entry.mainViewRule, state);
}

// The first matching row wins, so an action should have one row only. The pointer leads into the
// constant table: it stays valid while the program runs and must not be deleted.
const Entry *entry(MenuAction action)
{
    for (const Entry &candidate : table)
        if (candidate.action == action)
            return &candidate;
    return nullptr;
}

// The whole text has to match, colon included: "addGroup:" gives KeyWindow, "addGroup" falls
// through to Always. Two rows name "createFileCopy:" and the first one answers, so their main view
// rules must stay equal.
Rule mainViewRule(const QString &action)
{
    for (const Entry &candidate : table)
        if (candidate.mainViewAction && action == QLatin1String(candidate.mainViewAction))
            return candidate.mainViewRule;
    return Rule::Always;
}

} // namespace ArchiveActions
