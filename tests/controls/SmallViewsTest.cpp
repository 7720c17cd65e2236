/*
 * Checks a set of small widgets through what they paint and how they react to properties,
 * palettes, clicks and being disabled. Painted results are read as single pixels from an
 * off-screen image, mostly with a tolerance for rounding. Properties are set by name, the way a
 * layout file sets them, to show that the value reaches the opacity or the drawing. Objects that
 * change hands are watched through QPointer, and the test that changes the application's palette
 * puts it back before it ends.
 */
#include "ControlsTestSupport.h"
#include "controls/Appearance.h"
#include "controls/QXAlphaImageView.h"
#include "controls/QXBox.h"
#include "controls/QXClickThruView.h"
#include "controls/QXDatePicker.h"
#include "controls/QXReccesedShadowView.h"
#include "controls/QXSplitView.h"
#include "controls/QXZelvarKindView.h"
#include "controls/SplitViewAnimation.h"
#include "controls/ViewAlpha.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The widget's own drawing over `under`, without the window background.
QImage rendered(QWidget &widget, const QColor &under = Qt::transparent)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined memory, so it must be filled first. DrawChildren without
    // DrawWindowBackground leaves unpainted pixels at this colour, which lets tests read the
    // widget's own alpha.
    image.fill(under);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(SplitViewTest, TheDividerFollowsTheControlBackgroundAndTheHiddenOneStaysWhite)
{
    struct Case
    {
        const char *what;
        QColor base;
        bool hidden;
        QColor divider;
    };
    // The visible divider is 0.8 times the base colour: white gives 0.8, and a base of 40 gives
    // 0.8 * 40 / 255, about 0.125. The hidden divider is expected white on both bases, so it does
    // not follow the palette.
    for (const Case &c : {
             Case{"light", Qt::white, false, QColor::fromRgbF(0.8f, 0.8f, 0.8f)},
             Case{"dark", QColor(40, 40, 40), false,
                  QColor::fromRgbF(0.8f * 40 / 255, 0.8f * 40 / 255, 0.8f * 40 / 255)},
             Case{"hidden, light", Qt::white, true, Qt::white},
             Case{"hidden, dark", QColor(40, 40, 40), true, Qt::white},
         }) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QXSplitView> split(c.hidden ? new QXHiddenSplitView : new QXSplitView);
        split->setPalette(paletteWithBase(c.base, Qt::black));
        split->setHandleWidth(3);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        split->resize(200, 50);
        // The two panes and the 3 pixel handle fill the width exactly: 100 + 97 + 3 = 200.
        split->setSizes({100, 97});
        split->show();
        const QImage image = rendered(*split);
        // QSplitter numbers a handle by the pane to its right and keeps handle 0 hidden, so the
        // one between the two panes is number 1.
        const QRect handle = split->handle(1)->geometry();
        const QColor painted = image.pixelColor(handle.center());
        EXPECT_NEAR(painted.redF(), c.divider.redF(), 0.01);
        EXPECT_NEAR(painted.blueF(), c.divider.blueF(), 0.01);
    }
}

TEST(AlphaImageViewTest, TheAlphaAttributeSetsTheOpacityAndNoValueIsInvisible)
{
    QXAlphaImageView unset;
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(&unset), 0.0) << "no alpha in the layout: invisible";

    QXAlphaImageView view;
    view.setProperty("alpha", 0.4);
    EXPECT_NEAR(ViewAlpha::alphaValue(&view), 0.4, 1e-6);
    view.setProperty("alpha", 1.0);
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(&view), 1.0);
    EXPECT_EQ(view.graphicsEffect(), nullptr) << "a fully shown view paints without the opacity pass";
    // Values above the range are clamped: 3.0 reads back as 1.0.
    view.setProperty("alpha", 3.0);
    EXPECT_DOUBLE_EQ(view.alpha(), 1.0);
}

TEST(DatePickerTest, ADisabledPickerDrawsAtHalfOpacityAndReturnsWhenEnabled)
{
    QWidget parent;
    auto *picker = new QXDatePicker(&parent);
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(picker), 1.0);
    picker->setEnabled(false);
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(picker), 0.5);
    picker->setEnabled(true);
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(picker), 1.0);
    // Disabled with its container, as the search popover's period does.
    parent.setEnabled(false);
    // The picker's own enabled flag was not touched here. Qt passes the parent's change on to its
    // children, so the opacity has to follow the effective state and not just direct calls of
    // setEnabled.
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(picker), 0.5);
    parent.setEnabled(true);
    EXPECT_DOUBLE_EQ(ViewAlpha::alphaValue(picker), 1.0);
}

// Counts the presses that reach it after its children let them pass.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // Leaves out the base call, which would ignore the event and let it travel on, so the press is
    // counted and ends here.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

