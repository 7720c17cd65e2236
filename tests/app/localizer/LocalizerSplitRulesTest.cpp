/*
 * Checks the two limits for a divider between list and editing pane. For divider 0 and width 1000
 * the minimum is 1000 + 229 and the maximum 1000 - 529 = 471.
 */
#include "app/localizer/LocalizerSplitRules.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalizerSplitRules, TheListKeeps229AndTheEditingPane529)
{
    struct Case
    {
        double proposedOrWidth;
        int divider;
        double minimum;
        double maximum;
    };
    // Dividers 1 and 2 use 529 and 758, the sum of both widths. Only the maximum drops the
    // fraction: 1000.7 gives 1229.7 but 471. Small widths give negative maxima, not zero.
    const Case cases[] = {
        {0, 0, 229, -529},        {10, 0, 239, -519},   {0, 1, 529, -758},        {1000, 0, 1229, 471},
        {1000.7, 0, 1229.7, 471}, {1000, 1, 1529, 242}, {1200.2, 2, 1729.2, 442},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(LocalizerSplitRules::minimumForDivider(c.proposedOrWidth, c.divider), c.minimum)
            << c.proposedOrWidth << " " << c.divider;
        EXPECT_DOUBLE_EQ(LocalizerSplitRules::maximumForDivider(c.proposedOrWidth, c.divider), c.maximum)
            << c.proposedOrWidth << " " << c.divider;
    }
}

} // namespace
