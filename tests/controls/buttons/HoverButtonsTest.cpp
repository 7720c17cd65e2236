/*
 * Checks how the hover buttons choose colours, fonts and layout, and how they react to pointer,
 * keyboard and localisation. Colours are asked from a button's cell, which combines the enabled
 * and pressed flags of a QXCellState with a hover flag kept in the cell. Tests set that flag
 * directly, or send pointer events to a button and read it back. Others render the widget and
 * probe single pixels. In these tests a disabled button is the chosen one, so it has a look of its
 * own. Localisation tests set a key as the text, wake the button and expect the translation.
 */
#include "controls/QXButtonContainerView.h"
#include "controls/QXLinkButtonContainerView.h"
#include "controls/buttons/KitButtonTestSupport.h"
#include "controls/buttons/KitColors.h"
#include "controls/buttons/QXGrayedTextCheckBox.h"
#include "controls/buttons/QXHoverButton.h"
#include "controls/buttons/QXHoverButtonCell.h"
#include "controls/buttons/QXRounddButton.h"

#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using KitColors::grey;

// Fields other than these two keep their defaults. Hover is not part of the state; it is set on
// the cell.
QXCellState stateOf(bool enabled, bool highlighted)
{
    QXCellState state;
    state.enabled = enabled;
    state.highlighted = highlighted;
    return state;
}

// What the widget paints itself, on transparency.
QImage painted(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground, which is on by default. With it
    // the palette background would fill the image and the tests for alpha 0 would fail.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Colours compared by their components, so that two ways of making the same colour agree.
void expectColor(const QColor &actual, const QColor &expected, const std::string &what)
{
    // An invalid colour means that no face is drawn, which differs from a valid colour with alpha
    // 0. The ASSERT leaves just this helper; the calling test goes on with its next check.
    ASSERT_EQ(actual.isValid(), expected.isValid()) << what;
    if (!expected.isValid())
        return;
    // The tolerance is a little more than one 8-bit step, 1 / 255 = 0.0039.
    EXPECT_NEAR(actual.redF(), expected.redF(), 0.005) << what;
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 0.005) << what;
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 0.005) << what;
    EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 0.005) << what;
}

struct FaceCase
{
    const char *name;
    bool enabled;
    bool highlighted;
    // Goes to the cell through setIsHover, while the two flags above go into the state.
    bool hover;
    QColor face;
};

TEST_F(KitButtonTest, PlainHoverFaceFollowsEnabledPressedAndHover)
{
    // Pressing is not consulted while enabled; a disabled button is filled, never dimmed.
    const FaceCase cases[] = {
        {"enabled at rest", true, false, false, grey(0.575, 0.0)},
        {"enabled hovered", true, false, true, grey(0.6, 0.2)},
        {"enabled pressed while hovered", true, true, true, grey(0.6, 0.2)},
        {"enabled pressed away", true, true, false, grey(0.575, 0.0)},
        {"disabled pressed", false, true, true, grey(0.4)},
        {"disabled hovered", false, false, true, grey(0.6, 0.5)},
        {"disabled at rest", false, false, false, grey(0.575)},
    };
    // The green cell has to give the same faces as the plain one, so both run through one table.
    // The casts give the braced list a single element type.
    for (const FaceCase &c : cases) {
        for (QXHoverButtonCell *cell : {static_cast<QXHoverButtonCell *>(new QXHoverButtonCell),
                                        static_cast<QXHoverButtonCell *>(new QXGreenHoverButtonCell)}) {
            cell->setIsHover(c.hover);
            expectColor(cell->bezelColor(nullptr, stateOf(c.enabled, c.highlighted)), c.face, c.name);
            delete cell;
        }
    }
}

