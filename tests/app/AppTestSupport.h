#pragma once

#include "app/AppDelegate.h"
#include "app/DocumentWindowController.h"
#include "platform/Clock.h"
#include "platform/PanelAnswers.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/Document.h"
#include "store/DocumentController.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// A test of the application shell: a clock that moves only when told to, answers given in
// advance instead of dialogs, nothing opened in a browser, and no archive left open afterwards.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setCurrent(&m_clock);
        PanelAnswers::clear();
        Workspace::setRecording(true);
        Workspace::clearRecordedCalls();
        UserDefaults::setValue(QStringLiteral("desktopIntegrationOffered"), true);
        DocumentController::sharedDocumentController()->clearRecentDocuments();
        ASSERT_TRUE(m_folder.isValid());
        delegate();
    }

    void TearDown() override
    {
        m_delegate.reset();
        closeAllDocuments();
        PanelAnswers::clear();
        Workspace::setRecording(false);
        Clock::setCurrent(nullptr);
    }

    static void closeAllDocuments()
    {
        DocumentController *controller = DocumentController::sharedDocumentController();
        for (BaseDocument *document : controller->documents())
            controller->removeDocument(document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The delegate that the application would have; ending the application is only noted.
    AppDelegate &delegate()
    {
        if (!m_delegate) {
            m_delegate = std::make_unique<AppDelegate>();
            m_delegate->setTerminationHandler([this] { ++m_terminations; });
        }
        return *m_delegate;
    }

    // Runs the delayed calls that fall due within `seconds` (and the zero-delay ones), then
    // lets the event loop turn as it would meanwhile.
    void advance(double seconds)
    {
        m_clock.advance(seconds);
        QCoreApplication::processEvents();
    }

    QString path(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    // A new archive with its window, saved once at `name`.
    Document *makeSavedArchive(const QString &name, bool window = true)
    {
        auto *document = static_cast<Document *>(
            DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
        if (window)
            (new DocumentWindowController(document))->showWindow();
        else
            document->createInitialData();
        bool saved = false;
        document->saveDocumentAs(QUrl::fromLocalFile(path(name)),
                                 [&saved](const std::optional<DocumentError> &error) { saved = !error; });
        EXPECT_TRUE(saved) << qPrintable(name);
        return document;
    }

    // The database of the package at `packagePath` as it is on disk.
    static PlistValue databaseOnDisk(const QString &packagePath)
    {
        return KeyedUnarchiver::unarchiveObjectWithFile(QDir(packagePath).filePath(QStringLiteral("Kalvento.kvtdb")));
    }

    TestClock m_clock;
    QTemporaryDir m_folder;
    std::unique_ptr<AppDelegate> m_delegate;
    int m_terminations = 0;
};