TEST(ClickThruViewTest, AClickFocusesTheFrontmostSiblingAndStillTakesItsOwnCourse)
{
    PressCounter superview;
    superview.resize(300, 200);
    // Siblings stack in the order they are created: back, then front, then the click-through view
    // over both. The point (60, 60) lies in both fields, while (250, 150) lies in the back one
    // alone.
    auto *back = new QLineEdit(&superview);
    back->setGeometry(0, 0, 300, 200);
    auto *front = new QLineEdit(&superview);
    front->setGeometry(50, 50, 100, 40);
    auto *view = new QXClickThruView(&superview);
    view->setGeometry(0, 0, 300, 200);
    superview.show();
    QApplication::setActiveWindow(&superview);
    // hasFocus is true just inside the active window, so the focus checks below depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&superview));

    EXPECT_EQ(QXClickThruView::findNextSiblingBelowEventLocation(view, QPoint(60, 60)), front);
    EXPECT_EQ(QXClickThruView::findNextSiblingBelowEventLocation(view, QPoint(250, 150)), back);
    front->hide();
    EXPECT_EQ(QXClickThruView::findNextSiblingBelowEventLocation(view, QPoint(60, 60)), back)
        << "a hidden sibling is not hit";
    front->show();

    // The click goes to the covering view, not to the field, so the focus can reach the field only
    // through that view. The press counter shows that the same click also travels on to the
    // parent.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(front->hasFocus());
    EXPECT_EQ(superview.presses, 1) << "the base handling passes the click on";
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(250, 150));
    EXPECT_TRUE(back->hasFocus());
    EXPECT_EQ(superview.presses, 2);
}

TEST(ClickThruViewTest, AViewWithoutSiblingsFindsNothing)
{
    QWidget superview;
    auto *view = new QXClickThruView(&superview);
    view->setGeometry(0, 0, 50, 50);
    EXPECT_EQ(QXClickThruView::findNextSiblingBelowEventLocation(view, QPoint(10, 10)), nullptr);
    // This one has no parent at all, so the search must cope with a missing list of siblings as
    // well as with one that holds just the view itself.
    QXClickThruView lonely;
    EXPECT_EQ(QXClickThruView::findNextSiblingBelowEventLocation(&lonely, QPoint(10, 10)), nullptr);
}

// Smallest controller the box test needs: an object that hands out a view. It does not delete the
// view, so the view's lifetime depends on the parent it is given.
class ViewOwner : public QObject
{
public:
    explicit ViewOwner(QWidget *view) : m_view(view) {}
    QWidget *view() const { return m_view; }

private:
    QWidget *m_view;
};

TEST(BoxTest, TheControllersViewFillsTheBoxAndANewControllerReplacesTheOld)
{
    QXBox box;
    box.resize(200, 120);
    auto *first = new ViewOwner(new QWidget);
    box.setViewController(first);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.viewController(), first);
    EXPECT_EQ(box.contentView(), first->view());
    EXPECT_EQ(first->view()->parentWidget(), &box);
    EXPECT_EQ(first->view()->geometry(), box.contentsRect());

    // Both watchers are taken before the replacement, because the plain pointers may dangle
    // afterwards and must not be used again.
    QPointer<QObject> oldController(first);
    QPointer<QWidget> oldView(first->view());
    auto *second = new ViewOwner(new QWidget);
    box.setViewController(second);
    // Objects given to deleteLater are destroyed by the event loop, which is not running here, so
    // their deletion is forced before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldController.isNull()) << "the box owned the old controller";
    EXPECT_TRUE(oldView.isNull());
    EXPECT_EQ(box.contentView(), second->view());
    EXPECT_TRUE(second->view()->isVisible());
}

TEST(ZelvarKindViewTest, KindZeroFadesRedEveryOtherKindFadesGreen)
{
    const QColor red0 = QColor::fromRgbF(0.973f, 0.137f, 0.173f, 0.35f);
    const QColor green0 = QColor::fromRgbF(0.282f, 0.676f, 0.041f, 0.47f);
    struct Case
    {
        QVariant kind;
        QColor from;
        double toAlpha;
    };
    // A missing kind counts as zero and is red. The negative value shows that green is the choice
    // for everything other than zero, not just for positive kinds.
    for (const Case &c : {Case{QVariant(), red0, 0.25}, Case{0, red0, 0.25}, Case{1, green0, 0.35},
                          Case{2, green0, 0.35}, Case{-1, green0, 0.35}}) {
        SCOPED_TRACE(c.kind.isValid() ? c.kind.toString().toStdString() : "no kind");
        const QGradientStops stops = QXZelvarKindView::gradientForKind(c.kind, 100).stops();
        ASSERT_EQ(stops.size(), 2);
        EXPECT_EQ(stops.first().second.rgba(), c.from.rgba());
        EXPECT_NEAR(stops.last().second.alphaF(), c.toAlpha, 1e-3);
        // rgb() leaves the alpha out, so this compares the hue alone, while the start stop above
        // is compared with its alpha.
        EXPECT_EQ(stops.last().second.rgb(), c.from.rgb()) << "one colour that fades";
    }
}

