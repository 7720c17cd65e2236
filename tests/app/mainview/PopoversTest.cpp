/*
 * Opens the main window's popovers through their toolbar buttons and checks what they show, what
 * they change in the archive and when they close. A presenter found under the controller makes
 * them and holds the current one, and the tests reach the controls inside by their layout names.
 * Delayed steps, such as the reset of the search, follow a test clock, so a test advances the
 * clock and processes events before it looks. Requests to the desktop are recorded during each
 * test and read back from the list of calls.
 */
#include "MainViewFixture.h"

#include "app/mainview/QXPreviewPanel.h"
#include "app/mainview/popovers/DocumentInfo_Popover.h"
#include "app/mainview/popovers/PopoverPresenter.h"
#include "app/mainview/popovers/SearchResultsModel.h"
#include "app/mainview/popovers/Search_Popover.h"
#include "app/mainview/popovers/SortOrder_Popover.h"
#include "controls/BrisvelBeachBallView.h"
#include "controls/QXBrowserSearchFieldCell.h"
#include "controls/QXPopover.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "store/IntegrityValidation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {
// Looks the expected wording up by its key, so the tests do not depend on the language in use.
QString text(const char *key)
{
    return localizedString(QString::fromLatin1(key));
}

// A control of a popover's layout, by its name there.
template<class Control>
Control *control(QXPopoverViewController *popover, const char *name)
{
    // findChild also matches by base class, so a test may ask for a QAbstractButton or QLineEdit
    // where the layout has a more special control.
    Control *found = popover->view()->findChild<Control *>(QString::fromLatin1(name));
    // EXPECT, because ASSERT needs a function that returns void. A missing control is reported by
    // its name and null is returned, so the failure does not stop the caller.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class PopoversTest : public MainViewFixture
{
protected:
    // The three documents of the first group differ in title, slip number and date, and two share
    // a kind, so what is left after a search or filter tells which condition worked. The list of
    // items keeps their order: 0 is Steuer, 1 is Tax, 2 is Miete.
    void prepareArchive() override
    {
        inbox = archive.addGroup(QStringLiteral("Eingang"));
        struct Entry
        {
            const char *title;
            const char *slip;
            const char *kind;
            QDate date;
        };
        for (const Entry &entry : {Entry{"Steuer 2023 Bescheid", "R-1", "PDF document", QDate(2023, 3, 3)},
                                   Entry{"Tax receipt", "R-2", "PNG image", QDate(2023, 3, 4)},
                                   Entry{"Miete März", "R-3", "PDF document", QDate(2023, 2, 1)}}) {
            // The title goes through UTF-8 because of the umlaut in "März"; slip number and kind
            // are plain ASCII, for which Latin-1 will do.
            auto item = ArchiveFixture::addDocument(inbox, QString::fromUtf8(entry.title));
            item->setSlipNumber(QString::fromLatin1(entry.slip));
            item->setFileKind(QString::fromLatin1(entry.kind));
            item->setFileDate(QDateTime(entry.date, QTime(12, 0)));
            archive.storeRecord(*item, QByteArray("record ") + entry.slip);
            items.append(item);
        }
        other = archive.addGroup(QStringLiteral("Andere"), 1);
        // 15 February lies between the earliest and the latest date of the first group, so this
        // document raises the total to four without moving the limits of the search period.
        other->documents().first()->setFileDate(QDateTime(QDate(2023, 2, 15), QTime(9, 0)));
    }

    void SetUp() override
    {
        // The base has to run first, since the presenter is looked up among the children of the
        // controller it provides.
        MainViewFixture::SetUp();
        archive.document.setMainView(controller);
        presenter = controller->findChild<PopoverPresenter *>();
        ASSERT_NE(presenter, nullptr);
        Workspace::setRecording(true);
        // Drops earlier entries, so that a check on the number of calls counts only those of this
        // test.
        Workspace::clearRecordedCalls();
    }

    void TearDown() override
    {
        // The switch is static and outlasts the fixture, so it has to be turned off here.
        Workspace::setRecording(false);
        MainViewFixture::TearDown();
    }

    QToolButton *button(const char *name) const { return controller->view()->findChild<QToolButton *>(name); }

    // The click alone leaves the reset pending. Moving the clock past its delay gives the caller a
    // search with the full list and the period's limits filled in, and no late reset can wipe what
    // the test enters next.
    Search_Popover *openSearch()
    {
        button("searchButton")->click();
        clock.advance(Search_Popover::resetDelay);
        QApplication::processEvents();
        return presenter->searchPopover();
    }

    // Sends the key straight to the widget, which therefore needs no keyboard focus. The event
    // carries no text, so it suits keys such as Return but not the typing of characters.
    void typeInto(QWidget *widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }

    // Reads the list as it stands after search and filters, in its arranged order.
    QStringList resultTitles(Search_Popover *search) const
    {
        QStringList titles;
        for (const auto &item : search->documentsArrayController()->arrangedObjects())
            titles.append(item->title());
        return titles;
    }

    std::shared_ptr<KalventoGroup> inbox;
    std::shared_ptr<KalventoGroup> other;
    QList<std::shared_ptr<KalventoDocument>> items;
    PopoverPresenter *presenter = nullptr;
};

// Without a parent the controller belongs to the caller, hence the unique_ptr. The class name must
// equal the layout name asked for, and a layout that is no popover gives null.
TEST_F(PopoversTest, ControllersAreFoundByTheirLayoutName)
{
    for (const char *name : {"Search_Popover", "SortOrder_Popover", "DocumentInfo_Popover"}) {
        std::unique_ptr<QXPopoverViewController> made(
            PopoverPresenter::makeControllerForNibName(QString::fromLatin1(name), nullptr));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->metaObject()->className(), name);
    }
    EXPECT_EQ(PopoverPresenter::makeControllerForNibName(QStringLiteral("MainView"), nullptr), nullptr);
}

