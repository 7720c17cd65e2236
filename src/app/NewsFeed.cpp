/*
 * Turns one user setting into the news addresses and reads what lies behind them. The setting is
 * checked and given a closing slash first, and both fixed file names are then resolved against it,
 * so an unusable setting yields empty addresses and no request. Reading blocks the caller: local
 * files are read directly, while http and https run in a nested event loop until the reply
 * finishes or the deadline passes. The news list goes through the same read and is then parsed as
 * a property list.
 */
#include "app/NewsFeed.h"

#include "platform/UserDefaults.h"
#include "platform/archive/PropertyList.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

QUrl NewsFeed::siteUrl()
{
    const QString text = UserDefaults::stringForKey(QString::fromLatin1(siteKey)).trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text);
    const QString scheme = url.scheme();
    // QUrl stores the scheme in lower case, so "HTTP" passes too. Text without a scheme has an
    // empty one and is refused here.
    if (!url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file")))
        return {};
    // Resolving replaces whatever follows the last slash: from "/app" the page would become
    // "/newstext.html", from "/app/" it becomes "/app/newstext.html".
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

QUrl NewsFeed::newsListUrl()
{
    const QUrl site = siteUrl();
    return site.isEmpty() ? QUrl() : site.resolved(QUrl(QStringLiteral("newsplist.plist")));
}

QUrl NewsFeed::newsPageUrl()
{
    const QUrl site = siteUrl();
    return site.isEmpty() ? QUrl() : site.resolved(QUrl(QStringLiteral("newstext.html")));
}

namespace {
std::optional<QByteArray> readLocalFile(const QString &path)
{
    QFile file(path);
    // The size is tested before reading, so an oversized file never enters memory. Exactly 1048576
    // bytes still pass.
    if (!file.open(QIODevice::ReadOnly) || file.size() > NewsFeed::maximumBytes)
        return std::nullopt;
    return file.readAll();
}
} // namespace

std::optional<QByteArray> NewsFeed::fetch(const QUrl &url, int timeout)
{
    if (!url.isValid())
        return std::nullopt;
    if (url.isLocalFile())
        return readLocalFile(url.toLocalFile());
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return std::nullopt;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Nothing is cached, so the news are always the site's present ones.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // This limit concerns a transfer that stalls. A server that keeps sending a few bytes could
    // outlast it, so the deadline timer below caps the total time.
    request.setTransferTimeout(timeout);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting makes the reply finish with an error, which ends the loop and leaves the result
    // empty.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > NewsFeed::maximumBytes)
            reply->abort();
    });
    // A reply that has already finished will not signal again, and the loop would then sit out the
    // whole deadline. User input is held back while waiting, but timers and other events still
    // run, so other code can execute before this call returns.
    deadline.start(timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    std::optional<QByteArray> result;
    // After a missed deadline the reply is still unfinished, and the bytes received so far are
    // dropped rather than returned as a partial answer.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        result = reply->readAll();
    reply->abort();
    delete reply;
    return result;
}

std::optional<PlistDictionary> NewsFeed::readNewsList()
{
    const QUrl url = newsListUrl();
    if (url.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = fetch(url);
    if (!bytes)
        return std::nullopt;
    const PlistValue list = PropertyList::fromData(*bytes);
    if (!list.isDictionary())
        return std::nullopt;
    return list.toDictionary();
}
