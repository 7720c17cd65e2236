// The export roads as the archive window runs them: save panels, alerts, the busy state and
// the worker thread behind the progress sheet.
#include "../MainViewFixture.h"

#include "app/mainview/export/BackgroundExport.h"
#include "app/mainview/export/ExportSavePanel.h"
#include "app/mainview/export/MainViewExports.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoLogObject.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryFile>

namespace {

// Runs the external pdftotext tool on the file; the final "-" sends the text to standard output,
// where it is read back. If the tool can't be started the result is an empty string, so the
// callers' text checks fail. Pages are separated by form feeds, which the log test splits on.
QString pdfToText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that can't be opened gives an empty array, the same as an empty file. In corrupt() that
// makes the search return -1 and stops at its assertion.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed too, so a leftover temporary file with a leading dot would show up in
// the comparisons. Subfolders are not listed, and a folder that doesn't exist gives an empty list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class MainViewExportsTest : public MainViewFixture
{
protected:
    void prepareArchive() override
    {
        archive.document.container()->setContainerTitle(QStringLiteral("Receipts 2024"));
        group = archive.addGroup(QStringLiteral("Invoices"));
        QList<std::shared_ptr<KalventoLogObject>> logs;
        // Slip numbers out of order: the group export sorts 2 before 10.
        for (const auto &[name, slip] : {std::pair{"Alpha", "10"}, std::pair{"Beta", "2"}, std::pair{"Gamma", "7"}}) {
            auto item = archive.addDocument(group, QString::fromLatin1(name));
            item->setSlipNumber(QString::fromLatin1(slip));
            item->setExtension(QStringLiteral("pdf"));
            item->setFileDate(QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
            // The content is predictable per document, "bytes of Alpha" for Alpha: corrupt()
            // searches for it and the copy tests compare with it.
            archive.storeRecord(*item, QByteArray("bytes of ") + name);
            auto entry = std::make_shared<KalventoLogObject>();
            // Ties the log entry to its document by unique ID, so the order of the log list
            // doesn't matter for finding the document.
            entry->setObjectUniqueID(item->uniqueID());
            entry->setLogText(QStringLiteral("Added %1").arg(QString::fromLatin1(name)));
            logs.append(entry);
        }
        archive.document.container()->setLogs(logs);
    }

    // Returns null for an unknown name, and the callers dereference the result at once, so only
    // Alpha, Beta and Gamma may be asked for.
    std::shared_ptr<KalventoDocument> documentNamed(const QString &name) const
    {
        for (const auto &item : group->documents())
            if (item->name() == name)
                return item;
        return nullptr;
    }
    // The name expected for a copy: for "Beta" and "2" it is the localised label in brackets, then
    // " 2_Beta.pdf". The three values go in with one arg() call, so a percent sign inside one of
    // them is not taken for a placeholder.
    QString copyName(const QString &name, const QString &slip) const
    {
        return QStringLiteral("(%1) %2_%3.pdf").arg(localizedString(QStringLiteral("FILE_COPY_LABEL")), slip, name);
    }
    // The name starts with a space. A space sorts before the opening bracket of the copy names, so
    // the summary comes first in a sorted listing.
    QString summaryName() const
    {
        return QStringLiteral(" %1.pdf").arg(localizedString(QStringLiteral("EXPORT_SUMMARY_PDF")));
    }
    // Flips one byte of a stored file, so its seal no longer matches.
    void corrupt(const QString &name)
    {
        const QString path = documentNamed(name)->fileURL().toLocalFile();
        QByteArray contents = contentsOf(path);
        // The payload is searched for instead of being assumed at offset 0. If it isn't found, the
        // assertion ends only this helper with a recorded failure; the calling test goes on.
        const qsizetype at = contents.indexOf(QByteArray("bytes of ") + name.toUtf8());
        ASSERT_GE(at, 0);
        // Flips the lowest bit of the first payload byte: 'b' (0x62) becomes 'c' (0x63). The
        // length stays the same, so only a check of the content can notice the change.
        contents[at] = char(contents[at] ^ 0x01);
        RecordFixture::writeFile(path, contents);
    }
    ArchiveExport::Result waitForExport(QSignalSpy &finished)
    {
        // The signal may already have arrived while the export was being started, and
        // QSignalSpy::wait only returns true for a new emission. The spy is therefore looked at
        // first.
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(20000));
        }
        // After a timeout the failure is already recorded, and Cancelled only stands in as a value
        // to return. Otherwise the signal is taken out of the spy, so the next call waits for the
        // next export.
        return finished.isEmpty() ? ArchiveExport::Result::Cancelled
                                  : finished.takeFirst().at(0).value<ArchiveExport::Result>();
    }
    // Only builds the path. The folder doesn't exist until an export or a test creates it, which
    // lets the cancelled panel be checked by its absence.
    QString outputFolder() const { return archive.dir.path() + QStringLiteral("/out"); }

