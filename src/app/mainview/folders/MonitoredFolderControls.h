#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class Document;
class KalventoGroup;
class QWidget;

// The current group's monitored-folder controls: the check box that switches watching on or
// off, the button that chooses another folder, the folder panel and the hint that follows a
// choice.
class MonitoredFolderControls : public QObject
{
    Q_OBJECT
public:
    using GroupSource = std::function<std::shared_ptr<KalventoGroup>()>;
    using WindowSource = std::function<QWidget *()>;

    MonitoredFolderControls(Document *document, GroupSource currentGroup, WindowSource archiveWindow,
                            QObject *parent = nullptr);

    // The check box's action; the group's hasMonitoredFolder already holds the new state.
    void selectFolderPath();
    // Another folder, only while the group watches one.
    void changeFolderPath();
    void setFolderPath();
    void showFolderAlert();

private:
    void saveArchive();

    QPointer<Document> m_document;
    GroupSource m_currentGroup;
    WindowSource m_archiveWindow;
};
