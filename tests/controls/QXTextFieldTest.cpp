/*
 * Checks a text field that localises its texts, shows a help icon and opens a help popover on a
 * click, and a text view with a shared placeholder. The fixture writes a small German table into a
 * temporary document, points the shared dictionary at it and installs a clock that is moved by
 * hand. A field takes its texts first and is then woken, which swaps them for their translations;
 * a posted test notification makes it look them up again. User defaults, dictionary, clock and
 * application palette are shared by the process, so every change to them has to be undone for the
 * next test.
 */
#include "controls/QXTextField.h"
#include "controls/QXPlaceholderTextView.h"
#include "controls/QXPopover.h"
#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QIntValidator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A German table with the help texts, and "prefs_DisableHelpLinks" as each test sets it.
class QXTextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The language and the document path are set before the dictionary is reset, so that the
        // dictionary built afterwards reads this table in German.
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("de-DE")});
        QXLocalizationDictionary::setDocumentPathForTesting(m_dir.filePath(QStringLiteral("doc.wordriftdoc")));
        writeTexts({{"Voucher No.", "Belegnummer"},
                    {"Tip", "Hinweis"},
                    {"OK", "Gut"},
                    {"Info_Folder", "<p>Ein überwachter Ordner wird geprüft.</p>"},
                    {"Info_Help_Demo_Hover_Label", "<p>Hilfesymbole erscheinen.</p>"},
                    {"TEXTVIEW_PLACEHOLDER_STRING", "Hier Text eingeben"},
                    {"HELP_INFO_LINK", "<p><a href=\"%1\">Online-Handbuch</a></p>"}});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        // With this clock a delay passes only when a test advances it, so no test has to wait in
        // real time.
        Clock::setCurrent(&m_clock);
        UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QStringLiteral("https://www.example.com/manual"));
    }
    void TearDown() override
    {
        // Closes popovers a test left open, for example after a failed assertion. openPopover
        // searches all top-level windows and would otherwise find them in the next test.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QXPopover *>(widget))
                widget->close();
        // The clock is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        Clock::setCurrent(nullptr);
        UserDefaults::removeValue(QStringLiteral("prefs_DisableHelpLinks"));
        UserDefaults::removeValue(QStringLiteral("KALVENTO_MANUAL_URL"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
    }

    // Writes the document as a property list: a root dictionary whose "baseItems" array holds one
    // entry per text, with the key under "base" and the German text under "de". Each call replaces
    // the whole file, so texts missing from a later call are gone. A dictionary that is already
    // loaded shows the new texts only after a reload.
    void writeTexts(const QList<QPair<const char *, const char *>> &texts) const
    {
        PlistArray items;
        for (const auto &[base, text] : texts) {
            PlistDictionary item;
            item.insert(QStringLiteral("base"), PlistValue(QString::fromUtf8(base)));
            item.insert(QStringLiteral("de"), PlistValue(QString::fromUtf8(text)));
            items.append(PlistValue(item));
        }
        PlistDictionary root;
        root.insert(QStringLiteral("baseItems"), PlistValue(items));
        QFile file(m_dir.filePath(QStringLiteral("doc.wordriftdoc")));
        // Truncating keeps no tail of a longer earlier table. The file is closed when it goes out
        // of scope, so the text is completely written once this function returns.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PropertyList::toXml(PlistValue(root)));
    }

    static void setHelpLinksDisabled(bool disabled)
    {
        UserDefaults::setValue(QStringLiteral("prefs_DisableHelpLinks"), disabled);
    }

    // A hint label as the sheets' layouts make one.
    static std::unique_ptr<QXTextField> hintLabel(const QString &hintKey)
    {
        auto field = std::make_unique<QXTextField>();
        field->setReadOnly(true);
        field->setFrame(false);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setText(QStringLiteral("Voucher No."));
        field->setHintKey(hintKey);
        // Set as a dynamic property, by name, the way a layout sets it, and not through
        // setShowHint.
        field->setProperty("showHint", true);
        field->resize(200, 22);
        // Waking comes after the text is set because it translates what it finds: "Voucher No."
        // becomes "Belegnummer" here, and later width measurements use that word.
        field->wake();
        return field;
    }

    // Returns the first visible popover, or null if none is open. With several open the choice
    // would depend on the window order, so tests close one before they open the next.
    static QXPopover *openPopover()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *popover = qobject_cast<QXPopover *>(widget); popover && popover->isVisible())
                return popover;
        return nullptr;
    }

    // The directory and the table in it are removed together with the fixture.
    QTemporaryDir m_dir;
    TestClock m_clock;
};