    std::shared_ptr<KalventoGroup> group;
};

struct PanelCase
{
    // Selects the controller call in the test body and also names the test instance, so it must be
    // unique and a valid test name.
    const char *road;
    const char *titleKey;
    // "@group" and "@container" are resolved as well, to the titles "Invoices" and "Receipts 2024"
    // set in prepareArchive().
    const char *proposed; // a key, or "@copy" for the copy name of the selected document
    QStringList allowedTypes;
};

class ExportPanelTest : public MainViewExportsTest, public ::testing::WithParamInterface<PanelCase>
{};

TEST_P(ExportPanelTest, EachRoadTitlesItsPanelAndProposesItsName)
{
    const PanelCase road = GetParam();
    selectDocument(documentNamed(QStringLiteral("Beta")));
    MainViewExports *exports = controller->exports();
    // Both spies are attached before the road is started, because a signal emitted during the call
    // itself would otherwise be missed.
    QSignalSpy panels(exports, &MainViewExports::savePanelShown);
    QSignalSpy finished(exports, &MainViewExports::exportFinished);
    PanelAnswers::setNextSavePanelPath(QString()); // Cancel

    // The "archive" road runs exportDocument, which is expected to propose the container's title
    // even though Beta is selected. Any name not matched here falls through to the log export.
    const QString name = QString::fromLatin1(road.road);
    if (name == QLatin1String("group"))
        controller->exportGroup(nullptr);
    else if (name == QLatin1String("archive"))
        controller->exportDocument(nullptr);
    else if (name == QLatin1String("copy"))
        controller->createFileCopy(nullptr);
    else
        controller->exportLogAction(nullptr);
    // Cancelling still has to end in exportFinished; without that signal this would run into the
    // timeout. The log road reaches its panel later than the call, so the panel spy is read only
    // after this wait.
    EXPECT_EQ(waitForExport(finished), ArchiveExport::Result::Cancelled);

    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0][0].toString(), localizedString(QString::fromLatin1(road.titleKey)));
    const QString proposed = QString::fromLatin1(road.proposed);
    const QString expected = proposed == QLatin1String("@copy")        ? copyName(QStringLiteral("Beta"), "2")
                             : proposed == QLatin1String("@group")     ? QStringLiteral("Invoices")
                             : proposed == QLatin1String("@container") ? QStringLiteral("Receipts 2024")
                                                                       : localizedString(proposed);
    EXPECT_EQ(panels[0][1].toString(), expected);
    EXPECT_EQ(panels[0][2].toStringList(), road.allowedTypes);
    // An empty answer queue shows that the panel really took the queued cancel.
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_FALSE(QDir(outputFolder()).exists()) << "a cancelled panel writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Roads, ExportPanelTest,
                         ::testing::Values(PanelCase{"group", "EXPORT_GROUP_TITLE", "@group", {}},
                                           PanelCase{"archive", "EXPORT_DOCUMENT_MENU", "@container", {}},
                                           PanelCase{"copy", "Export File Copy", "@copy", {}},
                                           PanelCase{"log", "COMPLETE_LOG", "COMPLETE_LOG", {"pdf"}}),
                         [](const auto &info) { return std::string(info.param.road); });

