/*
 * Drives a box that replaces one child view with another in two phases, first letting the old view
 * go and then bringing the new one in. The fixture records the box's two signals as strings in one
 * list, so a test can check their kind, view and order together. Tests ask for swaps, let the
 * event loop run, and then read the list, the box's children and the views' opacity. A swap does
 * not finish inside the call, so a check of the end state has to come after event loop turns or a
 * wait.
 */
#include "controls/QXViewSwappableBox.h"
#include "ControlsTestSupport.h"
#include "controls/QXAnimationGroup.h"
#include "controls/ViewAlpha.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds a shown window with the box inside it, since visibility checks on a child need a visible
// parent. Views made through makeView are tracked here because they change owner during a test:
// parentless at first, children of the box while shown, parentless again after removal.
class SwappableBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 80);
        m_box = new QXViewSwappableBox(m_window.get());
        m_box->setGeometry(10, 10, 300, 40);
        m_window->show();
        // The box is also the context object, so both connections end with it and no lambda can
        // touch the event list after the box is gone.
        QObject::connect(m_box, &QXViewSwappableBox::viewRemoved, m_box,
                         [this](QWidget *view) { m_events << QStringLiteral("removed ") + view->objectName(); });
        QObject::connect(m_box, &QXViewSwappableBox::swapFinished, m_box,
                         [this](QWidget *view) { m_events << QStringLiteral("shown ") + view->objectName(); });
    }

    QWidget *makeView(const QString &name)
    {
        auto *view = new QWidget;
        view->setObjectName(name);
        // Tracked by QPointer because a view that is still inside the box is deleted by its
        // parent, not by this list.
        m_views.emplace_back(view);
        return view;
    }

    std::unique_ptr<QWidget> m_window;
    QXViewSwappableBox *m_box = nullptr;
    QStringList m_events;
    // Views that left the box are ours again.
    std::vector<QPointer<QWidget>> m_views;

    void TearDown() override
    {
        // The window goes first and takes the box and any view still in it along. Their QPointers
        // turn null, so the loop's delete does nothing for them and frees just the views without a
        // parent.
        m_window.reset();
        for (const QPointer<QWidget> &view : m_views)
            delete view.data();
    }
};

TEST_F(SwappableBoxTest, DisabledAnimationRunsBothPhasesInOrderAtTheNextTurns)
{
    AnimationSwitch animation(true);
    QWidget *first = makeView(QStringLiteral("first"));
    QWidget *second = makeView(QStringLiteral("second"));

    m_box->swapView(first);
    EXPECT_EQ(m_box->oldView(), first);
    runEventLoopTurns();
    // The first swap finds the box empty, so no removal is reported before the view is shown.
    EXPECT_EQ(m_events, QStringList{QStringLiteral("shown first")});

    m_events.clear();
    m_box->swapView(second);
    // The swap returns at once; the old view is still the one shown.
    EXPECT_EQ(m_box->oldView(), first);
    EXPECT_TRUE(first->isVisible());
    runEventLoopTurns();

    EXPECT_EQ(m_events, (QStringList{QStringLiteral("removed first"), QStringLiteral("shown second")}));
    EXPECT_EQ(m_box->oldView(), second);
    EXPECT_EQ(m_box->contentView(), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(ViewAlpha::alphaValue(second), 1.0);
}

TEST_F(SwappableBoxTest, EnabledAnimationRunsTheSamePhasesInTheSameOrder)
{
    AnimationSwitch animation(false);
    QWidget *first = makeView(QStringLiteral("first"));
    QWidget *second = makeView(QStringLiteral("second"));

    m_box->swapView(first);
    // Waits by event count: the first swap adds one event and the second adds two, so 1 and then 3
    // mark the ends of the swaps.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_events.size() == 1; }, 5000));
    m_box->swapView(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_events.size() == 3; }, 5000));

    EXPECT_EQ(m_events, (QStringList{QStringLiteral("shown first"), QStringLiteral("removed first"),
                                     QStringLiteral("shown second")}));
    EXPECT_EQ(m_box->oldView(), second);
    EXPECT_EQ(ViewAlpha::alphaValue(second), 1.0);
}

