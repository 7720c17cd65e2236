/*
 * Builds a short-lived QSettings for each call, does one read, write or removal with it and lets
 * it go, so no state is kept here. The typed readers give no fallback: a missing key yields an
 * invalid QVariant, which converts to false, 0, an empty string or an empty list.
 */
#include "platform/UserDefaults.h"

#include <QSettings>
#include <memory>

namespace {
// A new QSettings per call: instances share one cache, and a single instance is not
// safe across threads.
std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kalvento"),
                                       QStringLiteral("Kalvento"));
}
} // namespace

QVariant UserDefaults::value(const QString &key, const QVariant &fallback)
{
    return settings()->value(key, fallback);
}

bool UserDefaults::boolForKey(const QString &key)
{
    return settings()->value(key).toBool();
}

qint64 UserDefaults::integerForKey(const QString &key)
{
    return settings()->value(key).toLongLong();
}

QString UserDefaults::stringForKey(const QString &key)
{
    return settings()->value(key).toString();
}

QStringList UserDefaults::stringListForKey(const QString &key)
{
    return settings()->value(key).toStringList();
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    settings()->setValue(key, value);
}

void UserDefaults::removeValue(const QString &key)
{
    settings()->remove(key);
}

bool UserDefaults::contains(const QString &key)
{
    // Tells a stored false or 0 from a missing key, which the typed readers cannot.
    return settings()->contains(key);
}
