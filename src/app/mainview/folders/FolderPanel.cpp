/*
 * Takes a waiting answer before it would open Qt's folder dialog; an empty waiting list counts as
 * a cancel, and only a dialog path goes through cleanPath.
 */
#include "app/mainview/folders/FolderPanel.h"

#include "platform/PanelAnswers.h"

#include <QDir>
#include <QFileDialog>

QString FolderPanel::runForFolder(QWidget *parent, const QString &title)
{
    if (const std::optional<QStringList> answer = PanelAnswers::takeOpenPanelPaths())
        return answer->isEmpty() ? QString() : answer->first();
    const QString chosen =
        QFileDialog::getExistingDirectory(parent, title, QDir::homePath(), QFileDialog::ShowDirsOnly);
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}
