// The preferences window of an archive: its title, its eight pages and their buttons, the
// bindings to the archive's settings, and the description field's line breaks.
#include "../mainview/ArchiveFixture.h"

#include "app/preferences/Preferences.h"
#include "app/preferences/PreferencesPage.h"
#include "controls/buttons/QXHoverButton.h"
#include "localisation/QXLocalizationDictionary.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The title is set before the window is opened, because the window title is built from it
        // at each showing.
        archive.document.container()->setContainerTitle(QStringLiteral("Receipts"));
        preferences = Preferences::showPreferencesWindow(&archive.document);
        ASSERT_TRUE(preferences);
    }
    // The change climbs one owner per turn of the event loop.
    void runChangeClimb()
    {
        // Since one turn carries the change one owner further, five turns cover a climb of up to
        // five owners. A longer chain would need more turns here.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Looks a control up by object name and type. A wrong name or type gives null, and the callers
    // dereference the result directly.
    template<typename T>
    T *control(const char *name) const
    {
        return preferences->window()->findChild<T *>(QString::fromLatin1(name));
    }

    ArchiveFixture archive;
    // Set by showPreferencesWindow(); the fixture only borrows it and never deletes it.
    Preferences *preferences = nullptr;
};

TEST_F(PreferencesTest, TheTitleNamesTheArchiveAndFollowsItsTitleAtTheNextShowing)
{
    const QString settings = localizedString(QStringLiteral("PREFERENCES_WINDOW"));
    EXPECT_EQ(preferences->window()->windowTitle(), settings + QStringLiteral(" (Receipts)"));
    // Changing the title alone is not expected to update an open window. The next line shows the
    // window again, and that call has to return the same object and refresh the title.
    archive.document.container()->setContainerTitle(QStringLiteral("Belege 2024"));
    EXPECT_EQ(Preferences::showPreferencesWindow(&archive.document), preferences) << "one window per archive";
    EXPECT_EQ(preferences->window()->windowTitle(), settings + QStringLiteral(" (Belege 2024)"));
    EXPECT_EQ(preferences->mainDocument(), &archive.document);
}

TEST_F(PreferencesTest, TheButtonOfThePageShownIsTheOneDisabled)
{
    ASSERT_EQ(preferences->tabView()->count(), Preferences::pageCount);
    ASSERT_EQ(preferences->pages().size(), Preferences::pageCount);
    EXPECT_EQ(preferences->viewIndex(), 0) << "page 0 when the layout loads";
    for (int page = 0; page < Preferences::pageCount; ++page) {
        // In the first round page 0 is already shown and its button disabled, so the click has no
        // effect and the index stays 0. Later rounds click enabled buttons and change the page.
        QTest::mouseClick(preferences->prefButton(page), Qt::LeftButton);
        EXPECT_EQ(preferences->viewIndex(), page);
        EXPECT_EQ(preferences->tabView()->currentIndex(), page);
        // Every button is checked for every page, so a button left disabled from the page before
        // would be noticed.
        for (int button = 0; button < Preferences::pageCount; ++button)
            EXPECT_EQ(preferences->prefButton(button)->isEnabled(), button != page) << page << " " << button;
    }
    // The loop ended on the last page, so this click lands on a disabled button and must change
    // nothing.
    QTest::mouseClick(preferences->prefButton(7), Qt::LeftButton);
    EXPECT_EQ(preferences->viewIndex(), 7) << "the page shown stays";
    Preferences::showPreferencesWindow(&archive.document);
    EXPECT_EQ(preferences->viewIndex(), 7) << "and stays between showings";
}

TEST_F(PreferencesTest, PageButtonsAreHoverButtonsWithTheirTitlesLocalisedAndTheChosenOneNeverDimmed)
{
    for (int page = 0; page < Preferences::pageCount; ++page) {
        auto *button = qobject_cast<QXDMHoverButton *>(preferences->prefButton(page));
        ASSERT_TRUE(button) << page;
        EXPECT_EQ(button->cell()->alignTag(), 1u);
        // The property keeps the localisation key behind the visible title. The prefix compared is
        // 11 characters long, and the next check translates the whole key and compares it with the
        // button's text.
        EXPECT_EQ(button->property("_oldBaseString").toString().left(11), QStringLiteral("PREFS_PAGE_"));
        EXPECT_EQ(button->text(), localizedString(button->property("_oldBaseString").toString()));
    }
    // The chosen page's button is filled; the others show no face until hovered.
    auto *chosen = qobject_cast<QXDMHoverButton *>(preferences->prefButton(0));
    auto *other = qobject_cast<QXDMHoverButton *>(preferences->prefButton(1));
    // The alpha of the bezel colour tells whether a face is drawn: above 0 for the chosen page's
    // button, 0 for one that is neither chosen nor hovered.
    EXPECT_GT(chosen->cell()->bezelColor(chosen, chosen->cellState()).alpha(), 0);
    EXPECT_EQ(other->cell()->bezelColor(other, other->cellState()).alpha(), 0);
    // The enter event is sent straight to the button, so the result doesn't depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(other, &enter);
    EXPECT_GT(other->cell()->bezelColor(other, other->cellState()).alpha(), 0);
}

struct EditCase
{
    const char *name;
    // Performs the edit through the control, as a user would, not through the model.
    std::function<void(Preferences &)> edit;
    // Name of the Qt property read back after the edit. A name beginning with "container" is read
    // from the container, any other from the preferences.
    const char *key;
    QVariant expected;
};

