// The folder export and the log PDF as jobs that a worker thread runs: progress, cancelling
// and what a cancelled job leaves behind.
#include "export/FolderExportJob.h"
#include "export/ArchiveExport.h"
#include "export/AuditLogPDF.h"
#include "export/ExportFixture.h"
#include "export/FileCopyName.h"
#include "export/printing/JobProgress.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "store/Document.h"
#include "store/KalventoGroup.h"

#include <QDir>
#include <thread>

namespace {
using File = ExportArchive::File;
using Result = ArchiveExport::Result;

class FolderExportJobTest : public ExportTest
{
protected:
    // One group of three documents, so a complete export leaves four entries: three copies and the
    // summary.
    ExportArchive archive{{{QStringLiteral("Alpha"), QStringLiteral("1")},
                           {QStringLiteral("Beta"), QStringLiteral("2")},
                           {QStringLiteral("Gamma"), QStringLiteral("3")}}};
    RecordingUserInterface ui;
};

TEST_F(FolderExportJobTest, AFinishedJobReportsFullProgress)
{
    JobProgress progress;
    const auto job = ArchiveExport(archive.document(), ui).groupExportJob(*archive.group(0), archive.outputFolder());
    EXPECT_EQ(job->run(&progress).result, Result::Exported);
    EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
    EXPECT_EQ(entriesOf(archive.outputFolder()).size(), 4);
}

TEST_F(FolderExportJobTest, ACancelledJobWritesNothingMore)
{
    JobProgress progress;
    // Cancelled before the start, so the outcome does not depend on timing. The output folder
    // exists already, made by the fixture, so an empty listing means that nothing was written.
    progress.cancel();
    const auto job = ArchiveExport(archive.document(), ui).groupExportJob(*archive.group(0), archive.outputFolder());
    EXPECT_EQ(job->run(&progress).result, Result::Cancelled);
    EXPECT_TRUE(entriesOf(archive.outputFolder()).isEmpty()) << "no copy, no summary, no temporary file";
}

TEST_F(FolderExportJobTest, AJobRunsOnAWorkerThreadFromWhatItCopied)
{
    // Everything the job needs is copied when it is prepared.
    std::shared_ptr<FolderExportJob> job;
    std::unique_ptr<ExportArchive> shortLived = std::make_unique<ExportArchive>(
        QList<File>{{QStringLiteral("Alpha"), QStringLiteral("1")}, {QStringLiteral("Beta"), QStringLiteral("2")}});
    // Lies outside the fixture's temporary folder, so the test clears it before and after; the job
    // has to create it.
    const QString folder = QDir::tempPath() + QStringLiteral("/kalvento-job-") + QString::number(quintptr(this));
    QDir(folder).removeRecursively();
    {
        // The interface ends with this block, before the worker starts, so the job must not call
        // it; what happened comes back in the Outcome.
        RecordingUserInterface shortUi;
        job = ArchiveExport(shortLived->document(), shortUi).groupExportJob(*shortLived->group(0), folder);
    }
    FolderExportJob::Outcome outcome;
    std::thread worker([&] { outcome = job->run(); });
    // The join has to come before the outcome is read: it ends the worker's write and makes the
    // value visible here, so no lock is needed.
    worker.join();
    EXPECT_EQ(outcome.result, Result::Exported);
    EXPECT_EQ(entriesOf(folder).size(), 3);
    QDir(folder).removeRecursively();
}

TEST_F(FolderExportJobTest, ACancelledPrintRendersNothing)
{
    std::vector<std::unique_ptr<PrinterItem>> items;
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_unique<PrinterItem>();
        item->setAttributedString(PrinterAttributedString(QStringLiteral("Entry %1").arg(i)));
        items.push_back(std::move(item));
    }
    PrinterDocument printer(std::move(items), 0);
    JobProgress progress;
    printer.setJobProgress(&progress);
    // Cancelled after the progress was handed over, so the printer has to ask it while working; a
    // state copied earlier would miss this.
    progress.cancel();
    // A cancelled print gives empty data rather than a partial PDF.
    EXPECT_TRUE(printer.plainPDFDocument().isEmpty());
    EXPECT_TRUE(printer.isCancelled());
}

TEST_F(FolderExportJobTest, TheLogPdfFromASnapshotMatchesTheOneFromTheArchive)
{
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // Taken before the damage below, yet the PDF made from it must show that damage, so the
    // snapshot cannot carry a finished verdict on the records. Both PDFs get the same time, which
    // keeps their texts comparable.
    const AuditLogPDF::Input input = AuditLogPDF::snapshot(archive.document());
    ASSERT_EQ(input.entries.size(), 3);
    archive.corrupt(QStringLiteral("Beta"));
    QByteArray fromSnapshot;
    JobProgress progress;
    std::thread worker([&] { fromSnapshot = AuditLogPDF::pdfDocument(input, now, &progress); });
    worker.join();
    EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
    EXPECT_EQ(pdfText(fromSnapshot), pdfText(AuditLogPDF::pdfDocument(archive.document(), now)));
    EXPECT_TRUE(pdfText(fromSnapshot).contains(QStringLiteral("\u2717"))) << "the records are tested when printed";
}

} // namespace
