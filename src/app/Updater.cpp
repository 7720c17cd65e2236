/*
 * Keeps the update settings in the user defaults and, when a feed address is set, offers a newer
 * version found there. checkForUpdatesInBackground fetches the feed, compares its version with
 * currentVersion through isNewerVersion, leaves out a skipped one and then asks the user. A skip
 * is stored as the version's text and lasts until switchOffAutomaticUpdates removes it.
 */
#include "app/Updater.h"

#include "app/Alert.h"
#include "app/NewsFeed.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/archive/PropertyList.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVersionNumber>

void Updater::switchOffAutomaticUpdates()
{
    UserDefaults::setValue(QString::fromLatin1(automaticChecksKey), false);
    UserDefaults::setValue(QString::fromLatin1(automaticUpdatesKey), false);
    UserDefaults::removeValue(QString::fromLatin1(skippedVersionKey));
}

bool Updater::isFeedConfigured()
{
    return !UserDefaults::stringForKey(QString::fromLatin1(feedKey)).trimmed().isEmpty();
}

bool Updater::isNewerVersion(const QString &candidate, const QString &current)
{
    // Text that does not begin with a number gives a null version, which counts as not newer; a
    // feed without a version ends here too.
    const QVersionNumber newer = QVersionNumber::fromString(candidate.trimmed());
    if (newer.isNull())
        return false;
    return QVersionNumber::compare(newer, QVersionNumber::fromString(current.trimmed())) > 0;
}

QString Updater::currentVersion()
{
    const PlistValue info = PropertyList::fromFile(Bundle::resourcePath(QStringLiteral("Info.plist")));
    const QString version = info[QStringLiteral("CFBundleShortVersionString")].toString();
    // Falls back to the version set on the application when Info.plist yields none.
    return version.isEmpty() ? QCoreApplication::applicationVersion() : version;
}

void Updater::checkForUpdatesInBackground()
{
    if (!isFeedConfigured())
        return;
    const QUrl feed(UserDefaults::stringForKey(QString::fromLatin1(feedKey)).trimmed());
    // The fetch hands back its bytes directly and the alert below is modal, so the caller waits
    // for both.
    const std::optional<QByteArray> bytes = NewsFeed::fetch(feed);
    if (!bytes)
        return;
    const PlistValue list = PropertyList::fromData(*bytes);
    const QString version = list[QStringLiteral("version")].toString();
    const QUrl download(list[QStringLiteral("downloadURL")].toString());
    if (!isNewerVersion(version, currentVersion()))
        return;
    if (version == UserDefaults::stringForKey(QString::fromLatin1(skippedVersionKey)))
        return;
    qInfo("Update available: %s", qPrintable(version));
    const Alert alert(Alert::Style::Informational, localizedString(QStringLiteral("A new version is available.")),
                      version,
                      {localizedString(QStringLiteral("Download")),
                       localizedString(QStringLiteral("Skip This Version")), localizedString(QStringLiteral("Later"))});
    // The answer is the button's place in the list above: 0 downloads, 1 skips, 2 changes nothing.
    // The address comes from the feed, so it is opened just for http and https.
    const int answer = alert.runModal();
    if (answer == 0 && (download.scheme() == QLatin1String("https") || download.scheme() == QLatin1String("http")))
        Workspace::openUrl(download);
    else if (answer == 1)
        UserDefaults::setValue(QString::fromLatin1(skippedVersionKey), version);
}
