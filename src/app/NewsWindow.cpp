/*
 * Shows a fetched HTML page in a text browser and hands clicked links to the desktop. Loading
 * remembers the page's address, because links in the page may be relative and are resolved against
 * it at click time. Loading and presenting are separate steps, so a caller can look at the load
 * result before showing the window.
 */
#include "app/NewsWindow.h"

#include "app/NewsFeed.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

NewsWindow::NewsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("newsWindow"));
    setWindowTitle(localizedString(QStringLiteral("APPNAME")));
    resize(640, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_newsWebView = new QTextBrowser(this);
    m_newsWebView->setObjectName(QStringLiteral("newsWebView"));
    // Every link leaves the window: the page is news, not a browser.
    m_newsWebView->setOpenLinks(false);
    m_newsWebView->setOpenExternalLinks(false);
    connect(m_newsWebView, &QTextBrowser::anchorClicked, this, &NewsWindow::openInBrowser);
    layout->addWidget(m_newsWebView);
}

bool NewsWindow::loadNews(const QUrl &pageUrl)
{
    m_pageUrl = pageUrl;
    // Blocks for up to 5000 ms on a network address.
    const std::optional<QByteArray> page = NewsFeed::fetch(pageUrl, NewsFeed::timeoutMs);
    if (!page) {
        m_newsWebView->clear();
        return false;
    }
    m_newsWebView->setHtml(QString::fromUtf8(*page));
    return true;
}

void NewsWindow::present()
{
    // Changing a window flag hides a window that is already visible, so show() has to come after
    // this.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        setGeometry(frame);
    }
    show();
    raise();
    activateWindow();
}

void NewsWindow::openInBrowser(const QUrl &url)
{
    // The page comes from the network: only web and mail addresses leave it, never a local
    // file that the desktop might run.
    const QUrl target = m_pageUrl.resolved(url);
    // A relative link takes the page's scheme: on a page read from a local file it resolves to
    // "file", and the click does nothing.
    const QString scheme = target.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        Workspace::openUrl(target);
}
