/*
 * Tests a spinner made of four half-disc layers at three levels. The static functions posesAt()
 * and drawingOrder() are checked at chosen moments of the cycle, with no view involved. The start,
 * stop, hide and show rules are checked on a subclass whose clock moves only when told to, so
 * phases can be compared exactly. The timer tests use the real class in a shown window and count
 * timer events while the event loop runs, because a spinner that is hidden, stopped or switched
 * off must not wake the application.
 */
#include "controls/BrisvelBeachBallView.h"
#include "ControlsTestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A spinner whose clock the test moves by hand.
class SteppedSpinner : public BrisvelBeachBallView
{
public:
    using BrisvelBeachBallView::BrisvelBeachBallView;
    // Rounds to whole milliseconds, since 1.2 * 1000 need not be exact in floating point and a
    // plain cast could lose one.
    void advance(double seconds) { m_now += qint64(std::lround(seconds * 1000)); }

protected:
    qint64 mediaTime() const override { return m_now; }

private:
    // Starts away from zero, so a view that took the raw clock reading for its phase would fail
    // the tests.
    qint64 m_now = 100000;
};

// Counts the timer events that reach any object of the application.
class TimerCounter : public QObject
{
public:
    // A filter on the application sees the events of every object in the main thread, so timers
    // that have nothing to do with the spinner count too. Let pending work run out before creating
    // a counter that is expected to stay at zero.
    TimerCounter() { qApp->installEventFilter(this); }
    ~TimerCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        // Lets the event through, so counting does not stop the animation being watched.
        return false;
    }
};

// Where the upper point of the unit disc ends up on the view's plane (y up).
QPointF top(const BrisvelBeachBallView::LayerPose &pose)
{
    return pose.transform.map(QPointF(0, 1));
}

// The points come from rotations by multiples of pi/2, whose sines and cosines are not exactly 0
// or 1.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-5 && std::abs(a.y() - b.y()) < 1e-5;
}

const QColor kGrey(135, 135, 135);
const QColor kOrange(252, 185, 70);

TEST(BeachBallRestTest, NewViewIsAGreyDiscOfTwoHalves)
{
    SteppedSpinner view;
    const auto poses = view.currentPoses();
    EXPECT_EQ(poses[0].color, kGrey);
    EXPECT_EQ(poses[1].color, kGrey);
    EXPECT_FALSE(poses[2].color.isValid());
    EXPECT_FALSE(poses[3].color.isValid());
    EXPECT_TRUE(near(top(poses[0]), {0, 1}));
    EXPECT_TRUE(near(top(poses[1]), {0, -1}));
    EXPECT_TRUE(poses[0].frontFacing && poses[1].frontFacing);
    EXPECT_FALSE(view.isAnimating());
}

TEST(BeachBallCycleTest, LayerOneJumpsAtTheFirstQuarterBoundary)
{
    const double quarter = BrisvelBeachBallView::kCycleDuration / 4;
    const auto before = BrisvelBeachBallView::posesAt(quarter - 0.001);
    const auto after = BrisvelBeachBallView::posesAt(quarter);
    EXPECT_EQ(before[0].color, kGrey);
    EXPECT_TRUE(near(top(before[0]), {0, -1})); // Rz(pi): bottom half
    EXPECT_EQ(after[0].color, kOrange);
    EXPECT_TRUE(near(top(after[0]), {1, 0})); // Rz(-pi/2): right half
}

TEST(BeachBallCycleTest, HalfwayThroughTheFirstQuarterTheFoldingLayersAreEdgeOn)
{
    // The time is half of a quarter of 0.875 s, which fits a cycle of 3.5 s. It is a literal, so
    // it has to change along with kCycleDuration.
    const auto poses = BrisvelBeachBallView::posesAt(0.4375);
    for (int layer : {1, 2}) {
        EXPECT_FALSE(poses[layer].frontFacing) << layer;
        // A layer turned a quarter about the horizontal axis projects its top point onto that
        // axis, hence y = 0.
        EXPECT_NEAR(top(poses[layer]).y(), 0.0, 1e-6) << layer;
    }
}

TEST(BeachBallCycleTest, LayersWithAHigherZPositionAreDrawnLater)
{
    const auto poses = BrisvelBeachBallView::posesAt(0.1); // layer 2 lies at 1000
    const auto order = BrisvelBeachBallView::drawingOrder(poses);
    // Lists array indexes from back to front. Index 1 is the second layer, the one the remark
    // above calls layer 2, and its height puts it last.
    EXPECT_EQ(order, (std::array<int, 4>{0, 2, 3, 1}));
}

TEST(BeachBallStateTest, StartTwiceSendsOneChange)
{
    SteppedSpinner view;
    QSignalSpy spy(&view, &BrisvelBeachBallView::animatingChanged);
    view.startAnimating();
    view.startAnimating();
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(spy.count(), 1);
}