// The green cell differs from the plain one in the image of an enabled button; its title, and its
// image when disabled, use the plain colours.
TEST_F(KitButtonTest, PlainHoverContentIsDarkGrayOrWhiteAndGreenOnlyForTheGreenImage)
{
    QXHoverButtonCell plain;
    QXGreenHoverButtonCell green;
    expectColor(plain.imageTint(nullptr, stateOf(true, false)), KitColors::darkGray(), "plain image");
    expectColor(plain.titleColor(nullptr, stateOf(true, false)), KitColors::darkGray(), "plain title");
    expectColor(plain.imageTint(nullptr, stateOf(false, false)), Qt::white, "chosen image");
    expectColor(plain.titleColor(nullptr, stateOf(false, false)), Qt::white, "chosen title");
    expectColor(green.imageTint(nullptr, stateOf(true, false)), QColor::fromRgbF(0.438f, 0.7f, 0.009f), "green");
    expectColor(green.titleColor(nullptr, stateOf(true, false)), KitColors::darkGray(), "green title");
    expectColor(green.imageTint(nullptr, stateOf(false, false)), Qt::white, "green chosen");
    EXPECT_EQ(plain.titleFont().pixelSize(), 13);
}

TEST_F(KitButtonTest, DarkModeHoverFaceInTheLightAndTheDarkAppearance)
{
    QXDMHoverButton button;
    auto *cell = button.cell();
    // Light has to come first: the loop switches to the dark appearance and has no step that
    // switches back.
    for (const bool dark : {false, true}) {
        if (dark)
            useDarkAppearance();
        // Read again in each round, because the window background depends on the appearance.
        // Hovered faces are blended from it toward black in the light appearance and toward white
        // in the dark one.
        const QColor base = KitColors::windowBackground(&button);
        const QColor toward = dark ? QColor(Qt::white) : QColor(Qt::black);
        // Unlike the plain cell, a disabled button loses its fill while hovered, but a press still
        // gives it one. At rest the disabled face is the window background itself in light, and a
        // blend of it with black in dark.
        const FaceCase cases[] = {
            {"hovered pressed", true, true, true, KitColors::blended(base, dark ? 0.125 : 0.4225, toward)},
            {"hovered", true, false, true, KitColors::blended(base, dark ? 0.075 : 0.3225, toward)},
            {"at rest", true, false, false, QColor(Qt::transparent)},
            {"disabled pressed", false, true, false, KitColors::unemphasizedSelectedContentBackground(&button)},
            {"disabled hovered", false, false, true, QColor(Qt::transparent)},
            {"disabled", false, false, false, dark ? KitColors::blended(base, 0.325, Qt::black) : base},
        };
        for (const FaceCase &c : cases) {
            cell->setIsHover(c.hover);
            expectColor(cell->bezelColor(&button, stateOf(c.enabled, c.highlighted)), c.face,
                        std::string(c.name) + (dark ? " dark" : " light"));
        }
        cell->setIsHover(false);
        expectColor(cell->titleColor(&button, stateOf(false, false)), KitColors::controlAccent(&button), "chosen");
        expectColor(cell->imageTint(&button, stateOf(true, false)), KitColors::gray(), "resting image");
        cell->setIsHover(true);
        expectColor(cell->titleColor(&button, stateOf(true, false)), Qt::white, "hovered title");
    }
}

