#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The save panels of the exports: Qt's save dialog on its own (not a sheet), titled and with
// the proposed name in its name field. An answer waiting in PanelAnswers is taken first.
class ExportSavePanel
{
public:
    enum class Target { File, Folder };

    // The chosen path, or the empty text when the user cancelled. `allowedFileTypes` (file
    // extensions without the dot) limit the name filter; empty allows any file. A file that
    // exists is replaced only when the user confirms; a folder that exists is exported into.
    static QString run(QWidget *parent, Target target, const QString &title, const QString &proposedName,
                       const QStringList &allowedFileTypes = {});
    // The name the panel proposes: `name` as one plain file name.
    static QString proposedFileName(const QString &name);
};