TEST_F(SwappableBoxTest, SwappedInViewIsShownAndSizedToTheBox)
{
    AnimationSwitch animation(true);
    m_box->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_box->setLineWidth(2);
    QWidget *first = makeView(QStringLiteral("first"));
    QWidget *second = makeView(QStringLiteral("second"));
    m_box->swapView(first);
    // Asked for while the first swap is still pending, so the size must be right for a view that
    // came in by overtaking another.
    m_box->swapView(second);
    runEventLoopTurns();

    EXPECT_EQ(second->parentWidget(), m_box);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), m_box->contentsRect());
    // The box is 300 by 40 and its frame takes 2 pixels on each side, which leaves 300 - 4 = 296
    // by 40 - 4 = 36, starting at (2, 2).
    EXPECT_EQ(second->geometry(), QRect(2, 2, 296, 36));

    // The box is visible, so its resize event is delivered within the call and the geometry can be
    // read without turning the event loop.
    m_box->resize(200, 50);
    EXPECT_EQ(second->geometry(), m_box->contentsRect());
}

TEST_F(SwappableBoxTest, SwappedOutViewIsHiddenOpaqueAndParentless)
{
    AnimationSwitch animation(true);
    QWidget *first = makeView(QStringLiteral("first"));
    QWidget *second = makeView(QStringLiteral("second"));
    m_box->swapView(first);
    runEventLoopTurns();
    m_box->swapView(second);
    runEventLoopTurns();

    EXPECT_TRUE(first->isHidden());
    // A removed view may be used again elsewhere, so it must not keep the opacity that fading out
    // gave it.
    EXPECT_EQ(ViewAlpha::alphaValue(first), 1.0);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(m_box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), QList<QWidget *>{second});
}

TEST_F(SwappableBoxTest, ViewFromTheLayoutIsReplacedAtTheFirstSwap)
{
    AnimationSwitch animation(true);
    QWidget *placeholder = makeView(QStringLiteral("placeholder"));
    placeholder->setParent(m_box);
    // setParent leaves a widget hidden, so it has to be shown again to stand for a view the layout
    // put there.
    placeholder->show();
    QWidget *first = makeView(QStringLiteral("first"));

    m_box->swapView(first);
    runEventLoopTurns();

    EXPECT_EQ(placeholder->parentWidget(), nullptr);
    EXPECT_EQ(m_box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), QList<QWidget *>{first});
    EXPECT_EQ(m_events, (QStringList{QStringLiteral("removed placeholder"), QStringLiteral("shown first")}));
}

TEST_F(SwappableBoxTest, SwapDuringAPendingSwapLeavesOnlyTheLastView)
{
    AnimationSwitch animation(false);
    QWidget *first = makeView(QStringLiteral("first"));
    QWidget *second = makeView(QStringLiteral("second"));
    QWidget *third = makeView(QStringLiteral("third"));
    m_box->swapView(first);
    m_box->swapView(second);
    m_box->swapView(third);
    // Looks at the last event instead of a count, because the test does not fix how many signals
    // the overtaken swaps send.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_events.endsWith(QStringLiteral("shown third")); }, 5000));
    // Gives callbacks left over from the overtaken swaps time to fire; one that still acted would
    // change the children or the opacity checked below.
    QTest::qWait(50);

    EXPECT_EQ(m_box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), QList<QWidget *>{third});
    EXPECT_EQ(m_box->oldView(), third);
    EXPECT_EQ(second->parentWidget(), nullptr);
    EXPECT_EQ(ViewAlpha::alphaValue(third), 1.0);
}