TEST_F(KitButtonTest, RoundedFacesOnlyWhileEnabledAndTheDarkOneIgnoresPressing)
{
    // This cell is asked without a button, while the dark-mode one gets its button, against which
    // the expected colours are looked up too.
    QXHoverRoundedButtonCell rounded;
    QXDMHoverRoundedButton dmButton;
    auto *dm = dmButton.cell();
    const QColor light = KitColors::controlLightHighlight(&dmButton);
    for (const bool hover : {false, true}) {
        rounded.setIsHover(hover);
        dm->setIsHover(hover);
        // No face at all while disabled, hovered or not, and for the dark-mode cell not even when
        // pressed.
        EXPECT_FALSE(rounded.bezelColor(nullptr, stateOf(false, false)).isValid());
        EXPECT_FALSE(dm->bezelColor(&dmButton, stateOf(false, true)).isValid());
    }
    rounded.setIsHover(false);
    expectColor(rounded.bezelColor(nullptr, stateOf(true, false)), grey(0.575), "rest");
    expectColor(rounded.bezelColor(nullptr, stateOf(true, true)), grey(0.4), "pressed");
    rounded.setIsHover(true);
    expectColor(rounded.bezelColor(nullptr, stateOf(true, false)), grey(0.6, 0.5), "hover");

    dm->setIsHover(false);
    const QColor rest = dm->bezelColor(&dmButton, stateOf(true, false));
    expectColor(rest, KitColors::blended(light, 0.625, Qt::black), "dm rest");
    // Pressing brings the resting colour back, so under the pointer the face changes from the
    // 0.425 blend to the 0.625 one.
    expectColor(dm->bezelColor(&dmButton, stateOf(true, true)), rest, "dm pressed looks like rest");
    dm->setIsHover(true);
    expectColor(dm->bezelColor(&dmButton, stateOf(true, false)), KitColors::blended(light, 0.425, Qt::black),
                "dm hover");
    expectColor(dm->bezelColor(&dmButton, stateOf(true, true)), rest, "dm pressed under the pointer");

    // Without a face behind it, white would be hard to see; the disabled title and image are dark
    // grey instead.
    expectColor(rounded.titleColor(nullptr, stateOf(false, false)), KitColors::darkGray(), "disabled title");
    expectColor(rounded.imageTint(nullptr, stateOf(false, false)), KitColors::darkGray(), "disabled image");
    expectColor(rounded.titleColor(nullptr, stateOf(true, false)), Qt::white, "title");
}

TEST_F(KitButtonTest, SizeTagChoosesTheSmallBoldTitleOfTheRoundedButtons)
{
    QXHoverRoundedButton rounded;
    QXDMHoverRoundedButton dm;
    EXPECT_EQ(rounded.cell()->titleFont().pixelSize(), 13);
    EXPECT_TRUE(rounded.cell()->titleFont().bold());
    // The tag is set as a property by name on the button, and has to arrive in its cell, where it
    // selects the font size: 13 pixels by default, 10 for tag 1.
    rounded.setProperty("sizeTag", 1);
    dm.setProperty("sizeTag", 1);
    EXPECT_EQ(rounded.cell()->sizeTag(), 1u);
    EXPECT_EQ(rounded.cell()->titleFont().pixelSize(), 10);
    EXPECT_EQ(dm.cell()->titleFont().pixelSize(), 10);
    expectColor(dm.cell()->titleColor(&dm, stateOf(true, false)), KitColors::controlLightHighlight(&dm),
                "small dm title");
    // Going back to 0 shows that the title colour follows the current tag and is not fixed by the
    // first one set.
    dm.setProperty("sizeTag", 0);
    expectColor(dm.cell()->titleColor(&dm, stateOf(true, false)),
                KitColors::blended(Qt::white, 0.025, KitColors::darkGray()), "dm title");
}

TEST_F(KitButtonTest, AlignTagOneSetsTheTitleLeft)
{
    QXHoverButton button;
    button.setText(QStringLiteral("Abc"));
    button.resize(200, 24);
    EXPECT_TRUE(button.cell()->titleAlignment() & Qt::AlignHCenter);
    button.setProperty("alignTag", 1);
    EXPECT_EQ(button.cell()->alignTag(), 1u);
    EXPECT_TRUE(button.cell()->titleAlignment() & Qt::AlignLeft);
    // The title of a 200 pixel wide button has to start near its left edge, so the alignment also
    // reaches the layout.
    EXPECT_LT(button.titleRect().left(), 10);
    // Tag 2 centres again, so a nonzero tag is not enough to move the title left.
    button.setProperty("alignTag", 2);
    EXPECT_TRUE(button.cell()->titleAlignment() & Qt::AlignHCenter);
}

