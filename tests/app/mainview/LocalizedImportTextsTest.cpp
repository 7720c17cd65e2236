// The sheets of the import roads and the audit log's progress sheet show only texts of the
// table, in English and in German.
#include "ImportRoadsFixture.h"
#include "LocalizedTextCheck.h"

#include "app/mainview/export/BackgroundExport.h"
#include "app/mainview/export/MainViewExports.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/QtTranslations.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>

namespace {

using namespace LocalizedTexts;

// Runs each test in the language given as its parameter, with the archive's document connected to
// the main view.
class LocalizedImportTextsTest : public ImportRoadsFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        // The language has to be in place before the base SetUp creates the main view, so that its
        // texts come from the right table.
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QtTranslations::install(QString::fromLatin1(GetParam()));
        ImportRoadsFixture::SetUp();
        archive.document.setMainView(controller);
    }

    // The windows go first, then the language settings are put back, so that later tests in the
    // same process do not inherit this language.
    void TearDown() override
    {
        ImportRoadsFixture::TearDown();
        QtTranslations::install(QStringLiteral("en"));
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }
};

TEST_P(LocalizedImportTextsTest, DocumentAndBatchSheetsOfTheImportRoadsShowOnlyTableTexts)
{
    selectGroup(other);
    TextCollector collector;
    // One dropped file leads to the document sheet, while two dropped together lead to the batch
    // sheet.
    controller->viewReceivedDroppedFiles(controller->simpleDragAndDropView(),
                                         {makeFile(QStringLiteral("one.txt"), "1")});
    ASSERT_TRUE(waitFor([&] { return documentSheetOpen(); }));
    collector.addTree(controller->documentSheet()->window(), QStringLiteral("document sheet after an import"));
    controller->cancelAddDocumentSheet();
    // Lets the cancelled sheet finish before the next drop.
    pass(1);

    controller->viewReceivedDroppedFiles(
        controller->simpleDragAndDropView(),
        {makeFile(QStringLiteral("two.txt"), "2"), makeFile(QStringLiteral("three.txt"), "3")});
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    collector.addTree(import()->batchSheet()->window(), QStringLiteral("batch sheet"));
    import()->cancelAddBatchDocumentsSheet();
    pass(1);

    // Guards against a false pass: a collector that found next to nothing would report no faults
    // either.
    EXPECT_GT(collector.texts.size(), 15);
    // The title and file name of the imported file are data, so they are exempt from the table
    // check.
    const QStringList found = tableFaults(collector, {QStringLiteral("one"), QStringLiteral("one.txt")});
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedImportTextsTest, TheAuditLogsProgressSheetShowsOnlyTableTexts)
{
    QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
    // The answer for the save panel must be set before the action asks for a path.
    PanelAnswers::setNextSavePanelPath(QDir(sources.path()).filePath(QStringLiteral("log.pdf")));
    controller->exportLogAction(nullptr);
    ASSERT_TRUE(controller->exports()->background()->progressSheet());
    TextCollector collector;
    // Texts are gathered while the export is still under way, because the progress sheet belongs
    // to the running export.
    collector.addTree(controller->exports()->background()->progressSheet(), QStringLiteral("log progress"));
    // Handles events until the export reports its end, for at most 20 s, so that it does not run
    // on into the teardown.
    EXPECT_TRUE(finished.wait(20000));

    EXPECT_GE(collector.texts.size(), 2);
    const QStringList found = tableFaults(collector, {});
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// Each test runs once in English and once in German.
INSTANTIATE_TEST_SUITE_P(Languages, LocalizedImportTextsTest, ::testing::Values("en", "de"));

} // namespace
