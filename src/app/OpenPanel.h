#pragma once

#include <QStringList>

class QWidget;

// The panel that chooses archives to open. An archive is a folder, but it is chosen like a
// file (ArchiveOpenDialog). Answers waiting in PanelAnswers are taken first.
class OpenPanel
{
public:
    // The chosen paths; empty when cancelled.
    static QStringList runForArchives(QWidget *parent = nullptr);
};
