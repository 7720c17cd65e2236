/*
 * Drives the translation editor against a property list document in a temporary folder. A test
 * calls open, which writes the rows and creates the editor, then acts through the editor's methods
 * or its named child widgets. Results are read from the editor's rows, from the file on disk or
 * from localizedString. Time, panels and Workspace calls are under the test's control, so an
 * answer must be queued before the action that asks for it. The dictionary, the clock and the user
 * defaults are shared by the whole process, which is why TearDown resets them.
 */
#include "app/localizer/QXLocalizer.h"
#include "controls/localize/QXMenu.h"
#include "controls/tabs/QXDMInverseTabButtonCell.h"
#include "controls/tabs/QXDMTabViewReplacementButton.h"
#include "controls/tabs/QXDMTabViewReplacementContainerView.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "platform/PanelAnswers.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/archive/PropertyList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the document to be written. A null German text leaves the key out altogether, which
// differs from an empty string: such a row has no "localization" entry in the editor.
struct ItemText
{
    const char *base;
    int kind;
    const char *en;
    const char *de; // nullptr: no German text
};

// An editor over a private localisation document, with the interface in `language`.
class QXLocalizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Clock::setCurrent(&m_clock);
        Workspace::setRecording(true);
        Workspace::clearRecordedCalls();
    }
    void TearDown() override
    {
        // The editor goes first, while the clock and the dictionary it worked with are still
        // installed. Deleting a null pointer is harmless, so a test that never called open passes
        // through here too.
        delete m_localizer;
        Workspace::setRecording(false);
        Clock::setCurrent(nullptr);
        // The shared dictionary was read from this test's folder, which disappears with m_dir.
        // Resetting it and clearing the path keeps the texts from reaching the next test.
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        PanelAnswers::clear();
    }

    QString documentPath() const { return m_dir.filePath(QStringLiteral("LocalizationDictionary.wordriftdoc")); }

    // Writes the items as a document and opens an editor on it. The steps depend on each other:
    // file, language and path must be in place before the shared dictionary is reset, and the
    // editor comes last so that it starts from all of them.
    void open(const QList<ItemText> &items, const QString &language = QStringLiteral("de"))
    {
        PlistArray array;
        for (const ItemText &text : items) {
            PlistDictionary item;
            item.insert(QStringLiteral("base"), PlistValue(text.base));
            item.insert(QStringLiteral("kind"), PlistValue(text.kind));
            item.insert(QStringLiteral("en"), PlistValue(QString::fromUtf8(text.en)));
            if (text.de)
                item.insert(QStringLiteral("de"), PlistValue(QString::fromUtf8(text.de)));
            array.append(PlistValue(item));
        }
        PlistDictionary root;
        root.insert(QStringLiteral("application"), PlistValue("Kalvento"));
        root.insert(QStringLiteral("baseItems"), PlistValue(array));
        writeBytes(PropertyList::toXml(PlistValue(root)));
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{language});
        QXLocalizationDictionary::setDocumentPathForTesting(documentPath());
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        m_localizer = new QXLocalizer;
    }

    // Replaces the whole document, also with bytes that are no property list. The function returns
    // void because ASSERT_TRUE needs that, and the file is closed on return, so a reader then sees
    // all the bytes.
    void writeBytes(const QByteArray &bytes) const
    {
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Reads the file afresh on each call, so it shows what was saved and not what the editor holds
    // in memory.
    PlistValue savedItem(int index) const
    {
        return PropertyList::fromFile(documentPath())[QStringLiteral("baseItems")].toArray().value(index);
    }

    // Gives the position in the full list, ignoring search and kind filters, which is the index
    // setLocalization takes. A key that is not there gives -1.
    int rowIndex(const char *base) const
    {
        const auto &rows = m_localizer->wordsArray();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].value(QStringLiteral("base")).toString() == QLatin1String(base))
                return i;
        return -1;
    }

    // Lists the keys of the rows that pass the current filters, in the order shown, so one
    // comparison checks both the choice and the order.
    QStringList visibleBases() const
    {
        QStringList bases;
        for (int i = 0; i < m_localizer->visibleRowCount(); ++i)
            bases << m_localizer->visibleRow(i).value(QStringLiteral("base")).toString();
        return bases;
    }

    // Finds a widget by object name and type, and gives null if either differs. The names used in
    // the tests are therefore part of what the editor's layout must keep.
    template<typename T>
    T *child(const char *name) const
    {
        return m_localizer->window()->findChild<T *>(QString::fromLatin1(name));
    }

    // Collects the explanatory text of the message boxes on screen. Boxes that exist but are
    // hidden are left out.
    QStringList shownSheets() const
    {
        QStringList texts;
        for (QMessageBox *box : m_localizer->window()->findChildren<QMessageBox *>())
            if (box->isVisible())
                texts << box->informativeText();
        return texts;
    }

    QTemporaryDir m_dir;
    TestClock m_clock;
    QXLocalizer *m_localizer = nullptr;
};

