#pragma once

// The actions of the menu bar. Those of the archive window (saving, exporting, the group and
// document actions, preferences, scanner) are enabled by the window's document; the others
// (new, open, close, quit, help) do not depend on an archive.
enum class MenuAction {
    NewDocument,
    OpenDocument,
    ClearRecentDocuments,
    CloseWindow,
    SaveDocument,
    ExportDocument,
    ExportLog,
    ShowPreferencesWindow,
    Quit,
    MainViewNewGroup,
    MainViewNewFolderGroup,
    MainViewEditGroup,
    MainViewDeleteGroup,
    MainViewExportGroup,
    MainViewNewDocument,
    MainViewNewBatchDocuments,
    ShowScannerSheet,
    MainViewEditDocument,
    MainViewDeleteDocument,
    MainViewCopyDocument,
    MainViewCreateFileCopy,
    MainViewQuickLookDocument,
    MainViewApplySortDescriptor,
    ShowLocalizer,
    OpenManualWebsite,
    OpenSupportWebsite,
};

// True for the actions that the archive window's document answers and enables.
bool isDocumentAction(MenuAction action);

// The user default that holds the web page of a help item ("KALVENTO_MANUAL_URL",
// "VELTO_SUPPORT_URL"); empty for every other action.
const char *webAddressKey(MenuAction action);

// Whether an action that no archive answers can run now: a help item only while its web page
// is set, so that it never sits enabled and opens nothing.
bool isApplicationActionAvailable(MenuAction action);