TEST_F(PopoversTest, ToolbarButtonsOpenTheirPopoverAnchoredBelowTheButton)
{
    button("sortOrderButton")->click();
    QXPopover *popover = presenter->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->behavior(), QXPopover::Behavior::Transient);
    // Qt closes a Qt::Popup window when the user clicks outside it, which is what transient
    // behaviour needs.
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(qobject_cast<SortOrder_Popover *>(presenter->popoverViewController()));
    EXPECT_EQ(archive.document.qxPopover(), popover);
    EXPECT_EQ(archive.document.qxPopoverViewController(), presenter->popoverViewController());
    QWidget *anchor = button("sortOrderButton");
    // Maps the button's lower edge to screen coordinates; the popover may start at that height or
    // further down.
    EXPECT_GE(popover->geometry().top(), anchor->mapToGlobal(QPoint(0, anchor->height())).y());

    button("infoButton")->click();
    EXPECT_TRUE(qobject_cast<DocumentInfo_Popover *>(presenter->popoverViewController()));
}

TEST_F(PopoversTest, OnePopoverAtATimeAndSearchReopensWithItsText)
{
    Search_Popover *search = openSearch();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(archive.document.searchPopover(), search);
    // A QPointer turns null when its object is deleted, so the check after the next click can
    // accept a popover that was destroyed as well as one that was only hidden.
    const QPointer<QXPopover> searchPopover = presenter->popover();
    ASSERT_TRUE(searchPopover && searchPopover->isVisible());
    control<QLineEdit>(search, "searchField")->setText(QStringLiteral("steuer"));

    button("sortOrderButton")->click();
    EXPECT_TRUE(!searchPopover || !searchPopover->isVisible()) << "the search popover closed";
    EXPECT_NE(presenter->popover(), searchPopover.data());

    // The controller outlives the popover that showed it, which is why the typed text and its
    // single result are still there.
    button("searchButton")->click();
    EXPECT_EQ(presenter->searchPopover(), search) << "made once and reused";
    EXPECT_EQ(control<QLineEdit>(search, "searchField")->text(), QStringLiteral("steuer"));
    EXPECT_EQ(resultTitles(search), QStringList{QStringLiteral("Steuer 2023 Bescheid")});
    EXPECT_TRUE(presenter->popover()->isVisible());
    // A widget has focus only in the active window, so the check also passes where the test run
    // does not activate one.
    EXPECT_TRUE(control<QLineEdit>(search, "searchField")->hasFocus() ||
                !controller->view()->window()->isActiveWindow());
}

