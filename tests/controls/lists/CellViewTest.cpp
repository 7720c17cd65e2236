/*
 * Checks how table cells turn a row's model data and state into draw items, and what reaches the
 * pixels. The fixture fills one row with text, icon, lock flag and count, and describes a cell
 * with a field for each part; the tests then ask for the draw items and look them up by outlet and
 * index. Three looks are compared: unselected, selected without focus, and selected with focus.
 * The kind cell is tested apart, with its coloured marker that gives way on emphasised rows.
 */
#include "controls/lists/QXGenericTableCellKindView.h"
#include "controls/lists/QXGenericTableCellView.h"
#include "controls/lists/QXTableView.h"
#include "controls/lists/QXZelvarTableCellKindView.h"

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

namespace {

// The roles start above Qt::UserRole, clear of the ones Qt itself uses for text and decoration.
constexpr int LockedRole = Qt::UserRole + 1;
constexpr int CountRole = Qt::UserRole + 2;
constexpr int KindRole = Qt::UserRole + 3;

// Scales red, green and blue by 1 - f and keeps alpha: with f = 0.125 a channel of 0.8 becomes
// 0.7.
QColor blendedTowardBlack(const QColor &c, qreal f)
{
    return QColor::fromRgbF(float(c.redF() * (1 - f)), float(c.greenF() * (1 - f)), float(c.blueF() * (1 - f)),
                            c.alphaF());
}

// One row with every kind of part, in a table that can take the focus.
class CellViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *item = new QStandardItem(QStringLiteral("Invoice 2024"));
        item->setData(true, LockedRole);
        item->setData(QStringLiteral("3"), CountRole);
        QImage icon(8, 8, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        item->setData(icon, Qt::DecorationRole);
        // The model takes ownership of the item here, so it is not deleted by the fixture.
        model.appendRow(item);
        table.setModel(&model);
        table.resize(300, 200);

        auto text = [](QXCellOutlet outlet, int index) {
            QXCellField field;
            field.outlet = outlet;
            field.index = index;
            // The text fields share one frame, because the tests read their colours and not their
            // positions.
            field.frame = QXCellFrame{40, 2, -1, 16, 40};
            return field;
        };
        cell.addField(text(QXCellOutlet::BlackTextField, 1));
        cell.addField(text(QXCellOutlet::BlackTextField, 2));
        cell.addField(text(QXCellOutlet::DarkGreyTextField, 1));
        cell.addField(text(QXCellOutlet::GreyTextField, 1));
        cell.addField(text(QXCellOutlet::LightGreyTextField, 1));
        // The same field is added under two outlets, since icon and button take turns: the icon
        // shows while the table has no focus, the button on a selected row of a focused one.
        QXCellField icon2;
        icon2.outlet = QXCellOutlet::IconImageView;
        icon2.role = Qt::DecorationRole;
        icon2.frame = QXCellFrame{6, -1, 28, 28};
        cell.addField(icon2);
        icon2.outlet = QXCellOutlet::Button;
        cell.addField(icon2);
        QXCellField lock;
        lock.outlet = QXCellOutlet::ImageImageView;
        // The row's value under this role decides whether the lock is shown, so the field needs no
        // value role of its own here.
        lock.visibleRole = LockedRole;
        lock.frame = QXCellFrame{-1, -1, 12, 12, 6};
        cell.addField(lock);
        QXCellField badge;
        badge.outlet = QXCellOutlet::BadgeTextField;
        badge.role = CountRole;
        badge.frame = QXCellFrame{-1, -1, 30, 18, 20};
        cell.addField(badge);
    }

    // Builds the option a view would hand to its delegate. Only the selection is passed as a flag;
    // the focus has to come from the table given as the widget.
    QList<QXCellDrawItem> itemsFor(bool selected)
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 44);
        option.widget = &table;
        option.palette = table.palette();
        if (selected)
            option.state |= QStyle::State_Selected;
        return cell.drawItems(option, model.index(0, 0));
    }
    // Returns a reference into the list, so the list must outlive its use. Index 1 is the default
    // because the first field of each outlet has it.
    static const QXCellDrawItem &find(const QList<QXCellDrawItem> &items, QXCellOutlet outlet, int index = 1)
    {
        for (const QXCellDrawItem &item : items) {
            if (item.outlet == outlet && item.index == index)
                return item;
        }
        // Static, so that the reference stays valid when nothing matches; the caller then sees a
        // default item and no crash.
        static QXCellDrawItem none;
        return none;
    }

    // Declared before the table, so it is destroyed after it; setModel does not take ownership.
    QStandardItemModel model;
    QXTableView table;
    QXGenericTableCellView cell;
};

