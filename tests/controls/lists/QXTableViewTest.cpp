/*
 * Checks that the table view hands the space bar to its delegate, leaves other keys to normal
 * table navigation, and translates its column titles from remembered base texts. The key tests
 * share a fixture of three rows with row 0 current and a delegate that records its calls. The
 * title tests build their own tables, because they need columns and no rows, or no columns at all.
 */
#include "controls/lists/QXTableView.h"
#include "controls/lists/QXTableViewDelegate.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SpaceRecorder : public QXTableViewDelegate
{
public:
    void didPressSpacebarForTableView(QXTableView *tableView) override { tables.append(tableView); }
    // One entry for each call, so the tests can check both how often the delegate was called and
    // by which table.
    QList<QXTableView *> tables;
};

class QXTableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int row = 0; row < 3; ++row)
            model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(row)));
        table.setModel(&model);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setQlDelegate(&recorder);
        table.selectRow(0);
        // Starting on row 0 makes it visible whether a key moved the current row.
        table.setCurrentIndex(model.index(0, 0));
    }

    QStandardItemModel model;
    QXTableView table;
    SpaceRecorder recorder;
};

TEST_F(QXTableViewTest, SpaceBarGoesToTheDelegateAndNotToTheSelection)
{
    // A click is a press and a release, and together they must lead to one call.
    QTest::keyClick(&table, Qt::Key_Space);
    ASSERT_EQ(recorder.tables.size(), 1);
    EXPECT_EQ(recorder.tables[0], &table);
    EXPECT_EQ(table.currentIndex().row(), 0);
}

TEST_F(QXTableViewTest, OtherKeysGoToTheTable)
{
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentIndex().row(), 1);
    // The key code is the space bar's but the text is two blanks, and the delegate stays silent:
    // the code alone is not enough to count as a space bar press.
    QKeyEvent twoBlanks(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral("  "));
    QApplication::sendEvent(&table, &twoBlanks);
    QTest::keyClick(&table, Qt::Key_A);
    EXPECT_TRUE(recorder.tables.isEmpty());
}

TEST_F(QXTableViewTest, SpaceBarWithoutDelegateDoesNothing)
{
    table.setQlDelegate(nullptr);
    QTest::keyClick(&table, Qt::Key_Space);
    EXPECT_EQ(table.currentIndex().row(), 0);
}

TEST(QXTableViewLocalizeTest, TitlesKeepTheirFirstBaseText)
{
    QStandardItemModel model(0, 2);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("OK"));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Cancel"));
    QXTableView table;
    table.setModel(&model);
    // Stores each column's title in a property ending in the column number; this happens before
    // any translation can overwrite it.
    table.awakeFromNib();
    EXPECT_EQ(table.property("_oldBaseLabel_0").toString(), QStringLiteral("OK"));
    EXPECT_EQ(table.property("_oldBaseLabel_1").toString(), QStringLiteral("Cancel"));

    // A title changed since (a language switch) is translated from the base text again.
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Abbrechen"));
    NotificationCenter::defaultCenter().post(QStringLiteral("VELTOWORDRIFTTESTNF"));
    EXPECT_EQ(table.property("_oldBaseLabel_1").toString(), QStringLiteral("Cancel"));
    // The expected title goes through the same lookup, so the check holds whatever language is in
    // use.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), localizedString(QStringLiteral("Cancel")));
}

TEST(QXTableViewLocalizeTest, TableWithoutColumnsOnlyLaysOutItsHeader)
{
    QXTableView table;
    // Called first without a model and then with a model of no columns; both must pass without
    // storing a base text.
    table.localize();
    QStandardItemModel empty;
    table.setModel(&empty);
    table.localize();
    EXPECT_FALSE(table.property("_oldBaseLabel_0").isValid());
}

} // namespace
