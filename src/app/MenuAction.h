#pragma once

// The actions of the menu bar. Those of the archive window (saving, exporting, the group and
// document actions, preferences, scanner) are enabled by the window's document; the others
// (new, open, close, quit, help) are always available.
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
