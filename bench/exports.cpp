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

std::shared_ptr<KalventoDocument> makeDocument(int i)
{
    auto document = std::make_shared<KalventoDocument>();
    document->setName(QStringLiteral("Rechnung_%1").arg(i));
    document->setTitle(QStringLiteral("Invoice %1 of the supplier, March delivery").arg(i));
    document->setExtension(QStringLiteral("pdf"));
    document->setSlipNumber(QStringLiteral("R-%1").arg(i));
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
            const QByteArray bytes = QByteArray("%PDF-1.4 bench record ") + QByteArray::number(i);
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

// Printing reads the archive and changes nothing, so each size is built once.
std::map<int, std::unique_ptr<LogArchive>> &logArchives()
{
    static std::map<int, std::unique_ptr<LogArchive>> archives;
    return archives;
}

LogArchive &logArchive(int entries)
{
    std::unique_ptr<LogArchive> &archive = logArchives()[entries];
    if (!archive)
        archive = std::make_unique<LogArchive>(entries);
    return *archive;
}

Figures printLog(int entries)
{
    LogArchive &archive = logArchive(entries);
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

Figures median(std::vector<Figures> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.cpuMs < b.cpuMs; });
    return runs[runs.size() / 2];
}

// Small and large runs take turns, so that both meet the same load of a shared machine: each
// round runs the small case five times (it is the noisier), the large case once and, when
// given, the baseline of the large case once; the medians of three rounds are compared.
struct Comparison
{
    Figures small;
    Figures large;
    Figures baseline;
};

Comparison compare(const std::function<Figures()> &small, const std::function<Figures()> &large,
                   const std::function<Figures()> &baseline = {})
{
    std::vector<Figures> smallRuns;
    std::vector<Figures> largeRuns;
    std::vector<Figures> baselineRuns;
    for (int round = 0; round < 3; ++round) {
        std::vector<Figures> roundRuns;
        for (int i = 0; i < 5; ++i)
            roundRuns.push_back(small());
        smallRuns.push_back(median(roundRuns));
        largeRuns.push_back(large());
        if (baseline)
            baselineRuns.push_back(baseline());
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
    BundleFonts::registerBundleFonts();
    printLog(50); // warms up fonts and caches
    printSummary(50);

    // "log N", "baseline N" or "summary N" prints one case once, for a profiler or a memory
    // measurement; a fourth argument names a file for the PDF.
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 || arguments.size() == 4) {
        QByteArray pdf;
        if (arguments.size() == 4)
            keptPdf = &pdf;
        summaryTime = QDateTime(QDate(2024, 3, 12), QTime(10, 0), Qt::UTC);
        const QString what = arguments.at(1);
        const int count = arguments.at(2).toInt();
        if (what != QStringLiteral("summary"))
            logArchive(count); // built outside the measurement, as in the comparison
        const Figures f = what == QStringLiteral("baseline")  ? printLogBaseline(count)
                          : what == QStringLiteral("summary") ? printSummary(count)
                                                              : printLog(count);
        std::printf("%s %d: %lld KB; CPU %.0f ms; wall %lld ms\n", qPrintable(what), count, qlonglong(f.bytes / 1024),
                    f.cpuMs, f.wallMs);
        QFile out(arguments.value(3));
        if (keptPdf && out.open(QIODevice::WriteOnly))
            out.write(pdf);
        logArchives().clear();
        return 0;
    }

    const Comparison log =
        compare([] { return printLog(1000); }, [] { return printLog(20000); }, [] { return printLogBaseline(20000); });
    report("audit log", 1000, log.small, 20000, log.large);
    const Figures &baseline = log.baseline;
    const Figures &engine = log.large;
    std::printf("audit log 20000 vs one QTextDocument: %6lld KB; CPU %8.0f ms; wall %8lld ms\n",
                qlonglong(baseline.bytes / 1024), baseline.cpuMs, baseline.wallMs);
    std::printf("audit log ratio engine/QTextDocument (CPU): %.2f (target <= 1.5)\n",
                engine.cpuMs / std::max(1.0, baseline.cpuMs));

    const Comparison summary = compare([] { return printSummary(500); }, [] { return printSummary(10000); });
    report("summary  ", 500, summary.small, 10000, summary.large);
    logArchives().clear();
    return 0;
}
