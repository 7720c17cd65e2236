/*
 * Opens real popover and alert widgets and checks their size, colours, links, placement and
 * closing. The expected numbers come from the static helpers of the same classes, and the inner
 * views are found by object name, so renaming "popoverTextView", "popoverWebView" or
 * "brannocButton1" makes these lookups return null. The two link tests switch Workspace to
 * recording, which collects opened addresses in a list outside the test; they clear that list
 * first and switch recording off at the end. The alert tests likewise depend on state kept by the
 * class, namely the shown alert and a count of replaced ones.
 */
#include "controls/MessagePopover.h"
#include "controls/BrannocAlert.h"
#include "controls/QXHelpInfos.h"
#include "controls/QXPopover.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
TEST(MessagePopover, SizesAreTheMeasuredHeightPlusFivePercentAndFifteenPointMargins)
{
    const MessagePopover::Geometry geometry = MessagePopover::geometryFor(100.0, 229.0f);
    // The measured height of 100 grows by 5 % to 105, and the frame starts 15 in from the left and
    // top. Adding 15 on both sides gives the content size: 229 + 30 = 259 and 105 + 30 = 135.
    EXPECT_EQ(geometry.textFrame, QRectF(15, 15, 229, 105));
    EXPECT_EQ(geometry.contentSize, QSizeF(259, 135));
    // 40 × 1.05 = 42, so the width of 600 plays no part in the height. The comparison is made in
    // float because 1.05 has no exact binary value.
    EXPECT_FLOAT_EQ(float(MessagePopover::geometryFor(40.0, 600.0f).textFrame.height()), 42.0f);
}

TEST(MessagePopover, TextPopoverTakesTheSizeOfItsMeasuredText)
{
    QWidget anchor;
    anchor.resize(40, 20);
    anchor.show();
    QTextDocument text;
    text.setHtml(
        QStringLiteral("<p>Ein Beleg wird unverändert archiviert und versiegelt; <a href=\"https://example.com/"
                       "manual\">Handbuch</a></p>"));
    // The expected size is measured from the same document at the same width as the popover gets,
    // so the test holds for whatever font the machine provides. A fixed pixel height would not.
    const double measured = MessagePopover::heightForWidth(text, 229.0f);
    ASSERT_GT(measured, 0.0);
    const MessagePopover::Geometry geometry = MessagePopover::geometryFor(measured, 229.0f);
    QXPopover *popover = MessagePopover::showAttributedString(anchor.rect(), &anchor, 3, text, std::nullopt, 229.0f);
    ASSERT_NE(popover, nullptr);
    // The popover keeps whole pixels while the geometry is fractional, so the expected size is
    // rounded with toSize, and the text frame below with toRect.
    EXPECT_EQ(popover->contentSize(), geometry.contentSize.toSize());
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup)) << "transient";
    auto *textView = popover->findChild<QTextBrowser *>(QStringLiteral("popoverTextView"));
    ASSERT_NE(textView, nullptr);
    EXPECT_EQ(textView->geometry(), geometry.textFrame.toRect());
    EXPECT_TRUE(textView->isReadOnly());
    EXPECT_TRUE(textView->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    // The link look: the fixed blue, underlined.
    bool sawLink = false;
    // A link is a fragment inside a block, so both levels are walked. The sawLink flag makes the
    // test fail when the document has no anchor at all, a case in which the checks in the loop
    // would simply not run.
    for (QTextBlock block = textView->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                sawLink = true;
                EXPECT_EQ(it.fragment().charFormat().foreground().color(), MessagePopover::linkColour());
                EXPECT_TRUE(it.fragment().charFormat().fontUnderline());
            }
    EXPECT_TRUE(sawLink);
    EXPECT_EQ(MessagePopover::linkColour(), QColor::fromRgbF(0.353f, 0.622f, 0.85f, 1.0f));
    popover->close();
}

TEST(MessagePopover, PlainTextUsesTheControlTextColourAndTheSystemFont)
{
    QWidget anchor;
    anchor.show();
    QXPopover *popover =
        MessagePopover::showRelativeToRect(anchor.rect(), &anchor, 3, QStringLiteral("Hinweis"), 229.0f);
    auto *textView = popover->findChild<QTextBrowser *>(QStringLiteral("popoverTextView"));
    ASSERT_NE(textView, nullptr);
    // The text is one word in a single format, so the first fragment of the first block speaks for
    // the whole document.
    const QTextCharFormat format = textView->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(format.foreground().color(), anchor.palette().color(QPalette::WindowText));
    EXPECT_EQ(format.font().family(), QApplication::font().family());
    EXPECT_EQ(textView->toPlainText(), QStringLiteral("Hinweis"));
    popover->close();
}

