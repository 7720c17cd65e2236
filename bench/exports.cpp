// The exports' PDFs at two sizes: the complete audit log of 1,000 and 20,000 entries (each
// entry's record read and tested against its seal), and the summary of a folder export of
// 500 and 10,000 documents. Twenty times the entries should cost no more than 21 times. The
// complete log of 20,000 entries is also measured against the same text printed from one
// QTextDocument to a PDF writer of the same settings, in the same run.
#include "export/AuditLogPDF.h"
#include "export/ExportSummary.h"
#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterPage.h"
#include "platform/BundleFonts.h"
#include "platform/archive/KeyedArchiver.h"
#include "store/AuditLog.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"
#include "store/Seal.h"
#include "store/StoredFileRecord.h"

#include "BenchProcess.h"
#include "BenchTiming.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

namespace {

// The PDFs are built on one thread; its CPU time is what other processes of a busy machine
// disturb least.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct Figures
{
    double cpuMs = 0;
    qint64 wallMs = 0;
    qsizetype bytes = 0;
};

// Where a single run keeps its PDF, to be written out for comparing outputs.
QByteArray *keptPdf = nullptr;

Figures measure(const std::function<QByteArray()> &work)
{
    QElapsedTimer wall;
    wall.start();
    const double start = cpuMs();
    const QByteArray pdf = work();
    const Figures figures{cpuMs() - start, wall.elapsed(), pdf.size()};
    if (keptPdf)
        *keptPdf = pdf;
    return figures;
}

// Document numbers are written with as many digits at every size, so that an entry of the
// large case is as long as one of the small case and the ratio measures the engine alone.
QString documentNumber(int i)
{
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

std::shared_ptr<KalventoDocument> makeDocument(int i)
{
    auto document = std::make_shared<KalventoDocument>();
    document->setName(QStringLiteral("Rechnung_%1").arg(documentNumber(i)));
    document->setTitle(QStringLiteral("Invoice %1 of the supplier, March delivery").arg(documentNumber(i)));
    document->setExtension(QStringLiteral("pdf"));
    document->setSlipNumber(QStringLiteral("R-%1").arg(documentNumber(i)));
    document->setComment(QStringLiteral("Paid by transfer, see bank statement 03/2024"));
    document->setTags({QStringLiteral("Invoices"), QStringLiteral("2024")});
    document->setFileDate(QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC).addSecs(qint64(i) * 600));
    document->setFileKind(QStringLiteral("PDF document"));
    return document;
}

// An archive of `count` documents, each with its sealed record in the package folder and its
// audit-log entry.
class LogArchive
{
public:
    explicit LogArchive(int count)
    {
        const QString package = m_dir.path() + QStringLiteral("/Bench.kvtdoc");
        m_document.createInitialData();
        m_document.setFileURL(QUrl::fromLocalFile(package));
        m_document.container()->setContainerTitle(QStringLiteral("Bench Archive"));
        QList<std::shared_ptr<KalventoDocument>> documents;
        QList<std::shared_ptr<KalventoLogObject>> logs;
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<KalventoDocument> document = makeDocument(i);
            const QByteArray bytes = QByteArray("%PDF-1.4 bench record ") + documentNumber(i).toLatin1();
            document->setPath(QStringLiteral("Files/%1/%2").arg(document->uniqueID(), document->name()));
            document->setString(*Seal::sealOfData(bytes, m_document.string()));
            const QString path = package + QLatin1Char('/') + document->path();
            QDir().mkpath(QFileInfo(path).absolutePath());
            KeyedArchiver::archiveRootObjectToFile(StoredFileRecord::rootObject(bytes, QByteArray(), QByteArray()),
                                                   path);
            auto entry = std::make_shared<KalventoLogObject>();
            entry->setObjectUniqueID(document->uniqueID());
            entry->setLogText(AuditLog::logText(*document, 0, entry->creationDate()));
            documents.append(document);
            logs.append(entry);
        }
        auto group = std::make_shared<KalventoGroup>();
        group->setDocuments(documents);
        m_document.container()->setGroups({group});
        m_document.container()->setLogs(logs);
        m_document.setParents();
    }
    Document &document() { return m_document; }

private:
    QTemporaryDir m_dir;
    Document m_document;
};

