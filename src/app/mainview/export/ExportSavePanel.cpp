#include "app/mainview/export/ExportSavePanel.h"

#include "export/ExportFile.h"
#include "platform/PanelAnswers.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString ExportSavePanel::proposedFileName(const QString &name)
{
    // Titles come from the archive and may hold a slash, which no file name can.
    return ExportFile::plainFileName(name.trimmed());
}

QString ExportSavePanel::run(QWidget *parent, const QString &title, const QString &proposedName,
                             const QStringList &allowedFileTypes)
{
    if (const std::optional<QString> answer = PanelAnswers::takeSavePanelPath())
        return answer->isEmpty() ? QString() : QDir::cleanPath(*answer);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Asking before replacing a file is the exports' own rule (they replace copies by name).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, allowedFileTypes.isEmpty());
    if (!allowedFileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString &type : allowedFileTypes)
            patterns << QStringLiteral("*.") + type;
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(allowedFileTypes.join(QLatin1Char(' ')).toUpper(),
                                                           patterns.join(QLatin1Char(' '))));
        dialog.setDefaultSuffix(allowedFileTypes.constFirst());
    }
    dialog.selectFile(proposedFileName(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
