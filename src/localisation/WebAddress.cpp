/*
 * Turns a configured key into a web address that may be opened and builds the help link from it.
 */
#include "localisation/WebAddress.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/UserDefaults.h"

namespace WebAddress {

QUrl forKey(const QString &key)
{
    QString address = UserDefaults::stringForKey(key).trimmed();
    if (address.isEmpty())
        address = localizedString(key).trimmed();
    const QUrl url(address);
    // The table answers a key without a text with the key itself; "VELTO_SUPPORT_URL" parses as a
    // relative path without a host, so it ends here as empty.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

QString helpInfoLink()
{
    const QUrl manual = forKey(QStringLiteral("KALVENTO_MANUAL_URL"));
    if (manual.isEmpty())
        return {};
    // Encoded and escaped, so the address cannot close the attribute it stands in.
    return localizedString(QStringLiteral("HELP_INFO_LINK"))
        .arg(QString::fromLatin1(manual.toEncoded()).toHtmlEscaped());
}

} // namespace WebAddress