// Every hover button, and the states it passes through while the pointer comes and goes.
template<typename Button>
void expectHoverFollowsThePointer()
{
    Button button;
    button.setText(QStringLiteral("Abc"));
    // The button is never shown here: the enter and leave helpers act on it directly, without a
    // window or a real pointer.
    EXPECT_FALSE(button.cell()->isHover());
    KitButtonTest::enter(&button);
    EXPECT_TRUE(button.cell()->isHover());
    KitButtonTest::leave(&button);
    EXPECT_FALSE(button.cell()->isHover());
    // The chosen (disabled) button hovers too: its face changes under the pointer.
    button.setEnabled(false);
    KitButtonTest::enter(&button);
    EXPECT_TRUE(button.cell()->isHover());
    KitButtonTest::leave(&button);
    EXPECT_FALSE(button.cell()->isHover());
}

TEST_F(KitButtonTest, HoverFlagFollowsEnteringAndLeavingEnabledOrNot)
{
    expectHoverFollowsThePointer<QXHoverButton>();
    expectHoverFollowsThePointer<QXDMHoverButton>();
    expectHoverFollowsThePointer<QXGreenHoverButton>();
    expectHoverFollowsThePointer<QXHoverRoundedButton>();
    expectHoverFollowsThePointer<QXDMHoverRoundedButton>();
}

