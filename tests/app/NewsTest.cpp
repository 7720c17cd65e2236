/*
 * Checks when the news window appears and which of its links leave the program. The news site is a
 * local folder set in the user defaults: the check reads a number from its list, compares it with
 * the number stored as last shown, and for a larger one shows the page and stores the new number.
 * The tests write the list and the stored number first, then call checkForNews on the delegate and
 * look at the window and the defaults.
 */
#include "AppTestSupport.h"

#include "app/NewsFeed.h"
#include "app/NewsWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>

namespace {
// Wraps the entries in a dictionary root. Cases that need another root, or no property list at
// all, spell out their bytes themselves.
QByteArray newsList(const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

class NewsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("site")));
        UserDefaults::setValue(QString::fromLatin1(NewsFeed::siteKey),
                               QUrl::fromLocalFile(path(QStringLiteral("site"))).toString());
        // The page is the same for each test, while the list with the number is written by the
        // tests that need one.
        write(QStringLiteral("newstext.html"), "<html><body><p>Version 2 is out.</p>"
                                               "<a href=\"https://example.org/changes\">Changes</a></body></html>");
    }

    void TearDown() override
    {
        // Both defaults are taken back, since a number left behind would decide whether a later
        // check shows its news.
        UserDefaults::removeValue(QString::fromLatin1(NewsFeed::siteKey));
        UserDefaults::removeValue(QStringLiteral("currentNewsNumber"));
        AppFixture::TearDown();
    }

    void write(const QString &name, const QByteArray &contents)
    {
        QFile file(path(QStringLiteral("site/") + name));
        // Truncating lets a test replace a file that is already there. A failed assertion ends
        // just this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    bool newsShown() { return delegate().newsWindow()->isVisible(); }
};

struct NewsCase
{
    // Also becomes part of the test's name, which allows letters, digits and underscores but no
    // spaces.
    const char *name;
    // The number in the defaults before the check, standing for the news the user has already
    // seen.
    qint64 shownBefore;
    QByteArray list;
    bool shown;
    // Equals shownBefore wherever nothing is shown, so an unusable list must not disturb the
    // stored number.
    qint64 storedAfter;
};

class NewsNumberTest : public NewsTest, public ::testing::WithParamInterface<NewsCase>
{};

TEST_P(NewsNumberTest, TheNewsAreShownOnlyForALargerNumber)
{
    const NewsCase &c = GetParam();
    UserDefaults::setValue(QStringLiteral("currentNewsNumber"), c.shownBefore);
    write(QStringLiteral("newsplist.plist"), c.list);

    delegate().checkForNews();

    EXPECT_EQ(newsShown(), c.shown);
    EXPECT_EQ(UserDefaults::integerForKey(QStringLiteral("currentNewsNumber")), c.storedAfter);
    if (c.shown) {
        EXPECT_TRUE(
            delegate().newsWindow()->newsWebView()->toPlainText().contains(QStringLiteral("Version 2 is out.")));
    }
}

// With 3 stored, a 4 is shown and stored. With 4 stored, a 4 is old news, and with 5 stored, a 2
// neither shows anything nor lowers the number. The text "9" would be larger than 0, but it is
// ignored because it is not an integer.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NewsNumberTest,
    ::testing::Values(NewsCase{"larger", 3, newsList("<key>newsUpdateNumber</key><integer>4</integer>"), true, 4},
                      NewsCase{"equal", 4, newsList("<key>newsUpdateNumber</key><integer>4</integer>"), false, 4},
                      NewsCase{"smaller", 5, newsList("<key>newsUpdateNumber</key><integer>2</integer>"), false, 5},
                      NewsCase{"noNumber", 0, newsList("<key>other</key><integer>9</integer>"), false, 0},
                      NewsCase{"textNumber", 0, newsList("<key>newsUpdateNumber</key><string>9</string>"), false, 0},
                      NewsCase{"notADictionary", 0, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
                               false, 0},
                      NewsCase{"notAPropertyList", 0, "<html>Not found</html>", false, 0}),
    [](const ::testing::TestParamInfo<NewsCase> &info) { return std::string(info.param.name); });

TEST_F(NewsTest, WithoutASiteNothingIsReadAndTheNumberStartsAtZero)
{
    UserDefaults::removeValue(QString::fromLatin1(NewsFeed::siteKey));
    UserDefaults::removeValue(QStringLiteral("currentNewsNumber"));
    // A list with number 4 lies ready, so the window would open if the folder were read in spite
    // of the missing setting.
    write(QStringLiteral("newsplist.plist"), newsList("<key>newsUpdateNumber</key><integer>4</integer>"));

    delegate().checkForNews();

    EXPECT_FALSE(newsShown());
    // Reading an absent number could look like 0 as well, so the key itself is checked: the check
    // has to have stored it.
    EXPECT_TRUE(UserDefaults::contains(QStringLiteral("currentNewsNumber")));
    EXPECT_EQ(UserDefaults::integerForKey(QStringLiteral("currentNewsNumber")), 0);
    EXPECT_TRUE(NewsFeed::newsListUrl().isEmpty());
}

TEST_F(NewsTest, AnUnreachableSiteShowsNothing)
{
    // The site points at this machine, so the failed connection needs no outside network.
    UserDefaults::setValue(QString::fromLatin1(NewsFeed::siteKey), QStringLiteral("http://127.0.0.1:9/"));

    delegate().checkForNews();

    EXPECT_FALSE(newsShown());
}

TEST_F(NewsTest, LinksOfTheNewsPageOpenInTheBrowserButNeverALocalFile)
{
    NewsWindow *window = delegate().newsWindow();
    ASSERT_TRUE(window->loadNews(NewsFeed::newsPageUrl()));
    QTextBrowser *view = window->newsWebView();

    // The signal is sent by hand in place of clicks: a web link, an absolute local file and a
    // relative link. Just the first may reach the workspace.
    emit view->anchorClicked(QUrl(QStringLiteral("https://example.org/changes")));
    emit view->anchorClicked(QUrl(QStringLiteral("file:///home/user/run-me.desktop")));
    emit view->anchorClicked(QUrl(QStringLiteral("more.html")));

    const QList<Workspace::Call> calls = Workspace::recordedCalls();
    ASSERT_EQ(calls.size(), 1) << "a relative link of a local page is a local file too";
    EXPECT_EQ(calls.constFirst().target, QStringLiteral("https://example.org/changes"));
    EXPECT_TRUE(view->source().isEmpty()) << "the page itself never navigates";
}
} // namespace
