/*
 * Turns the check box and the folder button into changes of the current group's monitored folder,
 * and asks for a save after each change of path. With watching on, both actions lead to
 * setFolderPath, which shows the panel, stores the path, saves and later shows the hint. Group and
 * window come from callbacks asked at each action, so a changed selection is picked up without
 * telling this object.
 */
#include "app/mainview/folders/MonitoredFolderControls.h"

#include "app/Alert.h"
#include "app/mainview/import/ImportPanels.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "store/Document.h"
#include "store/KalventoGroup.h"

#include <QFile>

MonitoredFolderControls::MonitoredFolderControls(Document *document, GroupSource currentGroup,
                                                 WindowSource archiveWindow, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_currentGroup(std::move(currentGroup))
    , m_archiveWindow(std::move(archiveWindow))
{}

void MonitoredFolderControls::saveArchive()
{
    // The QPointer reads null once the archive is destroyed; the save is then skipped.
    if (!m_document)
        return;
    m_document->updateChangeCount(BaseDocument::ChangeDone);
    m_document->saveDocument();
}

void MonitoredFolderControls::selectFolderPath()
{
    const std::shared_ptr<KalventoGroup> group = m_currentGroup();
    if (!group)
        return;
    if (!group->hasMonitoredFolder()) {
        group->setFolderPath(QString());
        saveArchive();
        return;
    }
    setFolderPath();
}

void MonitoredFolderControls::changeFolderPath()
{
    const std::shared_ptr<KalventoGroup> group = m_currentGroup();
    if (group && group->hasMonitoredFolder())
        setFolderPath();
}

void MonitoredFolderControls::setFolderPath()
{
    const std::shared_ptr<KalventoGroup> group = m_currentGroup();
    if (!group)
        return;
    // An empty list makes value(0) return an empty QByteArray, so the isEmpty test below covers it
    // without an index check.
    const QString folder = QFile::decodeName(ImportPanels::chooseFolder(m_archiveWindow()).value(0));
    if (folder.isEmpty()) {
        // The path is kept: switching the box on again offers the panel anew.
        group->setHasMonitoredFolder(false);
        return;
    }
    group->setFolderPath(folder);
    saveArchive();
    dispatchAfter(0.36, this, [this] { showFolderAlert(); });
}

void MonitoredFolderControls::showFolderAlert()
{
    Alert(Alert::Style::Informational, localizedString(QStringLiteral("Hint!")),
          QStringLiteral("%1").arg(localizedString(QStringLiteral("MONITORED_FOLDER_HINT"))),
          {localizedString(QStringLiteral("OK"))})
        .runModal(m_archiveWindow());
}