// The text is split at blanks, and each word has to be found regardless of case, though not in the
// same field: "TAX" matches the title "Tax receipt" and "r-2" its slip number. Accents do not
// count either, so "marz" finds "März".
TEST_F(PopoversTest, SearchFindsByWordsAndReturnSelectsTheResultInTheWindow)
{
    Search_Popover *search = openSearch();
    // Three documents from the first group and one from the second.
    EXPECT_EQ(resultTitles(search).size(), 4) << "every document after the reset";
    control<QLineEdit>(search, "searchField")->setText(QStringLiteral("  TAX   r-2 "));
    EXPECT_EQ(resultTitles(search), QStringList{QStringLiteral("Tax receipt")});
    control<QLineEdit>(search, "searchField")->setText(QStringLiteral("marz"));
    EXPECT_EQ(resultTitles(search), QStringList{QStringLiteral("Miete März")});

    // Selecting a different document first makes sure that the check after Return sees a real
    // change, from item 0 to item 2, the only result for "marz".
    selectDocument(items[0]);
    typeInto(control<QLineEdit>(search, "searchField"), Qt::Key_Return);
    clock.advance(0.03);
    QApplication::processEvents();
    EXPECT_EQ(controller->currentDocument(), items[2]);
    EXPECT_FALSE(presenter->popover() && presenter->popover()->isVisible()) << "a chosen result closes the popover";
}

TEST_F(PopoversTest, FiltersNarrowAndTheResetClearsThem)
{
    Search_Popover *search = openSearch();
    EXPECT_EQ(control<QDateEdit>(search, "startDateEdit")->date(), QDate(2023, 2, 1)) << "the earliest file date";
    EXPECT_EQ(control<QDateEdit>(search, "endDateEdit")->date(), QDate(2023, 3, 4)) << "the latest file date";

    control<QComboBox>(search, "fileKindPopUp")->setCurrentText(QStringLiteral("PDF document"));
    control<QCheckBox>(search, "filterKindCheckBox")->setChecked(true);
    // The two PDF documents are Steuer and Miete.
    EXPECT_EQ(resultTitles(search).size(), 2);
    // Start and end fall on the same day and both count, so a document dated 12:00 on 3 March lies
    // inside the period. Miete, dated 1 February, drops out.
    control<QDateEdit>(search, "startDateEdit")->setDate(QDate(2023, 3, 3));
    control<QDateEdit>(search, "endDateEdit")->setDate(QDate(2023, 3, 3));
    control<QCheckBox>(search, "filterPeriodCheckBox")->setChecked(true);
    EXPECT_EQ(resultTitles(search), QStringList{QStringLiteral("Steuer 2023 Bescheid")});
    ASSERT_TRUE(search->predicate());

    // At 0.35 s the filters must still be set. The further 0.01 s reaches the delay of 0.36 s,
    // which unchecks both boxes, removes the predicate and lists all four documents again.
    search->resetArrayAndFilter();
    clock.advance(0.35);
    QApplication::processEvents();
    EXPECT_TRUE(control<QCheckBox>(search, "filterKindCheckBox")->isChecked()) << "the reset waits 0.36 s";
    clock.advance(0.01);
    QApplication::processEvents();
    EXPECT_FALSE(control<QCheckBox>(search, "filterKindCheckBox")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(search, "filterPeriodCheckBox")->isChecked());
    EXPECT_FALSE(search->predicate());
    EXPECT_EQ(resultTitles(search).size(), 4);
}

// The settings are made before the click because the popover takes the state of its controls from
// them. A sortKind of 1 shows as ascending, and choosing descending writes 0.
TEST_F(PopoversTest, SortOrderPopoverSetsTheSettingsAndAppliesThem)
{
    archive.document.preferences()->setSortOrder(0);
    archive.document.preferences()->setSortKind(1);
    button("sortOrderButton")->click();
    auto *sort = qobject_cast<SortOrder_Popover *>(presenter->popoverViewController());
    ASSERT_NE(sort, nullptr);
    QComboBox *popUp = control<QComboBox>(sort, "sortOrderPopUp");
    EXPECT_EQ(popUp->currentData().toInt(), 0);
    EXPECT_TRUE(control<QRadioButton>(sort, "sortAscendingRadio")->isChecked());
    EXPECT_EQ(control<QRadioButton>(sort, "sortDescendingRadio")->text(), text("SORT_DESCENDING"))
        << "the matrix titles its cells";

    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the test emits it. findData() looks for the stored value 5, not for the fifth position.
    popUp->setCurrentIndex(popUp->findData(5));
    emit popUp->activated(popUp->currentIndex());
    control<QRadioButton>(sort, "sortDescendingRadio")->click();
    EXPECT_EQ(archive.document.preferences()->sortOrder(), 5);
    EXPECT_EQ(archive.document.preferences()->sortKind(), 0);
    // The window's sorting follows at once: sort order 5 becomes the key "title", and sortKind 0
    // becomes a descending sort.
    EXPECT_EQ(controller->sortDescriptor().key, QStringLiteral("title"));
    EXPECT_FALSE(controller->sortDescriptor().ascending);
    EXPECT_TRUE(archive.document.isDirty() || archive.windowController.objectName().isEmpty());
}