TEST(MessagePopover, ClickedLinkOpensInTheBrowserAndThePageStays)
{
    Workspace::setRecording(true);
    Workspace::clearRecordedCalls();
    QWidget anchor;
    anchor.show();
    QXPopover *popover = MessagePopover::showWebString(
        anchor.rect(), &anchor, 3, QStringLiteral("<p><a href=\"https://example.com/manual\">Handbuch</a></p>"),
        std::nullopt, 300.0f);
    auto *page = popover->findChild<QTextBrowser *>(QStringLiteral("popoverWebView"));
    ASSERT_NE(page, nullptr);
    const QString before = page->toHtml();
    // Emitting the signal stands in for a mouse click, so the test need not work out where the
    // link lies on screen.
    emit page->anchorClicked(QUrl(QStringLiteral("https://example.com/manual")));
    EXPECT_EQ(Workspace::recordedCalls(),
              (QList<Workspace::Call>{{Workspace::Action::OpenUrl, QStringLiteral("https://example.com/manual")}}));
    EXPECT_EQ(page->toHtml(), before);
    // QTextBrowser follows a clicked link by itself while openLinks is on, which would replace the
    // page. The emitted signal bypasses that navigation, so the unchanged HTML alone would not
    // prove the setting.
    EXPECT_FALSE(page->openLinks());
    popover->close();
    Workspace::setRecording(false);
}

// A help text is anyone's to edit in the localisation editor: a link to a file or a script
// opens nothing.
TEST(MessagePopover, OnlyWebLinksOpen)
{
    Workspace::setRecording(true);
    Workspace::clearRecordedCalls();
    QWidget anchor;
    anchor.show();
    QXPopover *popover =
        MessagePopover::showWebString(anchor.rect(), &anchor, 3, QStringLiteral("<p>Hilfe</p>"), std::nullopt, 300.0f);
    auto *page = popover->findChild<QTextBrowser *>(QStringLiteral("popoverWebView"));
    ASSERT_NE(page, nullptr);
    // The four addresses cover a local file, a script, a link without a scheme and an empty one.
    // None of them may reach Workspace.
    for (const char *address : {"file:///usr/bin/xterm", "javascript:alert(1)", "relative/page.html", ""})
        emit page->anchorClicked(QUrl(QString::fromLatin1(address)));
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
    // The http link is the counter-check: it shows that recording was on, so the empty list above
    // means the links were refused. Together with the https case in the previous test it covers
    // both accepted schemes.
    emit page->anchorClicked(QUrl(QStringLiteral("http://example.com/manual")));
    EXPECT_EQ(Workspace::recordedCalls().size(), 1);
    popover->close();
    Workspace::setRecording(false);
}

TEST(MessagePopover, HtmlBeyondLatin1KeepsEveryCharacterAsAReference)
{
    // Ä is U+00C4 and fits in one Latin-1 byte, so it stays as it is. The quotes U+201E and U+201C
    // become 8222 and 8220. The emoji takes two UTF-16 units in the QString, yet must come out as
    // the single reference 128512, so the pair has to be joined before the number is written.
    EXPECT_EQ(MessagePopover::latin1Html(QStringLiteral("Ä „x“ \U0001F600")),
              QByteArray("\xC4 &#8222;x&#8220; &#128512;"));
}

TEST(QXPopover, OpensOnTheOppositeSideWhenThePreferredOneIsOffScreen)
{
    const QRect screen(0, 0, 1000, 800);
    // Edge 3 prefers the side below the anchor. The anchor's centre is x = 120, so a 200 wide
    // popover starts at 20; its top is 100 + 20 plus a gap of 4, which makes 124.
    EXPECT_EQ(QXPopover::placement(QRect(100, 100, 40, 20), QSize(200, 100), 3, screen), QPoint(20, 124));
    // Below the anchor the popover would span 774 to 874 and leave the 800 high screen, so it goes
    // above, with the same gap of 4.
    EXPECT_EQ(QXPopover::placement(QRect(100, 750, 40, 20), QSize(200, 100), 3, screen).y(), 750 - 4 - 100);
    // Centring would give 20 - 100 = -80, which is moved to the screen's left edge.
    EXPECT_EQ(QXPopover::placement(QRect(0, 100, 40, 20), QSize(200, 100), 3, screen).x(), 0) << "kept on screen";
}