// Printing reads the archive and changes nothing, so each archive is built once. Small jobs
// that stand in for one large job each print an archive of their own (`copy`): together they
// read as many records as the large job, not the same few again from the file system's caches.
std::map<std::pair<int, int>, std::unique_ptr<LogArchive>> &logArchives()
{
    static std::map<std::pair<int, int>, std::unique_ptr<LogArchive>> archives;
    return archives;
}

LogArchive &logArchive(int entries, int copy = 0)
{
    std::unique_ptr<LogArchive> &archive = logArchives()[{entries, copy}];
    if (!archive)
        archive = std::make_unique<LogArchive>(entries);
    return *archive;
}

Figures printLog(int entries, int copy = 0)
{
    LogArchive &archive = logArchive(entries, copy);
    return measure([&] { return AuditLogPDF::pdfDocument(archive.document(), QDateTime::currentDateTimeUtc()); });
}

// The same text as the log's items, in one QTextDocument laid out on A4 pages between the
// same margins and drawn page by page into one PDF.
Figures printLogBaseline(int entries)
{
    const std::vector<std::unique_ptr<PrinterItem>> items = AuditLogPDF::printerItems(logArchive(entries).document());
    return measure([&] {
        const QSizeF page(595, 842);
        const QRectF body(72, 72, 595 - 72 - 40, 842 - 72 - 60);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        PrinterPage::preparePDFWriter(writer, page);
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setDocumentMargin(0);
        document.documentLayout()->setPaintDevice(&writer);
        document.setPageSize(body.size());
        QTextCursor cursor(&document);
        // One edit block, so that the text is laid out once, when it is complete.
        cursor.beginEditBlock();
        bool first = true;
        for (const auto &item : items) {
            if (!first)
                cursor.insertBlock();
            first = false;
            for (const auto &run : item->attributedString().runs()) {
                const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < paragraphs.size(); ++i) {
                    if (i > 0)
                        cursor.insertBlock();
                    cursor.insertText(paragraphs[i], run.charFormat);
                }
            }
        }
        cursor.endEditBlock();
        const int pages = document.pageCount();
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.save();
            painter.translate(body.left(), body.top() - i * body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, i * body.height(), body.width(), body.height());
            painter.setClipRect(context.clip);
            document.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        painter.end();
        return data;
    });
}

// The summaries' footer carries the time of printing; a single run prints a fixed time, so
// that its PDF can be compared with another build's.
QDateTime summaryTime = QDateTime::currentDateTimeUtc();

Figures printSummary(int count)
{
    QList<std::shared_ptr<KalventoDocument>> documents;
    for (int i = 0; i < count; ++i)
        documents.append(makeDocument(i));
    return measure([&] {
        return ExportSummary::pdfDocument(QStringLiteral("Incoming invoices 2024"),
                                          QStringLiteral("Every invoice of the year"), documents, {}, summaryTime);
    });
}

Figures median(const std::vector<Figures> &runs)
{
    return BenchTiming::medianOf(runs, [](const Figures &f) { return f.cpuMs; });
}

// One case of the comparison: `jobs` jobs of `what` ("log", "baseline" or "summary") of
// `count` entries, run back to back in a fresh process; one job's figures.
struct Case
{
    const char *what;
    int count;
    int jobs;
};

Figures runCase(const QString &what, int count, int copy = 0)
{
    return what == QStringLiteral("baseline")  ? printLogBaseline(count)
           : what == QStringLiteral("summary") ? printSummary(count)
                                               : printLog(count, copy);
}

Figures measuredInChild(const Case &c)
{
    const std::vector<double> v = BenchProcess::figuresOf(
        {QStringLiteral("measure"), QLatin1String(c.what), QString::number(c.count), QString::number(c.jobs)});
    return {v.at(0), qint64(v.at(1)), qsizetype(v.at(2))};
}

// Each case is measured in its own fresh process. Small and large cases take turns, so that
// both meet the same load of a shared machine. The small case runs as many jobs back to back
// as make up the large one (twenty), so that it takes about as long: a single short job
// mostly slips between the disturbances of a busy machine that a long one always meets.
// Each round measures the small jobs, the large case and, when given, the baseline of the
// large case; the medians of three rounds are compared.
struct Comparison
{
    Figures small;
    Figures large;
    Figures baseline;
};

