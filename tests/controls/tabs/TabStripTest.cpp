/*
 * Checks a strip of tab buttons that drives a separate tab view, and the cell that works out how
 * each button looks. StripWindow links the two by name: the strip's correspondingTabView property
 * holds the object name of the page widget, and wake() makes the connection. After that the tests
 * choose pages by click, through the strip or through the page widget itself, and expect the
 * strip's index, the page and the disabled button to agree. The later tests measure button widths
 * and ask the cell for colours, fonts and opacities without painting anything.
 */
#include "controls/buttons/KitButtonTestSupport.h"
#include "controls/buttons/KitColors.h"
#include "controls/tabs/QXDMInverseTabButtonCell.h"
#include "controls/tabs/QXDMTabViewReplacementButton.h"
#include "controls/tabs/QXDMTabViewReplacementContainerView.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window as a layout builds it: the strip with `buttons` tabs over a tab view of `pages`.
struct StripWindow
{
    // The stacked flag swaps the QTabWidget for a QStackedWidget, so the same tests cover both
    // kinds of page widget. Buttons and pages are counted separately because a view may have more
    // pages than the strip has buttons.
    StripWindow(int buttons, int pages, bool stacked = false)
    {
        auto *layout = new QVBoxLayout(&window);
        strip = new QXDMTabViewReplacementContainerView(&window);
        strip->setProperty("correspondingTabView", QStringLiteral("tabView"));
        for (int i = 0; i < buttons; ++i) {
            auto *button = new QXDMTabViewReplacementButton(strip);
            button->setText(QStringLiteral("Tab %1").arg(i));
            button->setProperty("tag", i);
        }
        if (stacked) {
            auto *stack = new QStackedWidget(&window);
            for (int i = 0; i < pages; ++i)
                stack->addWidget(new QWidget);
            tabView = stack;
        } else {
            auto *tabs = new QTabWidget(&window);
            for (int i = 0; i < pages; ++i)
                tabs->addTab(new QWidget, QStringLiteral("Page %1").arg(i));
            tabView = tabs;
        }
        tabView->setObjectName(QStringLiteral("tabView"));
        layout->addWidget(strip);
        layout->addWidget(tabView);
        // This comes last, when the tab view has its object name and shares the window with the
        // strip. The name is all the strip is given to find it by.
        strip->wake();
    }

    // Asks the page widget and not the strip, so a test notices when the two disagree. The static
    // cast holds because the constructor builds no third kind of view.
    int currentPage() const
    {
        if (auto *tabs = qobject_cast<QTabWidget *>(tabView))
            return tabs->currentIndex();
        return static_cast<QStackedWidget *>(tabView)->currentIndex();
    }
    void showPage(int index) const
    {
        if (auto *tabs = qobject_cast<QTabWidget *>(tabView))
            tabs->setCurrentIndex(index);
        else
            static_cast<QStackedWidget *>(tabView)->setCurrentIndex(index);
    }
    // The selected tab is the disabled one, so this list tells which buttons count as selected.
    // The scan covers every possible slot; a slot without a button gives null and is skipped, so a
    // strip of 3 buttons can report 0 to 2 at most.
    QList<int> disabledButtons() const
    {
        QList<int> disabled;
        for (int i = 0; i < QXDMTabViewReplacementContainerView::maximumTabCount; ++i)
            if (strip->tabViewButton(i) && !strip->tabViewButton(i)->isEnabled())
                disabled.append(i);
        return disabled;
    }

    // Owns the strip and the tab view as child widgets, so the two pointers below need no delete
    // and stay valid as long as the struct.
    QWidget window;
    QXDMTabViewReplacementContainerView *strip = nullptr;
    QWidget *tabView = nullptr;
};

// The parameter is the stacked flag of StripWindow.
class TabStripTest : public KitButtonTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(TabStripTest, WakesWithTabZeroAndTheTabViewsOwnBarHidden)
{
    StripWindow w(4, 4, GetParam());
    EXPECT_EQ(w.strip->correspondingTabView(), w.tabView);
    EXPECT_EQ(w.strip->tabViewIndex(), 0);
    EXPECT_EQ(w.disabledButtons(), QList<int>{0});
    EXPECT_EQ(w.currentPage(), 0);
    // A QStackedWidget has no bar of its own, so the cast yields null and there is nothing to
    // check.
    if (auto *tabs = qobject_cast<QTabWidget *>(w.tabView)) {
        EXPECT_TRUE(tabs->tabBar()->isHidden());
    }
}

