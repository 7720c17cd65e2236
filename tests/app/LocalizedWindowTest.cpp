// The archive window as the program shows it — title bar, start view, main view, menu bar —
// speaks only texts of the table, in English and in German.
#include "AppTestSupport.h"

#include "app/Alert.h"
#include "app/QXWindow.h"
#include "app/WelcomeView.h"
#include "app/localizer/QXLocalizer.h"
#include "app/mainview/LocalizedTextCheck.h"
#include "localisation/QtTranslations.h"

#include <QFile>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace LocalizedTexts;

// The shell as the store meets it, with the answer given only once the store asks: the store
// takes an answer waiting in advance itself, and the question would not be shown.
class AnsweringShell : public OpenLockUserInterface
{
public:
    explicit AnsweringShell(AppDelegate &shell) : m_shell(shell) {}
    Document::LockAnswer askToTakeOverOpenLock(const Document::LockAlert &alert) override
    {
        PanelAnswers::setNextAlertAnswer(0);
        return m_shell.askToTakeOverOpenLock(alert);
    }
    void delayedQuit() override { m_shell.delayedQuit(); }

private:
    AppDelegate &m_shell;
};

class LocalizedWindowTest : public AppFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QtTranslations::install(QString::fromLatin1(GetParam()));
        AppFixture::SetUp();
    }

    void TearDown() override
    {
        Alert::setObserverForTesting({});
        DocumentController::sharedDocumentController()->setOpenLockUserInterface(nullptr);
        AppFixture::TearDown();
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        QtTranslations::install(QStringLiteral("en"));
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }
};

TEST_P(LocalizedWindowTest, TheArchiveWindowFromStartViewToMainViewShowsOnlyTableTexts)
{
    Document *document = makeSavedArchive(QStringLiteral("Kanzlei.kvtdoc"));
    DocumentWindowController *controller = DocumentWindowController::forDocument(document);
    ASSERT_NE(controller, nullptr);
    TextCollector collector;
    advance(DocumentWindowController::welcomeDelay);
    ASSERT_NE(controller->welcomeView(), nullptr);
    collector.addTree(controller->window(), QStringLiteral("start"));
    advance(controller->welcomeDuration() + 0.01);
    ASSERT_TRUE(document->isMainViewLoaded());
    advance(1);
    collector.addTree(controller->window(), QStringLiteral("main"));

    EXPECT_GT(collector.texts.size(), 40);
    const QStringList found = tableFaults(
        collector, {QStringLiteral("Kanzlei[*]"), QStringLiteral("Kanzlei"), WelcomeView::startupCopyright()});
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// The alerts of the shell and of the localisation editor, each brought about as the user meets
// it and answered in advance: the open lock's question, a save that fails while quitting, and
// the editor's sheets after a failed test, a failed export and a successful one.
TEST_P(LocalizedWindowTest, TheShellsQuestionsAndTheLocalisationEditorsSheetsShowOnlyTableTexts)
{
    std::vector<std::unique_ptr<QMessageBox>> alerts;
    Alert::setObserverForTesting([&alerts](const Alert &alert) { alerts.emplace_back(alert.makeMessageBox(nullptr)); });
    const QString otherComputer = QStringLiteral("Front desk (Carla Jung)");
    // The editor works on a copy of the bundled table, so that a broken document hurts nothing.
    const QString table = path(QStringLiteral("LocalizationDictionary.wordriftdoc"));
    const QString pristine = path(QStringLiteral("Pristine.wordriftdoc"));
    ASSERT_TRUE(QFile::copy(QXLocalizationDictionary::documentPath(), table));
    ASSERT_TRUE(QFile::copy(table, pristine));
    QXLocalizationDictionary::setDocumentPathForTesting(table);
    QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    QXLocalizer localizer;
    localizer.showWindow();

    struct Case
    {
        const char *name;
        std::function<void()> bringAbout;
    };
    const Case cases[] = {
        {"failed save while quitting",
         [&] {
             Document *failing = makeSavedArchive(QStringLiteral("Failing.kvtdoc"));
             failing->updateChangeCount(BaseDocument::ChangeDone);
             failing->setFileURL(QUrl(QStringLiteral("https://example.invalid/Failing.kvtdoc")));
             PanelAnswers::setNextAlertAnswer(0);
             delegate().terminateByHand();
             advance(0.36);
             closeAllDocuments();
         }},
        {"open-lock question",
         [&] {
             Document *held = makeSavedArchive(QStringLiteral("Shared.kvtdoc"), false);
             held->setHost(otherComputer);
             held->setIsAlreadyOpen(true);
             held->saveDocument();
             closeAllDocuments();
             AnsweringShell shell(delegate());
             DocumentController::sharedDocumentController()->setOpenLockUserInterface(&shell);
             delegate().applicationOpenFile(path(QStringLiteral("Shared.kvtdoc")));
             DocumentController::sharedDocumentController()->setOpenLockUserInterface(&delegate());
             advance(1);
         }},
        {"editor's failed test",
         [&] {
             QFile broken(table);
             ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
             broken.write("<?xml version=\"1.0\"?><plist><dict><key>baseItems</key>");
             broken.close();
             localizer.testAction();
         }},
        {"editor's failed export",
         [&] {
             PanelAnswers::setNextSavePanelPath(path(QStringLiteral("no such folder/export.wordriftinter")));
             localizer.exportAction();
         }},
        {"editor's thank-you",
         [&] {
             QFile::remove(table);
             ASSERT_TRUE(QFile::copy(pristine, table));
             PanelAnswers::setNextSavePanelPath(path(QStringLiteral("export.wordriftinter")));
             localizer.exportAction();
             PanelAnswers::setNextAlertAnswer(0);
             advance(0.36);
         }},
    };

    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        alerts.clear();
        each.bringAbout();
        EXPECT_TRUE(PanelAnswers::isEmpty()) << "every answer given was asked for";
        PanelAnswers::clear();
        ASSERT_EQ(alerts.size(), 1u);
        TextCollector collector;
        collector.addTree(alerts.front().get(),
                          QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(each.name), alerts.front()->text()));
        // The lock's holder is data, set into the warning's sentence: the sentence is checked without it.
        for (auto &[text, where] : collector.texts) {
            text.replace(QStringLiteral("\"%1\"").arg(otherComputer), QString());
            if (qEnvironmentVariableIsSet("KALVENTO_DUMP_TEXTS"))
                qInfo("%s: %s", qPrintable(where), qPrintable(text));
        }
        const QStringList found = tableFaults(collector, {});
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedWindowTest, ::testing::Values("en", "de"));

} // namespace