// Tests refer to these rows by number as well as by key, for example 3 for AUDIT_LOG and 6 for
// GREEN, so new rows can only go at the end, and even then the counts of 7 must follow.
const QList<ItemText> kItems = {
    {"NEW_GROUP_TITLE", 0, "New Group", "Neue Gruppe"},
    {"GREEN_RECEIPT", 1, "Green receipt", "Grüner Beleg"},
    {"RECEIPT_NUMBER", 1, "Receipt number", "Belegnummer"},
    {"AUDIT_LOG", 0, "Audit log", "Prüfprotokoll"},
    {"OK", 2, "OK", "O"},
    {"EMPTY", 0, "Nothing yet", nullptr},
    {"GREEN", 0, "Green", nullptr},
};

TEST_F(QXLocalizerTest, RowsComeFromTheDocumentWithTheEditedLanguagesText)
{
    open(kItems);
    ASSERT_EQ(m_localizer->wordsArray().size(), 7);
    EXPECT_EQ(m_localizer->shortLanguage(), QStringLiteral("de"));
    EXPECT_EQ(m_localizer->language(), QStringLiteral("German"));
    EXPECT_EQ(m_localizer->appName(), QStringLiteral("Kalvento"));
    const auto &row = m_localizer->wordsArray().at(1);
    EXPECT_EQ(row.value(QStringLiteral("english")).toString(), QStringLiteral("Green receipt"));
    EXPECT_EQ(row.value(QStringLiteral("localization")).toString(), QStringLiteral("Grüner Beleg"));
    EXPECT_EQ(row.value(QStringLiteral("kind")).toInt(), 1);
    // Row 5 is EMPTY, which has no German text. The entry is absent rather than empty.
    EXPECT_FALSE(m_localizer->wordsArray().at(5).contains(QStringLiteral("localization")));
    EXPECT_TRUE(m_localizer->window()->windowTitle().contains(QStringLiteral("Kalvento")));
}

TEST_F(QXLocalizerTest, TwoWordsAmongSpacesFilterByBothIgnoringCaseAndAccents)
{
    open(kItems);
    // Runs of spaces separate the words and give no empty search terms. "GRUN" matches "Grüner"
    // and "beleg" matches "Beleg"; "Belegnummer" has only the second word, so RECEIPT_NUMBER drops
    // out.
    child<QLineEdit>("searchField")->setText(QStringLiteral("   GRUN    beleg  "));
    EXPECT_EQ(visibleBases(), QStringList{QStringLiteral("GREEN_RECEIPT")});
    child<QLineEdit>("searchField")->setText(QStringLiteral("green"));
    // The row GREEN has no German text, so it is found by its key or its English text.
    EXPECT_EQ(visibleBases(), (QStringList{QStringLiteral("GREEN_RECEIPT"), QStringLiteral("GREEN")}));
    child<QLineEdit>("searchField")->clear();
    EXPECT_EQ(m_localizer->visibleRowCount(), 7);
}

