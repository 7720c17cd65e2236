/*
 * Checks how button containers translate their children and lay them out, and how link buttons
 * behave inside and outside such a container. Each test gives a container buttons titled with
 * lookup keys, sets the align tag and calls wake(), which translates the titles and places the
 * buttons by their measured widths. Those widths come from a table filled in SetUp(), so the
 * expected rectangles are plain arithmetic. A later test() call makes listeners translate again
 * from the original keys. Observer counts show who listens, and recorded Workspace calls show
 * which links opened.
 */
#include "localize/GermanTableFixture.h"

#include "controls/QXButtonContainerView.h"
#include "controls/QXLinkButton.h"
#include "controls/QXLinkButtonContainerView.h"
#include "controls/localize/QXButton.h"
#include "platform/Workspace.h"

#include <QHash>
#include <cmath>

namespace {

// Titles measure what the test says, so the widths do not depend on the installed fonts.
QHash<QString, double> &measures()
{
    // One table serves every container in the process, and SetUp() replaces it whole before each
    // test.
    static QHash<QString, double> table;
    return table;
}

template<class Container>
class Measured : public Container
{
protected:
    // A title missing from the table measures 0 and so gets only the padding, which makes a
    // forgotten entry show up as a narrow button.
    double measuredWidth(const QString &title) const override { return measures().value(title, 0); }
};

class ButtonContainerTest : public GermanTableFixture
{
protected:
    void SetUp() override
    {
        GermanTableFixture::SetUp();
        writeTexts({{"Cancel", "Abbrechen"}, {"Import", "Importieren"}});
        // Needed after writeTexts(), as the shared dictionary outlives single tests and may still
        // hold the texts of an earlier one.
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
        measures() = {{QStringLiteral("Abbrechen"), 30}, {QStringLiteral("Importieren"), 70},
                      {QStringLiteral("Cancel"), 30},    {QStringLiteral("Import"), 70},
                      {QStringLiteral("ten"), 10},       {QStringLiteral("OK"), 12}};
        Workspace::setRecording(true);
        Workspace::clearRecordedCalls();
    }
    void TearDown() override
    {
        Workspace::setRecording(false);
        GermanTableFixture::TearDown();
    }

    // Two buttons titled by keys at left edges 20 and 200, 80 wide.
    template<class Button>
    QList<Button *> twoButtons(QWidget *container)
    {
        QList<Button *> buttons;
        int left = 20;
        for (const char *key : {"Cancel", "Import"}) {
            auto *button = new Button;
            // From here on the container owns the button, so the returned pointers are valid only
            // as long as the container lives.
            button->setParent(container);
            button->setText(QString::fromLatin1(key));
            button->setGeometry(left, 10, 80, 24);
            buttons.append(button);
            left = 200;
        }
        return buttons;
    }
};

TEST_F(ButtonContainerTest, ARowFromTheLeftTouchesButtonToButtonAtLeast86Wide)
{
    Measured<QXButtonContainerView> container;
    container.resize(400, 44);
    container.setAlignTag(1);
    const QList<QXButton *> buttons = twoButtons<QXButton>(&container);
    container.wake();
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Abbrechen")) << "the container localises its buttons";
    // Width is the measured title plus 42, but at least 86: "Abbrechen" gives 30 + 42 = 72, raised
    // to 86, and "Importieren" gives 70 + 42 = 112. The second button starts at 20 + 86 = 106.
    EXPECT_EQ(buttons[0]->geometry(), QRect(20, 10, 86, 24));
    EXPECT_EQ(buttons[1]->geometry(), QRect(106, 10, 112, 24));
}

TEST_F(ButtonContainerTest, ARowToTheRightEndsAtTheOldRightmostEdge)
{
    Measured<QXButtonContainerView> container;
    container.resize(400, 44);
    container.setAlignTag(2);
    const QList<QXButton *> buttons = twoButtons<QXButton>(&container);
    buttons[1]->setGeometry(220, 10, 80, 24); // right edge 300
    container.wake();
    // Laid out from the right: 300 - 112 = 188 for the outer button, then 188 - 86 = 102 for the
    // other.
    EXPECT_EQ(buttons[1]->geometry(), QRect(188, 10, 112, 24));
    EXPECT_EQ(buttons[0]->geometry(), QRect(102, 10, 86, 24)) << "the other ends where the first begins";
}

TEST_F(ButtonContainerTest, CentredButtonsAreAsWideAsTheWidestTitle)
{
    Measured<QXButtonContainerView> container;
    container.resize(400, 44);
    container.setAlignTag(3);
    const QList<QXButton *> buttons = twoButtons<QXButton>(&container);
    container.wake();
    for (QXButton *button : buttons)
        EXPECT_EQ(button->geometry(), QRect(144, 10, 112, 24));
}

TEST_F(ButtonContainerTest, AnyOtherAlignmentMovesAndLocalisesNothing)
{
    for (int tag : {0, 4, -1}) {
        Measured<QXButtonContainerView> container;
        container.setAlignTag(tag);
        const QList<QXButton *> buttons = twoButtons<QXButton>(&container);
        container.wake();
        for (QXButton *button : buttons)
            button->wake();
        test();
        EXPECT_EQ(buttons[0]->geometry(), QRect(20, 10, 80, 24)) << tag;
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("Cancel")) << tag;
    }
}

