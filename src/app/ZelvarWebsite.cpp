/*
 * Reads the site's address from the user defaults afresh on each call, so a changed default takes
 * effect without a restart.
 */
#include "app/ZelvarWebsite.h"

#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace ZelvarWebsite {

QUrl url()
{
    const QUrl address(UserDefaults::stringForKey(QString::fromLatin1(siteKey)).trimmed());
    // An address without a host, such as "https:", or with another scheme counts as none.
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")))
        return {};
    return address;
}

bool isAvailable()
{
    return !url().isEmpty();
}

bool open()
{
    const QUrl address = url();
    if (address.isEmpty())
        return false;
    Workspace::openUrl(address);
    return true;
}

} // namespace ZelvarWebsite