TEST_F(QXLocalizerTest, ThePopupsThirdItemShowsTheRowsOfKindOne)
{
    open(kItems);
    // Popup positions are one ahead of the kind here: position 2 stands for kind 1, while position
    // 0 means no kind filter, seen as nullopt below.
    child<QComboBox>("filterPopupButton")->setCurrentIndex(2);
    EXPECT_EQ(m_localizer->predicate(), std::optional<int>(1));
    EXPECT_EQ(visibleBases(), (QStringList{QStringLiteral("GREEN_RECEIPT"), QStringLiteral("RECEIPT_NUMBER")}));
    // The search narrows the rows within the chosen kind; it doesn't replace the kind filter.
    child<QLineEdit>("searchField")->setText(QStringLiteral("number"));
    EXPECT_EQ(visibleBases(), QStringList{QStringLiteral("RECEIPT_NUMBER")});
    // Clearing the search recomputes the kind filter from the popup.
    child<QLineEdit>("searchField")->clear();
    EXPECT_EQ(m_localizer->visibleRowCount(), 2);
    child<QComboBox>("filterPopupButton")->setCurrentIndex(0);
    EXPECT_EQ(m_localizer->predicate(), std::nullopt);
    EXPECT_EQ(m_localizer->visibleRowCount(), 7);
}

TEST_F(QXLocalizerTest, SevenRowsWithThreeTranslatedAreAbout42PercentDone)
{
    // Four German texts, one of them a single character, which does not count.
    open({kItems[0], kItems[1], kItems[2], kItems[4], kItems[5], kItems[6], {"MORE", 0, "More", nullptr}});
    // The progress is not worked out on opening. It stays 0 with an empty text until the second
    // page is shown.
    EXPECT_EQ(m_localizer->percent(), 0);
    EXPECT_TRUE(m_localizer->calculationString().isEmpty());
    child<QTabWidget>("tabView")->setCurrentIndex(1);
    // Three of seven is 42.86 percent, and the fraction is cut off, not rounded up to 43. Had the
    // single character "O" counted, four of seven would give 57.
    EXPECT_EQ(m_localizer->percent(), 42);
    EXPECT_EQ(m_localizer->calculationString(), QStringLiteral("about 42% done"));
}

TEST_F(QXLocalizerTest, TheTabStripStandsInForTheTabBarAndFollowsThePageShown)
{
    open(kItems);
    auto *strip = child<QXDMTabViewReplacementContainerView>("tabStrip");
    auto *tabs = child<QTabWidget>("tabView");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->correspondingTabView(), tabs);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    auto *tab = qobject_cast<QXDMTabViewReplacementButton *>(strip->tabViewButton(1));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->tabCell()->backgroundTag(), 1u) << "the layout's shade";
    EXPECT_EQ(strip->tabViewIndex(), 0);
    // The button of the page shown is the disabled one, so the enabled states tell which page the
    // strip believes is current.
    EXPECT_FALSE(strip->tabViewButton(0)->isEnabled());
    EXPECT_TRUE(strip->tabViewButton(1)->isEnabled());
    strip->tabViewButton(1)->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(m_localizer->calculationString().isEmpty()) << "the test page computes its progress";
    // The other direction: the page changes behind the strip's back, and the strip must follow
    // without a click.
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(strip->tabViewButton(0)->isEnabled());
    EXPECT_TRUE(strip->tabViewButton(1)->isEnabled());
    // The tab buttons show the tabs' texts of the current language.
    EXPECT_EQ(strip->tabViewButton(0)->text(), localizedString(QStringLiteral("Translate")));
    EXPECT_EQ(strip->tabViewButton(1)->text(), localizedString(QStringLiteral("Test and Export")));
}

