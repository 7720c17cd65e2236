#pragma once

#include <QPointer>
#include <QWidget>

class Document;

// Shown when a save was refused because another program or computer saved the archive since
// this window read it: the user saves this window's archive under another name, or cancels.
// Either way nothing of the other side's archive is touched.
class SaveConflictAlert
{
public:
    // Sheet on `window`; the save as goes through the save panel.
    static void present(Document *document, QWidget *window);
};
