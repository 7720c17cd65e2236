// The window's import roads against the headless ingest of the same files in a loop:
// - a drop of 500 small text and PNG files on the documents' drop zone, up to the batch sheet;
// - a batch of 32 images that need text recognition, with the documents compared to the loop's;
// - the longest stall of the main thread's event loop during that batch, measured by a
//   repeating 10 ms timer.
#include "app/mainview/MainViewController.h"
#include "app/mainview/import/ImportController.h"
#include "import/ImportQueue.h"
#include "import/KalventoIngest.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// An archive on disk, saved once, with one group and a main view in a window.
struct ArchiveWindow
{
    // Setup runs from the inside out: document, package folder, group, then controller and window.
    // The folder exists before setFileURL points the document at it, and the group is in the
    // container before the controller gets the document, so that there is a row 0 to select.
    explicit ArchiveWindow(const QString &package)
    {
        document.createInitialData();
        document.container()->setParent(&document);
        document.preferences()->setParent(&document);
        QDir().mkpath(package + QStringLiteral("/Files"));
        document.setFileURL(QUrl::fromLocalFile(package));
        document.preferences()->setIsFirstSaveDone(true);
        document.checkForFilesWrapper();
        auto group = std::make_shared<KalventoGroup>();
        group->setGroupTitle(QStringLiteral("Eingang"));
        group->setParent(document.container().get());
        document.container()->setGroups({group});
        controller = new MainViewController;
        controller->setDocument(&document);
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(controller->view());
        window->resize(1000, 700);
        window->show();
        controller->viewActions();
        controller->selectGroupRow(0);
        // Handles the events that showing the window has queued, so that this work does not fall
        // into a later measurement.
        QApplication::processEvents();
    }
    ~ArchiveWindow()
    {
        // The layout has made the controller's view a child of the window, so deleting the window
        // first would destroy the view under a living controller. The document is a member and
        // outlives both.
        delete controller;
        delete window;
    }

    // Drops the files on the drop zone and waits for the batch sheet; answers the seconds. The
    // stalls are the longest gaps of a 10 ms timer: while the files are ingested, and in all
    // (with the save that follows the ingest).
    double dropAndWaitForSheet(const QList<QByteArray> &paths, qint64 *ingestStallMs = nullptr,
                               qint64 *totalStallMs = nullptr)
    {
        ImportController *import = controller->importController();
        QElapsedTimer timer;
        QElapsedTimer sinceTick;
        QList<std::pair<qint64, qint64>> gaps; // end of the gap, its length
        QTimer ticker;
        ticker.setInterval(10);
        // A stall is recorded by the first tick after it: ticks at 200 ms and 345 ms give the
        // entry {345, 145}. restart() returns the gap and begins the next one in the same step.
        QObject::connect(&ticker, &QTimer::timeout, [&] { gaps.append({timer.elapsed(), sinceTick.restart()}); });
        qint64 lastProgress = 0;
        QList<qint64> progressTimes;
        // The counts are ignored, only the moment matters: after the last signal, lastProgress
        // marks the end of the ingest and divides the gaps below.
        QObject::connect(import, &ImportController::importProgress, [&](int, int) {
            lastProgress = timer.elapsed();
            progressTimes << lastProgress;
        });
        timer.start();
        sinceTick.start();
        ticker.start();
        controller->viewReceivedDroppedFiles(controller->simpleDragAndDropView(), paths);
        // Turning the event loop here, rather than sleeping, lets the ticker fire and the import's
        // events be handled on this thread. The wait ends only once the sheet is open.
        while (!import->batchSheet()->isOpen())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double seconds = timer.nsecsElapsed() / 1e9;
        ticker.stop();
        qint64 ingest = 0;
        qint64 total = 0;
        for (const auto &[end, gap] : gaps) {
            total = std::max(total, gap);
            // With lastProgress at 2000, the gap {1990, 30} counts for both figures and {2400,
            // 390} for the total alone. A gap that starts during the ingest but ends after the
            // last signal also goes to the total alone.
            if (end <= lastProgress)
                ingest = std::max(ingest, gap);
        }
        if (ingestStallMs)
            *ingestStallMs = ingest;
        if (totalStallMs)
            *totalStallMs = total;
        // Prints when each progress signal came, in milliseconds since the drop. Setting the
        // variable is enough, even to an empty value.
        if (qEnvironmentVariableIsSet("BENCH_TRACE")) {
            for (qint64 at : progressTimes)
                std::printf("%lld ", static_cast<long long>(at));
            std::printf("\n");
        }
        return seconds;
    }

    Document document;
    MainViewController *controller = nullptr;
    QWidget *window = nullptr;
};

// Ingests the files one after another without a window and answers the seconds of the loop alone,
// since the timer starts after the archive is set up. Documents are appended in the order of the
// paths; a file that yields none leaves no gap, so the list can be shorter than the paths.
double headlessLoop(const QString &package, const QList<QByteArray> &paths,
                    QList<std::shared_ptr<KalventoDocument>> *documents = nullptr)
{
    Document document;
    document.createInitialData();
    QDir().mkpath(package + QStringLiteral("/Files"));
    document.setFileURL(QUrl::fromLocalFile(package));
    document.checkForFilesWrapper();
    const KalventoIngest ingest(&document);
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray &path : paths) {
        const IngestResult result = ingest.kalventoForURL(QUrl::fromLocalFile(QFile::decodeName(path)), nullptr);
        if (documents && result.document)
            documents->append(result.document);
    }
    return timer.nsecsElapsed() / 1e9;
}