TEST_F(QXLocalizerTest, AnEmptiedTextRemovesTheLanguagesEntryAndTheKeyShowsItself)
{
    open(kItems);
    // A null text stands for an emptied one. On saving, the "de" key is dropped from the item
    // while its English text stays.
    m_localizer->setLocalization(rowIndex("AUDIT_LOG"), QString());
    m_localizer->setLocalization(rowIndex("GREEN"), QStringLiteral("Grün"));
    ASSERT_TRUE(m_localizer->saveDataForTesting());
    EXPECT_FALSE(savedItem(3).toDictionary().contains(QStringLiteral("de")));
    EXPECT_EQ(savedItem(3)[QStringLiteral("en")].toString(), QStringLiteral("Audit log"));
    EXPECT_EQ(savedItem(6)[QStringLiteral("de")].toString(), QStringLiteral("Grün"));
    // Saving also refreshes the running texts. With no German entry left, the lookup gives back
    // the key itself and not the English text.
    EXPECT_EQ(localizedString(QStringLiteral("AUDIT_LOG")), QStringLiteral("AUDIT_LOG"));
    EXPECT_EQ(localizedString(QStringLiteral("GREEN")), QStringLiteral("Grün"));
    EXPECT_EQ(PropertyList::fromFile(documentPath())[QStringLiteral("application")].toString(),
              QStringLiteral("Kalvento"));
}

TEST_F(QXLocalizerTest, ALanguageWithoutAColumnGainsOneWhereThereIsText)
{
    // The region is cut from the language code, so "fr-FR" is edited and saved under "fr". The
    // German texts in the document must not show up as French ones.
    open(kItems, QStringLiteral("fr-FR"));
    for (const auto &row : m_localizer->wordsArray())
        EXPECT_FALSE(row.contains(QStringLiteral("localization")));
    m_localizer->setLocalization(rowIndex("NEW_GROUP_TITLE"), QStringLiteral("Nouveau groupe"));
    ASSERT_TRUE(m_localizer->saveData());
    EXPECT_EQ(savedItem(0)[QStringLiteral("fr")].toString(), QStringLiteral("Nouveau groupe"));
    // Saving adds the new key just to the row that received text, and leaves the texts of other
    // languages as they were.
    EXPECT_FALSE(savedItem(1).toDictionary().contains(QStringLiteral("fr")));
    EXPECT_EQ(savedItem(1)[QStringLiteral("de")].toString(), QStringLiteral("Grüner Beleg"));
}

TEST_F(QXLocalizerTest, ATestRelocalisesTheProgramHidesTheEditorAndSelectsTheSecondTab)
{
    open(kItems);
    // The menu shows that texts already on screen change as well. Its item keeps a link to the key
    // "OK" although it reads "O" after the first localize, or the later lookup could not find the
    // new text.
    QXMenu menu;
    QAction *ok = menu.addAction(QStringLiteral("OK"));
    menu.localize();
    EXPECT_EQ(ok->text(), QStringLiteral("O"));
    m_localizer->showWindow();
    m_localizer->setLocalization(rowIndex("OK"), QStringLiteral("Einverstanden"));
    // Nothing calls localize on the menu again; testAction has to save, reload the texts and reach
    // the open menu by itself.
    m_localizer->testAction();
    EXPECT_EQ(ok->text(), QStringLiteral("Einverstanden"));
    EXPECT_FALSE(m_localizer->window()->isVisible());
    EXPECT_EQ(child<QTabWidget>("tabView")->currentIndex(), 1);
    EXPECT_TRUE(shownSheets().isEmpty());
}

