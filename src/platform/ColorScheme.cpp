#include "platform/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <optional>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// A missing portal answers at once; a hanging one must not hold up the start.
constexpr int kPortalTimeoutMs = 400;

QVariant unwrapped(QVariant value)
{
    // Bounded: a reply is at most a variant in a variant.
    for (int depth = 0;
         depth < 4 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<ColorScheme::Preference> portalPreference()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    // ReadOne is the newer call; older portals know only Read.
    for (const QString &method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call << kGroup << kKey;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return ColorScheme::preferenceFromPortalValue(reply.arguments().constFirst());
        // No portal, or one that does not answer: asking again would only wait again.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            break;
    }
    return std::nullopt;
}

} // namespace

ColorScheme::ColorScheme(QObject *parent) : QObject(parent)
{
    // The slot's argument type must be known by name before the bus can match the signal.
    qRegisterMetaType<QDBusVariant>();
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                          SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
}

ColorScheme::Preference ColorScheme::preferenceFromPortalValue(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrapped(value).toUInt(&ok);
    if (!ok || number > 2)
        return Preference::NoPreference;
    return Preference(number);
}

ColorScheme::Preference ColorScheme::preferenceFromGtkTheme(const QString &theme)
{
    const QString name = theme.trimmed();
    if (name.isEmpty())
        return Preference::NoPreference;
    // "Theme:variant", or a theme that is dark by name ("Adwaita-dark").
    const QString variant = name.section(QLatin1Char(':'), 1);
    const bool dark = variant.isEmpty() ? name.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive)
                                        : variant.compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0;
    return dark ? Preference::PreferDark : Preference::PreferLight;
}

ColorScheme::Preference ColorScheme::desktopPreference()
{
    if (const std::optional<Preference> preference = portalPreference();
        preference && *preference != Preference::NoPreference)
        return *preference;
    return preferenceFromGtkTheme(qEnvironmentVariable("GTK_THEME"));
}

void ColorScheme::portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != kGroup || key != kKey)
        return;
    const Preference preference = preferenceFromPortalValue(value.variant());
    emit preferenceChanged(preference != Preference::NoPreference
                               ? preference
                               : preferenceFromGtkTheme(qEnvironmentVariable("GTK_THEME")));
}
