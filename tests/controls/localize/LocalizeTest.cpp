/*
 * Checks how menu and tab texts are translated through a table of keys, and how they are
 * translated again when that table changes. Most tests set a key as the visible text, run
 * localize(), localizeTabs() or test(), and compare the result with the German text, such as Gut
 * for OK. A menu action keeps its first key in a dynamic property, so a later test(), which makes
 * live menus translate themselves again, starts from the key and not from the text on show.
 */
#include "GermanTableFixture.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXMenu.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LocalizeTest : public GermanTableFixture
{};

TEST_F(LocalizeTest, AMenuItemOKFollowsTheTableAfterATest)
{
    QXMenu menu(QStringLiteral("Group"));
    QAction *ok = menu.addAction(QStringLiteral("OK"));
    menu.localize();
    EXPECT_EQ(menu.title(), QStringLiteral("Gruppe"));
    EXPECT_EQ(ok->text(), QStringLiteral("Gut"));
    EXPECT_EQ(ok->property("_oldBaseString").toString(), QStringLiteral("OK"));

    // OK shows Gut at this point, which is no key of the table written here. The action can reach
    // Einverstanden only through the key kept in _oldBaseString.
    writeTexts({{"OK", "Einverstanden"}, {"Group", "Gruppe"}});
    test();
    EXPECT_EQ(ok->text(), QStringLiteral("Einverstanden"));
    EXPECT_EQ(ok->property("_oldBaseString").toString(), QStringLiteral("OK"));
}

TEST_F(LocalizeTest, AKeyWithoutTextStaysVisibleAndRemembered)
{
    QXMenu menu;
    QAction *item = menu.addAction(QStringLiteral("NO_TEXT_FOR_THIS_KEY"));
    menu.localize();
    test();
    EXPECT_EQ(item->text(), QStringLiteral("NO_TEXT_FOR_THIS_KEY"));
    EXPECT_EQ(item->property("_oldBaseString").toString(), QStringLiteral("NO_TEXT_FOR_THIS_KEY"));
}

TEST_F(LocalizeTest, ATextChangedInCodeGetsItsFirstKeysTextBack)
{
    QXMenu menu;
    QAction *item = menu.addAction(QStringLiteral("OK"));
    menu.localize();
    // Text set after the first pass is not taken as a new key; the remembered OK wins.
    item->setText(QStringLiteral("set by code"));
    test();
    EXPECT_EQ(item->text(), QStringLiteral("Gut"));
}

TEST_F(LocalizeTest, NothingIsRememberedForAnEmptySlotAndAReadCreatesNothing)
{
    QXMenu menu;
    QAction *item = menu.addAction(QStringLiteral("OK"));
    EXPECT_FALSE(item->property("_oldBaseTooltip").isValid());
    EXPECT_TRUE(item->dynamicPropertyNames().isEmpty()) << "a read must not attach anything";
    menu.localize();
    // QAction::toolTip() falls back to the action's text when none is set, yet that must not count
    // as a filled tool tip: only the text slot leaves a property.
    EXPECT_EQ(item->dynamicPropertyNames(), QList<QByteArray>{"_oldBaseString"});

    // A tool tip set later becomes its base at the next localisation.
    item->setToolTip(QStringLiteral("Tip"));
    test();
    EXPECT_EQ(item->toolTip(), QStringLiteral("Hinweis"));
    EXPECT_EQ(item->property("_oldBaseTooltip").toString(), QStringLiteral("Tip"));

    // An emptied slot is left alone.
    item->setText(QString());
    test();
    EXPECT_TRUE(item->text().isEmpty());
}

TEST_F(LocalizeTest, KeysWithAnEllipsisShowTheTextOfTheKeyWithout)
{
    // The ellipsis is cut off for the lookup and put back on the result.
    EXPECT_EQ(Localize::localizedKey(QStringLiteral("OK") + QChar(0x2026)), QStringLiteral("Gut") + QChar(0x2026));
    // With the ellipsis alone no key remains to look up, so it comes back unchanged.
    EXPECT_EQ(Localize::localizedKey(QString(QChar(0x2026))), QString(QChar(0x2026)));
}

TEST_F(LocalizeTest, TabLabelsAndToolTipsFollowTheTable)
{
    QTabWidget tabs;
    auto *page = new QWidget;
    tabs.addTab(page, QStringLiteral("Group"));
    tabs.setTabToolTip(0, QStringLiteral("Tip"));
    Localize::localizeTabs(&tabs);
    tabs.setTabText(0, QStringLiteral("changed"));
    Localize::localizeTabs(&tabs);
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("Gruppe"));
    EXPECT_EQ(tabs.tabToolTip(0), QStringLiteral("Hinweis"));
}

TEST_F(LocalizeTest, ADestroyedMenuNoLongerListens)
{
    // Other observers may already be registered, so only the difference counts.
    const int before = NotificationCenter::defaultCenter().observerCount();
    auto *menu = new QXMenu(QStringLiteral("Group"));
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), before + 1);
    delete menu;
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), before);
    test(); // must not reach the deleted menu
}

} // namespace
