/*
 * Checks the prepared answers that stand in for a user at alerts, open panels and save panels.
 * Each kind waits in its own line, so the order between kinds does not matter, and taking from an
 * empty line gives no value. The answers are shared by the whole process, so the fixture clears
 * them before and after each test.
 */
#include "platform/PanelAnswers.h"

#include <gtest/gtest.h>

namespace {
class PanelAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override { PanelAnswers::clear(); }
    void TearDown() override { PanelAnswers::clear(); }
};

TEST_F(PanelAnswersTest, EachKindAnswersInTheOrderGiven)
{
    PanelAnswers::setNextAlertAnswer(1);
    PanelAnswers::setNextSavePanelPath(QStringLiteral("/tmp/a.kvtdoc"));
    PanelAnswers::setNextAlertAnswer(0);
    PanelAnswers::setNextOpenPanelPaths({QStringLiteral("/tmp/x.pdf"), QStringLiteral("/tmp/y.pdf")});

    EXPECT_EQ(PanelAnswers::takeAlertAnswer(), 1);
    EXPECT_EQ(PanelAnswers::takeAlertAnswer(), 0);
    EXPECT_EQ(PanelAnswers::takeAlertAnswer(), std::nullopt);
    // The two paths were given in one call and are one answer, taken together.
    EXPECT_EQ(PanelAnswers::takeOpenPanelPaths(),
              QStringList({QStringLiteral("/tmp/x.pdf"), QStringLiteral("/tmp/y.pdf")}));
    // The save path is still waiting, so emptiness has to cover all kinds.
    EXPECT_FALSE(PanelAnswers::isEmpty());
    EXPECT_EQ(PanelAnswers::takeSavePanelPath(), QStringLiteral("/tmp/a.kvtdoc"));
    EXPECT_TRUE(PanelAnswers::isEmpty());
}

TEST_F(PanelAnswersTest, CancelIsAnAnswerNoAnswerIsNot)
{
    EXPECT_FALSE(PanelAnswers::takeOpenPanelPaths().has_value());
    EXPECT_FALSE(PanelAnswers::takeSavePanelPath().has_value());

    PanelAnswers::setNextOpenPanelPaths({});
    PanelAnswers::setNextSavePanelPath(QString());
    const auto open = PanelAnswers::takeOpenPanelPaths();
    const auto save = PanelAnswers::takeSavePanelPath();
    // Checked with ASSERT, because dereferencing an optional without a value below would be
    // undefined.
    ASSERT_TRUE(open.has_value());
    EXPECT_TRUE(open->isEmpty());
    ASSERT_TRUE(save.has_value());
    EXPECT_TRUE(save->isNull());
}

TEST_F(PanelAnswersTest, ClearForgetsEveryAnswer)
{
    PanelAnswers::setNextAlertAnswer(2);
    PanelAnswers::setNextOpenPanelPaths({QStringLiteral("/tmp/x")});
    PanelAnswers::setNextSavePanelPath(QStringLiteral("/tmp/y"));
    PanelAnswers::clear();
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_FALSE(PanelAnswers::takeAlertAnswer().has_value());
}
} // namespace