TEST_F(QXTextFieldTest, HintAreaSitsBeforeTheTextOrAtTheLeftEdgeWhenTheTextFillsTheField)
{
    struct Case
    {
        const char *name;
        QRect bounds;
        int fittingWidth;
        QRect expected;
    } cases[] = {
        {"room to spare: t = 98", QRect(0, 0, 200, 22), 80, QRect(103, 1, 98, 22)},
        {"exactly full: t = 200", QRect(0, 0, 200, 22), 182, QRect(1, 1, 200, 22)},
        {"too wide: t = 208", QRect(0, 0, 200, 22), 190, QRect(2, 1, 200, 22)},
        {"bounds off the origin", QRect(0, 5, 120, 20), 40, QRect(63, 6, 58, 20)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXTextField::tipRect(c.bounds, c.fittingWidth), c.expected) << c.name;
}

TEST_F(QXTextFieldTest, HintIconStrengthFollowsTheAttributesThePointerAndTheUserDefault)
{
    struct Case
    {
        const char *name;
        bool linksDisabled;
        // These are variants because unset and false can differ. For showHint any set value
        // counts, even false, while isSetupHint has to be true to have an effect.
        QVariant showHint, alwaysShowHint, isSetupHint;
        bool mouseIn;
        // Disabled help links win over everything and give 0. Otherwise a set-up hint is at least
        // faint, at 0.2, and becomes full when showHint is set and the pointer is inside. A normal
        // hint needs showHint, and then either the pointer or alwaysShowHint.
        qreal expected;
    } cases[] = {
        {"no showHint", false, {}, {}, {}, true, 0},
        {"normal, pointer outside", false, true, {}, {}, false, 0},
        {"normal, pointer inside", false, true, {}, {}, true, 1},
        {"showHint NO still counts", false, false, {}, {}, true, 1},
        {"always shown", false, true, true, {}, false, 1},
        {"alwaysShowHint without showHint", false, {}, true, {}, false, 0},
        {"set-up style, inactive: faint", false, true, {}, true, false, 0.2},
        {"set-up style without showHint: faint", false, {}, {}, true, true, 0.2},
        {"set-up style, pointer inside", false, true, {}, true, true, 1},
        {"isSetupHint NO is the normal style", false, true, {}, false, false, 0},
        {"links off: normal", true, true, true, {}, true, 0},
        {"links off: set-up style", true, true, {}, true, false, 0},
    };
    for (const Case &c : cases) {
        setHelpLinksDisabled(c.linksDisabled);
        // A new field per case keeps attributes of the previous case out. The user default
        // outlives the field, so it is set in every case.
        QXTextField field;
        field.setShowHint(c.showHint);
        field.setAlwaysShowHint(c.alwaysShowHint);
        field.setIsSetupHint(c.isSetupHint);
        field.setMouseIn(c.mouseIn);
        EXPECT_DOUBLE_EQ(field.hintOpacity(), c.expected) << c.name;
    }
}

TEST_F(QXTextFieldTest, HintIconIsDrawnAtTheHintAreaOnlyWhileHelpLinksAreOn)
{
    auto field = hintLabel(QStringLiteral("Info_Folder"));
    field->setProperty("alwaysShowHint", true);
    // A point on the left part of the icon's ring, counted from the corner of the hint area. It
    // has to move if the icon is drawn differently.
    const QPoint iconRing = field->tipRect().topLeft() + QPoint(2, 8);
    const QColor background = field->palette().color(QPalette::Window);
    QWidget host;
    host.resize(200, 22);
    // The field becomes a child before the host is shown, so it appears with the host and is
    // painted into the host's grab.
    field->setParent(&host);
    host.show();

    const QColor shown = host.grab().toImage().pixelColor(iconRing);
    // The ring must be clearly darker than the window colour, by more than 0.2 in brightness, so
    // slight differences in edge smoothing do not matter.
    EXPECT_LT(shown.valueF(), background.valueF() - 0.2) << "the grey icon ring";

    setHelpLinksDisabled(true);
    // The user default is read while painting, so a second grab is enough and the field needs no
    // notice of the change.
    const QColor hidden = host.grab().toImage().pixelColor(iconRing);
    EXPECT_EQ(hidden.rgb(), background.rgb());
    // The host was declared last and is destroyed first. It would delete its child, and the
    // unique_ptr would then delete the field a second time, so the field is taken out of the host.
    field->setParent(nullptr);
}

TEST_F(QXTextFieldTest, ClickShowsTheLocalisedHelpTextWithTheManualLinkBelowTheIcon)
{
    auto field = hintLabel(QStringLiteral("Info_Folder"));
    field->show();
    QTest::mouseClick(field.get(), Qt::LeftButton, {}, QPoint(150, 10));
    QXPopover *popover = openPopover();
    ASSERT_NE(popover, nullptr);
    auto *text = popover->findChild<QTextBrowser *>(QStringLiteral("popoverTextView"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Ein überwachter Ordner wird geprüft.")));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Online-Handbuch")));
    EXPECT_TRUE(text->toHtml().contains(QStringLiteral("https://www.example.com/manual")));
    // The text takes the full help width, and the popover adds its margin of 15 on both sides,
    // hence 30.
    EXPECT_EQ(popover->contentSize().width(), int(QXTextField::helpMaxWidth) + 30);
    // A read-only hint label takes no selection from the click.
    EXPECT_FALSE(field->hasSelectedText());
}

