// An archive window that has nothing to do must not wake up: no spinner turning out of
// sight, no animation left running.
#include "AppTestSupport.h"

#include "app/mainview/MainViewController.h"
#include "controls/BrisvelBeachBallView.h"

#include <QApplication>
#include <QMap>
#include <QTest>

namespace {

// Counts the timer events that reach any object of the application, by receiver class.
class TimerCounter : public QObject
{
public:
    TimerCounter() { qApp->installEventFilter(this); }
    ~TimerCounter() override { qApp->removeEventFilter(this); }
    int count = 0;
    QMap<QString, int> receivers;

    std::string describe() const
    {
        std::string text;
        for (auto it = receivers.cbegin(); it != receivers.cend(); ++it)
            text += it.key().toStdString() + " x" + std::to_string(it.value()) + "; ";
        return text;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            ++count;
            ++receivers[QString::fromLatin1(watched->metaObject()->className())];
        }
        return false;
    }
};

class IdleWindowTest : public AppFixture
{
protected:
    // A saved archive whose window has reached its main view and finished its start-up calls.
    MainViewController *idleMainView()
    {
        Document *document = makeSavedArchive(QStringLiteral("Idle.kvtdoc"));
        auto *controller = qobject_cast<DocumentWindowController *>(document->docWindowController());
        if (!controller)
            return nullptr;
        advance(DocumentWindowController::welcomeDelay);
        advance(controller->welcomeDuration() + 0.01);
        advance(1.0); // the monitored-folder sweep and the other delayed start-up calls
        // The view transitions run on the real clock; idle begins once they have ended.
        QTest::qWait(800);
        advance(1.0);
        return static_cast<MainViewController *>(controller->mainView());
    }

    static void settle()
    {
        for (int i = 0; i < 6; ++i)
            QApplication::processEvents();
    }
};

TEST_F(IdleWindowTest, AnIdleArchiveWindowWithAHiddenSpinnerFiresNoTimers)
{
    MainViewController *mainView = idleMainView();
    ASSERT_NE(mainView, nullptr);
    BrisvelBeachBallView *spinner = mainView->progressIndicator();
    ASSERT_NE(spinner, nullptr);
    ASSERT_FALSE(spinner->isVisible());
    // The caret of a focused text field blinks by a timer of its own; an idle window has none.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    settle();
    {
        TimerCounter counter;
        QTest::qWait(1000);
        EXPECT_EQ(counter.count, 0) << counter.describe();
    }

    // An import shows the spinner and hides it again; the window is idle again afterwards.
    spinner->show();
    spinner->startAnimating();
    {
        TimerCounter counter;
        QTest::qWait(200);
        EXPECT_GT(counter.count, 0) << "the counter sees a turning spinner";
    }
    spinner->hide();
    settle();
    {
        TimerCounter counter;
        QTest::qWait(1000);
        EXPECT_EQ(counter.count, 0) << counter.describe();
    }
}

} // namespace
