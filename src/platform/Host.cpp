/*
 * Works out a display name for this computer by asking several sources in turn, caching nothing,
 * so a changed environment or file shows at the next call. The machine-info text is split into
 * lines, and the value of the matching key goes through a small quote-and-escape state machine.
 * The override is shared by all threads and is touched only under its mutex.
 */
#include "platform/Host.h"

#include <QFile>
#include <QList>
#include <QSysInfo>
#include <mutex>

namespace {
std::mutex g_overrideMutex;
QString g_override;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Unquotes one value the way systemd reads environment files: double quotes allow \" \\ \` \$
// escapes, single quotes take everything literally, a bare backslash escapes the next byte.
QByteArray unquote(QByteArray value)
{
    // Trailing blanks go before the quotes are read, so blanks inside quotes stay.
    while (!value.isEmpty() && isBlank(value.back()))
        value.chop(1);
    QByteArray result;
    // The state may change in the middle of a value, so quoted and bare pieces join: a"b c"d gives
    // ab cd. A quote left open runs to the end of the value.
    enum { Bare, Double, Single } state = Bare;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        switch (state) {
        case Bare:
            if (c == '"')
                state = Double;
            else if (c == '\'')
                state = Single;
            else if (c == '\\' && i + 1 < value.size())
                result += value.at(++i);
            else
                result += c;
            break;
        case Double:
            if (c == '"')
                state = Bare;
            else if (c == '\\' && i + 1 < value.size() && QByteArray("\"\\`$").contains(value.at(i + 1)))
                result += value.at(++i);
            else
                result += c;
            break;
        case Single:
            if (c == '\'')
                state = Bare;
            else
                result += c;
            break;
        }
    }
    return result;
}
} // namespace

QString Host::localizedName()
{
    {
        std::lock_guard lock(g_overrideMutex);
        // Tested for null, not for emptiness: an empty but non-null override is returned as it is.
        if (!g_override.isNull())
            return g_override;
    }
    const QString fromEnvironment = qEnvironmentVariable("KALVENTO_HOST_NAME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QFile machineInfo(QStringLiteral("/etc/machine-info"));
    if (machineInfo.open(QIODevice::ReadOnly)) {
        // Only the first 64 KiB are looked at. A value of blanks alone is empty after trimming,
        // and the search goes on to the host name.
        const QString pretty = prettyHostNameFromMachineInfo(machineInfo.read(64 * 1024)).trimmed();
        if (!pretty.isEmpty())
            return pretty;
    }
    const QString hostName = QSysInfo::machineHostName();
    return hostName.isEmpty() ? QStringLiteral("localhost") : hostName;
}

void Host::setLocalizedNameOverride(const QString &name)
{
    std::lock_guard lock(g_overrideMutex);
    g_override = name;
}

QString Host::prettyHostNameFromMachineInfo(const QByteArray &contents)
{
    QString found;
    for (QByteArray line : contents.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "PRETTY_HOSTNAME")
            continue;
        found = QString::fromUtf8(unquote(line.mid(equals + 1).trimmed())); // the last one wins
    }
    return found;
}