TEST_F(QXTextFieldTest, HelpShowsNoDeadLinkWhileNoManualAddressIsSet)
{
    EXPECT_TRUE(QXTextField::helpHtml(QStringLiteral("Info_Folder"))
                    .contains(QStringLiteral("https://www.example.com/manual")));
    // Removes the address that the fixture set. helpHtml reads it at each call, so the next call
    // must leave out the link paragraph and keep the help text.
    UserDefaults::removeValue(QStringLiteral("KALVENTO_MANUAL_URL"));
    const QString html = QXTextField::helpHtml(QStringLiteral("Info_Folder"));
    EXPECT_TRUE(html.contains(QStringLiteral("Ein überwachter Ordner wird geprüft.")));
    EXPECT_FALSE(html.contains(QStringLiteral("<a "))) << qPrintable(html);
}

TEST_F(QXTextFieldTest, ClickShowsNothingWithoutAHintKeyOrWithHelpLinksOff)
{
    struct Case
    {
        const char *name;
        const char *hintKey;
        bool linksDisabled;
        bool popover;
    } cases[] = {
        {"hint key, links on", "Info_Folder", false, true},
        {"hint key, links off", "Info_Folder", true, false},
        {"no hint key", "", false, false},
    };
    for (const Case &c : cases) {
        setHelpLinksDisabled(c.linksDisabled);
        auto field = hintLabel(QString::fromLatin1(c.hintKey));
        field->show();
        // The point lies inside the 200 x 22 field. An empty hint key behaves as no key, so that
        // case opens nothing.
        QTest::mouseClick(field.get(), Qt::LeftButton, {}, QPoint(150, 10));
        QXPopover *popover = openPopover();
        EXPECT_EQ(popover != nullptr, c.popover) << c.name;
        // The next case searches for an open popover again and must not find this one.
        if (popover)
            popover->close();
    }
}

TEST_F(QXTextFieldTest, DemoFieldPostsItsNotificationAFractionOfASecondAfterTheClick)
{
    // With help links off the demo field must neither open the popover nor post its notification
    // later.
    for (const bool linksDisabled : {false, true}) {
        setHelpLinksDisabled(linksDisabled);
        QObject observer;
        int posts = 0;
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("PREFSDICSETDEMOHELPBOOL2NF"),
                                                        [&posts](const Notification &) { ++posts; });
        auto field = hintLabel(QStringLiteral("Info_Help_Demo_Hover_Label"));
        field->show();
        QTest::mouseClick(field.get(), Qt::LeftButton, {}, QPoint(150, 10));
        EXPECT_EQ(openPopover() != nullptr, !linksDisabled) << "the popover shows at once";
        // After 0.3 seconds nothing is posted, and after 0.4 in total the post is there, so the
        // delay lies between the two. Both advances are needed: the first catches a delay that is
        // too short, the second one that is too long.
        m_clock.advance(0.3);
        EXPECT_EQ(posts, 0);
        m_clock.advance(0.1);
        EXPECT_EQ(posts, linksDisabled ? 0 : 1);
        if (QXPopover *popover = openPopover())
            popover->close();
    }
}

