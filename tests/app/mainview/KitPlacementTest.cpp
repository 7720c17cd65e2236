// The main view is drawn with the kit: the lists' split view paints its divider in the control
// background, and a kit separator closes the header.
#include "MainViewFixture.h"

#include "controls/BackgroundViews.h"
#include "controls/QXSplitView.h"

namespace {

class KitPlacementTest : public MainViewFixture
{};

TEST_F(KitPlacementTest, TheListsSplitViewAndTheHeaderLineAreTheKits)
{
    auto *split = qobject_cast<QXSplitView *>(controller->mainSplitView());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->dividerColor(), QXBackgroundView::controlBackground(split, 0.2));
    auto *separator = controller->view()->findChild<QXDMSeperator *>(QStringLiteral("headerSeparator"));
    ASSERT_NE(separator, nullptr);
    EXPECT_FALSE(separator->isVertical());
    EXPECT_EQ(separator->height(), 1);
}

} // namespace
