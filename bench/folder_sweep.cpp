// The sweep of a watched folder of 1,000 small files into a group, against the headless ingest
// of the same files one after the other; then a second sweep of the same folder, where every
// file is already in the group and only the skip test runs.
#include "import/KalventoIngest.h"
#include "import/folders/FolderSweep.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 1000;
constexpr int kRounds = 3;

struct Archive
{
    Archive(const QString &folder)
    {
        document.createInitialData();
        document.checkForFilesWrapper();
        document.preferences()->setAutoVoucherNumbering(true);
        group = std::make_shared<KalventoGroup>();
        group->setHasMonitoredFolder(true);
        group->setFolderPath(folder);
        document.container()->setGroups({group});
        document.setParents();
    }
    Document document;
    std::shared_ptr<KalventoGroup> group;
};

double sweep(Archive &archive)
{
    FolderSweep sweep(&archive.document);
    QEventLoop loop;
    QObject::connect(&sweep, &FolderSweep::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    sweep.start(KalventoIngest::optionsForPreferences(archive.document.preferences().get()));
    if (sweep.isRunning())
        loop.exec();
    return timer.nsecsElapsed() / 1e9;
}

double headlessLoop(const QString &folder)
{
    Archive archive(folder);
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QElapsedTimer timer;
    timer.start();
    const KalventoIngest ingest(&archive.document);
    for (const QString &name : names) {
        const IngestResult result =
            ingest.kalventoForURL(QUrl::fromLocalFile(folder + QLatin1Char('/') + name), archive.group.get());
        if (!result.isStored())
            std::fprintf(stderr, "not stored: %s\n", qPrintable(name));
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // The comment steps the ingest left for the main thread.
    QCoreApplication::processEvents();
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The sweep logs every file it imports or skips; the log is not what is measured.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    QTemporaryDir folder;
    for (int index = 0; index < kFiles; ++index) {
        QFile file(folder.filePath(QStringLiteral("Beleg %1.txt").arg(index, 4, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("Kassenbeleg %1\nBetrag: %2,00 EUR\n").arg(index).arg(index % 97).toUtf8());
    }

    double best_loop = 1e9;
    double best_sweep = 1e9;
    double best_second = 1e9;
    int imported = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The two take turns, so that neither gets a warmer cache.
        best_loop = std::min(best_loop, headlessLoop(folder.path()));
        Archive archive(folder.path());
        best_sweep = std::min(best_sweep, sweep(archive));
        imported = archive.group->documentCount();
        best_second = std::min(best_second, sweep(archive));
        if (archive.group->documentCount() != imported)
            std::fprintf(stderr, "the second sweep imported again\n");
    }

    std::printf("folder sweep: %d files imported, sweep %.3f s, headless ingest loop %.3f s\n", imported, best_sweep,
                best_loop);
    std::printf("first sweep ratio (sweep / headless ingest loop, goal <= 1.2): %.3f\n", best_sweep / best_loop);
    std::printf("second sweep of the same %d files: %.4f s; ratio to the 0.2 s budget (goal < 1): %.3f\n", kFiles,
                best_second, best_second / 0.2);
    return imported == kFiles ? 0 : 2;
}
