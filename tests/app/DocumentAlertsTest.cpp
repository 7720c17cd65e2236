/*
 * Checks how document alerts map button positions to answers and how they put their text together.
 * Answers are queued in advance, so the lock question returns without a user, while the look of
 * the alert is checked on a message box built from the same texts.
 */
#include "app/DocumentAlerts.h"
#include "app/Alert.h"
#include "platform/PanelAnswers.h"
#include "store/DocumentError.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
const Document::LockAlert kLockAlert{QStringLiteral("Warning!"),
                                     QStringLiteral("Open elsewhere: \"Office (Anna)\"\n\nTake over?"),
                                     QStringLiteral("Quit"), QStringLiteral("Continue\u2026")};

TEST(DocumentAlertsTest, TheLockQuestionsFirstButtonQuitsAndItsSecondTakesOver)
{
    // Answers are button positions and one is queued before each question: 0 gives Quit, 1 gives
    // TakeOver.
    PanelAnswers::setNextAlertAnswer(0);
    EXPECT_EQ(DocumentAlerts::askOpenLockQuestion(kLockAlert), Document::LockAnswer::Quit);
    PanelAnswers::setNextAlertAnswer(1);
    EXPECT_EQ(DocumentAlerts::askOpenLockQuestion(kLockAlert), Document::LockAnswer::TakeOver);
}

TEST(DocumentAlertsTest, TheLockQuestionIsACriticalAlertWithQuitFirst)
{
    // The alert is built here directly, so its button order has to match the positions used in the
    // test above.
    const Alert alert(Alert::Style::Critical, kLockAlert.messageText, kLockAlert.informativeText,
                      {kLockAlert.quitButton, kLockAlert.continueButton});
    // Without a parent nothing else deletes the box, so the pointer owns it.
    std::unique_ptr<QMessageBox> box(alert.makeMessageBox(nullptr));

    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), QStringLiteral("Warning!"));
    EXPECT_EQ(box->informativeText(), kLockAlert.informativeText);
    const QList<QAbstractButton *> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Quit"));
    EXPECT_EQ(buttons.at(1)->text(), QStringLiteral("Continue\u2026"));
    // Quit is the default, so pressing Enter does not take over an archive that is open elsewhere.
    EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), buttons.at(0));
}

TEST(DocumentAlertsTest, AnErrorShowsItsReasonAndSuggestion)
{
    DocumentError error;
    error.localizedDescription = QStringLiteral("The archive could not be opened.");
    error.localizedFailureReason = QStringLiteral("It was saved with a newer version.");
    error.localizedRecoverySuggestion = QStringLiteral("Please update.");
    // The reason and the suggestion are joined by a blank line. The description is set as well but
    // must not appear in this text.
    EXPECT_EQ(DocumentAlerts::informativeText(error),
              QStringLiteral("It was saved with a newer version.\n\nPlease update."));
}
} // namespace
