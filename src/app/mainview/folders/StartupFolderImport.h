#pragma once

#include <QObject>
#include <QPointer>

class FolderSweep;
class MainViewController;

// The sweep of the monitored folders when an archive window opens, behind the progress
// sheet: the sheet shows the group and document being imported, and the window stays
// responsive behind it. At the end the archive is saved, the sheet ends and the groups list
// re-sorts with its new counts.
class StartupFolderImport : public QObject
{
    Q_OBJECT
public:
    explicit StartupFolderImport(MainViewController *mainView);

    // Nothing happens without automatic numbering or without a watching group, or while a
    // sweep runs.
    void doTheStartupFolderImport();
    bool isRunning() const;

signals:
    // The sweep is over and its save was asked for.
    void finished();

private:
    void updateLabelText(const QString &text);
    void finish();

    MainViewController *m_mainView;
    QPointer<FolderSweep> m_sweep;
};