TEST_P(TabStripTest, ClicksAndPagesChosenByCodeKeepExactlyOneButtonSelected)
{
    StripWindow w(9, 9, GetParam());
    w.window.resize(900, 300);
    w.window.show();
    QTest::mouseClick(w.strip->tabViewButton(3), Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 3);
    EXPECT_EQ(w.disabledButtons(), QList<int>{3});

    // Here the page changes without the strip being asked; it has to follow the tab view and move
    // the selection from button 3 to button 5.
    w.showPage(5);
    EXPECT_EQ(w.strip->tabViewIndex(), 5);
    EXPECT_EQ(w.disabledButtons(), QList<int>{5});

    w.strip->selectMainTabViewViewIndex(8);
    EXPECT_EQ(w.currentPage(), 8);
    EXPECT_EQ(w.disabledButtons(), QList<int>{8});

    // The selected tab is disabled: clicking it again changes nothing.
    QTest::mouseClick(w.strip->tabViewButton(8), Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 8);
    EXPECT_EQ(w.disabledButtons(), QList<int>{8});
}

TEST_P(TabStripTest, AnIndexTheTabViewDoesNotHaveChangesNothing)
{
    StripWindow w(3, 3, GetParam());
    w.strip->selectMainTabViewViewIndex(1);
    // Pages run from 0 to 2, so 3 is the first index past the end. Starting from page 1 shows that
    // a bad index is ignored and not clamped: clamping would turn -1 into 0 and 3 into 2.
    for (const int index : {-1, 3, 9, 100}) {
        w.strip->selectMainTabViewViewIndex(index);
        EXPECT_EQ(w.strip->tabViewIndex(), 1) << index;
        EXPECT_EQ(w.currentPage(), 1) << index;
        EXPECT_EQ(w.disabledButtons(), QList<int>{1}) << index;
    }
}

TEST_P(TabStripTest, APageBeyondTheNinthButtonLeavesEveryButtonEnabled)
{
    StripWindow w(9, 11, GetParam());
    // Pages 9 and 10 have no button. The strip still tracks index 10, so the old selection must be
    // released although no button takes its place.
    w.showPage(10);
    EXPECT_EQ(w.strip->tabViewIndex(), 10);
    EXPECT_TRUE(w.disabledButtons().isEmpty());
    w.showPage(2);
    EXPECT_EQ(w.disabledButtons(), QList<int>{2});
}

INSTANTIATE_TEST_SUITE_P(TabViews, TabStripTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "stacked" : "tabs"; });

// One row of the width test. Each button is expected to be floor(width / buttons) - 1 wide: 641 /
// 8 is 80.125, which gives 80 and then 79, and 100 / 3 gives 33 and then 32.
struct AlignCase
{
    int width;
    int buttons;
    int expectedWidth;
};

TEST_F(KitButtonTest, TabStripGivesEveryButtonTheSameWidthSideBySide)
{
    const AlignCase cases[] = {{400, 4, 99}, {100, 3, 32}, {900, 9, 99}, {50, 1, 49}, {641, 8, 79}};
    for (const AlignCase &c : cases) {
        QXDMTabViewReplacementContainerView strip;
        for (int i = 0; i < c.buttons; ++i)
            new QXDMTabViewReplacementButton(&strip);
        strip.resize(c.width, 28);
        strip.align();
        // Direct children come in the order of their creation, so child k is expected at k times
        // the width, without gaps. The pixels left over gather at the right end: 400 - 4 * 99
        // leaves 4.
        const QList<QWidget *> children = strip.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(children.size(), c.buttons);
        for (int k = 0; k < c.buttons; ++k) {
            EXPECT_EQ(children[k]->width(), c.expectedWidth) << c.width << "/" << c.buttons;
            EXPECT_EQ(children[k]->x(), k * c.expectedWidth) << c.width << "/" << c.buttons;
            EXPECT_EQ(children[k]->height(), 28);
        }
        // Resizing a shown strip keeps the widths equal.
        strip.show();
        strip.resize(c.width * 2, 28);
        // Nothing calls align() after this resize, so the new width must reach the buttons through
        // the strip itself. For 100 and 3 buttons the doubled strip gives floor(66.67) - 1 = 65.
        EXPECT_EQ(children.last()->width(), int(std::floor(c.width * 2.0 / c.buttons)) - 1);
    }
}

