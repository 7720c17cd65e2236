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
    // An error with its reason and suggestion, modal for the whole application.
    static void presentError(const DocumentError &error, QWidget *parent = nullptr);
    // The texts `presentError` shows below the message.
    static QString informativeText(const DocumentError &error);
};
