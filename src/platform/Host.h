#pragma once

#include <QByteArray>
#include <QString>

// This computer's name as the user sees it (it goes into the archive's open lock).
class Host
{
public:
    // In this order: the override, KALVENTO_HOST_NAME from the environment, PRETTY_HOSTNAME of
    // /etc/machine-info, the host name.
    static QString localizedName();
    // Tests play "another computer" with it; a null text removes the override.
    static void setLocalizedNameOverride(const QString &name);

    // PRETTY_HOSTNAME from the text of a machine-info file (an environment-style file:
    // KEY=VALUE lines, values optionally quoted), or a null text.
    static QString prettyHostNameFromMachineInfo(const QByteArray &contents);
};