TEST_F(KitButtonTest, TabStripWithoutButtonsDoesNothing)
{
    QXDMTabViewReplacementContainerView strip;
    strip.resize(300, 28);
    // With no buttons there is no number to divide the width by, and with no tab view there is no
    // page to turn to. Each of these calls has to cope with that.
    strip.align();
    strip.wake();
    EXPECT_EQ(strip.tabViewButton(0), nullptr);
    strip.selectMainTabViewViewIndex(0);
    EXPECT_EQ(strip.tabViewIndex(), 0);
}

// Builds the state the cell is asked about. Selected is expressed as not enabled, just as the
// strip disables its chosen button, and pressed becomes highlighted.
QXCellState tabState(bool selected, bool pressed = false)
{
    QXCellState state;
    state.enabled = !selected;
    state.highlighted = pressed;
    return state;
}

TEST_F(KitButtonTest, TabShadeFollowsTheStripsBackgroundTag)
{
    // Tags 1 to 3 have shades of their own, while 0 and 7 show that other values fall back to 0.2.
    const QPair<int, double> cases[] = {{1, 0.125}, {2, 0.075}, {3, 0.0}, {0, 0.2}, {7, 0.2}};
    for (const auto &[tag, fraction] : cases) {
        QXDMTabViewReplacementContainerView strip;
        // The tag is set on the strip alone; after wake() the button's cell must hold it too.
        strip.setProperty("backgroundTag", tag);
        auto *button = new QXDMTabViewReplacementButton(&strip);
        strip.wake();
        EXPECT_EQ(button->tabCell()->backgroundTag(), unsigned(tag));
        EXPECT_DOUBLE_EQ(button->tabCell()->baseShadeFraction(), fraction) << tag;
        const auto face = button->tabCell()->faceWithFrame(QRectF(0, 0, 100, 28), button, tabState(false));
        // The fraction is the share of black mixed into the control background, so a larger one
        // gives a darker face.
        const QColor expected = KitColors::blended(KitColors::controlBackground(button), fraction, Qt::black);
        EXPECT_EQ(face.fill.rgba(), expected.rgba()) << tag;
    }
    // backgroundTag 3: exactly the control background.
    QXDMInverseTabButtonCell cell;
    cell.setBackgroundTag(3);
    EXPECT_EQ(cell.faceWithFrame(QRectF(0, 0, 100, 28), nullptr, tabState(false)).fill.rgb(),
              KitColors::controlBackground(nullptr).rgb());
}

TEST_F(KitButtonTest, TabFacesForEachStateInTheLightAndTheDarkAppearance)
{
    // The light pass has to come first, because nothing in the loop switches the dark appearance
    // off again.
    for (const bool dark : {false, true}) {
        if (dark)
            useDarkAppearance();
        ASSERT_EQ(QXDMInverseTabButtonCell::isDarkAppearance(nullptr), dark);
        QXDMInverseTabButtonCell cell;
        const QRectF frame(0, 0, 100, 28);
        const QColor edge = KitColors::tertiaryLabel(nullptr);

        const auto rest = cell.faceWithFrame(frame, nullptr, tabState(false));
        EXPECT_EQ(rest.rect, QRectF(0, 1, 99, 26));
        // QColor stores its channels as 16-bit integers, so an alpha can come back slightly
        // rounded and is compared with a tolerance.
        EXPECT_NEAR(rest.rightEdgeColor.alphaF(), dark ? 0.375 : 0.475, 0.01);
        EXPECT_NEAR(rest.bottomLineColor.alphaF(), dark ? 0.175 : edge.alphaF(), 0.01);

        // Hover stays on until setIsHover(false) below, so the pressed and the first selected face
        // are also those of a tab under the pointer.
        cell.setIsHover(true);
        const auto hovered = cell.faceWithFrame(frame, nullptr, tabState(false));
        EXPECT_EQ(hovered.rect, QRectF(0, 1, 100, 26)) << "hover widens the face by one point";
        EXPECT_EQ(hovered.fill.rgb(),
                  KitColors::blended(KitColors::controlBackground(nullptr), 0.125, Qt::white).rgb());
        EXPECT_TRUE(hovered.rightEdgeColor.isValid());

        const auto pressed = cell.faceWithFrame(frame, nullptr, tabState(false, true));
        EXPECT_FALSE(pressed.fill.isValid());
        EXPECT_FALSE(pressed.rightEdgeColor.isValid());
        EXPECT_TRUE(pressed.bottomLineColor.isValid());

        // The selected tab: unpainted, no bottom line, its right edge gone under the pointer.
        const auto selectedHovered = cell.faceWithFrame(frame, nullptr, tabState(true));
        EXPECT_FALSE(selectedHovered.fill.isValid());
        EXPECT_FALSE(selectedHovered.rightEdgeColor.isValid());
        EXPECT_FALSE(selectedHovered.bottomLineColor.isValid());
        cell.setIsHover(false);
        const auto selected = cell.faceWithFrame(frame, nullptr, tabState(true));
        // In the dark appearance the edge of a selected tab is fainter than that of an unselected
        // one, 0.175 against 0.375; in the light one both have 0.475.
        EXPECT_NEAR(selected.rightEdgeColor.alphaF(), dark ? 0.175 : 0.475, 0.01);
        EXPECT_FALSE(selected.bottomLineColor.isValid());
    }
}