TEST(ZelvarKindViewTest, TheLayoutsKindAttributeReachesTheDrawing)
{
    QXZelvarKindView view;
    view.resize(40, 10);
    view.setProperty("kind", 2);
    EXPECT_EQ(view.kind().toInt(), 2);
    const QImage image = rendered(view);
    // Columns 0 and 39 are the two ends of the 40 pixel width, read at row 5, halfway down.
    const QColor left = image.pixelColor(0, 5);
    const QColor right = image.pixelColor(39, 5);
    EXPECT_GT(left.green(), left.red()) << "kind 2 draws green";
    EXPECT_GT(left.alpha(), right.alpha()) << "fading left to right";
}

TEST(ReccesedShadowViewTest, TheShadowFallsAlongTheLeftEdgeStrongestAtHalfHeight)
{
    QXReccesedShadowView view;
    view.setPalette(paletteWithBase(Qt::white, Qt::black));
    view.resize(120, 400);
    // Painted over white, so an area the view leaves unshaded reads as full lightness 255.
    const QImage image = rendered(view, Qt::white);
    // Row 200 is half of the 400 pixel height, and row 5 is close to the top corner. A smaller
    // lightness means a stronger shadow.
    const int middle = image.pixelColor(0, 200).lightness();
    EXPECT_LT(middle, 250) << "a shadow at the left edge";
    EXPECT_LT(middle, image.pixelColor(0, 5).lightness()) << "weaker toward the corners";
    EXPECT_EQ(image.pixelColor(60, 200).lightness(), 255) << "only the left edge is shaded";
}

TEST(ReccesedShadowViewTest, TheFillFollowsTheControlBackground)
{
    QXReccesedShadowView view;
    view.setPalette(paletteWithBase(QColor(30, 30, 30), Qt::white));
    view.resize(100, 100);
    const QImage image = rendered(view);
    // Column 80 is well away from the shaded left edge, so it shows the fill alone. The image
    // starts transparent here, so the alpha read is that of the view.
    const QColor bottom = image.pixelColor(80, 99);
    EXPECT_NEAR(bottom.red(), 30, 2);
    EXPECT_EQ(bottom.alpha(), 255) << "opaque at the bottom";
    EXPECT_LT(image.pixelColor(80, 0).alpha(), 220) << "a little translucent at the top";
}

TEST(SplitViewAnimationTest, DisabledAnimationOrAHiddenSplitViewResizesAtOnce)
{
    // Each round meets one of the two conditions alone: first a visible splitter with animation
    // off, then a hidden one with animation on.
    for (bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "animation disabled" : "split view hidden");
        AnimationSwitch animation(disabled);
        QSplitter splitter;
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.resize(400, 100);
        splitter.setSizes({200, 200});
        if (disabled)
            splitter.show();
        QElapsedTimer elapsed;
        elapsed.start();
        SplitViewAnimation::animateView(&splitter, 0, 120);
        // The limit lies below the 0.5 s of an animated resize, with room for a slow machine.
        EXPECT_LT(elapsed.elapsed(), 400) << "no 0.5 s wait";
        EXPECT_EQ(splitter.sizes().at(0), 120);
    }
}

TEST(WindowBackgroundTest, AWindowOnTheControlBackgroundFollowsAChangeOfTheApplicationsPalette)
{
    // The application's palette is shared by all tests in the process, so it is kept here and set
    // again at the end.
    const QPalette original = QApplication::palette();
    QWidget window;
    Appearance::useControlBackgroundForWindow(&window);
    // The window role takes the colour of the base role, so the window looks like the background
    // of a control.
    EXPECT_EQ(window.palette().color(QPalette::Window), original.color(QPalette::Base));

    QApplication::setPalette(Appearance::darkPalette());
    QApplication::processEvents(); // the change reaches the widgets as posted events
    EXPECT_EQ(window.palette().color(QPalette::Window), Appearance::darkPalette().color(QPalette::Base));
    EXPECT_EQ(window.palette().color(QPalette::WindowText), Appearance::darkPalette().color(QPalette::WindowText))
        << "every other role keeps following the application";
    EXPECT_TRUE(Appearance::isDark(Appearance::darkPalette()));
    // Restoring also serves as a second change, which shows that the window keeps following and
    // did not adapt just once.
    QApplication::setPalette(original);
    QApplication::processEvents();
    EXPECT_EQ(window.palette().color(QPalette::Window), original.color(QPalette::Base));
}

} // namespace