TEST_F(KitButtonTest, PointerMovesOverAShownButtonSetAndClearTheHoverFace)
{
    QWidget window;
    window.resize(200, 80);
    auto *button = new QXHoverButton(&window);
    button->setGeometry(10, 10, 80, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Starts the pointer outside, so that the next move really enters the button. The button
    // covers x 10 to 90 and y 10 to 34 of the window, and its own point (40, 12) is (50, 22)
    // there.
    QTest::mouseMove(&window, QPoint(150, 60));
    QTest::mouseMove(button, QPoint(40, 12));
    EXPECT_TRUE(button->cell()->isHover());
    QTest::mouseMove(&window, QPoint(150, 60));
    EXPECT_FALSE(button->cell()->isHover());
}

TEST_F(KitButtonTest, AHiddenButtonForgetsTheHover)
{
    QWidget window;
    auto *button = new QXDMHoverButton(&window);
    window.show();
    enter(button);
    ASSERT_TRUE(button->cell()->isHover());
    // No leave is sent by the test, so hiding alone has to clear the flag. Otherwise the button
    // would come back with its hover face.
    button->hide();
    EXPECT_FALSE(button->cell()->isHover());
}

TEST_F(KitButtonTest, ClicksReachOnlyEnabledButtons)
{
    QXHoverButton button;
    button.setText(QStringLiteral("Abc"));
    button.resize(80, 24);
    // The spy keeps counting across both clicks, so the unchanged 1 after the second shows that a
    // disabled button stays silent, although it does hover.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(KitButtonTest, KeyboardFocusShowsTheFocusRingAndTheSpaceBarClicks)
{
    QWidget window;
    auto *first = new QXHoverButton(&window);
    auto *second = new QXHoverButton(&window);
    second->move(0, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus is given to a widget only in the active window, so the checks below depend on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The reason for the focus decides about the ring: focus by mouse shows none, focus by Tab
    // does.
    first->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(first->cellState().showsFirstResponder) << "no ring after a click";
    // Tab follows the order of creation, so it leads from first to second.
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(second->cellState().showsFirstResponder);
    EXPECT_FALSE(first->cellState().showsFirstResponder);
    QSignalSpy clicked(second, &QAbstractButton::clicked);
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(KitButtonTest, ARoundedButtonKeepsTheKeyboardShortcutItsLayoutGaveIt)
{
    QWidget window;
    auto *button = new QXDMHoverRoundedButton(&window);
    button->setText(QStringLiteral("Abc"));
    // Must come after setText: QAbstractButton::setText replaces the shortcut with the mnemonic of
    // the new text, which clears it when there is none.
    button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The key goes to the window and not to the button, so it has to be found as a shortcut.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    // Qt answers a shortcut with an animated click, whose release comes a moment after the press,
    // so the signal may arrive after keyClick has returned.
    EXPECT_TRUE(clicked.count() == 1 || clicked.wait(1000));
}

TEST_F(KitButtonTest, TheFaceIsPaintedByState)
{
    // Away from the title: the enabled button shows nothing, the chosen one grey 0.575.
    QXHoverButton button;
    button.resize(60, 24);
    const QPoint probe(3, 12);
    QImage rest = painted(button);
    // The resting face has alpha 0, so nothing is left on the transparent image.
    EXPECT_EQ(qAlpha(rest.pixel(probe)), 0);
    button.setEnabled(false);
    const QColor chosen = painted(button).pixelColor(probe);
    // The pixel has 8-bit components: 0.575 * 255 = 146.6 is stored as 147, which reads back as
    // 0.576.
    EXPECT_NEAR(chosen.redF(), 0.575, 0.01);
    EXPECT_EQ(chosen.alpha(), 255);
    // The inset frame leaves the top row free.
    EXPECT_EQ(qAlpha(painted(button).pixel(3, 0)), 0);
}

TEST_F(KitButtonTest, TheImageIsTintedByStateAndCentredWhenItIsAlone)
{
    QXHoverButton button;
    QImage glyph(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A black glyph, so that the dark grey and white pixels below can come only from the tint.
    glyph.fill(Qt::black);
    button.setIcon(QIcon(QPixmap::fromImage(glyph)));
    button.setIconSize(QSize(16, 16));
    button.setText(QStringLiteral("Abc"));
    button.setProperty("imagePosition", int(QXCellButton::ImageOnly));
    button.resize(40, 24);
    // Centred in 40 by 24: x = (40 - 16) / 2 = 12 and y = (24 - 16) / 2 = 4. The pixel (20, 12)
    // probed below is the middle of the image.
    EXPECT_EQ(button.imageRect(), QRectF(12, 4, 16, 16));
    // The text is still set; the image position alone removes the title from the layout.
    EXPECT_TRUE(button.titleRect().isNull());
    const QColor resting = painted(button).pixelColor(20, 12);
    EXPECT_NEAR(resting.redF(), KitColors::darkGray().redF(), 0.01);
    button.setEnabled(false);
    EXPECT_EQ(painted(button).pixelColor(20, 12), QColor(Qt::white));

    // Beside a title the image sits left of it, and the title after the image.
    button.setProperty("imagePosition", int(QXCellButton::ImageLeft));
    // Left alignment keeps the title close to the image, which makes the comparison of their edges
    // a strict one.
    button.setProperty("alignTag", 1);
    button.resize(120, 24);
    EXPECT_EQ(button.imageRect().left(), 6);
    EXPECT_GE(button.titleRect().left(), button.imageRect().right());
}

TEST_F(KitButtonTest, ButtonsLocaliseTitleAndToolTipAndFollowTheEditorsTests)
{
    QWidget parent;
    auto *button = new QXHoverButton(&parent);
    button->setText(QStringLiteral("PAGE_KEY"));
    button->setToolTip(QStringLiteral("TIP_KEY"));
    // Waking replaces the keys in the text and the tool tip with their translations.
    button->wake();
    EXPECT_EQ(button->text(), QStringLiteral("Seite"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Hinweis"));
    // A second localize shows the same key's text again.
    button->localize();
    EXPECT_EQ(button->text(), QStringLiteral("Seite"));
    // The key is kept in this property, because after the first localisation the text no longer
    // holds it. Looking up the shown text instead would not find a translation.
    EXPECT_EQ(button->property("_oldBaseString").toString(), QStringLiteral("PAGE_KEY"));

    // New translations under the same keys: the button can reach them only through the keys it
    // kept.
    writeTexts({{"PAGE_KEY", "Blatt"}, {"TIP_KEY", "Tipp"}});
    testLocalization();
    EXPECT_EQ(button->text(), QStringLiteral("Blatt"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Tipp"));
}

TEST_F(KitButtonTest, InsideAButtonContainerTheContainerAloneLocalisesTheButton)
{
    // A container that lines nothing up (alignTag 0) localises nothing: the button keeps its
    // key, since it leaves its texts to the container. A link container is no button container.
    QXButtonContainerView container;
    auto *contained = new QXHoverButton(&container);
    contained->setText(QStringLiteral("PAGE_KEY"));
    QXLinkButtonContainerView links;
    auto *linked = new QXHoverButton(&links);
    linked->setText(QStringLiteral("PAGE_KEY"));
    // Waking comes after the buttons have their parents and texts, since both decide what is
    // localised.
    QXNibAwaking::wakeTree(&container);
    QXNibAwaking::wakeTree(&links);
    EXPECT_TRUE(contained->isInButtonContainer());
    EXPECT_FALSE(linked->isInButtonContainer());
    EXPECT_EQ(contained->text(), QStringLiteral("PAGE_KEY"));
    EXPECT_EQ(linked->text(), QStringLiteral("Seite"));
    // A later round of localisation has to leave the contained button alone as well, not only the
    // first waking.
    testLocalization();
    EXPECT_EQ(contained->text(), QStringLiteral("PAGE_KEY"));

    // A container that lines its buttons up localises them through their localize.
    QXButtonContainerView row;
    // The difference from the first container is this tag: with 2 instead of 0 the same wakeTree
    // call turns the key into its translation.
    row.setAlignTag(2);
    row.resize(300, 30);
    auto *rowButton = new QXHoverButton(&row);
    rowButton->setText(QStringLiteral("PAGE_KEY"));
    QXNibAwaking::wakeTree(&row);
    EXPECT_EQ(rowButton->text(), QStringLiteral("Seite"));
}

TEST_F(KitButtonTest, AnImageOnlyButtonKeepsItsTitleButLocalisesItsToolTip)
{
    QXDMHoverButton button;
    button.setText(QStringLiteral("PAGE_KEY"));
    button.setToolTip(QStringLiteral("TIP_KEY"));
    // Has to be set before waking, which would otherwise translate the title as for an ordinary
    // button.
    button.setProperty("imagePosition", int(QXCellButton::ImageOnly));
    button.wake();
    EXPECT_EQ(button.text(), QStringLiteral("PAGE_KEY"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Hinweis"));
    EXPECT_FALSE(button.showsTitle());
}

TEST_F(KitButtonTest, GrayedCheckBoxDrawsItsTitleGreyAndBoldAndLocalises)
{
    QXGrayedTextCheckBox box;
    box.setText(QStringLiteral("PAGE_KEY"));
    box.wake();
    EXPECT_EQ(box.text(), QStringLiteral("Seite"));
    QXCellState enabled;
    // The title has the colour of disabled text in a default state too, while the box itself still
    // takes clicks, as the end of the test shows.
    expectColor(box.cell()->titleColor(&box, enabled), KitColors::disabledControlText(&box), "title");
    EXPECT_TRUE(box.cell()->titleFont().bold());
    EXPECT_EQ(box.cell()->titleFont().pixelSize(), 13);
    QSignalSpy toggled(&box, &QAbstractButton::toggled);
    // The click is aimed at half the height, 6 pixels from the left, so the box first takes its
    // natural size.
    box.resize(box.sizeHint());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    EXPECT_EQ(toggled.count(), 1);
}

TEST_F(KitButtonTest, RoundButtonDrawsItsDiscAtTheSamePlaceWhateverItsFrame)
{
    // The second frame is much larger, yet the same pixels are probed. A disc centred in 60 by 40
    // would lie around (30, 20) instead of (9, 8).
    for (const QSize size : {QSize(18, 16), QSize(60, 40)}) {
        QXRounddButton button;
        button.resize(size);
        const QColor rest = painted(button).pixelColor(9, 8);
        EXPECT_NEAR(rest.redF(), 0.908, 0.01) << size.width();
        button.setDown(true);
        const QColor pressed = painted(button).pixelColor(9, 8);
        // Pressing darkens the disc by 0.2, from 0.908 to 0.708.
        EXPECT_NEAR(pressed.redF(), 0.708, 0.01) << size.width();
        // The bottom right pixel of an 18 by 16 frame, which a disc does not reach; in the larger
        // frame it shows that the disc has not grown.
        EXPECT_EQ(qAlpha(painted(button).pixel(17, 15)), 0) << "outside the disc";
    }
}

} // namespace
