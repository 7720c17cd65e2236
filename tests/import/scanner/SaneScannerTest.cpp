/*
 * Tests listing scanners, reading their capabilities and scanning to PDF against SANE's test
 * backend, which SetUp switches on before the first SANE call. Direct calls to SaneScanner go
 * through SaneSession::runAndWait, while a ScanJob is started and then followed through its
 * signals. Scans write into a temporary folder of the test's own, so its listing shows what a
 * finished, failed or cancelled scan leaves there. The failing scan is a disabled test that
 * another test runs in a child process. The checks of device types and file names need no backend.
 */
#include "import/scanner/SaneScanner.h"
#include "SaneTestBackend.h"
#include "import/scanner/SaneSession.h"
#include "import/scanner/ScanJob.h"
#include "import/scanner/ScanPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

namespace {

// Gives -1 for a PDF that cannot be loaded, which equals no expected count.
int pageCount(const QString &path)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    return pdf ? pdf->numPages() : -1;
}

class SaneScannerTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, but the helper does its work only once per process.
    void SetUp() override { useSaneTestBackend(); }

    // A small grey scan, quick to make.
    static ScanSettings quickSettings(const QString &source)
    {
        ScanSettings settings;
        settings.source = source;
        settings.mode = QStringLiteral("Gray");
        settings.resolution = 50;
        settings.pageSize = QSizeF(100, 140);
        return settings;
    }

    // Hidden files are listed too, so a leftover whose name starts with a dot would also be
    // noticed.
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
};

TEST_F(SaneScannerTest, ListsTheTestDevicesAndTheirControls)
{
    QList<ScannerDevice> devices;
    ScannerCapabilities capabilities;
    QString error;
    SaneSession::runAndWait([&] {
        devices = SaneScanner::devices();
        capabilities = SaneScanner::capabilities(QStringLiteral("test:0"), &error);
    });
    // An assertion that ends the test, since devices[0] is read next.
    ASSERT_GE(devices.size(), 2);
    EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
    EXPECT_TRUE(devices[0].isScanner());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(capabilities.sources.contains(QStringLiteral("Flatbed")));
    EXPECT_TRUE(capabilities.sources.contains(QStringLiteral("Automatic Document Feeder")));
    EXPECT_EQ(capabilities.modes, QStringList({"Gray", "Color"}));
    EXPECT_TRUE(capabilities.resolutions.contains(300));
    EXPECT_GT(capabilities.scanArea.width(), 100);

    // The backend is configured with two devices, test:0 and test:1, so test:99 does not exist.
    // The error string was checked to be empty above, so a text in it now comes from this call.
    SaneSession::runAndWait([&] { SaneScanner::capabilities(QStringLiteral("test:99"), &error); });
    EXPECT_FALSE(error.isEmpty());
}

TEST(ScannerDeviceTest, CamerasAndFrameGrabbersAreNoScanners)
{
    // The types are free text, and "Video Camera" is written with capitals where the others are in
    // lower case; the answer must be right for both spellings.
    const struct
    {
        const char *type;
        bool scanner;
    } cases[] = {{"flatbed scanner", true}, {"sheetfed scanner", true}, {"multi-function peripheral", true},
                 {"virtual device", true},  {"still camera", false},    {"Video Camera", false},
                 {"webcam", false},         {"frame grabber", false}};
    for (const auto &item : cases) {
        ScannerDevice device;
        device.type = QString::fromLatin1(item.type);
        EXPECT_EQ(device.isScanner(), item.scanner) << item.type;
    }
}

TEST_F(SaneScannerTest, AFlatbedGivesOnePageAndAFeederEveryPageInOnePdf)
{
    const struct
    {
        const char *source;
        int pages; // the test backend's feeder holds ten sheets
    } cases[] = {{"Flatbed", 1}, {"Automatic Document Feeder", 10}};
    // Each round has its own job and spies, so finished[0] belongs to the source being tested.
    for (const auto &item : cases) {
        ScanJob job;
        QSignalSpy finished(&job, &ScanJob::finished);
        QSignalSpy failed(&job, &ScanJob::failed);
        job.start(QStringLiteral("test:0"), quickSettings(QString::fromLatin1(item.source)), folder.path(),
                  QStringLiteral("Untitled"));
        // value() gives an empty default where the index operator would be out of range: after a
        // plain timeout the failed spy holds no entry, and the message must still be built.
        ASSERT_TRUE(finished.wait(30000)) << item.source << " " << failed.value(0).value(0).toString().toStdString();
        const QString path = finished[0][0].toString();
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Untitled.pdf"));
        EXPECT_EQ(finished[0][1].toInt(), item.pages);
        EXPECT_EQ(pageCount(path), item.pages);
        // The listing must match exactly, so page images or partial files left beside the PDF fail
        // the test.
        EXPECT_EQ(filesInFolder(), QStringList({"Untitled.pdf"}));
        // The next round starts with an empty folder; otherwise this PDF could be taken for the
        // result of the next scan.
        QFile::remove(path);
    }
}

