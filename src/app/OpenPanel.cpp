#include "app/OpenPanel.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/PanelAnswers.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {
bool isArchivePath(const QString &path)
{
    return path.endsWith(QStringLiteral(".kvtdoc"));
}
} // namespace

QStringList OpenPanel::runForArchives(QWidget *parent)
{
    if (const std::optional<QStringList> answer = PanelAnswers::takeOpenPanelPaths())
        return *answer;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Qt's own dialog: the system's would step into the archive folder instead of choosing it.
    QFileDialog dialog(parent, localizedString(QStringLiteral("Open")), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setNameFilter(QStringLiteral("Kalvento Document (*.kvtdoc)"));
    QString chosen;
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, &chosen](const QString &directory) {
        if (isArchivePath(directory)) {
            chosen = QDir::cleanPath(directory);
            static_cast<QDialog &>(dialog).done(QDialog::Accepted);
        }
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (!chosen.isEmpty())
        return {chosen};
    QStringList paths;
    for (const QString &path : dialog.selectedFiles())
        paths << QDir::cleanPath(path);
    return paths;
}