TEST_F(MainViewExportsTest, AGroupExportWritesTheThreeCopiesAndTheSummary)
{
    selectGroup(group);
    QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
    PanelAnswers::setNextSavePanelPath(outputFolder());
    controller->exportGroup(nullptr);
    // exportGroup() has returned but the event loop hasn't turned since, so the export must still
    // count as running and its sheet must exist.
    EXPECT_TRUE(controller->exports()->isRunning()) << "the export runs behind the progress sheet";
    ASSERT_TRUE(controller->exports()->background()->progressSheet());
    EXPECT_TRUE(controller->exports()->background()->progressSheet()->windowModality() == Qt::WindowModal);

    EXPECT_EQ(waitForExport(finished), ArchiveExport::Result::Exported);
    const QStringList expected{copyName("Alpha", "10"), copyName("Beta", "2"), copyName("Gamma", "7"), summaryName()};
    // The list above is in slip order, while the folder listing is in text order, where "10_Alpha"
    // comes before "2_Beta". Sorting makes the two comparable.
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(entriesOf(outputFolder()), sortedExpected) << "three copies, the summary, nothing half-written";
    EXPECT_EQ(contentsOf(outputFolder() + QLatin1Char('/') + copyName("Gamma", "7")), QByteArray("bytes of Gamma"));

    const QString summary = pdfToText(outputFolder() + QLatin1Char('/') + summaryName());
    EXPECT_TRUE(summary.contains(QStringLiteral("Invoices")));
    const qsizetype two = summary.indexOf(QStringLiteral("Beta"));
    const qsizetype seven = summary.indexOf(QStringLiteral("Gamma"));
    const qsizetype ten = summary.indexOf(QStringLiteral("Alpha"));
    // indexOf gives -1 for a missing name. Since the first position must be at least 0 and each
    // later one greater, the chain also proves that all three names are present. Sorted as text,
    // the slips would run 10, 2, 7 and fail here.
    EXPECT_TRUE(two >= 0 && two < seven && seven < ten) << "sorted by slip number as a reader reads it";
    EXPECT_FALSE(controller->exports()->isRunning());
    clock.advance(1); // the tagging, while the folder is there
}

TEST_F(MainViewExportsTest, ACorruptedFileStopsTheExportWithItsAlert)
{
    corrupt(QStringLiteral("Gamma")); // slip 7: the second in the export's order
    selectGroup(group);
    QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
    QSignalSpy alerts(controller->exports(), &MainViewExports::alertShown);
    PanelAnswers::setNextSavePanelPath(outputFolder());
    PanelAnswers::setNextAlertAnswer(0);
    controller->exportGroup(nullptr);

    EXPECT_EQ(waitForExport(finished), ArchiveExport::Result::FileCorrupted);
    // The order is Beta (2), Gamma (7), Alpha (10). Beta is written before Gamma stops the run, so
    // Alpha is never reached although its own file is intact.
    EXPECT_EQ(entriesOf(outputFolder()), QStringList{copyName("Beta", "2")}) << "the copy before it stays, no summary";
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0][0].toString(), localizedString(QStringLiteral("Error!")));
    // Only the start is compared, because the message goes on to name the document concerned.
    EXPECT_TRUE(alerts[0][1].toString().startsWith(localizedString(QStringLiteral("File appears to be corrupted."))));
    EXPECT_TRUE(alerts[0][1].toString().contains(QStringLiteral("Gamma")));
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the alert was shown as the window's sheet";
    clock.advance(1);
}

TEST_F(MainViewExportsTest, ACopyOfACorruptedOrMissingFileIsRefusedBeforeThePanel)
{
    corrupt(QStringLiteral("Alpha"));
    QFile::remove(documentNamed(QStringLiteral("Beta"))->fileURL().toLocalFile());
    for (const auto &[name, explanation] :
         {std::pair{"Alpha", "File appears to be corrupted."}, std::pair{"Beta", "File not found."}}) {
        selectDocument(documentNamed(QString::fromLatin1(name)));
        // The spies are made anew in each round, so the counts below belong to one document only.
        QSignalSpy panels(controller->exports(), &MainViewExports::savePanelShown);
        QSignalSpy alerts(controller->exports(), &MainViewExports::alertShown);
        QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
        // Only an alert answer is queued, no save panel path, since the file must be refused
        // before a panel opens.
        PanelAnswers::setNextAlertAnswer(0);
        controller->toolbarSecondaryActionSegmentAction(1); // the toolbar's Copy
        EXPECT_NE(waitForExport(finished), ArchiveExport::Result::Exported) << name;
        EXPECT_EQ(panels.size(), 0) << name;
        ASSERT_EQ(alerts.size(), 1) << name;
        EXPECT_TRUE(alerts[0][1].toString().startsWith(localizedString(QString::fromLatin1(explanation)))) << name;
    }
}