TEST(BeachBallStateTest, StopWhenNotRunningChangesNothing)
{
    SteppedSpinner view;
    view.setHidesWhenStopped(true);
    view.show();
    QSignalSpy spy(&view, &BrisvelBeachBallView::animatingChanged);
    // The view was never started, so even with hidesWhenStopped set this call must neither signal
    // nor hide it.
    view.stopAnimating();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(view.isHidden());
}

TEST(BeachBallStateTest, PauseAndResumeKeepThePhase)
{
    SteppedSpinner view;
    // Shown before the start, because showing a view that is already running restarts its cycle.
    view.show();
    view.startAnimating();
    view.advance(1.2);
    view.stopAnimating();
    EXPECT_NEAR(view.cycleTime(), 1.2, 1e-9);
    // Time that passes during the pause must not count: 1.2 s before it and 0.3 s after it give a
    // phase of 1.5 s, not 6.5 s.
    view.advance(5.0);
    EXPECT_NEAR(view.cycleTime(), 1.2, 1e-9);
    view.startAnimating();
    EXPECT_NEAR(view.cycleTime(), 1.2, 1e-9);
    view.advance(0.3);
    EXPECT_NEAR(view.cycleTime(), 1.5, 1e-9);
    EXPECT_TRUE(near(top(view.currentPoses()[0]), top(BrisvelBeachBallView::posesAt(1.5)[0])));
}

TEST(BeachBallStateTest, HidesWhenStoppedAndStartsAfreshWhenShownRunning)
{
    SteppedSpinner view;
    view.setHidesWhenStopped(true);
    view.show();
    view.startAnimating();
    view.advance(1.0);
    view.stopAnimating();
    EXPECT_TRUE(view.isHidden());
    view.startAnimating(); // while hidden: runs, shows nothing
    EXPECT_TRUE(view.isAnimating());
    EXPECT_NEAR(view.cycleTime(), 0.0, 1e-9);
    view.advance(0.5);
    // Created after the start, so it records only what show() sends: a second "true" for a view
    // that was already running, along with a phase set back to zero.
    QSignalSpy spy(&view, &BrisvelBeachBallView::animatingChanged);
    view.show();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_NEAR(view.cycleTime(), 0.0, 1e-9);
}

TEST(BeachBallTimerTest, TurnsOnlyWhileShownAndRunning)
{
    QWidget window;
    auto *spinner = new BrisvelBeachBallView(&window);
    (new QVBoxLayout(&window))->addWidget(spinner);
    window.show();
    spinner->startAnimating();
    {
        // The inner block ends the counter's life, which removes its filter before the next count
        // begins.
        TimerCounter counter;
        QTest::qWait(200);
        EXPECT_GT(counter.count, 0) << "a shown running spinner turns";
    }
    spinner->hide();
    runEventLoopTurns();
    {
        TimerCounter counter;
        QTest::qWait(300);
        EXPECT_EQ(counter.count, 0) << "an idle window with a hidden spinner wakes up";
    }
    EXPECT_TRUE(spinner->isAnimating());
    spinner->show();
    // Unlike the hide() call before, this leaves the spinner's own hidden flag alone, so the timer
    // has to depend on real visibility.
    window.hide(); // hidden with its window
    runEventLoopTurns();
    {
        TimerCounter counter;
        QTest::qWait(200);
        EXPECT_EQ(counter.count, 0);
    }
}

TEST(BeachBallTimerTest, StoppedSpinnerFiresNoTimers)
{
    QWidget window;
    auto *spinner = new BrisvelBeachBallView(&window);
    (new QVBoxLayout(&window))->addWidget(spinner);
    window.show();
    spinner->startAnimating();
    spinner->stopAnimating();
    runEventLoopTurns();
    TimerCounter counter;
    QTest::qWait(200);
    EXPECT_EQ(counter.count, 0);
}

TEST(BeachBallTimerTest, DisabledAnimationShowsTheStillDiscAndFiresNoTimers)
{
    // Set before the spinner starts and, being declared first, removed after the window is gone.
    // The spinner still reports that it is animating but keeps the rest pose.
    AnimationSwitch off(true);
    QWidget window;
    auto *spinner = new BrisvelBeachBallView(&window);
    (new QVBoxLayout(&window))->addWidget(spinner);
    window.show();
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    runEventLoopTurns();
    TimerCounter counter;
    QTest::qWait(200);
    EXPECT_EQ(counter.count, 0);
    const auto poses = spinner->currentPoses();
    EXPECT_EQ(poses[0].color, kGrey);
    EXPECT_TRUE(near(top(poses[1]), {0, -1}));
}

} // namespace
