// Text extraction of the ingest against the command-line tools of the same libraries:
// a large text PDF against pdftotext, and a 300 dpi A4 scan against tesseract.
#include "BenchTiming.h"
#include "import/FileIngest.h"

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
#include <utility>

namespace {

// German words with umlauts and some English ones, matching the deu+eng languages that tesseract
// is given below. Adding or removing a word changes all generated text, because words are picked
// by a random index below the list's size.
const QStringList kWords = {
    QStringLiteral("Rechnung"),   QStringLiteral("Betrag"),    QStringLiteral("Umsatzsteuer"), QStringLiteral("Beleg"),
    QStringLiteral("Zahlung"),    QStringLiteral("fällig"),    QStringLiteral("Gutschrift"),   QStringLiteral("Konto"),
    QStringLiteral("Lieferung"),  QStringLiteral("Müller"),    QStringLiteral("Größe"),        QStringLiteral("über"),
    QStringLiteral("Skonto"),     QStringLiteral("Mahnung"),   QStringLiteral("Buchung"),      QStringLiteral("Kasse"),
    QStringLiteral("invoice"),    QStringLiteral("amount"),    QStringLiteral("due"),          QStringLiteral("order"),
    QStringLiteral("Quittung"),   QStringLiteral("Steuer"),    QStringLiteral("Netto"),        QStringLiteral("Brutto"),
    QStringLiteral("Bankeinzug"), QStringLiteral("Vorschuss"), QStringLiteral("Anzahlung"),    QStringLiteral("Frist")};

// Joins the given number of items with spaces; about one in four is an amount, the rest are words.
// Cents are padded to two digits, so 1234 and 5 become "1234,05 €". The generator is passed by
// reference and moves on with each call, so lines differ while a fixed seed keeps the whole
// sequence repeatable.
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

// Pages of text until the file reaches the wanted size. Each page also carries a small
// photo-like picture, as letterheads and stamps do: a page of nothing but text takes the
// parser of both sides minutes per 50 MB, which is no import that a user waits for.
QString writeTextPdf(const QString &path, qint64 targetBytes)
{
    QRandomGenerator random(4711);
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 300 dpi the painter's coordinates are 1/300 inch, so the left margin of 150 used below is
    // half an inch.
    writer.setResolution(300);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    painter.setFont(font);
    // Measured against the writer, not the screen: the same 9 pt font is far taller in units at
    // 300 dpi, and screen metrics would make the lines overlap.
    const int lineHeight = QFontMetrics(font, &writer).height();
    const int linesPerPage = 30;
    QImage picture(320, 200, QImage::Format_RGB32);
    int pages = 0;
    while (true) {
        for (int y = 0; y < picture.height(); ++y) {
            // New noise for each page compresses badly, which makes the file grow quickly, and
            // keeps the pages from sharing one stored image. The mask sets the unused top byte
            // that RGB32 expects to be 0xFF: 0x00123456 becomes 0xFF123456.
            auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = random.generate() | 0xFF000000u;
        }
        painter.drawImage(QRect(1500, 150, 800, 500), picture);
        for (int line = 0; line < linesPerPage; ++line)
            painter.drawText(150, 600 + (line + 1) * lineHeight, randomLine(random, 12));
        ++pages;
        // The writer streams pages out as it goes, so the file's size tells how far we are.
        if (pages % 50 == 0 && QFileInfo(path).size() >= targetBytes)
            break;
        writer.newPage();
    }
    // Ending the painter completes the PDF; the caller measures and reads the file right
    // afterwards.
    painter.end();
    return path;
}

QString writeScan(const QString &path)
{
    QRandomGenerator random(42);
    // A4 at 300 dpi: 210 mm / 25.4 * 300 is about 2480 pixels, 297 mm about 3508. The same density
    // per metre is 300 / 0.0254, about 11811, and is saved with the picture so that a reader can
    // tell its scale.
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46); // 11 pt at 300 dpi
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The last of the 35 baselines lies at 260 + 34 * 90 = 3320, still inside the 3508 pixels of
    // the page.
    for (int line = 0; line < 35; ++line)
        painter.drawText(200, 260 + line * 90, randomLine(random, 7));
    painter.end();
    page.save(path);
    return path;
}

// Wall time from the start of the program to its exit, process launch included. Output goes to the
// null device, so no pipe has to be drained. A program that cannot start, runs beyond ten minutes
// or exits with a nonzero code yields -1.0.
double secondsOfProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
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

using BenchTiming::secondsOf;

// Each side runs twice, alternating, and keeps its better time: one run alone is too noisy
// on a shared machine.
template<typename Ours, typename Baseline>
std::pair<double, double> bestOfTwo(Ours ours, Baseline baseline)
{
    // The two callables differ: ours only does the work and is timed here, while baseline launches
    // a process and returns its own seconds.
    return BenchTiming::bestOfAlternating(
        2, [&] { return secondsOf(ours); }, baseline);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const FileIngest ingest;

    // One recognition thread on both sides, as the ingest runs it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The limit is set in a copy that only the child processes receive; this process's own
    // environment stays as it is.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));

    QElapsedTimer timer;
    timer.start();
    const QString pdf = writeTextPdf(dir.filePath(QStringLiteral("text.pdf")), qint64(50) * 1024 * 1024);
    std::printf("text PDF: %.1f MB, written in %.1f s\n", QFileInfo(pdf).size() / 1048576.0,
                timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);

    qsizetype characters = 0;
    // The lambda runs once per round and overwrites the count, so the printed number is that of
    // the last run. It counts UTF-16 units, not bytes.
    const auto [ours, pdftotext] = bestOfTwo(
        [&] { characters = ingest.contenStringFromURL(QUrl::fromLocalFile(pdf), QStringLiteral("pdf")).size(); },
        [&] {
            return secondsOfProcess(QStringLiteral("pdftotext"), {pdf, dir.filePath(QStringLiteral("text.txt"))},
                                    environment);
        });
    std::printf("PDF text: ingest %.2f s (%lld characters), pdftotext %.2f s, ratio %.2f\n", ours,
                static_cast<long long>(characters), pdftotext, ours / pdftotext);
    std::fflush(stdout);

    const QString scan = writeScan(dir.filePath(QStringLiteral("scan.png")));
    qsizetype recognised = 0;
    const auto [recognition, tesseract] = bestOfTwo(
        [&] { recognised = ingest.contenStringFromURL(QUrl::fromLocalFile(scan), QStringLiteral("png")).size(); },
        [&] {
            // Given "stdout" as its output name, tesseract writes the text to standard output,
            // which secondsOfProcess discards.
            return secondsOfProcess(QStringLiteral("tesseract"),
                                    {scan, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("deu+eng")},
                                    environment);
        });
    std::printf("OCR of a 300 dpi A4 page: ingest %.2f s (%lld characters), tesseract %.2f s, ratio %.2f\n",
                recognition, static_cast<long long>(recognised), tesseract, recognition / tesseract);
    // Only the accuracy setting departs from the default options. This level is timed once and has
    // no counterpart among the tools, so it gets no ratio.
    IngestOptions fastOptions;
    fastOptions.recognition.prioritiseAccuracy = false;
    const FileIngest fastIngest(fastOptions);
    qsizetype fastRecognised = 0;
    const double fast = secondsOf([&] {
        fastRecognised = fastIngest.contenStringFromURL(QUrl::fromLocalFile(scan), QStringLiteral("png")).size();
    });
    std::printf("OCR at the fast level: %.2f s (%lld characters)\n", fast, static_cast<long long>(fastRecognised));
    std::printf("target: both ratios at most 1.10\n");
    return 0;
}
