/*
 * Drives the scanner window against the SANE test backend, from opening it to handing over the
 * finished PDF. Scans are written to the Pictures folder under the home directory, so tests that
 * keep a file remove it themselves. The hand-over is a static callback shared by all windows: the
 * first fixture notes the URLs it receives, while the second passes them to the main view so that
 * a scan becomes a document. A window's controls fill only after a scanner is found, so sources
 * must not be chosen before the source list has entries.
 */
#include "../mainview/MainViewFixture.h"
#include "import/scanner/SaneTestBackend.h"

#include "app/scanner/ScannerWindow.h"
#include "import/scanner/ScannerDeviceBrowser.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoContainer.h"
#include <QLabel>
#include <QPushButton>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <poppler-qt6.h>

namespace {

// A missing child is recorded as a failure with its name, but null is still returned, so
// dereferencing callers depend on the name and type being right.
template<class T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

class ScannerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend and the test clock are in place before any test opens a window.
        useSaneTestBackend();
        Clock::setCurrent(&clock);
        archive.document.container()->setContainerTitle(QStringLiteral("Receipts 2022"));
        // The hand-over as the archive's scan road would take it, noted here.
        ScannerWindow::setScanHandOver([this](Document *document, const QUrl &url) {
            handedOver << url;
            // True tells the window that the scan was taken. With false the window stays open and
            // reports where the file is.
            return document == &archive.document;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the archive and the clock it works with still exist.
        // Without an open window the cast gives null, and deleting null does nothing.
        delete qobject_cast<ScannerWindow *>(archive.document.scannerWindow());
        // The callback captures this fixture, so it must not outlive it; the same holds for the
        // pointer to the clock below.
        ScannerWindow::setScanHandOver(nullptr);
        Clock::setCurrent(nullptr);
    }

    // Opens the window and waits until the first scanner's controls are there.
    ScannerWindow *openWithScanner()
    {
        ScannerWindow *window = ScannerWindow::showScannerSheet(&archive.document);
        // The source list is empty until the scanner's options have been read. Waiting keeps the
        // event loop running, so the search can finish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return child<QComboBox>(window, "sourcePopUp")->count() > 0; }, 20000));
        return window;
    }

    static void choose(QComboBox *box, const QString &text)
    {
        // Searches the entries' data, not their displayed text. -1 means the scanner doesn't offer
        // the value, and the assertion then leaves only this helper.
        const int index = box->findData(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    static void chooseQuickScan(ScannerWindow *window, const QString &source)
    {
        choose(child<QComboBox>(window, "sourcePopUp"), source);
        choose(child<QComboBox>(window, "modePopUp"), QStringLiteral("Gray"));
        child<QComboBox>(window, "resolutionPopUp")->setCurrentIndex(0);
    }

    TestClock clock;
    ArchiveFixture archive;
    QList<QUrl> handedOver;
};

TEST_F(ScannerWindowTest, OneWindowPerArchiveTitledAfterIt)
{
    ScannerWindow *first = ScannerWindow::showScannerSheet(&archive.document);
    ScannerWindow *second = ScannerWindow::showScannerSheet(&archive.document);
    EXPECT_EQ(first, second);
    EXPECT_EQ(archive.document.scannerWindow(), first);
    EXPECT_EQ(first->titleLabel(), QStringLiteral("Scanner (Receipts 2022)"));
    EXPECT_EQ(child<QLabel>(first, "titleLabelView")->text(), QStringLiteral("Scanner (Receipts 2022)"));
    EXPECT_EQ(first->documentTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(ScannerWindow::downloadsDirectory(), QDir::homePath() + QStringLiteral("/Pictures"));
    EXPECT_TRUE(first->isVisible());
}

TEST_F(ScannerWindowTest, TheDocumentNameComesBackAfterTheWindowSettles)
{
    ScannerWindow *window = openWithScanner();
    // setText() doesn't emit textEdited, so this text doesn't count as a user's edit. Moving the
    // clock by 0.36 runs the delayed step that puts "Untitled" back.
    child<QLineEdit>(window, "documentNameField")->setText(QStringLiteral("typed before it settled"));
    clock.advance(0.36);
    QApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(window, "documentNameField")->text(), QStringLiteral("Untitled"));
}

TEST_F(ScannerWindowTest, DevicesThatAreNoScannersAreIgnored)
{
    ScannerWindow *window = openWithScanner();
    const int scanners = child<QListWidget>(window, "deviceBrowserView")->count();
    EXPECT_GE(scanners, 2);
    // A copy of the current device, to compare with after the camera was offered.
    const ScannerDevice chosen = window->scannerDevice();
    ScannerDevice camera;
    camera.name = QStringLiteral("gphoto2:usb:001,004");
    camera.type = QStringLiteral("still camera");
    // The camera is pushed in through the browser's own callbacks, once as an addition and once as
    // a selection. Neither the list nor the chosen device may change.
    window->deviceBrowserDidAddDevice(camera, false);
    window->deviceBrowserViewSelectionDidChange(camera);
    EXPECT_EQ(child<QListWidget>(window, "deviceBrowserView")->count(), scanners);
    EXPECT_EQ(window->scannerDevice().name, chosen.name);
}

TEST_F(ScannerWindowTest, AFeederScanBecomesOnePdfThatIsHandedOverAndTheWindowHides)
{
    ScannerWindow *window = openWithScanner();
    chooseQuickScan(window, QStringLiteral("Automatic Document Feeder"));
    child<QLineEdit>(window, "documentNameField")->setText(QStringLiteral("Kassenbelege März"));
    // Emitted by hand because setText() doesn't do it; the window thus learns of the name as if it
    // had been typed.
    child<QLineEdit>(window, "documentNameField")->textEdited(child<QLineEdit>(window, "documentNameField")->text());
    QSignalSpy handed(window, &ScannerWindow::scanHandedOver);
    child<QPushButton>(window, "scanButton")->click();
    // Checked right after the click, before any events run, so the button must be disabled within
    // the click itself.
    EXPECT_FALSE(child<QPushButton>(window, "scanButton")->isEnabled());
    ASSERT_TRUE(handed.wait(30000));

    ASSERT_EQ(handedOver.size(), 1);
    const QString path = handedOver[0].toLocalFile();
    EXPECT_EQ(path, QDir::homePath() + QStringLiteral("/Pictures/Kassenbelege März.pdf"));
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    // All ten sheets from the feeder must end up in a single file, not one file each.
    EXPECT_EQ(pdf->numPages(), 10);
    EXPECT_FALSE(window->isVisible());

    // Opened again: visible, with the name "Untitled" again.
    ScannerWindow::showScannerSheet(&archive.document);
    // The earlier pointer is used on purpose: the window was only hidden, so showing it again
    // brings back the same object.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowOpacity(), 1.0);
    EXPECT_EQ(child<QLineEdit>(window, "documentNameField")->text(), QStringLiteral("Untitled"));
    QFile::remove(path);
}

TEST_F(ScannerWindowTest, AScanNobodyTakesStaysInTheFolderAndTheUserIsTold)
{
    // Replaces the fixture's callback with one that refuses every scan.
    ScannerWindow::setScanHandOver([](Document *, const QUrl &) { return false; });
    ScannerWindow *window = openWithScanner();
    chooseQuickScan(window, QStringLiteral("Flatbed"));
    PanelAnswers::setNextAlertAnswer(0);
    window->scan();
    // Waits for the end of the scan and not for the hand-over signal, because here nobody takes
    // the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isScanning(); }, 30000));
    EXPECT_TRUE(window->isVisible());
    // One sentence that says where the scan is, not a scanner error around it.
    const QString kept = QDir::homePath() + QStringLiteral("/Pictures/Untitled.pdf");
    EXPECT_EQ(child<QLabel>(window, "statusLabel")->text(),
              localizedString(QStringLiteral("SCANNER_NOT_IMPORTED")).arg(kept));
    // The queue is empty only if the alert was really shown and took its answer.
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_TRUE(QFile::exists(QDir::homePath() + QStringLiteral("/Pictures/Untitled.pdf")));
    QFile::remove(QDir::homePath() + QStringLiteral("/Pictures/Untitled.pdf"));
}

// The whole road: a scanned page becomes a document of the current group, and the scan file is
// gone.
class ScanRoadTest : public MainViewFixture
{
protected:
    void prepareArchive() override
    {
        useSaneTestBackend();
        group = archive.addGroup(QStringLiteral("Receipts"));
    }
    std::shared_ptr<KalventoGroup> group;
};

TEST_F(ScanRoadTest, AScannedPageBecomesADocumentOfTheCurrentGroupAndItsFileGoes)
{
    selectGroup(group);
    // Here the scan goes to the real import of the main view. It returns true at once, although
    // the import itself finishes later.
    ScannerWindow::setScanHandOver([this](Document *, const QUrl &url) {
        controller->addScanDocumentWithURL(url);
        return true;
    });
    ScannerWindow *window = ScannerWindow::showScannerSheet(&archive.document);
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QComboBox>(window, "sourcePopUp")->count() > 0; }, 20000));
    child<QComboBox>(window, "sourcePopUp")
        ->setCurrentIndex(child<QComboBox>(window, "sourcePopUp")->findData(QStringLiteral("Flatbed")));
    child<QComboBox>(window, "resolutionPopUp")->setCurrentIndex(0);
    QSignalSpy handed(window, &ScannerWindow::scanHandedOver);
    window->scan();
    ASSERT_TRUE(handed.wait(30000));
    const QString path = handed[0][0].toUrl().toLocalFile();
    // The road reads the file in the background, between its delayed steps.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The import's delayed steps run on the test clock, so each poll moves it on by 0.1.
            // Waiting alone would never bring them due.
            clock.advance(0.1);
            // Both must hold: the document is in the group and the scan file has been removed.
            return group->documentCount() == 1 && !QFile::exists(path);
        },
        20000));
    ASSERT_EQ(group->documentCount(), 1);
    EXPECT_EQ(group->documents()[0]->title(), QStringLiteral("Untitled"));
    EXPECT_FALSE(QFile::exists(path));
    // The window is deleted before the callback is cleared, and both before the fixture that the
    // callback captures is gone.
    delete window;
    ScannerWindow::setScanHandOver(nullptr);
}

} // namespace
