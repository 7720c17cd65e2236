/*
 * Checks the zoom that swaps one view for another inside a container, plus two small helpers for
 * repainting and for a version test. The transition takes the old view out, gives the new one its
 * place in the layout, and lets two snapshot pictures do the zooming while the new view is
 * invisible. At the end the pictures are gone, the new view is opaque and the completion has run
 * once. The fixture supplies the container and both views, and an AnimationSwitch chooses between
 * the immediate and the animated mode.
 */
#include "controls/ViewTransition.h"
#include "ControlsTestSupport.h"
#include "controls/ApplicationUtilities.h"
#include "controls/QXAnimationGroup.h"
#include "controls/QXSnapshotImageView.h"
#include "controls/ViewAlpha.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ZoomCase
{
    unsigned kind;
    // Where the picture of the new view starts; oldEnd is where the picture of the old view
    // finishes.
    QRectF newStart;
    QRectF oldEnd;
};

void PrintTo(const ZoomCase &c, std::ostream *os)
{
    *os << "kind " << c.kind;
}

class ZoomRectTest : public ::testing::TestWithParam<ZoomCase>
{};

TEST_P(ZoomRectTest, SnapshotsStartAndEndByKind)
{
    const ZoomCase c = GetParam();
    const QSizeF container(1000, 600);
    const QSizeF old(800, 500);
    EXPECT_EQ(ViewTransition::zoomStartRect(c.kind, container), c.newStart);
    EXPECT_EQ(ViewTransition::zoomEndRect(c.kind, container, old), c.oldEnd);
}

// The margin is a twentieth of the container, 50 by 30, for the old view as well: kind 0 grows its
// 800 by 500 to 900 by 560, and kind 1 shrinks it to 700 by 440. Kinds 2 and 7 give null
// rectangles.
INSTANTIATE_TEST_SUITE_P(Kinds, ZoomRectTest,
                         ::testing::Values(ZoomCase{0, QRectF(50, 30, 900, 540), QRectF(-50, -30, 900, 560)},
                                           ZoomCase{1, QRectF(-50, -30, 1100, 660), QRectF(50, 30, 700, 440)},
                                           ZoomCase{2, QRectF(), QRectF()}, ZoomCase{7, QRectF(), QRectF()}));

// A container holding the old view in a layout, as the archive window holds its views.
class ZoomTransitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_container = std::make_unique<QWidget>();
        m_container->resize(400, 300);
        auto *layout = new QVBoxLayout(m_container.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_old = new QLabel(QStringLiteral("document"));
        m_old->setAutoFillBackground(true);
        layout->addWidget(m_old);
        m_container->show();
        m_newView = new QWidget;
        auto *inner = new QVBoxLayout(m_newView);
        inner->addWidget(new QLabel(QStringLiteral("welcome")));
        // Applies the layout now, so that the old view's geometry is settled before a test reads
        // it.
        m_container->layout()->activate();
    }
    void TearDown() override
    {
        // Destroying the container also destroys the views still inside it, and their QPointers
        // become null. The two deletes then free only a view that was outside the container, since
        // deleting null does nothing.
        m_container.reset();
        delete m_old.data();
        delete m_newView.data();
    }

    std::unique_ptr<QWidget> m_container;
    QPointer<QLabel> m_old;
    QPointer<QWidget> m_newView;
};

TEST_F(ZoomTransitionTest, DisabledAnimationEndsWithTheNewViewInPlace)
{
    // The argument is the disabled flag: true means no animation.
    AnimationSwitch animation(true);
    const QRect oldFrame = m_old->geometry();
    int completions = 0;
    ViewTransition::transitionFromView(m_old, m_newView, ViewTransition::kZoomIn, 0.35, [&] {
        ++completions;
        // The completion runs after the new view is in place.
        EXPECT_EQ(m_newView->parentWidget(), m_container.get());
        EXPECT_EQ(ViewAlpha::alphaValue(m_newView), 1.0);
        EXPECT_TRUE(m_container->findChildren<QXSnapshotImageView *>().isEmpty());
    });
    // Even without animation the completion is not called from inside transitionFromView; it waits
    // for the event loop.
    EXPECT_EQ(completions, 0);
    runEventLoopTurns();

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(m_newView->geometry(), oldFrame);
    EXPECT_TRUE(m_newView->isVisible());
    // The last child is the topmost one in the stacking order.
    EXPECT_EQ(m_container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).constLast(), m_newView);
    // The old view is detached but not deleted, so whoever started the transition still has to
    // free it.
    EXPECT_EQ(m_old->parentWidget(), nullptr);
    // The new view took the old one's place in the layout, so it follows the container.
    m_container->resize(500, 320);
    m_container->layout()->activate();
    EXPECT_EQ(m_newView->geometry(), QRect(0, 0, 500, 320));
}

