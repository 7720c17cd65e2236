// Documents list speed, each against a baseline measured in the same run:
// (a) scrolling page by page through a list of 20,000 documents with small stored records
//     (painted rows with thumbnails, badges, colour dots and locks; records read and sealed
//     off the interface thread), against a plain QTableView over the same 20,000 titles
//     (target: at most 2x);
// (b) re-sorting the list by title in natural order, against sorting the same titles as
//     strings with the same comparison (target: at most 3x).
#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/DocumentsSortProxy.h"
#include "app/mainview/ListCellLayouts.h"
#include "controls/lists/QXGenericTableCellView.h"
#include "controls/lists/QXTableView.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/PlistValue.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/Seal.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// The plain table, the titles sorted as strings and the printed row counts all use this count, so
// changing it changes both sides of each ratio together.
constexpr int DocumentCount = 20000;
// Each side is timed this many times and its smallest time is compared. It must be at least 1,
// because best() and front() read from the collected times.
constexpr int Rounds = 3;
const QSize ViewSize(820, 640);

// The parent folder must already exist, since QFile creates the file but no folders; makeArchive
// calls mkpath first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// An archive of one group with 20,000 documents, each with a sealed record of a few hundred
// bytes and a small thumbnail beside it.
std::shared_ptr<KalventoGroup> makeArchive(Document &document, const QString &package)
{
    document.createInitialData();
    document.setFileURL(QUrl::fromLocalFile(package));
    // Every seal below is computed with this string through document.string(), so it is set before
    // the loop.
    document.setString(QStringLiteral("bench-integrity-text"));
    document.container()->setParent(&document);
    auto group = std::make_shared<KalventoGroup>();
    group->setParent(document.container().get());
    document.container()->setGroups({group});

    // One thumbnail is encoded once in memory, and its PNG bytes serve all documents, both inside
    // the records and as the files beside them.
    QImage thumbnail(48, 64, QImage::Format_ARGB32);
    thumbnail.fill(QColor(200, 210, 230));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    thumbnail.save(&buffer, "PNG");

    static const char *const kinds[] = {"PDF document", "PNG image", "Plain text document", "Word document"};
    static const char *const extensions[] = {"pdf", "png", "txt", "docx"};
    // The fixed seed gives the same titles, sizes and dates in every run, so that runs can be
    // compared.
    QRandomGenerator random(20000);
    QList<std::shared_ptr<KalventoDocument>> documents;
    documents.reserve(DocumentCount);
    const QDateTime base(QDate(2020, 1, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < DocumentCount; ++i) {
        auto item = std::make_shared<KalventoDocument>();
        item->setParent(group.get());
        // The random number is not padded, so titles hold digit runs of different lengths, such as
        // 9 and 10, which natural order and plain character order place differently.
        const QString title = QStringLiteral("Invoice %1 Supplier %2").arg(random.bounded(100000)).arg(i % 97);
        item->setTitle(title);
        item->setName(QStringLiteral("file%1").arg(i));
        item->setExtension(QString::fromLatin1(extensions[i % 4]));
        item->setFileKind(QString::fromLatin1(kinds[i % 4]));
        item->setSlipNumber(QStringLiteral("R-%1").arg(i));
        item->setFileSize(1000 + random.bounded(900000));
        // A whole number of hours from 0 to 35039 is added, so the dates run from 2020-01-01 09:00
        // to at most 2023-12-31 08:00 UTC.
        item->setFileDate(base.addSecs(qint64(random.bounded(4 * 365 * 24)) * 3600));
        // Colour, lock and file kind follow i % 8, i % 3 and i % 4, so the mix repeats only after
        // 24 rows. Document 9, for example, is a locked PNG with colour tag 1.
        item->setDocumentColorTag(i % 8);
        item->setIsLocked(i % 3 == 0);
        item->setTags({QStringLiteral("Inbox"), QStringLiteral("2024")});
        item->setComment(QStringLiteral("Paid by transfer"));
        // The path is kept relative to the package; only the writes below put the package folder
        // in front.
        const QString relative = QStringLiteral("Files/%1/%2").arg(item->uniqueID(), item->name());
        QDir().mkpath(package + QStringLiteral("/Files/") + item->uniqueID());
        // The text is 20 characters long, so a record holds 200 bytes plus the digits of i. The
        // number makes each record's bytes different.
        const QByteArray bytes = QByteArray("small stored record ").repeated(10) + QByteArray::number(i);
        PlistDictionary record;
        record.insert(QStringLiteral("data"), PlistValue(bytes));
        record.insert(QStringLiteral("quickLook"), PlistValue(png));
        record.insert(QStringLiteral("fileIcon"), PlistValue(png));
        writeFile(package + QLatin1Char('/') + relative, KeyedArchiver::archivedDataWithRootObject(PlistValue(record)));
        writeFile(package + QLatin1Char('/') + relative + QStringLiteral(".png"), png);
        item->setPath(relative);
        item->setIconPath(relative + QStringLiteral(".png"));
        // The seal covers the same bytes that went into the record under "data", not the archived
        // file around them.
        item->setString(Seal::sealOfData(bytes, document.string()).value_or(QString()));
        documents.append(item);
    }
    group->setDocuments(documents);
    return group;
}

// Paints every page of the list once, from top to bottom, as scrolling through it does.
double scrollThrough(QTableView &view)
{
    // The canvas takes the viewport's size and is allocated before the timer starts, so the table
    // must already have been through prepareTable.
    QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.verticalScrollBar();
    QElapsedTimer timer;
    timer.start();
    // The end test looks at value, not at the clamped bar, so the last position is painted exactly
    // once. With a maximum of 1000 and a height of 640, the bar goes to 0, 640 and 1000. The
    // height must be above zero, or value would never grow.
    for (int value = 0;; value += view.viewport()->height()) {
        bar->setValue(std::min(value, bar->maximum()));
        // Events are handled inside the timed span, so the work they bring counts towards the
        // scroll.
        QApplication::processEvents();
        view.viewport()->render(&canvas);
        if (value >= bar->maximum())
            break;
    }
    return timer.nsecsElapsed() / 1e6;
}

void prepareTable(QTableView &view)
{
    view.resize(ViewSize);
    view.horizontalHeader()->setStretchLastSection(true);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Showing the table and handling its events here settles its geometry before a timer runs.
    view.show();
    QApplication::processEvents();
}

double best(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before it. A value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the document, controller and views, the folder is destroyed after them, so
    // its files outlast their users.
    QTemporaryDir dir;
    const QString package = dir.path() + QStringLiteral("/Bench.kvtdoc");
    Document document;
    QElapsedTimer setup;
    setup.start();
    const std::shared_ptr<KalventoGroup> group = makeArchive(document, package);
    std::printf("archive of %d documents with records written in %.0f ms\n", DocumentCount, setup.nsecsElapsed() / 1e6);

    // (a) Scrolling.
    DocumentsController controller;
    controller.setGroup(group);
    QXTableView list;
    auto *cell = ListCellLayouts::makeDocumentCellView(&list);
    list.setModel(controller.arrangedObjects());
    // This has to follow setModel, which gives a view a new selection model of its own.
    list.setSelectionModel(controller.selectionModel());
    list.setItemDelegate(cell);
    list.setShowGrid(false);
    list.verticalHeader()->setDefaultSectionSize(cell->rowHeight());
    prepareTable(list);

    QStringList titles;
    titles.reserve(DocumentCount);
    for (const auto &item : group->documents())
        titles.append(item->title());
    QStringListModel plainModel(titles);
    QTableView plain;
    plain.setModel(&plainModel);
    prepareTable(plain);

    std::vector<double> listTimes;
    std::vector<double> plainTimes;
    // The two tables take turns, so a change in the machine's load tends to meet both.
    for (int round = 0; round < Rounds; ++round) {
        plainTimes.push_back(scrollThrough(plain));
        listTimes.push_back(scrollThrough(list));
    }
    // The wait comes before the load count is printed and before the sorts are timed.
    controller.rowImages()->waitForLoads();
    std::printf("scroll, first pass (records still being read): documents list %.1f ms, plain table %.1f ms, "
                "ratio %.2f\n",
                listTimes.front(), plainTimes.front(), listTimes.front() / plainTimes.front());
    // Each side's best may come from a different round: list times of 30, 20 and 25 ms against 12,
    // 10 and 11 ms give 20 / 10 = 2.00.
    std::printf("scroll through %d rows: documents list %.1f ms, plain table %.1f ms, ratio %.2f (target <= 2)\n",
                DocumentCount, best(listTimes), best(plainTimes), best(listTimes) / best(plainTimes));
    std::printf("records read and sealed off the interface thread: %d\n", controller.rowImages()->completedLoadCount());

    // (b) Re-sorting.
    const QCollator collator = DocumentsSortProxy::standardCollator();
    std::vector<double> sortTimes;
    std::vector<double> stringTimes;
    for (int round = 0; round < Rounds; ++round) {
        // Each round sorts from the group's original order. The copy shares its data with titles
        // until begin() detaches it, so that copying falls inside the timed span.
        QStringList strings = titles;
        QElapsedTimer timer;
        timer.start();
        std::stable_sort(strings.begin(), strings.end(),
                         [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        stringTimes.push_back(timer.nsecsElapsed() / 1e6);

        // The list is first put into another order, untimed, so that the title sort below has work
        // to do in every round; restart() then drops this time.
        controller.setSortDescriptor(QXSortDescriptor::forSortOrder(0, true));
        timer.restart();
        controller.setSortDescriptor(QXSortDescriptor::forSortOrder(5, true));
        sortTimes.push_back(timer.nsecsElapsed() / 1e6);
        // Only the first titles are compared, after the timing. A difference prints a warning and
        // leaves the exit code at 0, as does a missed target.
        if (controller.arrangedDocuments().first()->title() != strings.first())
            std::printf("warning: the two sorts disagree\n");
    }
    std::printf("sort %d titles: documents list %.1f ms, strings %.1f ms, ratio %.2f (target <= 3)\n", DocumentCount,
                best(sortTimes), best(stringTimes), best(sortTimes) / best(stringTimes));
    return 0;
}
