/*
 * Exports one document through ArchiveExport::createFileCopy with the panel answered in advance,
 * then checks the result code, the file on disk and the alerts. Each test has its own archive with
 * one document. Tags and comment are written by a deferred call, so they can be read only after
 * runDeferredCalls() has moved the test clock.
 */
#include "export/ArchiveExport.h"
#include "export/ExportFixture.h"
#include "export/FileCopyName.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/ExtendedAttributes.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"

#include <QFile>
#include <QFileInfo>

namespace {
using Result = ArchiveExport::Result;

class FileCopyTest : public ExportTest
{
protected:
    FileCopyTest()
        : archive({{QStringLiteral("Invoice"),
                    QStringLiteral("R-17/2"),
                    QStringLiteral("pdf"),
                    QStringLiteral("Paid by transfer, März"),
                    {QStringLiteral("Tax"), QStringLiteral("2024")}}})
    {}
    Result copyTo(const QString &path)
    {
        // An empty path acts as a cancelled panel. The ArchiveExport is a temporary, gone when
        // this returns, so the deferred tagging has to work without it.
        ui.answer = path;
        return ArchiveExport(archive.document(), ui).createFileCopy(*archive.documentNamed(QStringLiteral("Invoice")));
    }
    QString target() const { return archive.outputFolder() + QStringLiteral("/copy.pdf"); }

    // Built before SetUp() installs the test clock and destroyed after TearDown(), so tagging
    // still pending at the end of a test finds its folder.
    ExportArchive archive;
    RecordingUserInterface ui;
};

TEST_F(FileCopyTest, TheCopyHoldsTheImportedBytesTagsAndComment)
{
    if (!userExtendedAttributesWork(archive.outputFolder()))
        GTEST_SKIP() << "this file system refuses user extended attributes";
    ASSERT_EQ(copyTo(target()), Result::Exported);
    EXPECT_EQ(ui.panelTitle, localizedString(QStringLiteral("Export File Copy")));
    EXPECT_EQ(ui.proposedName, FileCopyName::copyName(*archive.documentNamed(QStringLiteral("Invoice"))));
    EXPECT_EQ(contentsOf(target()), QByteArray("bytes of Invoice"));
    // Set on the finished file, after the rename.
    EXPECT_TRUE(ExtendedAttributes::finderTags(target()).isEmpty());
    runDeferredCalls();
    EXPECT_EQ(ExtendedAttributes::finderTags(target()), QStringList({QStringLiteral("Tax"), QStringLiteral("2024")}));
    EXPECT_EQ(ExtendedAttributes::finderComment(target()), QStringLiteral("Paid by transfer, März"));
    // The raw attribute is read as well, which pins down that the comment is stored as plain
    // UTF-8.
    EXPECT_EQ(ExtendedAttributes::attribute(target(), ExtendedAttributes::commentAttribute),
              QStringLiteral("Paid by transfer, März").toUtf8());
}

TEST_F(FileCopyTest, WithoutFinderTagsNeitherTagsNorCommentAreWritten)
{
    if (!userExtendedAttributesWork(archive.outputFolder()))
        GTEST_SKIP() << "this file system refuses user extended attributes";
    archive.document().preferences()->setWriteFinderTags(false);
    ASSERT_EQ(copyTo(target()), Result::Exported);
    runDeferredCalls();
    EXPECT_EQ(contentsOf(target()), QByteArray("bytes of Invoice"));
    // The attribute must be absent, not merely empty.
    EXPECT_FALSE(ExtendedAttributes::attribute(target(), ExtendedAttributes::tagsAttribute));
    EXPECT_FALSE(ExtendedAttributes::attribute(target(), ExtendedAttributes::commentAttribute));
}

// Two kinds of damage follow each other on the same document: first a seal that no longer fits,
// then no record at all. The first alert stays in the list, so the second is read with last().
TEST_F(FileCopyTest, ABrokenRecordIsRefusedBeforeThePanelOpens)
{
    archive.corrupt(QStringLiteral("Invoice"));
    EXPECT_EQ(copyTo(target()), Result::FileCorrupted);
    EXPECT_EQ(ui.panelsShown, 0);
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(
        ui.alerts.first().informativeText.startsWith(localizedString(QStringLiteral("File appears to be corrupted."))));
    // The alert shows the slip number as entered, not "R-172" as in the file name.
    EXPECT_TRUE(ui.alerts.first().informativeText.contains(QStringLiteral("R-17/2")));

    archive.removeRecord(QStringLiteral("Invoice"));
    EXPECT_EQ(copyTo(target()), Result::FileNotFound);
    EXPECT_TRUE(ui.alerts.last().informativeText.startsWith(localizedString(QStringLiteral("File not found."))));
    EXPECT_FALSE(QFileInfo::exists(target()));
}

TEST_F(FileCopyTest, ACancelledPanelWritesNothing)
{
    EXPECT_EQ(copyTo(QString()), Result::Cancelled);
    // Hidden entries are listed as well, so a temporary file left behind would fail this.
    EXPECT_EQ(entriesOf(archive.outputFolder()), QStringList());
}

// The copy replaces what is at the chosen name, a link included, and never writes through it.
TEST_F(FileCopyTest, AnExistingFileOrLinkIsReplacedNotWrittenThrough)
{
    const QString elsewhere = archive.outputFolder() + QStringLiteral("/elsewhere.txt");
    {
        // The inner block closes the file, so its text is on disk before the export starts.
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ASSERT_TRUE(QFile::link(elsewhere, target()));
    ASSERT_EQ(copyTo(target()), Result::Exported);
    EXPECT_FALSE(QFileInfo(target()).isSymLink());
    EXPECT_EQ(contentsOf(target()), QByteArray("bytes of Invoice"));
    EXPECT_EQ(contentsOf(elsewhere), QByteArray("keep me"));
    EXPECT_EQ(entriesOf(archive.outputFolder()),
              QStringList({QStringLiteral("copy.pdf"), QStringLiteral("elsewhere.txt")}));
}

TEST_F(FileCopyTest, APlaceInsideTheArchiveIsRefused)
{
    // The answer is the record the copy is read from, where a write would destroy the source.
    // Equal bytes afterwards show that it was left alone.
    const QString record = archive.recordPath(QStringLiteral("Invoice"));
    const QByteArray before = contentsOf(record);
    EXPECT_EQ(copyTo(record), Result::WriteFailed);
    EXPECT_EQ(contentsOf(record), before);
    EXPECT_EQ(ui.alerts.size(), 1);
}
} // namespace
