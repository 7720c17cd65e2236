#pragma once

#include <QString>

class QWidget;

// The panel that chooses one folder (no files). Answers waiting in PanelAnswers are taken first.
class FolderPanel
{
public:
    // The chosen folder's path; empty when cancelled.
    static QString runForFolder(QWidget *parent, const QString &title);
};
