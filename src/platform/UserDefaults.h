#pragma once

#include <QString>
#include <QVariant>

// The user's defaults: application-wide switches under the keys the program has always used
// ("prefs_DisableAnimation", "currentNewsNumber", ...). Stored with QSettings in
// ~/.config/Kalvento/Kalvento.conf.
class UserDefaults
{
public:
    static QVariant value(const QString &key, const QVariant &fallback = QVariant());
    static bool boolForKey(const QString &key);
    static qint64 integerForKey(const QString &key);
    static QString stringForKey(const QString &key);
    static QStringList stringListForKey(const QString &key);
    static void setValue(const QString &key, const QVariant &value);
    static void removeValue(const QString &key);
    static bool contains(const QString &key);
};