TEST_F(ButtonContainerTest, TheContainerRelaysOutAfterEveryTestFromTheLayoutsKeys)
{
    Measured<QXButtonContainerView> container;
    container.resize(400, 44);
    container.setAlignTag(1);
    const QList<QXButton *> buttons = twoButtons<QXButton>(&container);
    container.wake();
    for (QXButton *button : buttons)
        button->wake();
    // The translations are swapped while the keys stay. The first button now shows "Abbrechen" but
    // must be looked up by "Cancel", which gives "Importieren" and a width of 112. The row still
    // starts at 20, so the second button moves to 132.
    writeTexts({{"Cancel", "Importieren"}, {"Import", "Abbrechen"}});
    test();
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Importieren"));
    EXPECT_EQ(buttons[0]->geometry(), QRect(20, 10, 112, 24));
    EXPECT_EQ(buttons[1]->geometry(), QRect(132, 10, 86, 24));
}

TEST_F(ButtonContainerTest, LinkTitlesGetTheirOwnWidths)
{
    Measured<QXLinkButtonContainerView> container;
    // The other titles get their measure plus 42, as 10 gives 52 and an empty title gives 42. "OK"
    // measures 12 yet gets 68, so that sum does not hold for it.
    EXPECT_EQ(container.widthOfString(QStringLiteral("OK")), 68);
    EXPECT_EQ(container.widthOfString(QStringLiteral("ten")), 52);
    EXPECT_EQ(container.widthOfString(QString()), 42) << "no minimum for links";
}

TEST_F(ButtonContainerTest, LinksLineUpAtOneLeftEdgeOrInARowToTheRight)
{
    {
        Measured<QXLinkButtonContainerView> container;
        container.setAlignTag(1);
        const QList<QXLinkButton *> links = twoButtons<QXLinkButton>(&container);
        links[1]->move(200, 40);
        container.wake();
        // Links are not raised to 86, so 30 + 42 stays 72. Each link keeps its own height while
        // the second moves from 200 to the shared left edge of 20.
        EXPECT_EQ(links[0]->geometry(), QRect(20, 10, 72, 24));
        EXPECT_EQ(links[1]->geometry(), QRect(20, 40, 112, 24));
        EXPECT_EQ(links[1]->text(), QStringLiteral("Importieren"));
        EXPECT_TRUE(links[1]->styleSheet().contains(QStringLiteral("text-align: left")));
    }
    {
        Measured<QXLinkButtonContainerView> container;
        container.setAlignTag(2);
        const QList<QXLinkButton *> links = twoButtons<QXLinkButton>(&container);
        container.wake();
        // The old rightmost edge is 200 + 80 = 280, so the links start at 280 - 112 = 168 and 168
        // - 72 = 96.
        EXPECT_EQ(links[1]->geometry(), QRect(168, 10, 112, 24));
        EXPECT_EQ(links[0]->geometry(), QRect(96, 10, 72, 24));
        EXPECT_TRUE(links[0]->styleSheet().contains(QStringLiteral("text-align: right")));
    }
}

TEST_F(ButtonContainerTest, ALinkListensItselfOnlyOutsideALinkContainer)
{
    const int before = NotificationCenter::defaultCenter().observerCount();
    QXLinkButtonContainerView container;
    auto *inside = new QXLinkButton(&container);
    inside->setText(QStringLiteral("Import"));
    inside->wake();
    // Inside a link container, waking the link neither adds an observer nor translates the title.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), before);
    EXPECT_EQ(inside->text(), QStringLiteral("Import"));

    QXLinkButton outside;
    outside.setText(QStringLiteral("Import"));
    outside.wake();
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), before + 1);
    test();
    test(); // twice in a row: still the translation of the layout's title
    EXPECT_EQ(outside.text(), QStringLiteral("Importieren"));
    // The key is kept in this property. Without it, the second pass would look up "Importieren",
    // which is not a key.
    EXPECT_EQ(outside.property("_oldBaseString").toString(), QStringLiteral("Import"));
}

TEST_F(ButtonContainerTest, APushButtonInALinkContainerLocalisesItself)
{
    QXLinkButtonContainerView container;
    auto *button = new QXButton(&container);
    button->setText(QStringLiteral("Import"));
    // Counted after construction, so the one extra observer comes from wake().
    const int before = NotificationCenter::defaultCenter().observerCount();
    button->wake();
    EXPECT_EQ(button->text(), QStringLiteral("Importieren"));
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), before + 1);
}

TEST_F(ButtonContainerTest, ALinkOpensOnlyTheWebAddressInItsToolTip)
{
    struct Case
    {
        const char *toolTip;
        bool opens;
    };
    // Only the http and https addresses open, and spaces around one do not matter. The tool tip
    // itself must stay as it was, spaces included.
    const Case cases[] = {{"https://example.org/manual", true},
                          {" http://example.org ", true},
                          {"file:///etc/passwd", false},
                          {"/usr/bin/xterm", false},
                          {"javascript:alert(1)", false},
                          {"not an address", false},
                          {"", false}};
    for (const Case &c : cases) {
        // Starts each case at zero, so the size below counts this click alone.
        Workspace::clearRecordedCalls();
        QXLinkButton link;
        link.setText(QStringLiteral("Import"));
        link.setToolTip(QString::fromLatin1(c.toolTip));
        link.wake();
        link.click();
        EXPECT_EQ(Workspace::recordedCalls().size(), c.opens ? 1 : 0) << c.toolTip;
        EXPECT_EQ(link.toolTip(), QString::fromLatin1(c.toolTip)) << "the address is not a key";
    }
}

} // namespace