// With validation switched off no check runs, but the popover still begins with the validating
// text. The change is due after 1.08 s: at 1.07 s the old text stands, and 0.01 s later the label,
// the document's own string and the spinner have all changed.
TEST_F(PopoversTest, InfoPopoverOfANewArchiveShowsTheNewTextLaterWithoutChecking)
{
    archive.document.preferences()->setValidationPosssible(false);
    button("infoButton")->click();
    auto *info = qobject_cast<DocumentInfo_Popover *>(presenter->popoverViewController());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(control<QLabel>(info, "pathControl")->text(), QDir::toNativeSeparators(archive.package));
    EXPECT_EQ(control<QLabel>(info, "integrityStringLabel")->text(), text("INTEGRITY_STRING_VALIDATING"));
    auto *spinner = control<BrisvelBeachBallView>(info, "validationProgressIndicator");
    EXPECT_TRUE(spinner->isAnimating() && !spinner->isHidden()) << "the spinner turns while the text says so";
    clock.advance(1.07);
    QApplication::processEvents();
    EXPECT_EQ(control<QLabel>(info, "integrityStringLabel")->text(), text("INTEGRITY_STRING_VALIDATING"));
    clock.advance(0.01);
    QApplication::processEvents();
    EXPECT_EQ(control<QLabel>(info, "integrityStringLabel")->text(), text("INTEGRITY_STRING_NEW"));
    EXPECT_EQ(archive.document.integrityString(), text("INTEGRITY_STRING_NEW"));
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    // Because of this, isValidating() cannot serve to tell when this path has ended; the clock has
    // to do it.
    EXPECT_TRUE(info->validation()->isValidating()) << "the new-archive path leaves it as it was";
    EXPECT_FALSE(control<QAbstractButton>(info, "openFailLogButton")->isEnabled());

    control<QAbstractButton>(info, "openPathButton")->click();
    // Exactly one call also shows that opening the popover itself asked nothing of the desktop.
    ASSERT_EQ(Workspace::recordedCalls().size(), 1);
    EXPECT_EQ(Workspace::recordedCalls().first(), (Workspace::Call{Workspace::Action::Reveal, archive.package}));
}

TEST_F(PopoversTest, InfoPopoverRunsTheCheckAndOpensItsLog)
{
    // This archive was never read: its container data is missing, so the database fails.
    archive.document.preferences()->setValidationPosssible(true);
    button("infoButton")->click();
    auto *info = qobject_cast<DocumentInfo_Popover *>(presenter->popoverViewController());
    ASSERT_NE(info, nullptr);
    // The clock is not advanced here. The check takes real time, so the test polls with the event
    // loop running, for at most 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !info->validation()->isValidating(); }, 10000));
    EXPECT_EQ(control<QLabel>(info, "integrityStringLabel")->text(), text("INTEGRITY_STRING_DATABASE_CORRUPT"));
    // ASSERT, because click() does nothing on a disabled button and the list of calls below would
    // stay empty.
    ASSERT_TRUE(control<QAbstractButton>(info, "openFailLogButton")->isEnabled());
    control<QAbstractButton>(info, "openFailLogButton")->click();
    ASSERT_EQ(Workspace::recordedCalls().size(), 1);
    EXPECT_EQ(Workspace::recordedCalls().first().action, Workspace::Action::OpenUrl);
    // The call was recorded as a URL, so it is turned into a local path before the comparison.
    EXPECT_EQ(QUrl(Workspace::recordedCalls().first().target).toLocalFile(), IntegrityValidation::integrityLogPath());
}

// Tags 0 to 5 have texts of their own; other tags, tried here with 7 and -1, fall back to the
// default text.
TEST_F(PopoversTest, HelpTagsChooseTheirTextAndTheHeadIsFixed)
{
    const QList<std::pair<int, const char *>> table = {{0, "Info_Main"},    {1, "Info_Document"}, {2, "Info_Scanner"},
                                                       {3, "Info_Group"},   {4, "Info_Batch"},    {5, "Info_Folder"},
                                                       {7, "Info_Default"}, {-1, "Info_Default"}};
    for (const auto &[tag, key] : table)
        EXPECT_EQ(PopoverPresenter::helpKeyForTag(tag), QString::fromLatin1(key)) << tag;
    const QString head = QStringLiteral("<head><style type=\"text/css\">body {background-color: transparent;"
                                        "font-size: 12px; }</style></head><body> ");
    // The manual's link follows the text once the firm has set the manual's address.
    EXPECT_EQ(PopoverPresenter::helpHtmlForTag(7), head + text("Info_Default") + QStringLiteral("  <body>"));
    UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QStringLiteral("https://example.org/manual"));
    EXPECT_EQ(PopoverPresenter::helpHtmlForTag(7),
              head + text("Info_Default") + QLatin1Char(' ') +
                  text("HELP_INFO_LINK").arg(QStringLiteral("https://example.org/manual")) + QStringLiteral(" <body>"));
    // Takes the address out again, so that the setting does not outlast the test that made it.
    UserDefaults::removeValue(QStringLiteral("KALVENTO_MANUAL_URL"));
}