TEST_F(CellViewTest, UnselectedRowShowsLabelColoursIconAndGrayBadge)
{
    // Kind 1 allows the bar, so its absence at the end of this test comes from the row not being
    // selected.
    cell.setHighlightKind(1);
    const QList<QXCellDrawItem> items = itemsFor(false);
    const QColor label = table.palette().color(QPalette::WindowText);
    EXPECT_EQ(find(items, QXCellOutlet::BlackTextField).color, label);
    // The greys are graded by opacity: label, dark grey, grey and light grey each let more of the
    // background through than the one before.
    const qreal dark = find(items, QXCellOutlet::DarkGreyTextField).color.alphaF();
    const qreal grey = find(items, QXCellOutlet::GreyTextField).color.alphaF();
    const qreal light = find(items, QXCellOutlet::LightGreyTextField).color.alphaF();
    EXPECT_GT(label.alphaF(), dark);
    EXPECT_GT(dark, grey);
    EXPECT_GT(grey, light);
    EXPECT_FALSE(find(items, QXCellOutlet::IconImageView).hidden);
    EXPECT_TRUE(find(items, QXCellOutlet::Button).hidden);
    // The badge carries a pair of colours, gray with white here; the focused row below swaps them.
    EXPECT_EQ(find(items, QXCellOutlet::BadgeTextField).color, QColor(Qt::gray));
    EXPECT_EQ(find(items, QXCellOutlet::BadgeTextField).color2, QColor(Qt::white));
    EXPECT_FALSE(find(items, QXCellOutlet::ImageImageView).hidden);
    EXPECT_FALSE(cell.appearanceForRowState(QXRowState{}, &table).drawsBar);
}

TEST_F(CellViewTest, SelectedRowOfUnfocusedTableUsesSelectionColourAndBar)
{
    cell.setHighlightKind(1);
    // The table has not been shown, so it has no focus and the row counts as selected but not
    // emphasised.
    const QList<QXCellDrawItem> items = itemsFor(true);
    const QColor selection = QXGenericTableCellView::selectionColor(&table);
    // Of the two black fields, the one with index 1 is darkened by an eighth, while index 2 takes
    // the selection colour unchanged.
    EXPECT_EQ(find(items, QXCellOutlet::BlackTextField, 1).color, blendedTowardBlack(selection, 0.125));
    EXPECT_EQ(find(items, QXCellOutlet::BlackTextField, 2).color, selection);
    EXPECT_EQ(find(items, QXCellOutlet::GreyTextField).color, selection);
    EXPECT_EQ(find(items, QXCellOutlet::BadgeTextField).color, selection);
    EXPECT_EQ(find(items, QXCellOutlet::ImageImageView).color, selection);
    EXPECT_FALSE(find(items, QXCellOutlet::IconImageView).hidden);

    QImage image(300, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 44);
    option.widget = &table;
    option.state |= QStyle::State_Selected;
    cell.paint(&painter, option, model.index(0, 0));
    painter.end();
    // Top, middle and bottom row of the 44 pixels: the bar covers columns 0 and 1 over the full
    // height and ends before column 2.
    for (int y : {0, 21, 43}) {
        EXPECT_EQ(image.pixelColor(0, y), selection) << y;
        EXPECT_EQ(image.pixelColor(1, y), selection) << y;
        EXPECT_NE(image.pixelColor(2, y), selection) << y;
    }

    cell.setHighlightKind(0);
    // The state is selected and not emphasised, the same as above, so the highlight kind alone
    // switches the bar off.
    EXPECT_FALSE(cell.appearanceForRowState(QXRowState{true, false}, &table).drawsBar);
}

TEST_F(CellViewTest, SelectedRowOfFocusedTableIsWhiteWithButton)
{
    table.show();
    table.activateWindow();
    table.setFocus();
    // Activation and focus arrive as events, so they are processed before the table is asked; a
    // platform that grants no focus leads to a skip and not to a failure.
    QApplication::processEvents();
    if (!table.isEmphasized())
        GTEST_SKIP() << "the platform gives no focus";
    const QList<QXCellDrawItem> items = itemsFor(true);
    EXPECT_EQ(find(items, QXCellOutlet::BlackTextField).color, QColor(Qt::white));
    EXPECT_EQ(find(items, QXCellOutlet::LightGreyTextField).color, QColor(Qt::white));
    EXPECT_TRUE(find(items, QXCellOutlet::IconImageView).hidden);
    EXPECT_FALSE(find(items, QXCellOutlet::Button).hidden);
    EXPECT_EQ(find(items, QXCellOutlet::BadgeTextField).color, QColor(Qt::white));
    EXPECT_EQ(find(items, QXCellOutlet::BadgeTextField).color2, QColor(Qt::gray));
    // Style 1 is the background style that also swaps fill and text colour in the centred badge
    // cell.
    EXPECT_EQ(find(items, QXCellOutlet::BadgeTextField).backgroundStyle, 1);
}

