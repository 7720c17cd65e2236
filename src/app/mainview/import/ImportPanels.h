#pragma once

#include <QByteArray>
#include <QList>

class QWidget;

// The open panels of the import roads, titled "Select File" and "Select Folder". Answers
// waiting in PanelAnswers are taken first. Paths come back as the bytes the file system names
// them by; empty when cancelled.
class ImportPanels
{
public:
    static QList<QByteArray> chooseFiles(QWidget *parent, bool multiple);
    static QList<QByteArray> chooseFolder(QWidget *parent);
};