Comparison compare(const Case &small, const Case &large, const std::optional<Case> &baseline = {})
{
    std::vector<Figures> smallRuns;
    std::vector<Figures> largeRuns;
    std::vector<Figures> baselineRuns;
    for (int round = 0; round < 3; ++round) {
        smallRuns.push_back(measuredInChild(small));
        largeRuns.push_back(measuredInChild(large));
        if (baseline)
            baselineRuns.push_back(measuredInChild(*baseline));
    }
    return {median(smallRuns), median(largeRuns), baseline ? median(baselineRuns) : Figures{}};
}

void report(const char *what, int smallCount, const Figures &small, int largeCount, const Figures &large)
{
    for (const auto &[count, f] : {std::pair{smallCount, small}, std::pair{largeCount, large}})
        std::printf("%s %6d: %6lld KB; CPU %8.0f ms; wall %8lld ms\n", what, count, qlonglong(f.bytes / 1024), f.cpuMs,
                    f.wallMs);
    std::printf("%s ratio %d/%d (CPU): %.2f (target <= %.0f)\n", what, largeCount, smallCount,
                large.cpuMs / std::max(1.0, small.cpuMs), 1.05 * largeCount / smallCount);
    std::printf("%s ratio %d/%d (wall): %.2f\n", what, largeCount, smallCount,
                double(large.wallMs) / double(std::max<qint64>(1, small.wallMs)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();

    if (arguments.size() == 1) {
        const Comparison log = compare({"log", 1000, 20}, {"log", 20000, 1}, Case{"baseline", 20000, 1});
        report("audit log", 1000, log.small, 20000, log.large);
        const Figures &baseline = log.baseline;
        const Figures &engine = log.large;
        std::printf("audit log 20000 vs one QTextDocument: %6lld KB; CPU %8.0f ms; wall %8lld ms\n",
                    qlonglong(baseline.bytes / 1024), baseline.cpuMs, baseline.wallMs);
        std::printf("audit log ratio engine/QTextDocument (CPU): %.2f (target <= 1.5)\n",
                    engine.cpuMs / std::max(1.0, baseline.cpuMs));

        const Comparison summary = compare({"summary", 500, 20}, {"summary", 10000, 1});
        report("summary  ", 500, summary.small, 10000, summary.large);
        return 0;
    }

    BundleFonts::registerBundleFonts();
    printLog(50); // warms up fonts and caches
    printSummary(50);

    // "measure log|baseline|summary N JOBS" is one measurement of the comparison: JOBS jobs of
    // N entries back to back, printed as one job's figures.
    if (arguments.size() == 5 && arguments.at(1) == QStringLiteral("measure")) {
        const QString what = arguments.at(2);
        const int count = arguments.at(3).toInt();
        const int jobs = std::max(1, arguments.at(4).toInt());
        for (int i = 0; i < jobs && what != QStringLiteral("summary"); ++i)
            logArchive(count, what == QStringLiteral("log") ? i : 0); // built outside the measurement
        Figures mean;
        double wallMs = 0;
        for (int i = 0; i < jobs; ++i) {
            const Figures f = runCase(what, count, i);
            mean.cpuMs += f.cpuMs / jobs;
            wallMs += double(f.wallMs) / jobs;
            mean.bytes = f.bytes;
        }
        BenchProcess::printFigures({mean.cpuMs, wallMs, double(mean.bytes)});
        logArchives().clear();
        return 0;
    }

    // "log N", "baseline N" or "summary N" prints one case once, for a profiler or a memory
    // measurement; a fourth argument names a file for the PDF.
    if (arguments.size() == 3 || arguments.size() == 4) {
        QByteArray pdf;
        if (arguments.size() == 4)
            keptPdf = &pdf;
        summaryTime = QDateTime(QDate(2024, 3, 12), QTime(10, 0), Qt::UTC);
        const QString what = arguments.at(1);
        const int count = arguments.at(2).toInt();
        if (what != QStringLiteral("summary"))
            logArchive(count); // built outside the measurement, as in the comparison
        const Figures f = runCase(what, count);
        std::printf("%s %d: %lld KB; CPU %.0f ms; wall %lld ms\n", qPrintable(what), count, qlonglong(f.bytes / 1024),
                    f.cpuMs, f.wallMs);
        QFile out(arguments.value(3));
        if (keptPdf && out.open(QIODevice::WriteOnly))
            out.write(pdf);
        logArchives().clear();
        return 0;
    }
    std::fprintf(stderr, "usage: bench_exports [log|baseline|summary N [file]]\n");
    return 2;
}
