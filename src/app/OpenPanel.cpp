/*
 * Returns a waiting prepared answer unchanged, or else runs the archive dialog, starting in the
 * documents folder or, if that doesn't exist, the home folder.
 */
#include "app/OpenPanel.h"

#include "app/ArchiveOpenDialog.h"
#include "platform/PanelAnswers.h"

#include <QDir>
#include <QStandardPaths>

QStringList OpenPanel::runForArchives(QWidget *parent)
{
    if (const std::optional<QStringList> answer = PanelAnswers::takeOpenPanelPaths())
        return *answer;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    ArchiveOpenDialog dialog(parent, folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths;
    // Cleaning drops a trailing slash: "/a/b/" becomes "/a/b".
    for (const QString &path : dialog.chosenPaths())
        paths << QDir::cleanPath(path);
    return paths;
}