class PreferencesEditTest : public PreferencesTest, public ::testing::WithParamInterface<EditCase>
{};

TEST_P(PreferencesEditTest, AnEditReachesTheArchiveAndMarksItChanged)
{
    const EditCase edit = GetParam();
    // Changes still climbing from the opening of the window are let through first, and only then
    // is the mark cleared. In the other order a late change could set it again and the test would
    // pass without the edit.
    runChangeClimb();
    archive.document.setIsDirty(false);
    int changes = 0;
    // The test doesn't know which page owns the edited control, so it counts the signal on all of
    // them.
    for (PreferencesPage *page : preferences->pages())
        QObject::connect(page, &PreferencesPage::changed, page, [&changes] { ++changes; });
    edit.edit(*preferences);
    runChangeClimb();
    // Both branches are brought to the common base class so that one property() call serves either
    // object.
    KalventoDatabaseObject *model = QByteArray(edit.key).startsWith("container")
                                        ? static_cast<KalventoDatabaseObject *>(archive.document.container().get())
                                        : archive.document.preferences().get();
    EXPECT_EQ(model->property(edit.key), edit.expected);
    EXPECT_TRUE(archive.document.isDirty()) << "through the change climb";
    // At least one, not exactly one: typing "RE-" is three keystrokes and can report more than one
    // change.
    EXPECT_GE(changes, 1);
}

// A free function, because the captureless lambdas in the table below have no fixture to call
// control() on. Null if nothing has that name.
QWidget *find(Preferences &p, const char *name)
{
    return p.window()->findChild<QWidget *>(QString::fromLatin1(name));
}

// Each expected value differs from the starting one, so an edit that is not passed on fails. "X"
// typed after "Receipts" gives "ReceiptsX", and the check boxes expected to be false start out
// ticked. The casts are unchecked and rely on each name belonging to a control of that type.
INSTANTIATE_TEST_SUITE_P(
    Bindings, PreferencesEditTest,
    ::testing::Values(
        EditCase{"title", [](Preferences &p) { QTest::keyClicks(find(p, "containerTitleTextField"), "X"); },
                 "containerTitle", QVariant(QStringLiteral("ReceiptsX"))},
        EditCase{"autosave", [](Preferences &p) { QTest::mouseClick(find(p, "autoSaveCheckBox"), Qt::LeftButton); },
                 "autoSaveBOOL", QVariant(false)},
        EditCase{"lock", [](Preferences &p) { static_cast<QCheckBox *>(find(p, "autoLockCheckBox"))->click(); },
                 "autoLockDocuments", QVariant(false)},
        EditCase{"prefix", [](Preferences &p) { QTest::keyClicks(find(p, "voucherPrefixTextField"), "RE-"); },
                 "voucherPrefix", QVariant(QStringLiteral("RE-"))},
        EditCase{"number", [](Preferences &p) { static_cast<QSpinBox *>(find(p, "voucherNumberField"))->setValue(42); },
                 "voucherNumber", QVariant(qint64(42))},
        EditCase{"exportTags",
                 [](Preferences &p) { static_cast<QCheckBox *>(find(p, "includeTagsCheckBox"))->click(); },
                 "includeTags", QVariant(false)},
        EditCase{"dateCreated",
                 [](Preferences &p) { static_cast<QRadioButton *>(find(p, "dateCreatedRadio"))->click(); },
                 "folderImportDateUsageKind", QVariant(0)},
        EditCase{"german", [](Preferences &p) { static_cast<QRadioButton *>(find(p, "ocrGermanRadio"))->click(); },
                 "ocrLanguageKind", QVariant(2)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ThePagesShowTheArchivesValuesAsTheArchiveReadsThem)
{
    // A stored date rule other than 0 and 1 means the date added; a language other than
    // 1 and 2 the recogniser's default.
    archive.document.preferences()->setFolderImportDateUsageKind(9);
    archive.document.preferences()->setOcrLanguageKind(5);
    archive.document.preferences()->setVoucherSuffix(QStringLiteral("/24"));
    preferences->setMainDocument(&archive.document);
    EXPECT_TRUE(control<QRadioButton>("dateAddedRadio")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("dateModifiedRadio")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("ocrDefaultRadio")->isChecked());
    EXPECT_EQ(control<QLineEdit>("voucherSuffixTextField")->text(), QStringLiteral("/24"));
    EXPECT_TRUE(control<QCheckBox>("autoSaveCheckBox")->isChecked()) << "a new archive saves automatically";
    EXPECT_FALSE(control<QCheckBox>("autoVoucherCheckBox")->isChecked());
    // An edit made elsewhere shows at once.
    archive.document.preferences()->setIncludeSummary(false);
    // No events are processed between the change and this check, so the box has to follow the
    // setting directly.
    EXPECT_FALSE(control<QCheckBox>("includeSummaryCheckBox")->isChecked());
}

TEST_F(PreferencesTest, ReturnStartsANewLineInTheDescriptionOnly)
{
    QPlainTextEdit *description = preferences->containerDescriptionTextField();
    description->setFocus();
    QTest::keyClicks(description, "Line one");
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, "Line two");
    // The typed text is given time to climb before the model is read.
    runChangeClimb();
    EXPECT_EQ(archive.document.container()->containerDescription(), QStringLiteral("Line one\nLine two"));

    QLineEdit *title = control<QLineEdit>("containerTitleTextField");
    // In the single-line title field Return must neither add a line break nor alter the stored
    // title.
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(archive.document.container()->containerTitle(), QStringLiteral("Receipts"));
}

} // namespace
