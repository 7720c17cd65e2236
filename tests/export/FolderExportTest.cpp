/*
 * Runs whole-folder exports, of one group or of the archive, through ArchiveExport and compares
 * the target folder with the names and bytes expected there. The interface answers the panel with
 * a folder and collects the alerts. Listings include hidden entries, so they also catch temporary
 * files and surplus copies. Tagging is deferred, so the helpers of the fixture run it before they
 * return, and a test can read names, bytes and tags right after the export.
 */
#include "export/ArchiveExport.h"
#include "export/ExportFixture.h"
#include "export/FileCopyName.h"
#include "export/printing/PdfProbe.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/ExtendedAttributes.h"
#include "store/Document.h"
#include "store/FileOperations.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
using File = ExportArchive::File;
using Result = ArchiveExport::Result;

// Takes the expected name from FileCopyName itself, with a bare document holding just the three
// fields that matter. These tests therefore check which files are written; the spelling of the
// names is checked in FileCopyNameTest.
QString copyNameOf(const QString &slip, const QString &name, const QString &extension = QStringLiteral("pdf"))
{
    KalventoDocument document;
    document.setSlipNumber(slip);
    document.setName(name);
    document.setExtension(extension);
    return FileCopyName::copyName(document);
}

QString summaryPath(const QString &folder)
{
    return folder + QLatin1Char('/') + FileCopyName::summaryFileName();
}

// The archives are locals of the test bodies here, so their temporary folder is gone before
// TearDown() runs. Deferred calls therefore have to run in the helpers, or the tagging would meet
// a missing folder. A test that exports successfully without the helpers has to call
// runDeferredCalls() itself.
class FolderExportTest : public ExportTest
{
protected:
    // Each runs the tagging that the export left for later, while the folder is still there.
    Result exportGroup(ExportArchive &archive, int group = 0)
    {
        ui.answer = folder(archive);
        const Result result = ArchiveExport(archive.document(), ui).exportGroup(*archive.group(group));
        runDeferredCalls();
        return result;
    }
    Result exportArchive(ExportArchive &archive)
    {
        ui.answer = folder(archive);
        const Result result = ArchiveExport(archive.document(), ui).exportDocument();
        runDeferredCalls();
        return result;
    }
    static QString folder(const ExportArchive &archive) { return archive.outputFolder() + QStringLiteral("/Export"); }

    RecordingUserInterface ui;
};