TEST(BrannocAlert, ANewAlertReplacesTheShownOneWithoutItsCompletion)
{
    QWidget view;
    view.show();
    int firstResponse = 0;
    int secondResponse = 0;
    // The count belongs to the class and may already hold replacements from earlier tests, so only
    // the difference is checked.
    const qsizetype replacedBefore = BrannocAlert::replacedAlertCount();
    {
        auto first = BrannocAlert::make();
        first->setMessageText(QStringLiteral("Erste"));
        first->addButtonWithTitle(QStringLiteral("OK"));
        first->runAsPopoverForView(&view, [&](int response) { firstResponse = response; });
        // Closing may delete the popover, so it is watched through a QPointer. The later checks
        // accept either a deleted popover or a hidden one.
        const QPointer<QXPopover> firstPopover = first->parentPopover();
        ASSERT_TRUE(firstPopover && firstPopover->isVisible());

        auto second = BrannocAlert::make();
        second->setMessageText(QStringLiteral("Zweite"));
        second->addButtonWithTitle(QStringLiteral("OK"));
        second->addButtonWithTitle(QStringLiteral("Abbrechen"));
        // Running the second alert on the same view must close the first one and make the second
        // the shown alert. The first completion is not called, which is why firstResponse is still
        // 0 at the end.
        second->runAsPopoverForView(&view, [&](int response) { secondResponse = response; });
        EXPECT_TRUE(!firstPopover || !firstPopover->isVisible());
        EXPECT_EQ(BrannocAlert::shownAlert(), second);
        EXPECT_EQ(BrannocAlert::replacedAlertCount(), replacedBefore + 1);

        const QPointer<QXPopover> secondPopover = second->parentPopover();
        // Button names count from zero in the order of adding, so "brannocButton1" is "Abbrechen".
        // Clicking it closes the popover and hands 1001 to the completion.
        auto *cancel = secondPopover->findChild<QPushButton *>(QStringLiteral("brannocButton1"));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        EXPECT_TRUE(!secondPopover || !secondPopover->isVisible());
    }
    EXPECT_EQ(firstResponse, 0);
    EXPECT_EQ(secondResponse, 1001);
    EXPECT_EQ(BrannocAlert::shownAlert(), nullptr);
}

TEST(QXHelpInfos, MissingResourceGivesAnEmptyTable)
{
    EXPECT_TRUE(QXHelpInfos::sharedHelpInfos()->infoDictionary().isEmpty());
    // Both calls must return the same shared object.
    EXPECT_EQ(QXHelpInfos::sharedHelpInfos(), QXHelpInfos::sharedHelpInfos());
}
} // namespace

namespace {
TEST(QXPopover, AClickOutsideClosesItAndPressesAnotherButtonButNotItsAnchor)
{
    QWidget window;
    window.resize(400, 200);
    auto *anchor = new QPushButton(QStringLiteral("Sort"), &window);
    anchor->setGeometry(10, 10, 80, 24);
    auto *other = new QPushButton(QStringLiteral("Info"), &window);
    other->setGeometry(300, 10, 80, 24);
    window.show();
    QApplication::processEvents();
    int anchorClicks = 0, otherClicks = 0;
    QObject::connect(anchor, &QPushButton::clicked, [&] { ++anchorClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });

    // Each round opens a new popover on the same anchor and presses one target. The counters run
    // across both rounds, so the totals of 1 and 0 at the end show which press was passed on.
    for (QPushButton *target : {other, anchor}) {
        auto *popover = new QXPopover(QXPopover::Behavior::Transient, &window);
        popover->setContentSize(QSize(120, 60));
        popover->showRelativeToRect(anchor->rect(), anchor, QXPopover::MaxYEdge);
        const QPointer<QXPopover> guard(popover);
        const QPoint global = target->mapToGlobal(target->rect().center());
        // An open popup receives the mouse events of the whole application, so the press is sent
        // to the popover and not to the button. Its local position lies outside the popover, while
        // the global position lies on the target button.
        QMouseEvent press(QEvent::MouseButtonPress, popover->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(popover, &press);
        // Lets work posted by the press, such as a deferred deletion or a click, run before the
        // results are read.
        QApplication::processEvents();
        EXPECT_TRUE(!guard || !guard->isVisible());
    }
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(anchorClicks, 0) << "a click on the anchor only closes its popover";
}
} // namespace
