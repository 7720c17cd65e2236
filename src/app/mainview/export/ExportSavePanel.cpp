/*
 * Asks the user where an export goes and returns the path, or an empty text for a cancelled panel.
 * A waiting answer bypasses the dialog altogether.
 */
#include "app/mainview/export/ExportSavePanel.h"

#include "export/ExportFile.h"
#include "platform/PanelAnswers.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString ExportSavePanel::proposedFileName(const QString &name)
{
    // Titles come from the archive and may hold a slash, which no file name can.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QString() : ExportFile::plainFileName(trimmed);
}

QString ExportSavePanel::run(QWidget *parent, Target target, const QString &title, const QString &proposedName,
                             const QStringList &allowedFileTypes)
{
    if (const std::optional<QString> answer = PanelAnswers::takeSavePanelPath())
        return answer->isEmpty() ? QString() : QDir::cleanPath(*answer);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not exist yet; the home folder takes its place.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only a file export asks before replacing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, target == Target::Folder);
    if (!allowedFileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString &type : allowedFileTypes)
            patterns << QStringLiteral("*.") + type;
        // The type "pdf" gives the filter "PDF (*.pdf)".
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(allowedFileTypes.join(QLatin1Char(' ')).toUpper(),
                                                           patterns.join(QLatin1Char(' '))));
        // A name typed without an extension gets the first allowed one.
        dialog.setDefaultSuffix(allowedFileTypes.constFirst());
    }
    // The name is reduced to a plain one first, so a slash in a title is not taken for a folder.
    dialog.selectFile(proposedFileName(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