QImage receiptImage(int number)
{
    QImage image(900, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(34);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // arg() replaces both %1 markers: number 7 gives "Rechnung Nr. 7" and "Betrag 17,50 EUR". Each
    // receipt thus reads differently, which lets the later comparison notice documents in the
    // wrong order.
    painter.drawText(
        QRect(40, 40, 820, 420), Qt::AlignLeft | Qt::TextWordWrap,
        QStringLiteral("Rechnung Nr. %1\nBetrag 1%1,50 EUR\nUmsatzsteuer 19 %\nZahlbar bis 31.01.2027").arg(number));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before the application object is built, because Qt picks its platform plugin
    // there. A platform that the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString sources = dir.filePath(QStringLiteral("sources"));
    QDir().mkpath(sources);

    // "images" runs the recognition batch alone.
    const bool imagesOnly = application.arguments().contains(QStringLiteral("images"));
    // 500 small files: text and PNG, alternately.
    QList<QByteArray> small;
    for (int i = 0; i < (imagesOnly ? 0 : 500); ++i) {
        const QString path = QDir(sources).filePath(QStringLiteral("small-%1.%2").arg(i).arg(i % 2 ? "png" : "txt"));
        if (i % 2) {
            QImage icon(48, 48, QImage::Format_RGB32);
            // The remainder keeps the hue within the 0 to 359 that fromHsv accepts. Hues repeat
            // after 360 files, so small-361.png shows the same colour as small-1.png.
            icon.fill(QColor::fromHsv(i % 360, 120, 220));
            icon.save(path);
        } else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(QStringLiteral("Quittung %1, Betrag %2,00 EUR\n").arg(i).arg(i * 3).toUtf8());
        }
        small << QFile::encodeName(path);
    }
    // Loop and drop read the same source files but write to packages of their own, so neither
    // meets what the other has stored.
    const double smallLoop = imagesOnly ? 0 : headlessLoop(dir.filePath(QStringLiteral("loop-small.kvtdoc")), small);
    double smallDrop = 0;
    if (!imagesOnly) {
        // The inner scope tears the window and its archive down before the image batch starts.
        ArchiveWindow window(dir.filePath(QStringLiteral("drop-small.kvtdoc")));
        smallDrop = window.dropAndWaitForSheet(small);
    }
    if (!imagesOnly)
        std::printf("drop of 500 small files: window road %.2f s, headless loop %.2f s, ratio %.2f (goal <= 1.2)\n",
                    smallDrop, smallLoop, smallDrop / smallLoop);
    std::fflush(stdout);

    // 32 images with text to recognise.
    QList<QByteArray> images;
    for (int i = 0; i < 32; ++i) {
        const QString path = QDir(sources).filePath(QStringLiteral("receipt-%1.png").arg(i));
        receiptImage(i).save(path);
        images << QFile::encodeName(path);
    }
    QList<std::shared_ptr<KalventoDocument>> sequential;
    const double imagesLoop = headlessLoop(dir.filePath(QStringLiteral("loop-images.kvtdoc")), images, &sequential);
    double imagesBatch = 0;
    qint64 stall = 0;
    qint64 stallWithSave = 0;
    bool identical = false;
    {
        ArchiveWindow window(dir.filePath(QStringLiteral("batch-images.kvtdoc")));
        imagesBatch = window.dropAndWaitForSheet(images, &stall, &stallWithSave);
        const auto parallel = window.controller->batch().documents;
        // Equal sizes are checked first, as the loop indexes both lists by the same i. It stops at
        // the first document that differs in title, content or string.
        identical = parallel.size() == sequential.size();
        for (int i = 0; identical && i < parallel.size(); ++i) {
            identical = parallel[i]->title() == sequential[i]->title() &&
                        parallel[i]->contentString() == sequential[i]->contentString() &&
                        parallel[i]->string() == sequential[i]->string();
        }
        // The sheet is answered only after the comparison, which therefore sees the batch as it
        // was when the sheet opened.
        window.controller->importController()->batchSheet()->okButton()->click();
    }
    std::printf("batch of 32 recognised images on %d cores (%d read at once): window road %.2f s, sequential "
                "loop %.2f s, ratio %.2f (goal <= 0.35), documents %s\n",
                QThread::idealThreadCount(), ImportQueue::maximumThreads(), imagesBatch, imagesLoop,
                imagesBatch / imagesLoop, identical ? "identical in order" : "DIFFERENT");
    std::printf("longest main-thread stall during the batch: %lld ms while ingesting (goal < 100 ms), %lld ms "
                "with the save after it\n",
                static_cast<long long>(stall), static_cast<long long>(stallWithSave));
    // Only a difference between the documents changes the exit code; the timing goals are printed
    // for the reader and not enforced.
    return identical ? 0 : 2;
}
