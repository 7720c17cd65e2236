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
        .arg(i)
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BundleFonts::registerBundleFonts();
    printLog(50); // warms up fonts and caches

    // "engine N" or "baseline N" prints one case once, for a profiler or a memory measurement;
    // "engine N file" writes the engine's PDF to the file as well.
    const QStringList arguments = app.arguments();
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

    // Small and large runs take turns, so that both meet the same load of a shared machine:
    // each round runs the short case five times (it is the noisier), the long case and the
    // baseline once; the medians of three rounds are compared.
    auto byTotal = [](const Figures &a, const Figures &b) { return a.totalMs() < b.totalMs(); };
    auto median = [&](std::vector<Figures> runs) {
        std::sort(runs.begin(), runs.end(), byTotal);
        return runs[runs.size() / 2];
    };
    std::vector<Figures> smallRuns;
    std::vector<Figures> largeRuns;
    std::vector<Figures> baselineRuns;
    for (int round = 0; round < 3; ++round) {
        std::vector<Figures> runs;
        for (int i = 0; i < 5; ++i)
            runs.push_back(printLog(1000));
        smallRuns.push_back(median(runs));
        largeRuns.push_back(printLog(20000));
        baselineRuns.push_back(printBaseline(20000));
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
    std::printf("ratio 20000/1000 (wall): %.2f\n", double(large.wallMs) / double(std::max<qint64>(1, small.wallMs)));
    std::printf("ratio 20000 engine/QTextDocument (CPU): %.2f (target <= 1.5)\n",
                large.totalMs() / std::max(1.0, baseline.totalMs()));
    return 0;
}
