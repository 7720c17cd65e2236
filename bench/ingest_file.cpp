// The ingest of one large text PDF (text, thumbnail, icon, seal, record, and the save that
// writes it) against the command-line tools doing the same work: pdftotext for the text,
// md5sum for the digest and cp for the copy into the archive. The ingest runs in a child
// process of this program so that its peak memory is its own.
#include "import/KalventoIngest.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/Seal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The random index is bounded by the list's size, so changing the list changes the text of every
// generated page.
const QStringList kWords = {
    QStringLiteral("Rechnung"), QStringLiteral("Betrag"),  QStringLiteral("Umsatzsteuer"), QStringLiteral("Beleg"),
    QStringLiteral("Zahlung"),  QStringLiteral("fällig"),  QStringLiteral("Gutschrift"),   QStringLiteral("Konto"),
    QStringLiteral("Skonto"),   QStringLiteral("Mahnung"), QStringLiteral("Buchung"),      QStringLiteral("Kasse"),
    QStringLiteral("invoice"),  QStringLiteral("amount"),  QStringLiteral("Netto"),        QStringLiteral("Brutto")};

// Each item is an amount with a chance of one in four, otherwise a word. An amount such as "87,03
// €" counts as one item although it contains a space, so 12 items can make more than 12 words.
QString randomLine(QRandomGenerator &random, int words)
{
    QStringList line;
    for (int index = 0; index < words; ++index) {
        if (random.bounded(4) == 0)
            line +=
                QStringLiteral("%1,%2 €").arg(random.bounded(100000)).arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        else
            line += kWords.at(random.bounded(int(kWords.size())));
    }
    return line.join(QLatin1Char(' '));
}

// Pages of text, each with a small photo-like picture as letterheads and stamps have, until the
// file reaches the wanted size.
void writeTextPdf(const QString &path, qint64 targetBytes)
{
    QRandomGenerator random(4711);
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    painter.setFont(font);
    // Line height in the writer's own 300 dpi units, which the y positions below are counted in.
    const int lineHeight = QFontMetrics(font, &writer).height();
    QImage picture(320, 200, QImage::Format_RGB32);
    // pages is the number of the page being drawn, starting at 1, so the size check first applies
    // when page 50 is complete.
    for (int pages = 1;; ++pages) {
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
            // Random pixels hardly compress, so the pictures supply much of the file's size. The
            // top byte is forced to 0xFF as the RGB32 format expects.
            for (int x = 0; x < picture.width(); ++x)
                line[x] = random.generate() | 0xFF000000u;
        }
        painter.drawImage(QRect(1500, 150, 800, 500), picture);
        for (int line = 0; line < 30; ++line)
            painter.drawText(150, 600 + (line + 1) * lineHeight, randomLine(random, 12));
        if (pages % 50 == 0 && QFileInfo(path).size() >= targetBytes)
            break;
        writer.newPage();
    }
    painter.end();
}

// The highest resident memory so far, in kilobytes on Linux, for the process or for its waited-for
// children, depending on who. It never falls again during a process's life, which is why each
// ingest gets a process of its own.
long peakRssKb(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// The child: ingest `pdf` into a new archive, save it as `package`, print the seconds of each
// and the peak resident memory.
int runIngest(const QString &pdf, const QString &package)
{
    Document document;
    document.createInitialData();
    // Seals are computed from a file's bytes together with the document's string, so the string is
    // in place before anything is ingested.
    document.setString(Seal::integrityText());
    document.checkForFilesWrapper();
    auto group = std::make_shared<KalventoGroup>();
    document.container()->setGroups({group});
    // Called once the group is in the container, so that the group is there when the parents are
    // set.
    document.setParents();

    QElapsedTimer timer;
    timer.start();
    const KalventoIngest ingest(&document);
    const IngestResult result = ingest.kalventoForURL(QUrl::fromLocalFile(pdf), group.get());
    const double ingestSeconds = timer.nsecsElapsed() / 1e9;
    if (!result.isStored())
        return 1;
    // The save can only write what hangs in the archive's tree, so the new document joins its
    // group first. This falls between the two measurements and counts for neither.
    group->setDocuments({result.document});
    timer.restart();
    // Stays false unless the callback has run without an error by the time saveDocumentAs returns,
    // as the flag is read straight after the call.
    bool saved = false;
    document.saveDocumentAs(QUrl::fromLocalFile(package),
                            [&](const std::optional<DocumentError> &error) { saved = !error; });
    const double saveSeconds = timer.nsecsElapsed() / 1e9;
    if (!saved)
        return 2;
    // Four figures in the order in which runChild scans them: ingest seconds, save seconds, peak
    // in kilobytes, characters. Taken after the save, the peak covers both steps. Nothing else may
    // reach standard output before this line, or the parent would misread it.
    std::printf("%f %f %ld %lld\n", ingestSeconds, saveSeconds, peakRssKb(RUSAGE_SELF),
                static_cast<long long>(result.document->contentString().size()));
    return 0;
}

// Seconds from launch to exit, or -1.0 if the program does not start, does not finish within ten
// minutes or reports an error code.
double secondsOfProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1.0;
    }
    return timer.nsecsElapsed() / 1e9;
}