TEST_F(FolderExportTest, GroupExportCopiesEveryFileByteForByteAndWritesTheSummary)
{
    // Three shapes of name: a slip number with a slash, another extension, and no slip number at
    // all.
    ExportArchive archive({{QStringLiteral("Invoice"), QStringLiteral("R-17/2")},
                           {QStringLiteral("Receipt"), QStringLiteral("3"), QStringLiteral("jpg")},
                           {QStringLiteral("Letter")}});
    // Intermediate folders that do not exist yet are made too.
    ui.answer = archive.outputFolder() + QStringLiteral("/new/Export");
    // Calls ArchiveExport directly, because exportGroup() would replace the deeper folder set as
    // the answer.
    ASSERT_EQ(ArchiveExport(archive.document(), ui).exportGroup(*archive.group(0)), Result::Exported);
    runDeferredCalls();

    EXPECT_EQ(ui.panelTitle, localizedString(QStringLiteral("EXPORT_GROUP_TITLE")));
    EXPECT_EQ(ui.proposedName, QStringLiteral("Group 1"));
    const QString out = ui.answer;
    QStringList expected{FileCopyName::summaryFileName(),
                         copyNameOf(QStringLiteral("R-17/2"), QStringLiteral("Invoice")),
                         copyNameOf(QStringLiteral("3"), QStringLiteral("Receipt"), QStringLiteral("jpg")),
                         copyNameOf(QString(), QStringLiteral("Letter"))};
    // Sorted the way entriesOf() sorts, so the lists can be compared whole.
    expected.sort();
    EXPECT_EQ(entriesOf(out), expected);
    EXPECT_EQ(contentsOf(out + QLatin1Char('/') + copyNameOf(QStringLiteral("R-17/2"), QStringLiteral("Invoice"))),
              QByteArray("bytes of Invoice"));
    EXPECT_EQ(contentsOf(out + QLatin1Char('/') + copyNameOf(QString(), QStringLiteral("Letter"))),
              QByteArray("bytes of Letter"));
    EXPECT_TRUE(ui.alerts.isEmpty());

    EXPECT_EQ(PdfProbe(contentsOf(summaryPath(out))).pageCount(), 1);
    const QString text = pdfText(contentsOf(summaryPath(out)));
    EXPECT_TRUE(text.contains(QStringLiteral("Group 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Description of group 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("3 %1").arg(localizedString(QStringLiteral("EXPORT_SUMMARY_FILES")))));
    EXPECT_TRUE(text.contains(QStringLiteral("1/1 |")));
}

TEST_F(FolderExportTest, ArchiveExportTakesEveryGroup)
{
    // The empty braces fill comment, tags and date to reach the group index, which puts one
    // document in each of groups 0, 1 and 2.
    ExportArchive archive({{QStringLiteral("A"), QStringLiteral("1")},
                           {QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("pdf"), {}, {}, {}, 1},
                           {QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("pdf"), {}, {}, {}, 2}},
                          3);
    ASSERT_EQ(exportArchive(archive), Result::Exported);
    EXPECT_EQ(ui.panelTitle, localizedString(QStringLiteral("EXPORT_DOCUMENT_MENU")));
    EXPECT_EQ(ui.proposedName, QStringLiteral("Office Archive"));
    EXPECT_EQ(entriesOf(folder(archive)).size(), 4);
    const QString text = pdfText(contentsOf(summaryPath(folder(archive))));
    EXPECT_TRUE(text.contains(QStringLiteral("Office Archive")));
    EXPECT_TRUE(text.contains(QStringLiteral("All records of the office")));
}

// The order of the entries in the summary is the order of the copies.
TEST_F(FolderExportTest, GroupExportSortsTwoBeforeTenArchiveExportTenBeforeTwo)
{
    // Listed as 10, 2, 1, so neither export can pass by keeping the order given. A group sorts by
    // number, 1, 2, 10; the archive sorts as text, where "10" comes before "2" because the first
    // characters that differ decide.
    const QList<File> files{{QStringLiteral("Ten"), QStringLiteral("10")},
                            {QStringLiteral("Two"), QStringLiteral("2")},
                            {QStringLiteral("One"), QStringLiteral("1")}};
    {
        ExportArchive archive(files);
        ASSERT_EQ(exportGroup(archive), Result::Exported);
        const QString text = pdfText(contentsOf(summaryPath(folder(archive))));
        EXPECT_LT(text.indexOf(QStringLiteral("One")), text.indexOf(QStringLiteral("Two")));
        EXPECT_LT(text.indexOf(QStringLiteral("Two")), text.indexOf(QStringLiteral("Ten")));
    }
    {
        ExportArchive archive(files);
        ASSERT_EQ(exportArchive(archive), Result::Exported);
        const QString text = pdfText(contentsOf(summaryPath(folder(archive))));
        EXPECT_LT(text.indexOf(QStringLiteral("One")), text.indexOf(QStringLiteral("Ten")));
        EXPECT_LT(text.indexOf(QStringLiteral("Ten")), text.indexOf(QStringLiteral("Two")));
    }
}

// Same-named documents (no voucher number, or one number in two groups) each keep their own
// copy; a document really named like a numbered one does not lose its copy either.
TEST_F(FolderExportTest, SameNamedCopiesEachGetTheirOwnFile)
{
    // Title equals name and the bytes are given, because the content is the sole sign of which
    // document ended up in which file.
    const auto file = [](const QString &name, const QString &slip, const char *bytes) {
        return File{name, slip, QStringLiteral("pdf"), {}, {}, {}, 0, name, QByteArray(bytes)};
    };
    // Traced with slip number 5: the first Invoice keeps the plain name and the second gets " 2".
    // INVOICE counts as the same name in other case, and since 2 is taken it gets " 3" in its own
    // spelling. The plain name of "Invoice 2" is already held by the second copy, so it becomes
    // "Invoice 2 2". Letter clashes with nothing and stays as it is.
    ExportArchive archive({file(QStringLiteral("Invoice"), QStringLiteral("5"), "first"),
                           file(QStringLiteral("Invoice"), QStringLiteral("5"), "second"),
                           file(QStringLiteral("INVOICE"), QStringLiteral("5"), "third"),
                           file(QStringLiteral("Invoice 2"), QStringLiteral("5"), "fourth"),
                           file(QStringLiteral("Letter"), QString(), "fifth")});
    ASSERT_EQ(exportGroup(archive), Result::Exported);
    const QString out = folder(archive) + QLatin1Char('/');
    const QString invoice = copyNameOf(QStringLiteral("5"), QStringLiteral("Invoice"));
    const QString numbered = invoice.chopped(4);     // without ".pdf"
    EXPECT_EQ(entriesOf(folder(archive)).size(), 6); // five copies and the summary
    EXPECT_EQ(contentsOf(out + invoice), QByteArray("first"));
    EXPECT_EQ(contentsOf(out + numbered + QStringLiteral(" 2.pdf")), QByteArray("second"));
    EXPECT_EQ(contentsOf(out + copyNameOf(QStringLiteral("5"), QStringLiteral("INVOICE")).chopped(4) +
                         QStringLiteral(" 3.pdf")),
              QByteArray("third"));
    EXPECT_EQ(contentsOf(out + numbered + QStringLiteral(" 2 2.pdf")), QByteArray("fourth"));
    EXPECT_EQ(contentsOf(out + copyNameOf(QString(), QStringLiteral("Letter"))), QByteArray("fifth"));
}

TEST_F(FolderExportTest, WithoutSummaryOnlyTheCopiesAreWritten)
{
    ExportArchive archive({{QStringLiteral("Invoice"), QStringLiteral("1")}, {QStringLiteral("Receipt")}});
    archive.document().preferences()->setIncludeSummary(false);
    ASSERT_EQ(exportGroup(archive), Result::Exported);
    // Already in sorted order: the digit of "1_Invoice" comes before the R of "Receipt".
    EXPECT_EQ(entriesOf(folder(archive)), QStringList({copyNameOf(QStringLiteral("1"), QStringLiteral("Invoice")),
                                                       copyNameOf(QString(), QStringLiteral("Receipt"))}));
}

// A record that is missing or fails its seal stops the export there: the copies before it
// stay, nothing after it is copied, no summary is written, and the alert names the file.
struct StopCase
{
    const char *label;
    // False damages the record instead, leaving the file in place.
    bool removeRecord;
    Result result;
    // A dictionary key; the test translates it before comparing.
    const char *explanationKey;
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.label;
}

// FolderExportTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FolderExportStopTest : public FolderExportTest, public ::testing::WithParamInterface<StopCase>
{};

// Slip numbers 1 to 5 make the sorted order the same as the listed one, so Doc3 is the third to be
// copied. The damage is done on disk after the archive was loaded, so the export has to notice it
// when it reads the record.
TEST_P(FolderExportStopTest, TheThirdOfFiveStopsTheExport)
{
    const StopCase &c = GetParam();
    QList<File> files;
    for (int i = 1; i <= 5; ++i)
        files.append({QStringLiteral("Doc%1").arg(i), QString::number(i)});
    ExportArchive archive(files);
    if (c.removeRecord)
        archive.removeRecord(QStringLiteral("Doc3"));
    else
        archive.corrupt(QStringLiteral("Doc3"));

    EXPECT_EQ(exportGroup(archive), c.result);
    EXPECT_EQ(entriesOf(folder(archive)), QStringList({copyNameOf(QStringLiteral("1"), QStringLiteral("Doc1")),
                                                       copyNameOf(QStringLiteral("2"), QStringLiteral("Doc2"))}));
    // One alert for the whole export, even though two more documents were waiting.
    ASSERT_EQ(ui.alerts.size(), 1);
    const ExportUserInterface::Alert &alert = ui.alerts.first();
    EXPECT_EQ(alert.messageText, localizedString(QStringLiteral("Error!")));
    EXPECT_EQ(alert.buttonTitle, localizedString(QStringLiteral("OK")));
    EXPECT_TRUE(alert.informativeText.startsWith(localizedString(QString::fromUtf8(c.explanationKey))));
    EXPECT_TRUE(alert.informativeText.contains(QStringLiteral("Doc3.pdf"))) << alert.informativeText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stops, FolderExportStopTest,
                         ::testing::Values(StopCase{"corrupted", false, Result::FileCorrupted,
                                                    "File appears to be corrupted."},
                                           StopCase{"missing", true, Result::FileNotFound, "File not found."}),
                         [](const ::testing::TestParamInfo<StopCase> &info) { return std::string(info.param.label); });

TEST_F(FolderExportTest, CopiesStayInTheFolderWhateverTheNamesHold)
{
    // Slashes in the slip number are dropped and those in the name turn into underscores, so the
    // first becomes "....1_.._.._escaped.pdf" after the label. The third has neither slip number
    // nor extension; the label in front keeps it from being the bare "..", which means the parent
    // folder.
    ExportArchive archive({{QStringLiteral("../../escaped"), QStringLiteral("../../1")},
                           {QStringLiteral("/tmp/absolute"), QStringLiteral("/")},
                           {QStringLiteral(".."), QString(), QString()}});
    // The parent of the output folder holds the package. Its entries are noted before the export,
    // so a copy that climbed two levels from Export would show up.
    const QStringList around = entriesOf(archive.outputFolder() + QStringLiteral("/.."));
    ASSERT_EQ(exportGroup(archive), Result::Exported);

    EXPECT_EQ(entriesOf(archive.outputFolder()), QStringList({QStringLiteral("Export")}));
    EXPECT_EQ(entriesOf(archive.outputFolder() + QStringLiteral("/..")), around);
    const QStringList copies = entriesOf(folder(archive));
    EXPECT_EQ(copies.size(), 4) << copies.join(QLatin1Char('|')).toStdString();
    // Plain files throughout, so no separator in a name has made a subfolder.
    for (const QString &name : copies)
        EXPECT_TRUE(QFileInfo(folder(archive) + QLatin1Char('/') + name).isFile()) << name.toStdString();
    EXPECT_TRUE(copies.contains(copyNameOf(QStringLiteral("../../1"), QStringLiteral("../../escaped"))));
    EXPECT_TRUE(copies.contains(QStringLiteral("(%1) ..").arg(localizedString(QStringLiteral("FILE_COPY_LABEL")))));
}

TEST_F(FolderExportTest, AFailedWriteLeavesTheOldFileAndNoPartialCopy)
{
    ExportArchive archive(
        {{QStringLiteral("Doc1"), QStringLiteral("1")}, {QStringLiteral("Doc2"), QStringLiteral("2")}});
    // The folder exists beforehand, with a file under the name the second copy will take.
    QDir().mkpath(folder(archive));
    const QString second = folder(archive) + QLatin1Char('/') + copyNameOf(QStringLiteral("2"), QStringLiteral("Doc2"));
    {
        QFile old(second);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the copy of last year");
    }
    // Each copy: create, write, flush and close the temporary file, then the rename. The
    // seventh step is the writing of the second copy.
    FileOperations::failAtOperation(7);
    // Five steps to a copy: 1 to 5 finish Doc1, 6 creates the temporary file for Doc2 and 7 fails.
    // The rename at step 10 is not reached, so the old file stays as it was.
    const Result result = exportGroup(archive);
    // The setting is static and outlasts the test, so it is cleared before the checks and cannot
    // hit later file operations.
    FileOperations::failAtOperation(0);

    EXPECT_EQ(result, Result::WriteFailed);
    // The second name is the old file; a leftover temporary file would be a third entry.
    EXPECT_EQ(entriesOf(folder(archive)), QStringList({copyNameOf(QStringLiteral("1"), QStringLiteral("Doc1")),
                                                       copyNameOf(QStringLiteral("2"), QStringLiteral("Doc2"))}));
    EXPECT_EQ(contentsOf(second), QByteArray("the copy of last year"));
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(ui.alerts.first().informativeText.startsWith(localizedString(QStringLiteral("EXPORT_WRITE_ERROR"))));
    EXPECT_TRUE(ui.alerts.first().informativeText.contains(second));
}

TEST_F(FolderExportTest, AFolderInsideTheArchiveIsRefused)
{
    ExportArchive archive({{QStringLiteral("Doc1"), QStringLiteral("1")}});
    const QStringList before = entriesOf(archive.packagePath() + QStringLiteral("/Files"));
    // Set here and exported directly, because the helper would point the answer at the Export
    // folder.
    ui.answer = archive.packagePath() + QStringLiteral("/Files");
    EXPECT_EQ(ArchiveExport(archive.document(), ui).exportGroup(*archive.group(0)), Result::WriteFailed);
    EXPECT_EQ(entriesOf(archive.packagePath() + QStringLiteral("/Files")), before);
    EXPECT_EQ(ui.alerts.size(), 1);
}

TEST_F(FolderExportTest, ACancelledPanelWritesNothing)
{
    ExportArchive archive({{QStringLiteral("Doc1"), QStringLiteral("1")}});
    ui.answer.clear();
    EXPECT_EQ(ArchiveExport(archive.document(), ui).exportGroup(*archive.group(0)), Result::Cancelled);
    // The output folder itself exists, so the empty list means that nothing was put in it.
    EXPECT_EQ(entriesOf(archive.outputFolder()), QStringList());
    EXPECT_TRUE(ui.alerts.isEmpty());
}

// Tags go on the finished copies 0.18 s later; the summary is marked "red" in any case, and a
// folder export never writes a comment.
class FolderExportTagsTest : public FolderExportTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(FolderExportTagsTest, CopiesCarryTheirTagsOnlyWhenTheArchiveWritesThem)
{
    const bool writeFinderTags = GetParam();
    ExportArchive archive({{QStringLiteral("Invoice"),
                            QStringLiteral("1"),
                            QStringLiteral("pdf"),
                            QStringLiteral("paid"),
                            {QStringLiteral("Tax 2024"), QStringLiteral("Bank")}},
                           {QStringLiteral("Receipt"), QStringLiteral("2")}});
    // The probe needs a folder that exists; Export is made only by the export itself.
    if (!userExtendedAttributesWork(archive.outputFolder()))
        GTEST_SKIP() << "this file system refuses user extended attributes";
    archive.document().preferences()->setWriteFinderTags(writeFinderTags);
    ASSERT_EQ(exportGroup(archive), Result::Exported);

    const QString invoice =
        folder(archive) + QLatin1Char('/') + copyNameOf(QStringLiteral("1"), QStringLiteral("Invoice"));
    EXPECT_EQ(ExtendedAttributes::finderTags(invoice),
              writeFinderTags ? QStringList({QStringLiteral("Tax 2024"), QStringLiteral("Bank")}) : QStringList());
    // The document does have a comment, "paid", so the empty result is not for want of one.
    EXPECT_EQ(ExtendedAttributes::finderComment(invoice), QString());
    EXPECT_EQ(ExtendedAttributes::finderTags(summaryPath(folder(archive))), QStringList({QStringLiteral("red")}));
}

INSTANTIATE_TEST_SUITE_P(WriteFinderTags, FolderExportTagsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "on" : "off"; });
} // namespace
