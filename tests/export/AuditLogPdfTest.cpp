/*
 * Checks the printed log of an archive: a heading page, then the log entries, each with a mark for
 * the state of its document's record. The tests build an ExportArchive, change its documents, log
 * or stored files where needed, print it through AuditLogPDF and read the PDF back as text, page
 * counts and word positions. The last two go through the export action with a recording user
 * interface, which covers the chosen file name, a cancelled panel and a failed write.
 */
#include "export/AuditLogPDF.h"
#include "export/ExportFixture.h"
#include "export/printing/PdfProbe.h"
#include "export/printing/PrinterItem.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"

#include <QFileInfo>

namespace {
// A mark line begins with one of these two characters: the check mark for a valid record, the
// cross for a corrupted one. markOf() finds the line by them.
const QString checkMark = QStringLiteral("\u2713");
const QString ballotX = QStringLiteral("\u2717");

// As a function, unlike the marks above, this does its lookup while a test runs and not during
// static initialisation.
QString valid()
{
    return localizedString(QStringLiteral("LOG_ACTION_VALID"));
}

QString corrupted()
{
    return localizedString(QStringLiteral("LOG_ACTION_CORRUPTED"));
}

class AuditLogPdfTest : public ExportTest
{
protected:
    // Prints with the time of Clock::now(), which a test can set through m_clock to know what the
    // footer must say.
    QByteArray pdfOf(ExportArchive &archive) { return AuditLogPDF::pdfDocument(archive.document(), Clock::now()); }
    // The mark line above the entry of the document `name` (the line before its ID line).
    static QString markOf(const QString &text, const QString &uniqueID)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (lines[i].contains(uniqueID))
                for (qsizetype j = i - 1; j >= 0; --j)
                    if (lines[j].startsWith(checkMark) || lines[j].startsWith(ballotX))
                        return lines[j].simplified();
        return QString();
    }
};

TEST_F(AuditLogPdfTest, ThreeEntriesGiveAHeadingPageAndAnEntryPage)
{
    ExportArchive archive({{QStringLiteral("Doc1")}, {QStringLiteral("Doc2")}, {QStringLiteral("Doc3")}});
    archive.document().setIntegrityString(localizedString(QStringLiteral("INTEGRITY_STRING_DATABASE_VALID")));
    const QByteArray bytes = pdfOf(archive);
    const PdfProbe pdf(bytes);
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.pageSize(), QStringLiteral("595 x 842 pts"));

    const QString completeLog = localizedString(QStringLiteral("COMPLETE_LOG"));
    const QString first = pdfText(bytes, 1);
    const QString second = pdfText(bytes, 2);
    // Extracted text carries the line breaks of the page, so longer texts are compared after
    // simplified() has turned them into single spaces. Of the longest ones only the beginning is
    // searched for.
    EXPECT_TRUE(first.simplified().contains(completeLog));
    EXPECT_TRUE(first.contains(QStringLiteral("Office Archive")));
    EXPECT_TRUE(
        first.simplified().contains(localizedString(QStringLiteral("LOG_DATABASE_STATE")) + QStringLiteral(": ") +
                                    localizedString(QStringLiteral("INTEGRITY_STRING_DATABASE_VALID")).left(20)));
    const QString created =
        Document::mediumDateFormatter().stringFromDate(archive.document().container()->creationDate());
    EXPECT_TRUE(
        first.contains(localizedString(QStringLiteral("LOG_DATABASE_CREATED")) + QStringLiteral(": ") + created));
    EXPECT_TRUE(first.simplified().contains(localizedString(QStringLiteral("LOG_COMPLIANCE")).left(30)));
    EXPECT_FALSE(first.contains(checkMark));
    EXPECT_TRUE(first.contains(QStringLiteral("1/2 |")));

    // Page 2 opens with the small heading, then the three entries.
    EXPECT_TRUE(second.trimmed().startsWith(completeLog));
    EXPECT_EQ(second.count(checkMark), 3);
    EXPECT_TRUE(second.contains(QStringLiteral("2/2 |")));
    for (const auto &document : archive.documents())
        EXPECT_TRUE(second.contains(document->uniqueID()));
    // The footers must show real numbers such as 1/2, so a literal <page anywhere would be a
    // placeholder that was never filled in.
    EXPECT_FALSE(pdfText(bytes).contains(QStringLiteral("<page")));
}

