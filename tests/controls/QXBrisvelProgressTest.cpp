/*
 * Checks which levels a progress view accepts, how it splits its area between a full and an empty
 * picture, which picture plays which role in a dark palette, and how it takes levels from another
 * thread. A level set on the view is stored only if it passes the acceptance rule, and the stored
 * level then fixes the line between the two pictures. The thread test repeats that rule in its own
 * loop, so a change to the rule must be made there as well.
 */
#include "controls/QXBrisvelProgress.h"
#include "ControlsTestSupport.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One step of the acceptance rule: the level held first, the level then offered, and the level the
// view must report afterwards.
struct LevelCase
{
    double start;
    double value;
    double stored;
};

// GoogleTest finds this function through the argument's namespace and uses it to name the values
// in a failure, instead of printing raw bytes.
void PrintTo(const LevelCase &c, std::ostream *os)
{
    *os << c.start << " to " << c.value;
}

class ProgressLevelTest : public ::testing::TestWithParam<LevelCase>
{};

TEST_P(ProgressLevelTest, SmallRisesAndFallsAreDropped)
{
    const LevelCase c = GetParam();
    QXBrisvelProgress view;
    view.setProgress(0.0);
    view.setProgress(c.start);
    // If the start level was not stored, the second step would test something else, so the test
    // stops here.
    ASSERT_DOUBLE_EQ(view.progress(), c.start);
    view.setProgress(c.value);
    EXPECT_DOUBLE_EQ(view.progress(), c.stored);
}

// A rise counts only above 1/128 = 0.0078125: 0.505 is 0.005 above 0.5 and is dropped, 0.51 is
// taken. A rise of exactly 1/128 is dropped too, and 0.5 + 0.0078125 is exact in binary, so that
// case hits the limit precisely. Falls are dropped, as from 0.6 to 0.3, except to 0.0 or to a
// level above 0.99, as from 1.0 to 0.995.
INSTANTIATE_TEST_SUITE_P(Rule, ProgressLevelTest,
                         ::testing::Values(LevelCase{0.5, 0.505, 0.5}, LevelCase{0.5, 0.51, 0.51},
                                           LevelCase{0.6, 0.3, 0.6}, LevelCase{0.6, 0.0, 0.0},
                                           LevelCase{1.0, 0.995, 0.995}, LevelCase{0.5, 0.5 + 0.0078125, 0.5},
                                           LevelCase{0.0, 0.01, 0.01}));

TEST(ProgressLevelRunTest, SmallRisesAddUpUntilTheyPassOne128th)
{
    QXBrisvelProgress view;
    view.setProgress(0.5);
    view.setProgress(0.504);
    // Rises are measured from the stored 0.5 and not from the level offered last. 0.504 and 0.507
    // stay within 1/128 of it, while 0.508 is 0.008 above and is taken.
    view.setProgress(0.507);
    EXPECT_DOUBLE_EQ(view.progress(), 0.5);
    view.setProgress(0.508);
    EXPECT_DOUBLE_EQ(view.progress(), 0.508);
}

TEST(ProgressDrawingTest, FullPictureBelowTheFillLineEmptyAbove)
{
    QXBrisvelProgress view;
    view.resize(20, 40);
    view.setFullImage(solidImage(QSize(8, 8), Qt::red));
    view.setEmptyImage(solidImage(QSize(8, 8), Qt::blue));
    // A quarter of 40 rows is 10, so the full picture covers rows 30 to 39 and row 29 is the first
    // one of the empty picture.
    view.setProgress(0.25);
    const QImage picture = view.grab().toImage();

    EXPECT_EQ(picture.pixelColor(10, 39), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(10, 30), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(10, 29), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(10, 0), QColor(Qt::blue));
}

TEST(ProgressDrawingTest, MissingPictureDrawsNothingForIt)
{
    QXBrisvelProgress view;
    view.resize(20, 40);
    view.setFullImage(QImage());
    view.setEmptyImage(solidImage(QSize(8, 8), Qt::blue));
    view.setProgress(0.5);
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    // Passing only DrawChildren leaves out the widget's background, so pixels the view does not
    // paint keep the green of the canvas. At 0.5 the lower 20 rows belong to the missing full
    // picture.
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(picture.pixelColor(10, 35), QColor(Qt::green));
    EXPECT_EQ(picture.pixelColor(10, 5), QColor(Qt::blue));
}

TEST(ProgressImagesTest, DarkAppearanceTradesThePictures)
{
    const QImage catFull(Bundle::resourcePath(QStringLiteral("images/cat_full.png")));
    const QImage catEmpty(Bundle::resourcePath(QStringLiteral("images/cat_empty.png")));
    ASSERT_FALSE(catFull.isNull());
    ASSERT_FALSE(catEmpty.isNull());

    QXBrisvelProgress light;
    EXPECT_EQ(light.fullImage(), catFull);
    EXPECT_EQ(light.emptyImage(), catEmpty);

    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    // The view picks its pictures while it is constructed, so the dark palette is needed only
    // around that line. It is put back before the checks so that a failure cannot leave later
    // tests dark.
    QApplication::setPalette(dark);
    QXBrisvelProgress darkView;
    QApplication::setPalette(saved);
    EXPECT_EQ(darkView.fullImage(), catEmpty);
    EXPECT_EQ(darkView.emptyImage(), catFull);
    // The choice is made once: the light view keeps its pictures.
    EXPECT_EQ(light.fullImage(), catFull);
}

TEST(ProgressThreadTest, AnotherThreadAdvancesThroughASynchronousHop)
{
    QXBrisvelProgress view;
    view.setProgress(0.0);
    constexpr int pages = 300;
    // The worker only counts differences, and the main thread judges the total once the worker has
    // ended.
    std::atomic<int> mismatches = 0;
    std::atomic<bool> finished = false;
    // The printing engine's loop: start from the present level, add an equal share per page.
    std::unique_ptr<QThread> engine(QThread::create([&] {
        const double start = view.progress();
        double level = start;
        double last = start;
        for (int page = 1; page <= pages; ++page) {
            // With a start of 0 each page adds 1/300, about 0.0033. Two pages make 0.0067 and stay
            // below 1/128, three make 0.01, so the stored level moves about every third page until
            // 0.99 is passed.
            level += (1.0 - start) / pages;
            view.setProgress(level);
            if (level == 0.0 || level > 0.99 || level - last > 1.0 / 128)
                last = level;
            // The hop is synchronous: the main thread has applied the value when it returns.
            if (view.progress() != last)
                ++mismatches;
        }
        finished = true;
    }));
    // The main thread keeps its event loop running, as the application does while printing.
    QEventLoop loop;
    // The signal comes from the worker but the loop lives in the main thread, so the quit is
    // queued and still arrives if the worker ends before exec starts.
    QObject::connect(engine.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 20 seconds if the worker hangs; the finished flag is then still false
    // and the assertion reports it.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    engine->start();
    loop.exec();
    ASSERT_TRUE(finished.load());
    engine->wait();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_GT(view.progress(), 0.99);
}

} // namespace
