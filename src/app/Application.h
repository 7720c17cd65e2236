#pragma once

#include <QStringList>

// The program's entry: sets up the application object and runs its event loop.
int kalventoMain(int argc, char *argv[]);

// The settings forced at every start, before the first window.
class ProgramEntry
{
public:
    static constexpr const char *printPanelExpandedKey = "PMPrintingExpandedStateForPrint2";

    static void prepareLaunch();
    // The archive paths of the command line, absolute and cleaned.
    static QStringList archivePaths(const QStringList &arguments);
};