TEST_F(QXTextFieldTest, EditableHintFieldStillTakesTheClickForItsCursor)
{
    QXTextField field;
    field.setText(QStringLiteral("abcdef"));
    field.setHintKey(QStringLiteral("Info_Folder"));
    field.setProperty("showHint", true);
    field.resize(200, 22);
    field.show();
    // Starting at 0 makes the later position of 6, the length of "abcdef", a result of the click
    // alone.
    field.setCursorPosition(0);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_NE(openPopover(), nullptr);
    EXPECT_EQ(field.cursorPosition(), 6) << "the press placed the cursor after the text";
}

TEST_F(QXTextFieldTest, LayoutTextsAreShownLocalisedAndFollowTheEditorsTest)
{
    QXTextField field;
    field.setText(QStringLiteral("Voucher No."));
    field.setPlaceholderText(QStringLiteral("Tip"));
    field.wake();
    EXPECT_EQ(field.text(), QStringLiteral("Belegnummer"));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Hinweis"));
    // The keys from the layout are kept in dynamic properties. Later lookups start from them,
    // because the shown "Belegnummer" is itself no key in the table.
    EXPECT_EQ(field.property("_oldBaseString").toString(), QStringLiteral("Voucher No."));
    EXPECT_EQ(field.property("_oldBasePlaceholderString").toString(), QStringLiteral("Tip"));

    writeTexts({{"Voucher No.", "Beleg-Nr."}, {"Tip", "Tipp"}});
    // The order matters: the file is written, the dictionary reloads it, and only then are the
    // fields told to look up their texts. No event loop runs before the checks, so the
    // notification has to work at once.
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    EXPECT_EQ(field.text(), QStringLiteral("Beleg-Nr."));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Tipp"));
}

// "OK" is a key in the table with the translation "Gut". A field that looked up its present
// content at the notification would turn the user's "OK" into "Gut".
TEST_F(QXTextFieldTest, ATypedValueIsNeverTakenForAKey)
{
    struct Case
    {
        const char *name;
        const char *layoutText;
        const char *typed;
    } cases[] = {
        {"empty layout text, a key typed", "", "OK"},
        {"layout text edited into a key", "Voucher No.", "OK"},
        {"layout text edited", "Voucher No.", "R-2024-17"},
    };
    for (const Case &c : cases) {
        QXTextField field;
        field.setText(QString::fromUtf8(c.layoutText));
        field.wake();
        field.setFocus();
        // The layout text is selected so that the typed characters replace it instead of being
        // added to it.
        field.selectAll();
        QTest::keyClicks(&field, QString::fromUtf8(c.typed));
        NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.typed)) << c.name;
    }
}

TEST_F(QXTextFieldTest, FieldWithAValidatorKeepsItsLayoutTexts)
{
    QXTextField field;
    // The field is the validator's parent and deletes it. "Tip" has a translation in the table, so
    // an unchanged placeholder shows that waking left this field alone.
    field.setValidator(new QIntValidator(&field));
    field.setPlaceholderText(QStringLiteral("Tip"));
    field.wake();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Tip"));
    // No key was stored either, so the notification has nothing to look up.
    EXPECT_FALSE(field.property("_oldBasePlaceholderString").isValid());
}

TEST_F(QXTextFieldTest, HintLabelIsAsWideAsItsTextAndIcon)
{
    auto field = hintLabel(QStringLiteral("Info_Folder"));
    // The same 18 that tipRect adds for the icon. At this width t equals the field's width, which
    // is the exactly full case, so the area starts at x = 1.
    EXPECT_EQ(field->sizeHint().width(), field->fittingWidth() + 18);
    // So the icon lands just before the right-aligned text.
    field->resize(field->sizeHint());
    EXPECT_EQ(field->tipRect().x(), 1);
}

