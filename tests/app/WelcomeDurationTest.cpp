/*
 * Checks a duration in seconds that depends on nothing but a set-up flag and two unsigned numbers,
 * so no clock or window is needed. The table compares single results with the formula written out;
 * the loops then check the limits over many inputs and the base on its own.
 */
#include "app/WelcomeDuration.h"

#include <gtest/gtest.h>

namespace {
struct DurationCase
{
    bool isSetupDone;
    quint32 r;
    quint32 s;
    float expected;
};

class WelcomeDurationTest : public ::testing::TestWithParam<DurationCase>
{};

TEST_P(WelcomeDurationTest, TheDurationIsTheBasePlusAReciprocal)
{
    const DurationCase &c = GetParam();
    EXPECT_FLOAT_EQ(WelcomeDuration::duration(c.isSetupDone, c.r, c.s), c.expected);
}

// s mod 9 picks the reciprocal; r's lowest bit picks the base once the set-up is done.
INSTANTIATE_TEST_SUITE_P(
    Cases, WelcomeDurationTest,
    ::testing::Values(DurationCase{true, 1, 0, float(2.0 + 1.0 / 0.23)},  // the longest: about 6.35 s
                      DurationCase{true, 2, 8, float(1.0 + 1.0 / 8.23)},  // the shortest: about 1.12 s
                      DurationCase{true, 3, 17, float(2.0 + 1.0 / 8.23)}, // 17 mod 9 = 8
                      DurationCase{true, 0, 9, float(1.0 + 1.0 / 0.23)},  // 9 mod 9 = 0
                      DurationCase{false, 1, 0, float(1.0 + 1.0 / 0.23)}, // first run: base 1 whatever r
                      DurationCase{false, 0xffffffffu, 4, float(1.0 + 1.0 / 4.23)},
                      DurationCase{true, 0xffffffffu, 0xffffffffu, float(2.0 + 1.0 / (0xffffffffu % 9 + 0.23))}),
    [](const ::testing::TestParamInfo<DurationCase> &info) { return "case" + std::to_string(info.index); });

TEST(WelcomeDurationBounds, EveryDrawLiesBetweenTheShortestAndTheLongest)
{
    // Four values of r give both parities twice, and forty values of s pass through every
    // remainder of 9 at least four times.
    for (quint32 r = 0; r < 4; ++r)
        for (quint32 s = 0; s < 40; ++s)
            for (const bool done : {false, true}) {
                const float d = WelcomeDuration::duration(done, r, s);
                EXPECT_GE(d, 1.12f);
                // The limits sit just outside the extremes: 1 + 1/8.23 is 1.1215, 1 + 1/0.23 is
                // 5.3478 and 2 + 1/0.23 is 6.3478.
                EXPECT_LE(d, done ? 6.35f : 5.35f);
            }
}

TEST(WelcomeDurationBounds, AFirstRunArchiveAlwaysWaitsTheShorterBase)
{
    // Odd values of r matter here, since they would give base 2 once the set-up is done.
    for (quint32 r = 0; r < 16; ++r)
        EXPECT_EQ(WelcomeDuration::base(false, r), 1);
    EXPECT_EQ(WelcomeDuration::base(true, 0), 1);
    EXPECT_EQ(WelcomeDuration::base(true, 1), 2);
}
} // namespace
