// The exports' PDFs at two sizes: the complete audit log of 1,000 and 20,000 entries (each
// entry's record read and tested against its seal), and the summary of a folder export of
// 500 and 10,000 documents. Twenty times the entries should cost no more than 22 times.
#include "export/AuditLogPDF.h"
#include "export/ExportSummary.h"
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

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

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

Figures measure(const std::function<QByteArray()> &work)
{
    QElapsedTimer wall;
    wall.start();
    const double start = cpuMs();
    const QByteArray pdf = work();
    return {cpuMs() - start, wall.elapsed(), pdf.size()};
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

Figures printLog(int entries)
{
    LogArchive archive(entries);
    return measure([&] { return AuditLogPDF::pdfDocument(archive.document(), QDateTime::currentDateTimeUtc()); });
}

Figures printSummary(int count)
{
    QList<std::shared_ptr<KalventoDocument>> documents;
    for (int i = 0; i < count; ++i)
        documents.append(makeDocument(i));
    return measure([&] {
        return ExportSummary::pdfDocument(QStringLiteral("Incoming invoices 2024"),
                                          QStringLiteral("Every invoice of the year"), documents, {},
                                          QDateTime::currentDateTimeUtc());
    });
}

// The median of `times` runs (a machine shared with other work disturbs single runs).
Figures median(int times, const std::function<Figures()> &run)
{
    std::vector<Figures> runs;
    for (int i = 0; i < times; ++i)
        runs.push_back(run());
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.cpuMs < b.cpuMs; });
    return runs[runs.size() / 2];
}

void report(const char *what, int smallCount, const Figures &small, int largeCount, const Figures &large)
{
    for (const auto &[count, f] : {std::pair{smallCount, small}, std::pair{largeCount, large}})
        std::printf("%s %6d: %6lld KB; CPU %8.0f ms; wall %8lld ms\n", what, count, qlonglong(f.bytes / 1024), f.cpuMs,
                    f.wallMs);
    std::printf("%s ratio %d/%d (CPU): %.2f (target <= %.0f)\n", what, largeCount, smallCount,
                large.cpuMs / std::max(1.0, small.cpuMs), 1.1 * largeCount / smallCount);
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

    const Figures smallLog = median(5, [] { return printLog(1000); });
    const Figures largeLog = printLog(20000);
    report("audit log", 1000, smallLog, 20000, largeLog);

    const Figures smallSummary = median(5, [] { return printSummary(500); });
    const Figures largeSummary = median(3, [] { return printSummary(10000); });
    report("summary  ", 500, smallSummary, 10000, largeSummary);
    return 0;
}