TEST_F(QXTextFieldTest, HelpTextTakesTheLabelColourOfTheFieldsAppearance)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    const QPalette light = QApplication::palette();
    for (const bool isDark : {false, true}) {
        // The desktop's look is the application's palette, which the popover's window takes too.
        QApplication::setPalette(isDark ? dark : light);
        QWidget window;
        auto field = hintLabel(QStringLiteral("Info_Folder"));
        field->setParent(&window);
        window.show();
        QXPopover *popover = field->showHelp();
        ASSERT_NE(popover, nullptr);
        // The panel behind the text is the window's colour of that appearance.
        EXPECT_EQ(popover->palette().color(QPalette::Window).lightnessF() < 0.5, isDark);
        auto *text = popover->findChild<QTextBrowser *>(QStringLiteral("popoverTextView"));
        ASSERT_NE(text, nullptr);
        const QTextBlock first = text->document()->begin();
        // An empty first block has no fragment whose format could be read below.
        ASSERT_FALSE(first.text().isEmpty());
        const QTextCharFormat format = first.begin().fragment().charFormat();
        // Lightness is compared with a threshold instead of an exact colour, so the label colour
        // may be slightly off pure black or white.
        const double lightness = format.foreground().color().lightnessF();
        if (isDark)
            EXPECT_GT(lightness, 0.7) << "light text on the dark panel";
        else
            EXPECT_LT(lightness, 0.3) << "dark text on the light panel";
        // QFont returns the family that was asked for, so this compares the requested name and
        // does not depend on the font being installed.
        EXPECT_EQ(format.font().family(), QStringLiteral("DovurErov-Regular"));
        popover->close();
        field->setParent(nullptr);
    }
    // Later tests share the application and need its first palette back.
    QApplication::setPalette(light);
}

TEST_F(QXTextFieldTest, PointerOverTheFieldCountsInTheActiveWindowOnly)
{
    auto field = hintLabel(QStringLiteral("Info_Folder"));
    field->show();
    field->activateWindow();
    // Makes the field's window active at once, without waiting for the window system to answer the
    // request above.
    QApplication::setActiveWindow(field.get());
    // Enter and leave events are sent by hand, so the real pointer's position does not matter. The
    // field has showHint set, so the hover alone lifts the opacity from 0 to 1.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(field.get(), &enter);
    EXPECT_TRUE(field->mouseIn());
    EXPECT_DOUBLE_EQ(field->hintOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field.get(), &leave);
    EXPECT_FALSE(field->mouseIn());
    EXPECT_DOUBLE_EQ(field->hintOpacity(), 0.0);

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The same event as before, but now another window is active, so the field must ignore it
    // although it is still visible.
    QApplication::sendEvent(field.get(), &enter);
    EXPECT_FALSE(field->mouseIn()) << "a window in the background shows no hover hint";
}

TEST_F(QXTextFieldTest, ABindingShowsTheLocalisedPlaceholderWhileTheValueIsMissing)
{
    QObject model;
    // Setting an invalid variant leaves the object without a value for this name, which is the
    // missing value the binding has to cover.
    model.setProperty("slip", QVariant());
    QXTextField field;
    field.setPlaceholderText(QStringLiteral("Tip"));
    field.wake();
    // The binding comes after waking, because it takes over the placeholder as it stands then,
    // already translated to "Hinweis".
    field.bind(&model, "slip");
    ASSERT_NE(field.binding(), nullptr);
    EXPECT_EQ(field.binding()->nullPlaceholder(), QStringLiteral("Hinweis"));

    QXTextField plain;
    // Without a placeholder the binding must not add an entry of its own to the options it was
    // given.
    plain.bind(&model, "slip", {{QStringLiteral("other"), 1}});
    EXPECT_EQ(plain.binding()->options(), (QVariantMap{{QStringLiteral("other"), 1}}))
        << "no placeholder, options as given";
}

using QXPlaceholderTextViewLocalisationTest = QXTextFieldTest;

// The alias uses the same fixture under a second name, so these tests are listed as a suite of
// their own.
TEST_F(QXPlaceholderTextViewLocalisationTest, EveryViewShowsThePlaceholderRebuiltByAnyOfThem)
{
    QXPlaceholderTextView first;
    QXPlaceholderTextView second;
    // Only the first view is woken. The placeholder is held once for the class, so the second view
    // shows it as well.
    first.wake();
    EXPECT_EQ(QXPlaceholderTextView::sharedPlaceholder(), QStringLiteral("Hier Text eingeben"));

    // The new table holds this single key, which is all the test needs.
    writeTexts({{"TEXTVIEW_PLACEHOLDER_STRING", "Text hier eingeben"}});
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    // Only the first view listens; the second draws the rebuilt text all the same.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    EXPECT_EQ(QXPlaceholderTextView::sharedPlaceholder(), QStringLiteral("Text hier eingeben"));
    EXPECT_TRUE(second.isShowingPlaceholder());
    // The placeholder is only drawn and is not part of the content, so the text of the empty view
    // stays empty.
    EXPECT_EQ(second.toPlainText(), QString());
}

} // namespace
