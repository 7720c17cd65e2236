// Printing a long audit log: 1,000 and 20,000 entries of about eight lines each, laid out
// and rendered to PDF. The time should grow no faster than the number of entries.
#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterTextView.h"
#include "platform/BundleFonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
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

Figures printLog(int entries)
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
        const QString text = QStringLiteral("\u2713\tValid\n"
                                            "Document \"Invoice %1 of the supplier\" added on 12.03.2024 at 10:%2\n"
                                            "File: Rechnung_%1.pdf, 184 KB, voucher R-%1\n"
                                            "Group: Incoming invoices 2024\n"
                                            "Identifier: 6F1C2A4E-%1-4B7D-9A0E-5C3F2B1D8E7A\n"
                                            "Seal: 3b2f9c1e8d7a6b5c4d3e2f1a0b9c8d7e\n"
                                            "Computer: office-pc (Anna Beispiel)\n"
                                            "Comment: paid by transfer, see bank statement 03/2024")
                                 .arg(i)
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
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

    // The short run is noisier: its median of five stands against one long run.
    std::vector<Figures> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(printLog(1000));
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.totalMs() < b.totalMs(); });
    const Figures small = runs[2];
    const Figures large = printLog(20000);
    for (const auto &[entries, f] : {std::pair{1000, small}, std::pair{20000, large}}) {
        std::printf("%6d entries: %5zu pages, %5lld KB; CPU layout %7.0f ms, render %7.0f ms, total %7.0f ms; "
                    "wall %7lld ms\n",
                    entries, f.pages, qlonglong(f.bytes / 1024), f.layoutMs, f.renderMs, f.totalMs(), f.wallMs);
    }
    std::printf("ratio 20000/1000 (CPU): %.2f (target <= 22)\n", large.totalMs() / std::max(1.0, small.totalMs()));
    std::printf("ratio 20000/1000 (wall): %.2f\n", double(large.wallMs) / double(std::max<qint64>(1, small.wallMs)));
    return 0;
}
