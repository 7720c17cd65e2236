/*
 * Finds the user's name by trying several sources in turn and taking the first that gives one; the
 * passwd database is asked afresh whenever it is reached. The override is the only state kept, and
 * a mutex guards it.
 */
#include "platform/UserInfo.h"

#include <cerrno>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
std::mutex g_overrideMutex;
QString g_override;

struct PasswdEntry
{
    QString login;
    QString gecos;
};

PasswdEntry passwdEntry()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *result = nullptr;
    // ERANGE means the buffer was too small. It doubles until the entry fits or it has reached 1
    // MiB: from 16384 bytes that is at most six doublings.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!result)
        return {};
    return {QString::fromLocal8Bit(result->pw_name), QString::fromLocal8Bit(result->pw_gecos ? result->pw_gecos : "")};
}
} // namespace

QString UserInfo::fullUserName()
{
    {
        std::lock_guard lock(g_overrideMutex);
        // An empty but non-null override counts as set and is returned as it is.
        if (!g_override.isNull())
            return g_override;
    }
    const QString fromEnvironment = qEnvironmentVariable("KALVENTO_USER_FULL_NAME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const PasswdEntry entry = passwdEntry();
    return fullNameFromGecos(entry.gecos, entry.login.isEmpty() ? userName() : entry.login);
}

QString UserInfo::userName()
{
    const PasswdEntry entry = passwdEntry();
    if (!entry.login.isEmpty())
        return entry.login;
    return qEnvironmentVariable("USER");
}

void UserInfo::setFullUserNameOverride(const QString &name)
{
    std::lock_guard lock(g_overrideMutex);
    g_override = name;
}

QString UserInfo::fullNameFromGecos(const QString &gecos, const QString &loginName)
{
    // "Ann Lee,Room 5" gives "Ann Lee"; ",Room 5" gives the login name.
    const QString fullName = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    return fullName.isEmpty() ? loginName : fullName;
}