TEST_F(QXLocalizerTest, ADocumentThatNoLongerParsesKeepsItselfAndTheRunningTexts)
{
    open(kItems);
    EXPECT_EQ(localizedString(QStringLiteral("AUDIT_LOG")), QStringLiteral("Prüfprotokoll"));
    m_localizer->showWindow();
    const QByteArray broken("<?xml version=\"1.0\"?><plist><dict><key>baseItems</key>");
    // The document is damaged only after the editor has read it, so the rows are intact in memory
    // and it is the save that meets the unreadable file.
    writeBytes(broken);
    m_localizer->setLocalization(rowIndex("AUDIT_LOG"), QStringLiteral("Protokoll"));
    m_localizer->testAction();
    QFile file(documentPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A failed save must leave the file byte for byte as found; writing the editor's rows over it
    // would lose whatever else it held.
    EXPECT_EQ(file.readAll(), broken);
    EXPECT_EQ(localizedString(QStringLiteral("AUDIT_LOG")), QStringLiteral("Prüfprotokoll"));
    EXPECT_TRUE(m_localizer->window()->isVisible());
    EXPECT_EQ(shownSheets(),
              QStringList{QStringLiteral("Could not save localization. Please contact the Velto support.")});
}

TEST_F(QXLocalizerTest, TheExportHoldsTheEditedItemsTwiceAndTheTranslatorsDetails)
{
    open(kItems);
    UserDefaults::setValue(QStringLiteral("wordrifT_name"), QStringLiteral("Erika Muster"));
    UserDefaults::removeValue(QStringLiteral("wordrifT_email"));
    m_localizer->setLocalization(rowIndex("GREEN"), QStringLiteral("Grün"));
    const QString target = m_dir.filePath(QStringLiteral("Kalvento Localization (de) by Erika Muster.wordriftinter"));
    // The save panel's answer is queued before the export, which asks for a path while it runs.
    PanelAnswers::setNextSavePanelPath(target);
    m_localizer->exportAction();
    const PlistValue exported = PropertyList::fromFile(target);
    ASSERT_TRUE(exported.isDictionary());
    EXPECT_EQ(exported[QStringLiteral("application")].toString(), QStringLiteral("Kalvento"));
    EXPECT_EQ(exported[QStringLiteral("wordrifT_name")].toString(), QStringLiteral("Erika Muster"));
    // A detail missing from the user defaults is left out of the export, not written as an empty
    // text.
    EXPECT_FALSE(exported.toDictionary().contains(QStringLiteral("wordrifT_email")));
    // Both lists carry the full set of items with the edits in them, even though one is named for
    // changed items and only GREEN was changed.
    EXPECT_EQ(exported[QStringLiteral("changedLocalizationItems")], exported[QStringLiteral("baseItems")]);
    EXPECT_EQ(exported[QStringLiteral("baseItems")].toArray().value(6)[QStringLiteral("de")].toString(),
              QStringLiteral("Grün"));
    // TearDown doesn't know this key, so the test removes it itself.
    UserDefaults::removeValue(QStringLiteral("wordrifT_name"));
}

TEST_F(QXLocalizerTest, AfterTheExportTheThankYouSheetsOKHidesTheEditorAndShowsTheFile)
{
    open(kItems);
    m_localizer->showWindow();
    const QString target = m_dir.filePath(QStringLiteral("export.wordriftinter"));
    PanelAnswers::setNextSavePanelPath(target);
    m_localizer->exportAction();
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_TRUE(m_localizer->window()->isVisible()) << "the sheet comes 0.35 s after the write";
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
    // Answer 0 is the sheet's OK. It must be queued before the clock moves, because the sheet
    // appears and is answered within that advance: 0.36 s is just past the delay.
    PanelAnswers::setNextAlertAnswer(0);
    m_clock.advance(0.36);
    EXPECT_FALSE(m_localizer->window()->isVisible());
    ASSERT_EQ(Workspace::recordedCalls().size(), 1);
    EXPECT_EQ(Workspace::recordedCalls().first().action, Workspace::Action::Reveal);
    EXPECT_EQ(Workspace::recordedCalls().first().target, target);
}

TEST_F(QXLocalizerTest, AFailedExportWriteShowsTheCouldNotExportSheet)
{
    open(kItems);
    m_localizer->showWindow();
    // The parent folder doesn't exist, so the file cannot be created and the write fails.
    PanelAnswers::setNextSavePanelPath(m_dir.filePath(QStringLiteral("no such folder/export.wordriftinter")));
    m_localizer->exportAction();
    EXPECT_EQ(shownSheets(),
              QStringList{QStringLiteral("Could not export localization. Please contact the Velto support.")});
    // One second is well past the 0.35 s after which a successful export would show its thank-you
    // sheet.
    m_clock.advance(1);
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty()) << "no thank-you, nothing revealed";
    EXPECT_TRUE(m_localizer->window()->isVisible());
}

