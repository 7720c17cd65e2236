// Every text the archive window shows comes from the localisation table, in English and in
// German: no raw key, no English left in the German program, no text the table lacks.
#include "LocalizedTextCheck.h"
#include "MainViewFixture.h"

#include "app/Alert.h"
#include "app/ArchiveOpenDialog.h"
#include "app/DesktopIntegration.h"
#include "app/DocumentAlerts.h"
#include "app/MainMenu.h"
#include "app/NewsWindow.h"
#include "app/SaveConflictAlert.h"
#include "app/Updater.h"
#include "app/WelcomeView.h"
#include "app/localizer/QXLocalizer.h"
#include "app/mainview/QXPreviewPanel.h"
#include "app/mainview/export/BackgroundExport.h"
#include "app/mainview/export/MainViewExports.h"
#include "app/mainview/folders/MonitoredFolderControls.h"
#include "app/mainview/import/ImportController.h"
#include "app/mainview/popovers/PopoverPresenter.h"
#include "app/preferences/Preferences.h"
#include "app/scanner/ScannerWindow.h"
#include "controls/QXPopover.h"
#include "import/scanner/SaneTestBackend.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/QtTranslations.h"
#include "platform/UserDefaults.h"
#include "store/DocumentError.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

namespace {

using namespace LocalizedTexts;

// Each test runs once per language given at the end, "en" and then "de", with GetParam() as the
// language code. The usual path is to bring windows up, walk them with a TextCollector, and expect
// faults() to return an empty list.
class LocalizedTextsTest : public MainViewFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    // The language has to be in place before MainViewFixture::SetUp, because that call builds the
    // controller and its widgets, which take their texts while being made. The shared dictionary
    // is reset after the language is written, so that one loaded for an earlier test is not used
    // again.
    void SetUp() override
    {
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        // As the program does at start: Qt's own texts in the same language.
        QtTranslations::install(QString::fromLatin1(GetParam()));
        MainViewFixture::SetUp();
        // The controller exists only once the base SetUp has run, so the document learns of its
        // view here and not earlier.
        archive.document.setMainView(controller);
    }

    // Takes things down in reverse: the preferences window goes while the archive and controller
    // it was opened on still exist, then the view, and last the language. The setting is removed
    // before the dictionary is reset, so that the next suite does not start in German.
    void TearDown() override
    {
        delete m_preferences;
        // The observer of collectAlerts captures this fixture, so it must not stay installed once
        // the fixture is gone.
        Alert::setObserverForTesting({});
        MainViewFixture::TearDown();
        QtTranslations::install(QStringLiteral("en"));
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }

    // Called by MainViewFixture::SetUp before the controller is made, so the view opens on one
    // group holding one document. Slip number and title together give the "R-1 (Rechnung)" that
    // the alert test later allows as data.
    void prepareArchive() override
    {
        inbox = archive.addGroup(QStringLiteral("Eingang"));
        item = ArchiveFixture::addDocument(inbox, QStringLiteral("Rechnung"));
        item->setSlipNumber(QStringLiteral("R-1"));
        archive.storeRecord(*item, QByteArray("record"));
    }

    // Every alert the roads ask from now on, answered in advance or not, as its message box.
    void collectAlerts()
    {
        // The box is built without a parent, so the vector is its only owner. It can therefore be
        // walked after the alert itself has been answered.
        Alert::setObserverForTesting(
            [this](const Alert &alert) { alerts.emplace_back(alert.makeMessageBox(nullptr)); });
    }

    // Every text of the collector that the table does not account for.
    QStringList faults(const TextCollector &collector) const
    {
        // The table is read from the dictionary in use, so the German run is measured against
        // German texts. Names and paths of the archive are in no table; a test puts them in
        // dataShown before it calls this, or they come back as faults.
        TableTexts table(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary());
        for (const QString &data : dataShown)
            table.allowData(data);
        QStringList found;
        // KALVENTO_DUMP_TEXTS=1 lists every text walked, for reading the German as a whole.
        if (qEnvironmentVariableIsSet("KALVENTO_DUMP_TEXTS"))
            for (const auto &[text, where] : collector.texts)
                qInfo("%s: %s", qPrintable(where), qPrintable(text));
        for (const auto &[text, where] : collector.texts) {
            // The bundle's copyright line is a name and a year.
            if (text == WelcomeView::startupCopyright())
                continue;
            // An empty answer means that the table accounts for the text. Otherwise place, text
            // and reason become one line, such as: toolbar: "Foo" (reason).
            const QString fault = table.fault(text);
            if (!fault.isEmpty())
                found << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, fault);
        }
        // Many texts share one place, as all menus are collected under "menu bar", so the same
        // fault can turn up several times and is reported once.
        found.removeDuplicates();
        return found;
    }

    // Stays null except in the test that opens the preferences. It is a member so that TearDown
    // deletes the window even when an assertion ends that test early.
    Preferences *m_preferences = nullptr;
    std::shared_ptr<KalventoGroup> inbox;
    std::shared_ptr<KalventoDocument> item;
    // Destroyed with the fixture object, which is after TearDown.
    std::vector<std::unique_ptr<QMessageBox>> alerts;
    // The archive's own data that a window shows beside its texts.
    QStringList dataShown;
};

} // namespace

