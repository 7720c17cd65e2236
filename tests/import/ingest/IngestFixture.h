/*
 * Sets up an in-memory archive for the ingest tests and reads back what an ingest left in it. Each
 * call of ingest() uses a new KalventoIngest on the shared document and group, and record() then
 * unpacks the result from the wrapper tree, with no save to disk. Work that the ingest defers
 * arrives only through drainTurns().
 */
#pragma once

#include "import/ImportFixtures.h"
#include "import/KalventoIngest.h"
#include "platform/Clock.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/Seal.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>

// A saved-once archive with one group, shown in a window (so changes mark it), on a clock that
// stands still, and a folder of source files.
class IngestTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The clock goes in first, so that the initial data is already made at the fixed time.
        Clock::setCurrent(&m_clock);
        m_document.createInitialData();
        // Records are sealed with this text, so checks with Seal::integrityText() match only while
        // it stays set.
        m_document.setString(Seal::integrityText());
        m_document.checkForFilesWrapper();
        m_group = std::make_shared<KalventoGroup>();
        m_document.container()->setGroups({m_group});
        m_document.setParents();
        m_document.setDocWindowController(&m_windowController);
        drainTurns();
    }
    void TearDown() override
    {
        // Queued work must run while the test clock is still installed.
        drainTurns();
        Clock::setCurrent(nullptr);
    }

    static void drainTurns()
    {
        // A change climbs one owner per turn, so a single round would not bring it up to the
        // archive.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

    KalventoPreferences &preferences() { return *m_document.preferences(); }

    IngestResult ingest(const QString &path)
    {
        KalventoIngest ingest(&m_document);
        return ingest.kalventoForURL(QUrl::fromLocalFile(path), m_group.get());
    }

    // The record folder of `document` inside the package's "Files" wrapper.
    std::shared_ptr<FileWrapper> recordFolder(const KalventoDocument &document)
    {
        return m_document.filesFileWrapper()->fileWrapperNamed(document.uniqueID());
    }
    // The record's dictionary as stored.
    PlistDictionary record(const KalventoDocument &document, const QString &recordName)
    {
        const auto folder = recordFolder(document);
        // A missing folder or file gives an empty dictionary, so a test fails on its checks
        // instead of crashing.
        if (!folder)
            return {};
        const auto file = folder->fileWrapperNamed(recordName);
        if (!file)
            return {};
        return KeyedUnarchiver::unarchiveObjectWithData(file->regularFileContents()).toDictionary();
    }

    // Members are destroyed in reverse order, so the clock and the window controller outlive the
    // document that uses them.
    TestClock m_clock;
    QObject m_windowController;
    Document m_document;
    std::shared_ptr<KalventoGroup> m_group;
    ImportFixtures m_files;
};
