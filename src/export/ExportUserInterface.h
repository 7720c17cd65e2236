#pragma once

#include <QString>
#include <QStringList>

// What the exports ask of the archive window: save panels and alert sheets. The main view
// supplies the real panels; tests answer them in advance and record the alerts.
class ExportUserInterface
{
public:
    struct Alert
    {
        QString messageText;     // "Error!"
        QString informativeText; // what went wrong, naming the file
        QString buttonTitle;     // "OK"

        // The error alert: "Error!", the explanation of `explanationKey` and, after a blank
        // line, `subject` (the file concerned), with the one button "OK".
        static Alert error(const QString &explanationKey, const QString &subject);
    };

    virtual ~ExportUserInterface() = default;

    // A save panel on its own (not a sheet) whose chosen path becomes the export folder;
    // the empty text when the user cancels.
    virtual QString chooseFolder(const QString &title, const QString &proposedName) = 0;
    // A save panel on its own for one file; the empty text when the user cancels. An empty
    // list of file types allows any name.
    virtual QString chooseSavePath(const QString &title, const QString &proposedName,
                                   const QStringList &allowedFileTypes) = 0;
    // A critical-style alert sheet on the archive window.
    virtual void showAlert(const Alert &alert) = 0;

    // Around the synchronous build of the audit-log PDF: the window closes its popover and
    // shows its progress indicator instead of the split view while `busy` is true.
    virtual void setBusy(bool /*busy*/) {}
};
