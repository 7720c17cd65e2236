#pragma once

#include "store/Document.h"

class QWidget;
struct DocumentError;

// The alerts of the document architecture: the open lock's take-over question and the errors
// of opening and saving archives.
class DocumentAlerts
{
public:
    // The take-over question: critical, "Quit_App" first, "Continue…" second, modal for the
    // whole application, since the archive has no window yet.
    static Document::LockAnswer askOpenLockQuestion(const Document::LockAlert &alert);
    // An error with its reason and suggestion, at the next turn of the event loop, on `parent`
    // or the active window; the program goes on meanwhile. `path` (when given) names the archive.
    static void presentError(const DocumentError &error, QWidget *parent = nullptr, const QString &path = QString());
    // The same at once, as a sheet of `window` (application-modal without one).
    static void showError(const DocumentError &error, QWidget *window, const QString &path = QString());
    // The archive at `path` was read with a database that does not match its seal: told at
    // once, as a sheet on the archive's window, naming the archive.
    static void presentBrokenDatabaseSeal(const QString &path, QWidget *window);
    // The texts `presentError` shows below the message.
    static QString informativeText(const DocumentError &error);
};