TEST_F(AuditLogPdfTest, TheFooterCarriesTheTimeOfPrintingTheHeadingTheDatesOfTheLog)
{
    ExportArchive archive({{QStringLiteral("Doc1")}});
    // Read before the clock is moved, so that the dates of the log can be told from the time of
    // printing.
    const QDateTime logged = archive.document().container()->logs().first()->creationDate();
    m_clock.setDateTime(QDateTime(QDate(2025, 2, 3), QTime(16, 30), Qt::UTC));
    const QString text = pdfText(pdfOf(archive));
    EXPECT_TRUE(text.contains(QStringLiteral("| %1 | %2 | Office Archive")
                                  .arg(Document::shortDateFormatter().stringFromDate(Clock::now()),
                                       localizedString(QStringLiteral("COMPLETE_LOG")))))
        << text.toStdString();
    const QString day = Document::mediumDateFormatter().stringFromDate(logged);
    // A single entry is both the first and the last of the log, so the range names the same day
    // twice.
    EXPECT_TRUE(text.contains(QStringLiteral("%1 - %1").arg(day)));
}

// The marks say what the stored files are like now: a deleted document's entry counts as
// valid, a record that fails its seal or is gone gets the cross.
TEST_F(AuditLogPdfTest, MarksShowEachRecordsStateAtPrintingTime)
{
    ExportArchive archive({{QStringLiteral("Intact")},
                           {QStringLiteral("Altered")},
                           {QStringLiteral("Vanished")},
                           {QStringLiteral("Deleted")}});
    // Holding the pointer keeps the document usable after it has left its group; its unique ID is
    // needed for the checks at the end.
    const std::shared_ptr<KalventoDocument> deleted = archive.documentNamed(QStringLiteral("Deleted"));
    const std::shared_ptr<KalventoGroup> group = archive.group(0);
    QList<std::shared_ptr<KalventoDocument>> kept = group->documents();
    kept.removeAll(deleted);
    group->setDocuments(kept);
    // Adds the deletion to the log, which gives this document a second entry.
    archive.document().createLogObjectForDocument(*deleted, 1);
    archive.corrupt(QStringLiteral("Altered"));
    archive.removeRecord(QStringLiteral("Vanished"));

    // The entries start on page 2, after the heading page.
    const QString text = pdfText(pdfOf(archive), 2);
    const auto idOf = [&](const QString &name) { return archive.documentNamed(name)->uniqueID(); };
    EXPECT_EQ(markOf(text, idOf(QStringLiteral("Intact"))), QStringLiteral("%1 %2").arg(checkMark, valid()));
    EXPECT_EQ(markOf(text, idOf(QStringLiteral("Altered"))), QStringLiteral("%1 %2").arg(ballotX, corrupted()));
    EXPECT_EQ(markOf(text, idOf(QStringLiteral("Vanished"))), QStringLiteral("%1 %2").arg(ballotX, corrupted()));
    EXPECT_EQ(markOf(text, deleted->uniqueID()), QStringLiteral("%1 %2").arg(checkMark, valid()));
    // Its added and its deleted entry.
    EXPECT_EQ(text.count(deleted->uniqueID()), 2);
}

