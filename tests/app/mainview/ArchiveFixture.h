/*
 * Builds an archive that tests can fill with groups and documents without touching a file. The
 * constructor makes the initial data and links it to the document; addGroup and addDocument then
 * extend it, each setting the parent before appending.
 */
#pragma once

#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"

#include <QDateTime>
#include <QObject>
#include <memory>

// A new archive in memory with a window controller stand-in, so change marks are recorded.
class ArchiveFixture
{
public:
    ArchiveFixture()
    {
        document.createInitialData();
        document.setDocWindowController(&windowController);
        document.preferences()->setParent(&document);
        document.container()->setParent(&document);
    }

    // Documents are titled from the group and a count from 1: "Rent" with 2 gives "Rent 1" and
    // "Rent 2".
    std::shared_ptr<KalventoGroup> addGroup(const QString &title, int documents = 0)
    {
        auto group = std::make_shared<KalventoGroup>();
        group->setGroupTitle(title);
        group->setParent(document.container().get());
        document.container()->appendGroups({group});
        for (int i = 0; i < documents; ++i)
            addDocument(group, QStringLiteral("%1 %2").arg(title).arg(i + 1));
        return group;
    }

    static std::shared_ptr<KalventoDocument> addDocument(const std::shared_ptr<KalventoGroup> &group,
                                                         const QString &title)
    {
        auto item = std::make_shared<KalventoDocument>();
        item->setTitle(title);
        item->setName(title);
        item->setParent(group.get());
        group->appendDocuments({item});
        return item;
    }

    // Declared before the document, which keeps a pointer to it, so it is destroyed after the
    // document.
    QObject windowController;
    Document document;
};