// The other tests lean on this one. If "de" were asked for and English loaded, the windows and the
// table would both be English and would still agree with each other.
TEST_P(LocalizedTextsTest, TheLanguageIsTheOneAskedFor)
{
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), QString::fromLatin1(GetParam()));
    // Comparing the parameter with a QString compares the characters, not the addresses of two
    // literals.
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")),
              QString::fromUtf8(GetParam() == QStringLiteral("de") ? "Neue Gruppe" : "New Group"));
}

TEST_P(LocalizedTextsTest, MainViewSheetsAndMenusShowOnlyTableTexts)
{
    TextCollector collector;
    collector.addTree(window, QStringLiteral("main view"));
    // The object name of each sheet becomes the place named in a fault line.
    for (QDialog *sheet : {controller->addGroupSheet(), controller->addDocumentSheet(),
                           controller->addBatchDocumentsSheet(), controller->folderImportSheet()})
        collector.addTree(sheet, sheet ? sheet->objectName() : QString());

    WelcomeView welcome;
    collector.addTree(welcome.view(), QStringLiteral("welcome view"));

    QMenuBar bar;
    // The first callback answers yes for every action and the second does nothing, so the menus
    // are built here without a controller to act on.
    MainMenu menu(
        &bar, [](MenuAction) { return true; }, [](MenuAction) {});
    for (QMenu *each : menu.menus())
        collector.addMenu(each, QStringLiteral("menu bar"));

    m_preferences = Preferences::showPreferencesWindow(&archive.document);
    ASSERT_NE(m_preferences, nullptr);
    // The whole window is walked again after each page is selected, and the page number goes into
    // the place, so a fault in "preferences 2" tells which page was in front.
    for (int page = 0; page < Preferences::pageCount; ++page) {
        m_preferences->selectViewWithIndex(page);
        collector.addTree(m_preferences->window(), QStringLiteral("preferences %1").arg(page));
    }

    // A collector that found nothing has no faults either. The lower bound keeps the test from
    // passing on windows that came up empty; the similar counts in the tests below serve the same
    // end.
    EXPECT_GT(collector.texts.size(), 60);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, PopoversShowOnlyTableTexts)
{
    auto *presenter = controller->findChild<PopoverPresenter *>();
    ASSERT_NE(presenter, nullptr);
    TextCollector collector;
    for (const char *name : {"searchButton", "sortOrderButton", "infoButton"}) {
        auto *button = controller->view()->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // The click goes the way a user's would, through the button to the presenter. Events are
        // processed before the presenter is asked for the popover that resulted.
        button->click();
        QApplication::processEvents();
        ASSERT_NE(presenter->popover(), nullptr) << name;
        collector.addTree(presenter->popover(), QString::fromLatin1(name));
    }
    // The help texts are told apart by tag, 0 to 6. All are anchored to the search button, since
    // only their texts matter here.
    for (int tag = 0; tag <= 6; ++tag) {
        QXPopover *help = presenter->showInfoWithTag(tag, controller->searchButton());
        ASSERT_NE(help, nullptr) << tag;
        collector.addTree(help, QStringLiteral("help %1").arg(tag));
    }

    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, ScannerWindowShowsOnlyTableTexts)
{
    // The test backend is chosen before the window opens, so the sources come from it and not from
    // a connected device.
    useSaneTestBackend();
    ScannerWindow *scanner = ScannerWindow::showScannerSheet(&archive.document);
    ASSERT_NE(scanner, nullptr);
    auto *sources = scanner->findChild<QComboBox *>(QStringLiteral("sourcePopUp"));
    ASSERT_NE(sources, nullptr);
    // The source list may fill some time after the window opens. The wait keeps the event loop
    // turning for up to 20 seconds of real time, because the test clock has no part in it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sources->count() > 0; }, 20000));
    TextCollector collector;
    collector.addTree(scanner, QStringLiteral("scanner"));
    // From here on only the collected texts are needed, so the window does not stay open for later
    // tests.
    delete scanner;

    EXPECT_GT(collector.texts.size(), 10);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, LocalisationEditorShowsOnlyTableTexts)
{
    QXLocalizer localizer;
    localizer.loadData();
    ASSERT_NE(localizer.window(), nullptr);
    TextCollector collector;
    collector.addTree(localizer.window(), QStringLiteral("localisation editor"));

    EXPECT_GT(collector.texts.size(), 5);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// Brings up one alert after another, each with its answer queued just before the call that asks,
// and keeps a box of each through the observer. The texts are checked together at the end.
TEST_P(LocalizedTextsTest, AlertsShowOnlyTableTexts)
{
    collectAlerts();
    // Deleting: refused while locked, asked (and cancelled) otherwise.
    for (const bool locked : {true, false}) {
        // Group and document are locked together, so both deletions are refused in the first pass.
        // In the second pass answer 1 cancels both questions, which keeps the document in place
        // for the export errors further down.
        inbox->setIsLocked(locked);
        item->setIsLocked(locked);
        selectDocument(item);
        PanelAnswers::setNextAlertAnswer(locked ? 0 : 1);
        controller->deleteDocument(nullptr);
        PanelAnswers::setNextAlertAnswer(locked ? 0 : 1);
        controller->deleteGroup(nullptr);
    }
    // The monitored folder's hint; a drop before the first save, and a refused package after it;
    // the export errors.
    PanelAnswers::setNextAlertAnswer(0);
    controller->monitoredFolderControls()->showFolderAlert();
    const QString package = archive.dir.filePath(QStringLiteral("Other.kvtdoc"));
    // An empty folder with the archive's extension is enough to be dropped as a package.
    QDir().mkpath(package);
    for (const bool saved : {false, true}) {
        archive.document.preferences()->setIsFirstSaveDone(saved);
        PanelAnswers::setNextAlertAnswer(saved ? 0 : 1);
        controller->importController()->receivedDroppedFiles({QFile::encodeName(package)});
    }
    PanelAnswers::setNextAlertAnswer(0);
    controller->exports()->showNoFileError(*item);
    PanelAnswers::setNextAlertAnswer(0);
    controller->exports()->showFileCorruptedError(*item);
    // The document architecture's: a save refused because the archive changed on disk, a
    // broken database seal, an error with its reason.
    PanelAnswers::setNextAlertAnswer(1);
    SaveConflictAlert::present(&archive.document, window);
    DocumentAlerts::presentBrokenDatabaseSeal(archive.package, window);
    DocumentAlerts::showError(DocumentError::changedOnDisk(), window, archive.package);
    // The shell's: the desktop-integration offer and a newer version from the update feed.
    const QString offered = QString::fromLatin1(DesktopIntegration::offeredKey);
    const QVariant wasOffered = UserDefaults::value(offered);
    // With the remembered value gone the offer is made again, whatever happened earlier on this
    // machine.
    UserDefaults::removeValue(offered);
    PanelAnswers::setNextAlertAnswer(1);
    DesktopIntegration::offerInstallationIfNeeded();
    // Puts the earlier value back. If there was none, true is stored, so the offer counts as
    // already made.
    UserDefaults::setValue(offered, wasOffered.isValid() ? wasOffered : QVariant(true));
    const QString feed = archive.dir.filePath(QStringLiteral("feed.plist"));
    // The feed is a local file, so no network is needed, and 999.0 is high enough to count as
    // newer than the running program.
    RecordFixture::writeFile(feed, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                   "<key>version</key><string>999.0</string><key>downloadURL</key>"
                                   "<string>https://example.org/kalvento</string></dict></plist>");
    UserDefaults::setValue(QString::fromLatin1(Updater::feedKey), QUrl::fromLocalFile(feed).toString());
    PanelAnswers::setNextAlertAnswer(2);
    Updater::checkForUpdatesInBackground();
    UserDefaults::removeValue(QString::fromLatin1(Updater::feedKey));
    // Time stands still unless the test advances it. Three turns of one second, each followed by
    // the event loop, let a delayed step run and then whatever that step queued.
    for (int turn = 0; turn < 3; ++turn) {
        clock.advance(1);
        QApplication::processEvents();
    }
    // Collecting ends before the boxes are closed and walked, so nothing is added to the vector
    // while it is read.
    Alert::setObserverForTesting({});
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(shown))
            box->close();

    // The alerts quote paths, the archive's file name and the document's title. These are allowed
    // word for word, since no table can hold them.
    dataShown << package << archive.package << QFileInfo(archive.package).fileName() << QStringLiteral("R-1 (Rechnung)")
              << item->name();
    TextCollector collector;
    for (const auto &box : alerts)
        collector.addTree(box.get(), QStringLiteral("alert \"%1\"").arg(box->text()));
    // The count follows from the steps above: two deletions in two passes make 4, the folder hint
    // 1, the drops 2, the export errors 2, the document's own alerts 3, the desktop offer 1 and
    // the update 1, together 14. A step added or removed above changes this number.
    EXPECT_GE(alerts.size(), 14u);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, ToolbarMenusProgressSheetPreviewAndNewsShowOnlyTableTexts)
{
    TextCollector collector;
    collector.addTree(controller->toolbarButtonView(), QStringLiteral("toolbar"));

    // An export runs behind its progress sheet.
    QSignalSpy finished(controller->exports(), &MainViewExports::exportFinished);
    const QString output = archive.dir.filePath(QStringLiteral("export"));
    QDir().mkpath(output);
    selectGroup(inbox);
    // The answer of the save panel has to be waiting before the export asks for its folder.
    PanelAnswers::setNextSavePanelPath(output);
    controller->exportGroup(nullptr);
    // The sheet is walked straight after the export starts, before the event loop runs.
    // QSignalSpy::wait counts only a signal that arrives while it waits, so an export that ended
    // earlier would be missed below.
    ASSERT_TRUE(controller->exports()->background()->progressSheet());
    collector.addTree(controller->exports()->background()->progressSheet(), QStringLiteral("export progress"));
    EXPECT_TRUE(finished.wait(20000));

    // The preview of a document whose record no longer matches its seal.
    selectDocument(item);
    // Done after the export has finished, so that the export still worked on the unaltered
    // document.
    item->setString(QStringLiteral("0000"));
    controller->generateQuickLookForDocument(item.get());
    QApplication::processEvents();
    // The panel is shared by the program and is walked only if it exists; the test does not insist
    // on one. It is hidden afterwards because it outlives this test.
    if (QXPreviewPanel::sharedPreviewPanelExists()) {
        collector.addTree(QXPreviewPanel::sharedPreviewPanel(), QStringLiteral("preview"));
        QXPreviewPanel::sharedPreviewPanel()->orderOut();
    }

    NewsWindow news;
    collector.addTree(&news, QStringLiteral("news"));

    dataShown << item->name() << QStringLiteral("Rechnung.");
    EXPECT_GT(collector.texts.size(), 8);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// Qt's own file dialog: what our table does not say, Qt's catalogue must, so no label of the
// German dialog is left as it reads in English.
TEST_P(LocalizedTextsTest, TheOpenDialogSpeaksTheInterfaceLanguage)
{
    // Builds a new dialog on each call, so its labels are made with whichever Qt translation is
    // installed at that moment. The result maps place to text; if a place occurs twice, the later
    // text stays.
    const auto textsOfDialog = [this] {
        ArchiveOpenDialog dialog(nullptr, archive.dir.path());
        TextCollector collector;
        collector.addTree(&dialog, QStringLiteral("open dialog"));
        QMap<QString, QString> texts;
        for (const auto &[text, where] : collector.texts)
            texts.insert(where, text);
        return texts;
    };
    const QMap<QString, QString> shown = textsOfDialog();
    EXPECT_GT(shown.size(), 3);
    // The English run has nothing to compare with and ends once it has seen that the dialog shows
    // texts.
    if (QString::fromLatin1(GetParam()) != QStringLiteral("de"))
        return;
    // Only Qt's catalogue changes to English for the second dialog. The dictionary is not reset,
    // so the table below is still the German one.
    QtTranslations::install(QStringLiteral("en"));
    const QMap<QString, QString> english = textsOfDialog();
    QtTranslations::install(QStringLiteral("de"));
    const TableTexts table(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary());
    QStringList found;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QString text = it.value();
        // Paths are data.
        if (text.startsWith(QLatin1Char('/')))
            continue;
        // A label is a fault when it reads as in English, the table does not know it and it has
        // more than two characters without its mnemonic sign. "&OK" counts as two and passes,
        // while an unchanged "&Open" counts as four and is reported. A place missing from the
        // English dialog yields an empty string and so never matches a visible label.
        if (english.value(it.key()) == text && !table.fault(text).isEmpty() && QString(text).remove(u'&').size() > 2)
            found << QStringLiteral("%1: \"%2\"").arg(it.key(), it.value());
    }
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// GoogleTest numbers the runs by position, so a test name ending in /0 is English and one ending
// in /1 is German.
INSTANTIATE_TEST_SUITE_P(Languages, LocalizedTextsTest, ::testing::Values("en", "de"));
