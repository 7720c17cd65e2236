/*
 * Checks that opening a URL or revealing a file is recorded as a call while recording is on, so
 * the tests start no other program. Recording is shared by the whole process; the fixture turns it
 * on with an empty list and leaves it off and empty again.
 */
#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Workspace::clearRecordedCalls();
        Workspace::setRecording(true);
    }
    void TearDown() override
    {
        Workspace::setRecording(false);
        Workspace::clearRecordedCalls();
    }
};

TEST_F(WorkspaceTest, RecordsInsteadOfOpening)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is really created, because revealing a path that does not exist is refused.
    const QString exported = dir.filePath(QStringLiteral("Export Übersetzung.wordriftinter"));
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(Workspace::openUrl(QUrl(QStringLiteral("https://example.org/handbuch"))));
    // A relative path is revealed as the absolute one.
    const QString relative = QDir::current().relativeFilePath(exported);
    EXPECT_TRUE(Workspace::revealInFileManager(relative));
    // Comparing the whole list also checks the order and that nothing else was recorded.
    EXPECT_EQ(Workspace::recordedCalls(),
              QList<Workspace::Call>({{Workspace::Action::OpenUrl, QStringLiteral("https://example.org/handbuch")},
                                      {Workspace::Action::Reveal, exported}}));
}

TEST_F(WorkspaceTest, RefusesWhatCannotBeShown)
{
    EXPECT_FALSE(Workspace::revealInFileManager(QStringLiteral("/nonexistent/kalvento/file")));
    EXPECT_FALSE(Workspace::openUrl(QUrl()));
    // A refused call must leave no record.
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
}
} // namespace