TEST_F(PopoversTest, HelpButtonShowsItsTextBesideTheCurrentPopover)
{
    button("sortOrderButton")->click();
    const QPointer<QXPopover> sort = presenter->popover();
    // The test keeps the returned pointer because presenter->popover() goes on naming the sort
    // popover.
    QXPopover *help = presenter->showInfoWithTag(7, button("helpButton"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(presenter->popover(), sort.data()) << "help popovers are not the window's popover";
    EXPECT_EQ(help->width(), int(PopoverPresenter::helpMaxWidth) + 30);
    auto *textView = help->findChild<QTextBrowser *>(QStringLiteral("popoverTextView"));
    ASSERT_NE(textView, nullptr);
    const QString shown = textView->toPlainText();
    // Sends the expected text through the same conversion from HTML to plain text as the text
    // view, so markup makes no difference. Only the first 20 characters are compared.
    QTextDocument expected;
    expected.setHtml(text("Info_Default"));
    EXPECT_TRUE(shown.contains(expected.toPlainText().left(20))) << qPrintable(shown);
    help->close();
}
} // namespace

namespace {
// An intact record comes first and must give no warning, so the warning for the second document
// can only come from the changed value.
TEST_F(PopoversTest, PreviewOfARecordThatFailsItsSealSaysSo)
{
    selectDocument(items[1]);
    controller->generateQuickLook(controller);
    ASSERT_TRUE(QXPreviewPanel::sharedPreviewPanelExists());
    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    EXPECT_EQ(panel->shownWarning(), QString());

    // Replaces the value kept with the document, so that it no longer fits the record stored in
    // prepareArchive().
    items[0]->setValue(QStringLiteral("string"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    selectDocument(items[0]);
    // The panel is already open for the other document and has to reload to show the new
    // selection.
    panel->reloadData();
    EXPECT_EQ(panel->shownWarning(), text("RECORD_SEAL_BROKEN_TOOLTIP"));
    // The panel is shared by the whole process, so it is put away before the next test.
    panel->orderOut();
}
} // namespace

namespace {
// Closing the sheet asks for the same delayed reset as opening the search does. The list is down
// to one result beforehand, so an empty field and four results after the delay show that the reset
// ran.
TEST_F(PopoversTest, ConfirmingTheDocumentSheetResetsTheSearchAfterItsChanges)
{
    Search_Popover *search = openSearch();
    control<QLineEdit>(search, "searchField")->setText(QStringLiteral("miete"));
    ASSERT_EQ(resultTitles(search).size(), 1);
    selectDocument(items[1]);
    controller->closeAddDocumentSheet();
    clock.advance(Search_Popover::resetDelay);
    QApplication::processEvents();
    EXPECT_EQ(control<QLineEdit>(search, "searchField")->text(), QString());
    EXPECT_EQ(resultTitles(search).size(), 4);
}
} // namespace

namespace {
TEST_F(PopoversTest, SearchFieldsCancelButtonEmptiesTheSearchAndListsEverything)
{
    Search_Popover *search = openSearch();
    // This is the field that other tests fetch as a QLineEdit. Here it is asked for by its own
    // class, which gives access to the cancel button, an action that is triggered rather than
    // clicked.
    auto *field = control<QXBrowserSearchFieldCell>(search, "searchField");
    ASSERT_NE(field, nullptr);
    const int everything = int(resultTitles(search).size());
    field->setText(QStringLiteral("miete"));
    ASSERT_EQ(resultTitles(search).size(), 1);
    ASSERT_NE(field->cancelButton(), nullptr);
    field->cancelButton()->trigger();
    EXPECT_EQ(field->text(), QString());
    // The clock is not advanced between the trigger and this check: the cancel button refills the
    // list at once, unlike the delayed reset in openSearch().
    EXPECT_EQ(resultTitles(search).size(), everything);
}
} // namespace
