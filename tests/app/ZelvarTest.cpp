// The sibling product's kind view controller and its web site.
#include "AppTestSupport.h"

#include "app/QXZelvarViewController.h"
#include "app/ZelvarWebsite.h"
#include "controls/localize/QXSegmentedControl.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class ZelvarWebsiteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Workspace::setRecording(true);
        // The recorded calls belong to Workspace and not to this fixture, so the list is emptied
        // before each test; a leftover call would upset the isEmpty and size checks.
        Workspace::clearRecordedCalls();
    }
    void TearDown() override
    {
        UserDefaults::removeValue(QString::fromLatin1(ZelvarWebsite::siteKey));
        Workspace::setRecording(false);
    }
};

TEST_F(ZelvarWebsiteTest, UnsetOrNotAWebPageThereIsNoLinkAndNothingOpens)
{
    // The values cover blank text, schemes other than the web's, a bare path, and a web scheme
    // with no host after it. For each one the link must be unavailable and open must report false,
    // not just do nothing.
    for (const char *address : {"", "   ", "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "https://"}) {
        SCOPED_TRACE(address);
        // The empty string is skipped so that the first round runs with the key not set at all. It
        // has to stay first, because later rounds leave their value in place until the next one
        // overwrites it.
        if (*address)
            UserDefaults::setValue(QString::fromLatin1(ZelvarWebsite::siteKey), QString::fromLatin1(address));
        EXPECT_FALSE(ZelvarWebsite::isAvailable());
        EXPECT_FALSE(ZelvarWebsite::open());
    }
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
}

TEST_F(ZelvarWebsiteTest, TheUserDefaultNamesTheSiteOpened)
{
    // The surrounding spaces must not count against the address, and they are gone from the target
    // that is recorded.
    UserDefaults::setValue(QString::fromLatin1(ZelvarWebsite::siteKey), QStringLiteral(" https://example.org/zelvar "));
    EXPECT_TRUE(ZelvarWebsite::isAvailable());
    EXPECT_TRUE(ZelvarWebsite::open());
    ASSERT_EQ(Workspace::recordedCalls().size(), 1);
    EXPECT_EQ(Workspace::recordedCalls().at(0).target, QStringLiteral("https://example.org/zelvar"));
}

// A working view built on the controller: a responder, a search field and three segments.
class SampleZelvarView : public QXZelvarViewController
{
public:
    QList<int> actionTags;
    QList<int> helpTags;

    // The overrides only collect tags, so a test can see both which segment was clicked and how
    // often the click arrived.
    void toolbarActionSegmentAction(int tag) override { actionTags << tag; }
    void toolbarHelpSegmentAction(int tag) override { helpTags << tag; }
    void viewReceivedDroppedFiles(QXDragAndDropView *, const QList<QByteArray> &) override {}

protected:
    // Builds the view and hands its parts to the controller through the setters. Every widget has
    // the view as its Qt parent, so the view deletes them and the controller's pointers are good
    // only while the view lives.
    QWidget *loadView() override
    {
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        auto *responder = new QLabel(view);
        responder->setFocusPolicy(Qt::StrongFocus);
        auto *search = new QLineEdit(QStringLiteral("Belege"), view);
        // The field starts locked, read-only and without a focus policy, which is the state the
        // controller has to lift when it gives the field the focus and restore when it takes the
        // focus away.
        search->setReadOnly(true);
        search->setFocusPolicy(Qt::NoFocus);
        auto *back = new QXSegmentedControl(view);
        auto *action = new QXSegmentedControl(view);
        auto *help = new QXSegmentedControl(view);
        for (QWidget *widget : std::initializer_list<QWidget *>{responder, search, back, action, help})
            layout->addWidget(widget);
        setResponderImageView(responder);
        setSearchField(search);
        setBackSegment(back);
        setToolbarActionSegment(action);
        setToolbarHelpSegment(help);
        return view;
    }
};

class ZelvarViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test clock goes in before the view is first asked for, so that delays started from
        // then on run on m_clock and not on real time.
        Clock::setCurrent(&m_clock);
        m_controller.setBackActionTitle(QStringLiteral("Back"));
        m_controller.setBackActionTooltip(QStringLiteral("Back to the archive"));
        m_controller.view()->show();
        // Qt gives keyboard focus only within the active window, so the hasFocus checks mean
        // something only after this wait has succeeded.
        QApplication::setActiveWindow(m_controller.view());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.view()));
    }
    void TearDown() override
    {
        UserDefaults::removeValue(QStringLiteral("prefs_DisableAnimation"));
        Clock::setCurrent(nullptr);
    }
    static void turns()
    {
        // Several passes are made because work queued on the event loop may itself queue more
        // work; one pass might stop between the two.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    // Declared before the controller, the clock is destroyed after it. TearDown has already
    // uninstalled the clock by then.
    TestClock m_clock;
    SampleZelvarView m_controller;
};