TEST_F(AuditLogPdfTest, AnEntryNeverSplitsAcrossPages)
{
    ExportArchive archive({{QStringLiteral("Doc1")}});
    QList<std::shared_ptr<KalventoLogObject>> logs;
    const int count = 70;
    // Entries have 2 to 10 inner lines (2 + i % 9: entry 0 has 2, entry 8 has 10), so page ends
    // meet entries of different heights. The numbered BEGIN and END words frame each entry and can
    // be found again in the PDF.
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_shared<KalventoLogObject>();
        QString text = QStringLiteral("BEGIN%1\n").arg(i);
        for (int line = 0; line < 2 + i % 9; ++line)
            text += QStringLiteral("\tline %1 of entry %2\n").arg(line).arg(i);
        text += QStringLiteral("END%1").arg(i);
        entry->setLogText(text);
        // These IDs belong to no document of the archive; such entries must be printed all the
        // same.
        entry->setObjectUniqueID(QStringLiteral("GONE-%1").arg(i));
        logs.append(entry);
    }
    archive.document().container()->setLogs(logs);

    const QByteArray bytes = pdfOf(archive);
    const PdfProbe pdf(bytes);
    ASSERT_GE(pdf.pageCount(), 4);
    // Keyed by the whole word, so BEGIN1 and BEGIN10 do not get mixed up.
    QHash<QString, PdfProbe::Word> found;
    for (const PdfProbe::Word &word : pdf.words())
        if (word.text.startsWith(QLatin1String("BEGIN")) || word.text.startsWith(QLatin1String("END")))
            found.insert(word.text, word);
    int pageBreaks = 0;
    for (int i = 0; i < count; ++i) {
        const PdfProbe::Word begin = found.value(QStringLiteral("BEGIN%1").arg(i));
        const PdfProbe::Word end = found.value(QStringLiteral("END%1").arg(i));
        ASSERT_GE(begin.page, 2) << i;
        EXPECT_EQ(begin.page, end.page) << "entry " << i;
        // Positions count from the top of the page, so this is the lowest point an entry may
        // reach; the half point allows for rounding.
        EXPECT_LE(end.box.bottom(), 782 + 0.5) << i;
        if (i > 0 && begin.page != found.value(QStringLiteral("END%1").arg(i - 1)).page) {
            ++pageBreaks;
            // It opens the next page right under the top margin.
            EXPECT_LT(begin.box.top(), 72 + 20) << i;
        }
    }
    // Entries fill page 2 up to the last page, so 6 pages would mean 4 breaks between them. A
    // blank page in between or at the end would upset this count.
    EXPECT_EQ(pageBreaks, pdf.pageCount() - 2);
    const int pages = pdf.pageCount();
    EXPECT_TRUE(pdfText(bytes, pages).contains(QStringLiteral("%1/%1 |").arg(pages)));
}

TEST_F(AuditLogPdfTest, AnEmptyLogStillPrintsBothHeadings)
{
    ExportArchive archive({});
    // Removes whatever the archive may have logged while it was set up.
    archive.document().container()->setLogs({});
    const auto items = AuditLogPDF::printerItems(archive.document());
    ASSERT_EQ(items.size(), 6u);
    // The last of the six items opens page 2, which is why the PDF has two pages even without
    // entries.
    EXPECT_TRUE(items[5]->pageBreakBefore());
    EXPECT_EQ(PdfProbe(pdfOf(archive)).pageCount(), 2);
}

TEST_F(AuditLogPdfTest, TheActionSavesWhereTheUserChoosesAsPdf)
{
    ExportArchive archive({{QStringLiteral("Doc1")}});
    RecordingUserInterface ui;
    // The name is given without an ending; the action has to add .pdf itself.
    ui.answer = archive.outputFolder() + QStringLiteral("/Log");
    EXPECT_TRUE(AuditLogPDF::exportLogAction(archive.document(), ui));
    EXPECT_EQ(ui.busyChanges, QList<bool>({true, false}));
    EXPECT_EQ(ui.panelTitle, localizedString(QStringLiteral("COMPLETE_LOG")));
    EXPECT_EQ(ui.proposedName, localizedString(QStringLiteral("COMPLETE_LOG")));
    EXPECT_EQ(ui.allowedFileTypes, QStringList({QStringLiteral("pdf")}));
    EXPECT_EQ(entriesOf(archive.outputFolder()), QStringList({QStringLiteral("Log.pdf")}));
    EXPECT_EQ(PdfProbe(contentsOf(ui.answer + QStringLiteral(".pdf"))).pageCount(), 2);

    // An empty answer acts as a cancelled panel: the action returns false, but writes no file and
    // shows no alert.
    ui.answer.clear();
    EXPECT_FALSE(AuditLogPDF::exportLogAction(archive.document(), ui));
    EXPECT_EQ(entriesOf(archive.outputFolder()), QStringList({QStringLiteral("Log.pdf")}));
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(AuditLogPdfTest, AFailedSaveIsReported)
{
    ExportArchive archive({{QStringLiteral("Doc1")}});
    RecordingUserInterface ui;
    // The folder does not exist, so writing must fail. Unlike a cancelled panel, this has to give
    // one alert, and its text must name the path.
    ui.answer = archive.outputFolder() + QStringLiteral("/no such folder/Log.pdf");
    EXPECT_FALSE(AuditLogPDF::exportLogAction(archive.document(), ui));
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(ui.alerts.first().informativeText.startsWith(localizedString(QStringLiteral("EXPORT_WRITE_ERROR"))));
    EXPECT_TRUE(ui.alerts.first().informativeText.contains(ui.answer));
}
} // namespace
