/*
 * Gets paths from the user through a modal open dialog and hands them back encoded for the file
 * system. Both public functions go through run(), which takes a waiting PanelAnswers answer before
 * it would open a dialog, and then cut the result to the number of paths the caller may have.
 */
#include "app/mainview/import/ImportPanels.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/PanelAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

QList<QByteArray> encoded(const QStringList &paths)
{
    QList<QByteArray> bytes;
    // cleanPath() resolves dots and drops a trailing slash: "/a/b/../c/" becomes "/a/c".
    for (const QString &path : paths)
        bytes.append(QFile::encodeName(QDir::cleanPath(path)));
    return bytes;
}

QList<QByteArray> run(QWidget *parent, const QString &titleKey, QFileDialog::FileMode mode)
{
    // An answer holding an empty list still counts as an answer, so no dialog opens and the result
    // reads as cancelled.
    if (const std::optional<QStringList> answer = PanelAnswers::takeOpenPanelPaths())
        return encoded(*answer);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, localizedString(titleKey), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return encoded(dialog.selectedFiles());
}

} // namespace

QList<QByteArray> ImportPanels::chooseFiles(QWidget *parent, bool multiple)
{
    QList<QByteArray> paths =
        run(parent, QStringLiteral("Select File"), multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A waiting answer isn't bound by the dialog's file mode and may hold several paths.
    if (!multiple && paths.size() > 1)
        paths = paths.mid(0, 1);
    return paths;
}

QList<QByteArray> ImportPanels::chooseFolder(QWidget *parent)
{
    return run(parent, QStringLiteral("Select Folder"), QFileDialog::Directory).mid(0, 1);
}