TEST_F(MainViewExportsTest, TheLogPdfIsBuiltBehindTheSpinnerAndSavedWithPageNumbers)
{
    QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
    // Starts as true so that the test also fails if the panel never opens.
    bool busyWhenPanelOpened = true;
    QObject::connect(controller->exports(), &MainViewExports::savePanelShown, controller,
                     [&] { busyWhenPanelOpened = controller->mainSplitView()->isHidden(); });
    const QString target = outputFolder() + QStringLiteral("/log");
    QDir().mkpath(outputFolder());
    PanelAnswers::setNextSavePanelPath(target);
    controller->exportLogAction(nullptr);
    // The busy state must be set within the call itself; no events have been processed yet.
    EXPECT_TRUE(controller->mainSplitView()->isHidden());
    EXPECT_FALSE(controller->progressIndicator()->isHidden());

    EXPECT_EQ(waitForExport(finished), ArchiveExport::Result::Exported);
    EXPECT_FALSE(busyWhenPanelOpened) << "the lists are back before the panel opens";
    EXPECT_FALSE(controller->mainSplitView()->isHidden());
    EXPECT_TRUE(controller->progressIndicator()->isHidden());
    const QString pdf = target + QStringLiteral(".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << "the extension is added";
    const QStringList pages = pdfToText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Guards the indexed accesses and last() below, which need at least two parts.
    ASSERT_GE(pages.size(), 2);
    // A last part holding only white space is text after the final form feed, not a page.
    // "A\fB\f\n" splits into three parts and still counts as two pages.
    EXPECT_EQ(pages.size() - (pages.last().trimmed().isEmpty() ? 1 : 0), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1/2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("2/2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Added Gamma")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Receipts 2024")));
}

TEST_F(MainViewExportsTest, AFileCopyIsTheStoredFileWrittenWhole)
{
    const std::shared_ptr<KalventoDocument> beta = documentNamed(QStringLiteral("Beta"));
    // The document gets a comment so that the comparison below shows that none of it ends up in
    // the copied bytes.
    beta->setComment(QStringLiteral("bezahlt"));
    selectDocument(beta);
    QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
    QDir().mkpath(outputFolder());
    const QString target = outputFolder() + QStringLiteral("/copy.pdf");
    PanelAnswers::setNextSavePanelPath(target);
    controller->createFileCopy(nullptr);
    EXPECT_EQ(waitForExport(finished), ArchiveExport::Result::Exported);
    EXPECT_EQ(contentsOf(target), QByteArray("bytes of Beta"));
    EXPECT_EQ(entriesOf(outputFolder()), QStringList{QStringLiteral("copy.pdf")}) << "no temporary file left";
    clock.advance(1);
}

TEST_F(MainViewExportsTest, ExportIsDisabledInAnArchiveWithoutGroups)
{
    EXPECT_TRUE(controller->validateUserInterfaceItem(QStringLiteral("exportDocument:")));
    // The same item is asked before and after the groups are removed, so the missing groups alone
    // account for the change.
    archive.document.container()->setGroups({});
    EXPECT_FALSE(controller->validateUserInterfaceItem(QStringLiteral("exportDocument:")));
}

TEST(ExportSavePanelTest, TheProposedNameIsOnePlainFileName)
{
    // A slash would split the name into folders and ".." would point to the parent folder, so both
    // are replaced by an underscore. Outer blanks are trimmed, and an empty title stays empty.
    const std::pair<const char *, const char *> cases[] = {
        {"Receipts 2024", "Receipts 2024"}, {"Q1/2024", "Q1_2024"}, {"  Belege  ", "Belege"}, {"..", "_"}, {"", ""}};
    for (const auto &[title, proposed] : cases)
        EXPECT_EQ(ExportSavePanel::proposedFileName(QString::fromUtf8(title)), QString::fromUtf8(proposed)) << title;
}