// Run only as the child process of the test below.
TEST_F(SaneScannerTest, DISABLED_AScannerThatFailsMidScanLeavesNoFileScenario)
{
    ScanSettings settings = quickSettings(QStringLiteral("Flatbed"));
    // The device stops answering while the page is read, as an unplugged scanner does.
    settings.deviceOptions = {{QStringLiteral("read-return-value"), QStringLiteral("SANE_STATUS_IO_ERROR")}};
    ScanJob job;
    QSignalSpy failed(&job, &ScanJob::failed);
    QSignalSpy finished(&job, &ScanJob::finished);
    // test:1, since the test backend keeps a device's options from one opening to the next.
    job.start(QStringLiteral("test:1"), settings, folder.path(), QStringLiteral("Untitled"));
    ASSERT_TRUE(failed.wait(30000));
    EXPECT_FALSE(failed[0][0].toString().isEmpty());
    // A job that reports failure must not report success as well.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// The test backend ends its reader thread with an asynchronous cancel; one that lands inside
// malloc leaves the allocator's lock taken, and the backend's cancel then never returns (a
// fault of that backend, seen in about one run of ten). So the failing scan runs in a child
// process; a child stuck in the backend is tried again, a child with a wrong result fails.
TEST(SaneScannerInChild, AScannerThatFailsMidScanLeavesNoFile)
{
    // If every child hangs, the test gives up after about 4 times 20 seconds.
    constexpr int attempts = 4;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QProcess child;
        // GoogleTest's report and anything written to stderr arrive in one stream, so the messages
        // below show both.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=SaneScannerTest.DISABLED_AScannerThatFailsMidScanLeavesNoFileScenario")});
        ASSERT_TRUE(child.waitForStarted());
        // Only a timeout leads to another attempt. A child that ended by itself is judged below,
        // and the loop is left whatever its result.
        if (!child.waitForFinished(20000)) {
            child.kill();
            // Waits for the killed child to end before its QProcess is destroyed.
            child.waitForFinished();
            continue;
        }
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // An exit code of 0 is not enough: a filter that matches no test, say after a rename, can
        // also end with 0. The summary line proves that the one scenario ran.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
        return;
    }
    FAIL() << "the test backend hung in all " << attempts << " attempts";
}

TEST_F(SaneScannerTest, ACancelledScanLeavesNoFile)
{
    ScanSettings settings = quickSettings(QStringLiteral("Flatbed"));
    // Six times the resolution of the quick settings in each direction, so 36 times the pixels.
    // With the small, delayed reads set below, the scan is still under way when cancel() is
    // called.
    settings.resolution = 300;
    settings.deviceOptions = {{QStringLiteral("read-limit"), QStringLiteral("yes")},
                              {QStringLiteral("read-limit-size"), QStringLiteral("256")},
                              {QStringLiteral("read-delay"), QStringLiteral("yes")},
                              {QStringLiteral("read-delay-duration"), QStringLiteral("20000")}};
    ScanJob job;
    QSignalSpy progress(&job, &ScanJob::progress);
    QSignalSpy cancelled(&job, &ScanJob::cancelled);
    job.start(QStringLiteral("test:0"), settings, folder.path(), QStringLiteral("Untitled"));
    // Cancels only after the first progress signal, so that a running scan is stopped and not one
    // that has yet to begin.
    ASSERT_TRUE(progress.wait(30000));
    job.cancel();
    ASSERT_TRUE(cancelled.wait(30000));
    EXPECT_FALSE(job.isRunning());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST(ScanPdfTest, FileNamesStayInTheFolderAndNeverOverwrite)
{
    EXPECT_EQ(ScanPdf::fileNameFor(QStringLiteral("Rechnung 12/2022")), QStringLiteral("Rechnung 12-2022"));
    // Each slash becomes a hyphen, which gives "..-..-etc-passwd", and the result no longer starts
    // with dots: "-..-etc-passwd". No separator is left that could lead out of the folder.
    EXPECT_EQ(ScanPdf::fileNameFor(QStringLiteral("../../etc/passwd")), QStringLiteral("-..-etc-passwd"));
    // A name of nothing but spaces falls back to a fixed one, so the file never ends up without a
    // name.
    EXPECT_EQ(ScanPdf::fileNameFor(QStringLiteral("  ")), QStringLiteral("Scan"));
    QTemporaryDir folder;
    QFile taken(folder.filePath(QStringLiteral("Untitled.pdf")));
    // Opening for writing creates the file, and an empty one is enough to take the name. The first
    // free name then carries the number 2, not 1.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    EXPECT_EQ(ScanPdf::freePath(folder.path(), QStringLiteral("Untitled")),
              folder.filePath(QStringLiteral("Untitled 2.pdf")));
}

} // namespace