// The figures of one child process. A negative ingest time means that there is no result yet or
// that the child failed; main tests for exactly that.
struct IngestRun
{
    double ingest = -1;
    double save = -1;
    long peakKb = 0;
    long long characters = 0;
};

IngestRun runChild(const QString &pdf, const QString &package)
{
    QProcess child;
    // Starts this same executable again; the flag sends the child into runIngest before it would
    // generate a PDF of its own.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ingest"), pdf, package});
    IngestRun run;
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "ingest failed: %s\n", child.readAllStandardError().constData());
        return run;
    }
    std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %ld %lld", &run.ingest, &run.save, &run.peakKb,
                &run.characters);
    // Both rounds use the same package path, so the archive is removed to let the next save begin
    // without an old one in its place.
    QDir(package).removeRecursively();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Four arguments: the program's name, the flag, the PDF and the package. The exit code of
    // runIngest becomes the child's, where anything but 0 makes runChild report a failure.
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--ingest"))
        return runIngest(arguments.at(2), arguments.at(3));

    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    const QString pdf = dir.filePath(QStringLiteral("Rechnungen 2021.pdf"));
    writeTextPdf(pdf, qint64(50) * 1024 * 1024);
    const qint64 size = QFileInfo(pdf).size();
    std::printf("text PDF: %.1f MB, written in %.1f s\n", size / 1048576.0, timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);

    // Each side twice, alternating, keeping the better time: one run alone is too noisy on a
    // shared machine.
    IngestRun best;
    // Larger than any real duration, so the first round's sum replaces it.
    double baseline = 1e30;
    for (int round = 0; round < 2; ++round) {
        // The tools run one after another and their times are added, since the ingest has to do
        // all three jobs: read the text, digest the file and copy it.
        const double tools =
            secondsOfProcess(QStringLiteral("pdftotext"), {pdf, dir.filePath(QStringLiteral("text.txt"))}) +
            secondsOfProcess(QStringLiteral("md5sum"), {pdf}) +
            secondsOfProcess(QStringLiteral("cp"), {pdf, dir.filePath(QStringLiteral("copy.pdf"))});
        baseline = qMin(baseline, tools);
        const IngestRun run = runChild(pdf, dir.filePath(QStringLiteral("Archiv.kvtdoc")));
        if (run.ingest < 0)
            return 1;
        // Ingest and save are judged by their sum, so both printed times come from the same run.
        // The negative start value lets the first run in unconditionally.
        if (best.ingest < 0 || run.ingest + run.save < best.ingest + best.save)
            best = run;
        best.peakKb = qMax(best.peakKb, run.peakKb);
    }
    const double ours = best.ingest + best.save;
    std::printf("ingest %.2f s + save %.2f s (%lld characters); pdftotext + md5sum + cp %.2f s; ratio %.2f\n",
                best.ingest, best.save, best.characters, baseline, ours / baseline);
    const double peakMb = best.peakKb / 1024.0;
    // The allowance grows with the file: a PDF of 52 MB may cost 202 MB. ru_maxrss is in
    // kilobytes, hence the single division by 1024 for the peak.
    const double budgetMb = size / 1048576.0 + 150.0;
    std::printf("peak RSS of the ingest: %.0f MB (budget: file size + 150 MB = %.0f MB)\n", peakMb, budgetMb);
    // The targets are printed for comparison only; missing them leaves the exit code at 0.
    std::printf("target: ratio at most 1.30, peak RSS within the budget\n");
    return 0;
}