// Being disabled means being selected here, so the disabled state gets the stronger title and
// image, the reverse of an ordinary disabled control.
TEST_F(KitButtonTest, TabTitlesAreLightWhenUnselectedAndMediumWhenSelected)
{
    QXDMInverseTabButtonCell cell;
    EXPECT_EQ(cell.titleFontForState(tabState(false)).weight(), QFont::Light);
    EXPECT_EQ(cell.titleFontForState(tabState(true)).weight(), QFont::Medium);
    EXPECT_EQ(cell.titleFontForState(tabState(true)).pixelSize(), 11);
    EXPECT_EQ(cell.titleColor(nullptr, tabState(true)), KitColors::label(nullptr));
    EXPECT_NEAR(cell.titleColor(nullptr, tabState(false)).alphaF(), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(cell.imageOpacity(tabState(false)), 0.2);
    EXPECT_DOUBLE_EQ(cell.imageOpacity(tabState(true)), 0.6);
}

TEST_F(KitButtonTest, TabButtonsHoverLocaliseAndFollowTheEditorsTests)
{
    StripWindow w(2, 2);
    auto *button = static_cast<QXDMTabViewReplacementButton *>(w.strip->tabViewButton(1));
    enter(button);
    EXPECT_TRUE(button->tabCell()->isHover());
    leave(button);
    EXPECT_FALSE(button->tabCell()->isHover());

    QXDMTabViewReplacementContainerView strip;
    auto *tab = new QXDMTabViewReplacementButton(&strip);
    tab->setText(QStringLiteral("PAGE_KEY"));
    tab->setToolTip(QStringLiteral("TIP_KEY"));
    auto *imageOnly = new QXDMTabViewReplacementButton(&strip);
    imageOnly->setText(QStringLiteral("PAGE_KEY"));
    imageOnly->setToolTip(QStringLiteral("TIP_KEY"));
    // An image-only button keeps its key as text, while its tool tip is still translated. The
    // property is set before wake(), which does the translating.
    imageOnly->setProperty("imagePosition", int(QXCellButton::ImageOnly));
    strip.wake();
    EXPECT_EQ(tab->text(), QStringLiteral("Seite"));
    EXPECT_EQ(tab->toolTip(), QStringLiteral("Hinweis"));
    EXPECT_EQ(imageOnly->text(), QStringLiteral("PAGE_KEY"));
    EXPECT_EQ(imageOnly->toolTip(), QStringLiteral("Hinweis"));
    // TIP_KEY is absent from this table, so only the title is checked afterwards. Blatt can be
    // found only if the button looks up PAGE_KEY again and not the Seite it shows.
    writeTexts({{"PAGE_KEY", "Blatt"}});
    testLocalization();
    EXPECT_EQ(tab->text(), QStringLiteral("Blatt"));
}

} // namespace