TEST_F(QXLocalizerTest, AMissingDocumentGivesAnEmptyListAndATestThatCannotSave)
{
    open(kItems);
    QFile::remove(documentPath());
    // The first editor had already read the rows, so a new one is made that finds no file.
    // TearDown then deletes this second one.
    delete m_localizer;
    m_localizer = new QXLocalizer;
    EXPECT_EQ(m_localizer->wordsArray().size(), 0);
    // A save needs the existing document to work on: without it the result is false, and no new
    // file is created in its place.
    EXPECT_FALSE(m_localizer->saveData());
    EXPECT_FALSE(QFile::exists(documentPath())) << "saving writes nothing";
    m_localizer->showWindow();
    m_localizer->testAction();
    EXPECT_EQ(shownSheets(),
              QStringList{QStringLiteral("Could not save localization. Please contact the Velto support.")});
}

TEST_F(QXLocalizerTest, PreviousAndNextMoveTheSelectionAndPutTheFocusIntoTheText)
{
    open(kItems);
    m_localizer->showWindow();
    // Without an active window the hasFocus check below could not succeed.
    QApplication::setActiveWindow(m_localizer->window());
    auto *text = child<QPlainTextEdit>("localizationTextView");
    auto *list = child<QTableView>("wordsTableView");
    EXPECT_EQ(list->currentIndex().row(), 0);
    m_localizer->selectNext();
    m_localizer->selectNext();
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Belegnummer"));
    EXPECT_TRUE(text->hasFocus());
    m_localizer->selectPrevious();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Grüner Beleg"));
    // The ends stay where they are.
    m_localizer->selectPrevious();
    m_localizer->selectPrevious();
    EXPECT_EQ(list->currentIndex().row(), 0);
    for (int i = 0; i < 10; ++i)
        m_localizer->selectNext();
    // Ten steps from row 0 would pass the end; the selection stops at 6, the last of seven rows.
    EXPECT_EQ(list->currentIndex().row(), 6);

    // Typing edits the selected row only.
    text->setPlainText(QStringLiteral("Grün"));
    EXPECT_EQ(m_localizer->wordsArray().at(6).value(QStringLiteral("localization")).toString(), QStringLiteral("Grün"));
    // Row 5 was passed on the way and has no text. Loading its empty text into the field must not
    // count as an edit.
    EXPECT_FALSE(m_localizer->wordsArray().at(5).contains(QStringLiteral("localization")));
}

TEST_F(QXLocalizerTest, TheDividerKeepsBothPanesAndTheListKeepsItsWidthWhenTheWindowGrows)
{
    open(kItems);
    m_localizer->window()->resize(1000, 600);
    m_localizer->showWindow();
    auto *split = child<QSplitter>("splitView");
    // Each call asks for one pane narrower than allowed, 100 against 229 for the list and then 100
    // against 529 for the editing pane. In a window of 1000 the list may reach 471 at most.
    split->setSizes({100, 900});
    EXPECT_GE(m_localizer->listPaneWidth(), 229);
    split->setSizes({900, 100});
    EXPECT_LE(m_localizer->listPaneWidth(), 1000 - 529);

    split->setSizes({300, 700});
    // The width is read back instead of taken as 300, since the splitter may share out the sizes a
    // little differently from what was asked.
    const int listWidth = m_localizer->listPaneWidth();
    m_localizer->window()->resize(1300, 700);
    QApplication::processEvents();
    EXPECT_EQ(m_localizer->listPaneWidth(), listWidth);
    EXPECT_EQ(split->widget(1)->height(), split->height());
}

} // namespace
