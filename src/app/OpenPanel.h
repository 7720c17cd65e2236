#pragma once

#include <QStringList>

class QWidget;

// The panel that chooses archives to open. An archive is a folder, but it is chosen like a
// file: opening a "kvtdoc" folder in the panel picks it. Answers waiting in PanelAnswers are
// taken first.
class OpenPanel
{
public:
    // The chosen paths; empty when cancelled.
    static QStringList runForArchives(QWidget *parent = nullptr);
};
