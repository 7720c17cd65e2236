// Printing a long audit log: 1,000 and 20,000 entries of about eight lines each, laid out
// and rendered to PDF. The time should grow no faster than the number of entries (ratio at
// most 21), and the 20,000 entries should cost at most 1.5 times the same text printed from
// one QTextDocument to a PDF writer of the same settings.
#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterPage.h"
#include "export/printing/PrinterTextView.h"
#include "platform/BundleFonts.h"

#include "BenchProcess.h"
#include "BenchTiming.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The engine runs on one thread; its CPU time is what the other processes of a busy
// machine disturb least.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct Figures
{
    double layoutMs = 0; // CPU
    double renderMs = 0; // CPU
    qint64 wallMs = 0;
    size_t pages = 0;
    qsizetype bytes = 0;
    double totalMs() const { return layoutMs + renderMs; }
};

// Entry numbers are written with as many digits at every size, so that an entry of the
// large job is as long as one of the small job: with plain numbers, the entries of 20,000
// carry 1.6 % more characters than those of 1,000, which the ratio took for the engine's growth.
constexpr int EntryNumberDigits = 5;

QString entryText(int i)
{
    return QStringLiteral("\u2713\tValid\n"
                          "Document \"Invoice %1 of the supplier\" added on 12.03.2024 at 10:%2\n"
                          "File: Rechnung_%1.pdf, 184 KB, voucher R-%1\n"
                          "Group: Incoming invoices 2024\n"
                          "Identifier: 6F1C2A4E-%1-4B7D-9A0E-5C3F2B1D8E7A\n"
                          "Seal: 3b2f9c1e8d7a6b5c4d3e2f1a0b9c8d7e\n"
                          "Computer: office-pc (Anna Beispiel)\n"
                          "Comment: paid by transfer, see bank statement 03/2024")
        .arg(i, EntryNumberDigits, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'));
}

// The same entries in one QTextDocument, laid out on A4 pages between the same margins and
// drawn page by page into one PDF.
Figures printBaseline(int entries)
{
    const QTextCharFormat body =
        PrinterAttributedString::charFormat(BundleFonts::font(QStringLiteral("DovurErov-Regular"), 8));
    Figures figures;
    QElapsedTimer wall;
    wall.start();
    const double start = cpuMs();
    const QRectF page(72, 72, 595 - 72 - 40, 842 - 72 - 60);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    PrinterPage::preparePDFWriter(writer, QSizeF(595, 842));
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(page.size());
    QTextCursor cursor(&document);
    // One edit block, so that the text is laid out once, when it is complete.
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("Complete log"));
    for (int i = 0; i < entries; ++i) {
        for (const QString &line : entryText(i).split(QLatin1Char('\n'))) {
            cursor.insertBlock();
            cursor.insertText(line, body);
        }
    }
    cursor.endEditBlock();
    figures.pages = size_t(document.pageCount());
    figures.layoutMs = cpuMs() - start;
    {
        QPainter painter(&writer);
        for (size_t i = 0; i < figures.pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.save();
            painter.translate(page.left(), page.top() - double(i) * page.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, double(i) * page.height(), page.width(), page.height());
            painter.setClipRect(context.clip);
            document.documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    figures.renderMs = cpuMs() - start - figures.layoutMs;
    figures.wallMs = wall.elapsed();
    figures.bytes = data.size();
    return figures;
}

Figures printLog(int entries, QByteArray *keptPdf = nullptr)
{
    const QTextCharFormat body =
        PrinterAttributedString::charFormat(BundleFonts::font(QStringLiteral("DovurErov-Regular"), 8));
    std::vector<std::unique_ptr<PrinterItem>> items;
    auto heading = std::make_unique<PrinterItem>();
    heading->setAttributedString(PrinterAttributedString(
        QStringLiteral("Complete log"),
        PrinterAttributedString::charFormat(BundleFonts::font(QStringLiteral("DovurErov-Bold"), 9))));
    heading->setLeftMargin(72);
    heading->setRightMargin(40);
    heading->setBottomMargin(40);
    items.push_back(std::move(heading));
    for (int i = 0; i < entries; ++i) {
        const QString text = entryText(i);
        auto item = std::make_unique<PrinterItem>();
        item->setAttributedString(PrinterAttributedString(text, body));
        item->setLeftMargin(72);
        item->setRightMargin(40);
        items.push_back(std::move(item));
    }
    PrinterDocument document(std::move(items), 0);
    document.setTopMargin(72);
    document.setBottomMargin(60);
    PrinterAttributedString footer(
        QStringLiteral("<pageNumber/>/<pageCount/> | 12.03.24, 10:00 | Complete log | Archive"),
        PrinterAttributedString::charFormat(BundleFonts::font(QStringLiteral("DovurErov-Regular"), 6), Qt::gray));
    document.setFooterView(std::make_unique<PrinterTextView>(QRectF(72, 0, 554, 40), footer));

    Figures figures;
    QElapsedTimer wall;
    wall.start();
    const double start = cpuMs();
    document.layout();
    const double laidOut = cpuMs();
    const QByteArray pdf = document.plainPDFDocument();
    figures.layoutMs = laidOut - start;
    figures.renderMs = cpuMs() - laidOut;
    figures.wallMs = wall.elapsed();
    figures.pages = document.pages().size();
    figures.bytes = pdf.size();
    if (keptPdf)
        *keptPdf = pdf;
    return figures;
}

// One job's figures over `jobs` jobs of `entries` entries run back to back.
Figures meanOfJobs(bool baseline, int entries, int jobs)
{
    Figures mean;
    double wallMs = 0;
    for (int i = 0; i < jobs; ++i) {
        const Figures f = baseline ? printBaseline(entries) : printLog(entries);
        mean.layoutMs += f.layoutMs / jobs;
        mean.renderMs += f.renderMs / jobs;
        wallMs += double(f.wallMs) / jobs;
        mean.pages = f.pages;
        mean.bytes = f.bytes;
    }
    mean.wallMs = qint64(wallMs + 0.5);
    return mean;
}

Figures measuredInChild(const char *what, int entries, int jobs)
{
    const std::vector<double> v = BenchProcess::figuresOf(
        {QStringLiteral("measure"), QLatin1String(what), QString::number(entries), QString::number(jobs)});
    Figures f;
    f.layoutMs = v.at(0);
    f.renderMs = v.at(1);
    f.wallMs = qint64(v.at(2));
    f.pages = size_t(v.at(3));
    f.bytes = qsizetype(v.at(4));
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();

    if (arguments.size() == 1) {
        // Each case is measured in its own fresh process. Small and large cases take turns, so
        // that both meet the same load of a shared machine. The small case runs as twenty jobs
        // back to back, as many entries as the large job and about as long: a single short
        // job mostly slips between the disturbances of a busy machine that a long one always
        // meets. Each round measures the twenty small jobs, the large one and the baseline;
        // the medians of three rounds are compared.
        auto median = [](const std::vector<Figures> &runs) {
            return BenchTiming::medianOf(runs, [](const Figures &f) { return f.totalMs(); });
        };
        std::vector<Figures> smallRuns;
        std::vector<Figures> largeRuns;
        std::vector<Figures> baselineRuns;
        for (int round = 0; round < 3; ++round) {
            smallRuns.push_back(measuredInChild("engine", 1000, 20));
            largeRuns.push_back(measuredInChild("engine", 20000, 1));
            baselineRuns.push_back(measuredInChild("baseline", 20000, 1));
        }
        const Figures small = median(smallRuns);
        const Figures large = median(largeRuns);
        const Figures baseline = median(baselineRuns);
        for (const auto &[what, f] : {std::pair{"  1000 entries", small}, std::pair{" 20000 entries", large},
                                      std::pair{" QTextDocument", baseline}}) {
            std::printf("%s: %5zu pages, %5lld KB; CPU layout %7.0f ms, render %7.0f ms, total %7.0f ms; "
                        "wall %7lld ms\n",
                        what, f.pages, qlonglong(f.bytes / 1024), f.layoutMs, f.renderMs, f.totalMs(), f.wallMs);
        }
        std::printf("ratio 20000/1000 (CPU): %.2f (target <= 21)\n", large.totalMs() / std::max(1.0, small.totalMs()));
        std::printf("ratio 20000/1000 (wall): %.2f\n",
                    double(large.wallMs) / double(std::max<qint64>(1, small.wallMs)));
        std::printf("ratio 20000 engine/QTextDocument (CPU): %.2f (target <= 1.5)\n",
                    large.totalMs() / std::max(1.0, baseline.totalMs()));
        return 0;
    }

    BundleFonts::registerBundleFonts();
    printLog(50); // warms up fonts and caches

    // "measure engine|baseline N JOBS" is one measurement of the comparison: JOBS jobs of N
    // entries back to back, printed as one job's figures.
    if (arguments.size() == 5 && arguments.at(1) == QStringLiteral("measure")) {
        const Figures f = meanOfJobs(arguments.at(2) == QStringLiteral("baseline"), arguments.at(3).toInt(),
                                     std::max(1, arguments.at(4).toInt()));
        BenchProcess::printFigures({f.layoutMs, f.renderMs, double(f.wallMs), double(f.pages), double(f.bytes)});
        return 0;
    }

    // "engine N" or "baseline N" prints one case once, for a profiler or a memory measurement;
    // "engine N file" writes the engine's PDF to the file as well.
    if (arguments.size() == 3 || arguments.size() == 4) {
        const int entries = arguments.at(2).toInt();
        const bool baselineOnly = arguments.at(1) == QStringLiteral("baseline");
        QByteArray pdf;
        const Figures f = baselineOnly ? printBaseline(entries) : printLog(entries, &pdf);
        QFile out(arguments.value(3));
        if (!baselineOnly && arguments.size() == 4 && out.open(QIODevice::WriteOnly))
            out.write(pdf);
        std::printf("%s %d entries: %zu pages, %lld KB; CPU layout %.0f ms, render %.0f ms, total %.0f ms\n",
                    baselineOnly ? "QTextDocument" : "engine", entries, f.pages, qlonglong(f.bytes / 1024), f.layoutMs,
                    f.renderMs, f.totalMs());
        return 0;
    }
    std::fprintf(stderr, "usage: bench_printing_engine [engine|baseline N [file]]\n");
    return 2;
}
