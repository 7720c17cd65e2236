/*
 * Checks that resizing a splitter pane through the animation helper is complete when the call
 * returns, and that an index without a pane changes nothing.
 */
#include "controls/SplitViewAnimation.h"

#include <QSplitter>
#include <gtest/gtest.h>

namespace {

TEST(SplitViewAnimationTest, PaneEndsAtTheDimensionWhenTheCallReturns)
{
    QSplitter splitter(Qt::Horizontal);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(400, 100);
    splitter.show();
    splitter.setSizes({200, 196});
    // Read back instead of assumed, because the splitter fits the requested sizes to the room its
    // handle leaves.
    const QList<int> before = splitter.sizes();

    SplitViewAnimation::animateView(&splitter, 0, 120);

    const QList<int> after = splitter.sizes();
    EXPECT_EQ(after.at(0), 120);
    // The neighbour takes up what the pane gives away, so the total stays the same.
    EXPECT_EQ(after.at(0) + after.at(1), before.at(0) + before.at(1));
}

TEST(SplitViewAnimationTest, IndexWithoutAPaneDoesNothing)
{
    QSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.resize(100, 300);
    const QList<int> before = splitter.sizes();
    SplitViewAnimation::animateView(&splitter, 3, 50);
    SplitViewAnimation::animateView(&splitter, -1, 50);
    EXPECT_EQ(splitter.sizes(), before);
}

} // namespace