TEST_F(ZelvarViewControllerTest, TheSearchFieldTakesTheFocusAfterTheViewHasSettledIn)
{
    m_controller.viewActions();
    turns();
    EXPECT_TRUE(m_controller.responderImageView()->hasFocus()) << "the responder holds the focus meanwhile";
    EXPECT_TRUE(m_controller.searchField()->isReadOnly());
    // The two steps bracket the delay: at 0.69 s the field must still be without focus, and at
    // 0.71 s it must have it. The delay therefore lies between these two times.
    m_clock.advance(0.69);
    turns();
    EXPECT_FALSE(m_controller.searchField()->hasFocus());
    m_clock.advance(0.02);
    turns();
    QLineEdit *search = m_controller.searchField();
    EXPECT_TRUE(search->hasFocus());
    EXPECT_FALSE(search->isReadOnly());
    // The whole text is selected along with the focus, so typing replaces the old search term.
    EXPECT_EQ(search->selectedText(), QStringLiteral("Belege"));
}

// The clock is not advanced here at all; passes of the event loop alone must be enough to bring
// the focus to the field.
TEST_F(ZelvarViewControllerTest, WithAnimationDisabledTheSearchFieldTakesTheFocusWithoutWaiting)
{
    UserDefaults::setValue(QStringLiteral("prefs_DisableAnimation"), true);
    m_controller.viewActions();
    turns();
    EXPECT_TRUE(m_controller.searchField()->hasFocus());
}

TEST_F(ZelvarViewControllerTest, LeavingTheViewOrResigningLocksTheSearchField)
{
    m_controller.viewActions();
    m_clock.advance(0.71);
    turns();
    ASSERT_TRUE(m_controller.searchField()->hasFocus());
    // Leaving the view locks the field within the call itself, so the checks follow without any
    // turns. Resigning, further down, is put off to a later pass of the event loop.
    m_controller.viewWillDisappear();
    EXPECT_FALSE(m_controller.searchField()->hasFocus());
    EXPECT_TRUE(m_controller.searchField()->isReadOnly());
    EXPECT_EQ(m_controller.searchField()->focusPolicy(), Qt::NoFocus);

    // Selecting the search directly needs no settling time: the clock stands still, and the locked
    // field is opened again by the next turns.
    m_controller.selectSearch();
    turns();
    ASSERT_TRUE(m_controller.searchField()->hasFocus());
    m_controller.resignResponder();
    EXPECT_TRUE(m_controller.searchField()->hasFocus()) << "one hop on the main queue later";
    turns();
    EXPECT_FALSE(m_controller.searchField()->hasFocus());
    EXPECT_TRUE(m_controller.searchField()->isReadOnly());
}

TEST_F(ZelvarViewControllerTest, TheToolbarGetsItsBackLabelAndTwoTaggedSegmentsEach)
{
    m_controller.setupToolbar();
    m_controller.setupToolbar(); // wired once, however often
    EXPECT_EQ(m_controller.backSegment()->labelForSegment(0), QStringLiteral("Back"));
    EXPECT_EQ(m_controller.backSegment()->buttonForSegment(0)->toolTip(), QStringLiteral("Back to the archive"));
    for (QXSegmentedControl *segment : {m_controller.toolbarActionSegment(), m_controller.toolbarHelpSegment()}) {
        ASSERT_EQ(segment->segmentCount(), 2);
        EXPECT_EQ(segment->tagForSegment(0), 0);
        EXPECT_EQ(segment->tagForSegment(1), 1);
    }
    // Clicks go in by segment index and come back as tags. Each list must hold exactly one entry;
    // if the second setupToolbar had connected the segments again, a click would be recorded
    // twice.
    m_controller.toolbarActionSegment()->performClick(1);
    m_controller.toolbarHelpSegment()->performClick(0);
    EXPECT_EQ(m_controller.actionTags, QList<int>{1});
    EXPECT_EQ(m_controller.helpTags, QList<int>{0});
}

} // namespace