// One row of the phase table. The curve name matters just for a duration above zero, so the rows
// with disabled animation leave it empty.
struct PhaseCase
{
    bool disabled;
    bool firstSwap;
    double duration;
    const char *curve;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhaseCase; otherwise failures print the raw bytes of the struct.
void PrintTo(const PhaseCase &c, std::ostream *os)
{
    *os << (c.disabled ? "disabled" : "enabled") << (c.firstSwap ? " first swap" : " later swap");
}

class SwapPhaseTest : public SwappableBoxTest, public ::testing::WithParamInterface<PhaseCase>
{};

QEasingCurve curveNamed(const QString &name)
{
    if (name == QLatin1String("easeIn"))
        return QXAnimationGroup::easeIn();
    if (name == QLatin1String("easeInEaseOut"))
        return QXAnimationGroup::easeInEaseOut();
    // Any other name, the empty one included, ends up here.
    return QXAnimationGroup::defaultCurve();
}

TEST_P(SwapPhaseTest, PhaseHasTheDurationAndCurveOfItsKind)
{
    const PhaseCase c = GetParam();
    AnimationSwitch animation(c.disabled);
    QWidget *first = makeView(QStringLiteral("first"));
    // A later swap needs a view already in the box, so one is brought in completely before the
    // swap under test begins.
    if (!c.firstSwap) {
        m_box->swapView(first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_events.isEmpty(); }, 5000));
        runEventLoopTurns();
    }
    m_box->swapView(c.firstSwap ? first : makeView(QStringLiteral("second")));

    const auto groups = m_box->findChildren<QXAnimationGroup *>();
    // Finished groups can still be children of the box, so the running one is picked out by its
    // state and not by its position.
    const auto running = std::count_if(groups.begin(), groups.end(), [](auto *g) { return !g->isFinished(); });
    ASSERT_EQ(running, 1);
    const QXAnimationGroup *phase =
        *std::find_if(groups.begin(), groups.end(), [](auto *g) { return !g->isFinished(); });
    EXPECT_DOUBLE_EQ(phase->duration(), c.duration);
    if (c.duration > 0) {
        EXPECT_EQ(phase->curve(), curveNamed(QString::fromLatin1(c.curve)));
    }
    // The list is not cleared after the preparing swap: its one event plus the two of the later
    // swap make 3.
    const qsizetype expected = c.firstSwap ? 1 : 3;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_events.size() == expected; }, 5000));
}

// The 0.175 of a later swap is half of 0.35, so its two phases together last as long as the single
// phase of a first swap.
INSTANTIATE_TEST_SUITE_P(Phases, SwapPhaseTest,
                         ::testing::Values(PhaseCase{false, true, 0.35, "easeIn"},
                                           PhaseCase{false, false, 0.175, "easeInEaseOut"},
                                           PhaseCase{true, true, 0.0, ""}, PhaseCase{true, false, 0.0, ""}));

TEST_F(SwappableBoxTest, SecondPhaseFadesInOverTheSameDuration)
{
    AnimationSwitch animation(false);
    QWidget *first = makeView(QStringLiteral("first"));
    QWidget *second = makeView(QStringLiteral("second"));
    m_box->swapView(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_events.size() == 1; }, 5000));
    m_box->swapView(second);
    // The second event is the removal of the old view, which falls between the phases, so the wait
    // ends just as the fade-in is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_events.size() == 2; }, 5000));

    // Phase 2 runs: the new view is the content view and fades in.
    const auto groups = m_box->findChildren<QXAnimationGroup *>();
    const auto it = std::find_if(groups.begin(), groups.end(), [](auto *g) { return !g->isFinished(); });
    ASSERT_NE(it, groups.end());
    EXPECT_DOUBLE_EQ((*it)->duration(), 0.175);
    EXPECT_EQ((*it)->curve(), QXAnimationGroup::easeInEaseOut());
    EXPECT_EQ(m_box->contentView(), second);
    EXPECT_LT(ViewAlpha::alphaValue(second), 1.0);
}

} // namespace