TEST_F(CellViewTest, LockShowsOnlyForLockedRows)
{
    model.item(0)->setData(false, LockedRole);
    // The cell is told nothing about the change: the flag is read from the model whenever draw
    // items are made. The temporary list lives until the end of the expression, long enough for
    // the reference from find.
    EXPECT_TRUE(find(itemsFor(false), QXCellOutlet::ImageImageView).hidden);
}

TEST(CellSelectionColourTest, DarkAppearanceUsesItsOwnBlue)
{
    QWidget widget;
    QPalette palette;
    // A dark window colour is enough to select the fixed blue; the widget need not be shown.
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    widget.setPalette(palette);
    EXPECT_EQ(QXGenericTableCellView::selectionColor(&widget), QColor::fromRgbF(0.353f, 0.622f, 0.85f, 1.0f));
}

TEST(KindCellViewTest, MarkerFollowsKindAndGivesWayToWhiteOnEmphasisedRows)
{
    QXGenericTableCellKindView cell;
    // No widget is passed, so the expected greys are fixed values and not taken from a palette.
    // The state is selected without emphasis, which keeps the marker visible.
    const QXCellAppearance normal = cell.appearanceForRowState(QXRowState{true, false}, nullptr);
    EXPECT_FALSE(normal.kindViewHidden);
    EXPECT_TRUE(normal.whiteViewHidden);
    // Different slots of the colour arrays are sampled here and below, slots 5, 0 and 2, so the
    // colours are not limited to the first field.
    EXPECT_EQ(normal.darkGrey[5], QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(normal.lightGrey[0], QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1));
    const QXCellAppearance emphasised = cell.appearanceForRowState(QXRowState{true, true}, nullptr);
    EXPECT_TRUE(emphasised.kindViewHidden);
    EXPECT_FALSE(emphasised.whiteViewHidden);
    EXPECT_TRUE(emphasised.iconHidden);
    EXPECT_EQ(emphasised.grey[2], QColor::fromRgbF(1, 1, 1, 1));

    EXPECT_EQ(QXZelvarTableCellKindView::fillColorForKind(0), QColor::fromRgbF(0.973f, 0.137f, 0.173f, 0.35f));
    // A row without a kind is coloured like kind 0.
    EXPECT_EQ(QXZelvarTableCellKindView::fillColorForKind(QVariant()), QColor::fromRgbF(0.973f, 0.137f, 0.173f, 0.35f));
    EXPECT_EQ(QXZelvarTableCellKindView::fillColorForKind(1), QColor::fromRgbF(0.282f, 0.676f, 0.041f, 0.47f));
    // Kind 2 yields no colour at all, which callers must tell apart from a transparent one.
    EXPECT_EQ(QXZelvarTableCellKindView::fillColorForKind(2), std::nullopt);
}

TEST(KindCellViewTest, RowOfKindTwoKeepsAnEmptyMarker)
{
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("KEY"));
    item->setData(2, KindRole);
    model.appendRow(item);
    QXGenericTableCellKindView cell;
    QXCellField kind;
    kind.outlet = QXCellOutlet::KindView;
    kind.role = KindRole;
    kind.frame = QXCellFrame{0, 0, 4, 44};
    cell.addField(kind);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 44);
    const QList<QXCellDrawItem> items = cell.drawItems(option, model.index(0, 0));
    // Fatal, because the next lines read the first item.
    ASSERT_EQ(items.size(), 1);
    // The marker of kind 2 is not hidden; it stays in the layout with its value and just has
    // nothing to fill.
    EXPECT_FALSE(items[0].hidden);
    EXPECT_EQ(items[0].value.toInt(), 2);

    QImage image(200, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.paint(&painter, option, model.index(0, 0));
    painter.end();
    // Column 1 lies inside the marker's 4 pixel strip and still shows the white canvas.
    EXPECT_EQ(image.pixelColor(1, 20), QColor(Qt::white));
}

} // namespace