TEST_F(ZoomTransitionTest, MidwayTwoPicturesZoomOverTheInvisibleNewView)
{
    AnimationSwitch animation(false);
    bool done = false;
    ViewTransition::transitionFromView(m_old, m_newView, ViewTransition::kZoomOut, 0.35, [&] { done = true; });

    // Children are listed bottom first: the new view, the picture of the old one, the picture of
    // the new one.
    const auto children = m_container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 3);
    auto *oldPicture = qobject_cast<QXSnapshotImageView *>(children.at(1));
    auto *newPicture = qobject_cast<QXSnapshotImageView *>(children.at(2));
    ASSERT_NE(oldPicture, nullptr);
    ASSERT_NE(newPicture, nullptr);
    EXPECT_EQ(children.at(0), m_newView);
    EXPECT_EQ(ViewAlpha::alphaValue(m_newView), 0.0);
    // The start rectangle of a zoom out: 400 / 20 = 20 and 300 / 20 = 15 are added on each side.
    // The test has not run the event loop since the call, so both pictures are still at their
    // start frames.
    EXPECT_EQ(newPicture->geometry(), QRect(-20, -15, 440, 330));
    EXPECT_EQ(newPicture->image().size(), m_newView->size());
    EXPECT_EQ(oldPicture->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(m_old->parentWidget(), nullptr);

    const auto groups = m_container->findChildren<QXAnimationGroup *>();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_DOUBLE_EQ(groups.first()->duration(), 0.35);
    EXPECT_EQ(groups.first()->curve(), QXAnimationGroup::easeInEaseOut());

    // Waiting runs the event loop, which drives the 0.35 second animation; 5000 ms is just the
    // upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(ViewAlpha::alphaValue(m_newView), 1.0);
    EXPECT_TRUE(m_container->findChildren<QXSnapshotImageView *>().isEmpty());
    EXPECT_EQ(m_newView->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(ZoomTransitionTest, CompletionRunsOnceInBothModesAndInTheSameOrder)
{
    for (const bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "animation disabled" : "animation enabled");
        // Each mode needs fresh views, because a finished round leaves both fixture views outside
        // the container.
        TearDown();
        SetUp();
        AnimationSwitch animation(disabled);
        QStringList events;
        auto *third = new QWidget;
        ViewTransition::transitionFromView(m_old, m_newView, ViewTransition::kZoomIn, 0.35,
                                           [&] { events << QStringLiteral("welcome"); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 1; }, 5000));
        ViewTransition::transitionToView(m_newView, third, ViewTransition::kZoomOut, 0.35,
                                         [&] { events << QStringLiteral("main"); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 5000));
        // Leaves time for an unwanted second completion to show up before the events are compared.
        QTest::qWait(20);
        EXPECT_EQ(events, (QStringList{QStringLiteral("welcome"), QStringLiteral("main")}));
        EXPECT_EQ(third->parentWidget(), m_container.get());
        EXPECT_EQ(m_newView->parentWidget(), nullptr);
    }
}

TEST(ZoomTransitionMissingViewTest, OnlyTheCompletionRuns)
{
    QWidget container;
    auto *old = new QWidget(&container);
    int completions = 0;
    // With a view missing, the completion runs inside the call, as no event loop turn comes before
    // the count is checked. The third call passes an empty function, which must not be invoked.
    ViewTransition::transitionFromView(old, nullptr, 0, 0.35, [&] { ++completions; });
    ViewTransition::transitionFromView(nullptr, old, 0, 0.35, [&] { ++completions; });
    ViewTransition::transitionFromView(nullptr, nullptr, 0, 0.35, {});
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(old->parentWidget(), &container);
    // Still just the old view: no snapshot picture was added.
    EXPECT_EQ(container.findChildren<QWidget *>().size(), 1);
}

TEST(SetNeedsDisplaySubviewsTest, RepaintsTheWholeSubtree)
{
    struct Counting : QWidget
    {
        using QWidget::QWidget;
        int paints = 0;
        void paintEvent(QPaintEvent *) override { ++paints; }
    };
    QWidget top;
    top.resize(100, 100);
    auto *child = new Counting(&top);
    auto *grandchild = new Counting(child);
    child->resize(50, 50);
    grandchild->resize(20, 20);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    // The first paints must be over before the counts are taken, or they would pass for the
    // requested repaint.
    QCoreApplication::processEvents();
    const int childBefore = child->paints;
    const int grandchildBefore = grandchild->paints;
    ViewTransition::setNeedsDisplaySubviews(&top);
    QCoreApplication::processEvents();
    EXPECT_GT(child->paints, childBefore);
    EXPECT_GT(grandchild->paints, grandchildBefore);
}

struct VersionCase
{
    double version;
    bool modern;
};

void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.version;
}

class YosemiteTest : public ::testing::TestWithParam<VersionCase>
{};

TEST_P(YosemiteTest, ModernFromAFloorOf1266)
{
    EXPECT_EQ(ApplicationUtilities::isYosemiteAndAbove(GetParam().version), GetParam().modern);
}

// 1265.9 has to stay below the limit: its floor is 1265, whereas rounding would make it 1266.
INSTANTIATE_TEST_SUITE_P(Versions, YosemiteTest,
                         ::testing::Values(VersionCase{1265.0, false}, VersionCase{1265.9, false},
                                           VersionCase{1266.0, true}, VersionCase{1404.47, true}));

} // namespace
