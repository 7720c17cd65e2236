/*
 * Registers the program with the user's desktop. The offer leads to install() when the user
 * agrees; install() reads the entry and the MIME description from the bundle, writes them with the
 * icon into the user's data folder, and then has the desktop's databases rebuilt. The entry is
 * rewritten on the way so that it starts the given executable, and its presence is also what
 * isInstalled() looks for.
 */
#include "app/DesktopIntegration.h"

#include "app/Alert.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {
const QString kEntryName = QStringLiteral("kalvento.desktop");
const QString kMimeName = QStringLiteral("kalvento-mime.xml");

// Creates the folders first, since the target may lie in a tree the user does not have yet; mkpath
// also succeeds when they exist. `error` may be null.
bool writeWhole(const QString &path, const QByteArray &contents, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    return AtomicFile::write(path, contents, error);
}

// Runs a desktop database tool when the system has it; its absence is no failure.
void runIfPresent(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(path, arguments);
    // Blocks the caller for up to 15 seconds per tool. The exit code is not looked at, so a
    // failing tool does not make install() fail.
    if (!process.waitForFinished(15000))
        process.kill();
}

// An Exec argument quoted as desktop entries want it.
QString quotedExecArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A lone percent sign would start a field code such as %F, so "50%" is written as "50%%".
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The value's own escaping comes on top: each backslash is doubled once more.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral("\"%1\"").arg(quoted);
}
} // namespace

bool DesktopIntegration::isInstalled()
{
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, kEntryName).isEmpty();
}

QByteArray DesktopIntegration::desktopEntryFor(const QByteArray &entry, const QString &executable)
{
    QByteArrayList lines = entry.split('\n');
    for (QByteArray &line : lines) {
        // %F stands outside the quotes, because the desktop replaces it with the list of files to
        // open. "TryExec=" does not begin with "Exec=", so the order of the two tests does not
        // matter.
        if (line.startsWith("Exec="))
            line = "Exec=" + quotedExecArgument(executable).toUtf8() + " %F";
        else if (line.startsWith("TryExec="))
            line = "TryExec=" + executable.toUtf8();
    }
    return lines.join('\n');
}

bool DesktopIntegration::install(const QString &executable, QString *error)
{
    QFile entry(Bundle::resourcePath(QStringLiteral("desktop/") + kEntryName));
    QFile mime(Bundle::resourcePath(QStringLiteral("desktop/") + kMimeName));
    // Both sources are opened before anything is written, so a missing one leaves the user's
    // folders untouched.
    if (!entry.open(QIODevice::ReadOnly) || !mime.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("the desktop files are missing from %1").arg(Bundle::path());
        return false;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString applications = QDir(data).filePath(QStringLiteral("applications"));
    const QString mimeRoot = QDir(data).filePath(QStringLiteral("mime"));
    if (!writeWhole(QDir(mimeRoot).filePath(QStringLiteral("packages/") + kMimeName), mime.readAll(), error))
        return false;
    // Written after the MIME description: if that fails, no new entry makes isInstalled() answer
    // true.
    if (!writeWhole(QDir(applications).filePath(kEntryName), desktopEntryFor(entry.readAll(), executable), error))
        return false;
    const QString icon = Bundle::resourcePath(QStringLiteral("images/kalvento.png"));
    // The icon is optional, and a failure to read or write it is ignored.
    if (QFile::exists(icon)) {
        QFile iconFile(icon);
        if (iconFile.open(QIODevice::ReadOnly))
            writeWhole(QDir(data).filePath(QStringLiteral("icons/hicolor/256x256/apps/kalvento.png")),
                       iconFile.readAll(), nullptr);
    }
    // The tools scan these folders, so they run after the files are in place.
    runIfPresent(QStringLiteral("update-mime-database"), {mimeRoot});
    runIfPresent(QStringLiteral("update-desktop-database"), {applications});
    return true;
}

bool DesktopIntegration::offerInstallationIfNeeded()
{
    // An installed entry ends this without setting the key, so the offer can still come if the
    // entry disappears later.
    if (UserDefaults::boolForKey(QString::fromLatin1(offeredKey)) || isInstalled())
        return false;
    // Set before the answer is known, so quitting with the question open counts as asked.
    UserDefaults::setValue(QString::fromLatin1(offeredKey), true);
    const Alert alert(Alert::Style::Informational,
                      localizedString(QStringLiteral("Add Kalvento to your applications?")),
                      localizedString(QStringLiteral(
                          "Kalvento then appears among your applications, and archives open from the file manager.")),
                      {localizedString(QStringLiteral("Add")), localizedString(QStringLiteral("Not Now"))});
    // Answer 0 is the first button, "Add"; another answer installs nothing.
    alert.beginSheetModalForWindow(nullptr, [](int answer) {
        if (answer != 0)
            return;
        QString error;
        if (!install(QCoreApplication::applicationFilePath(), &error))
            qWarning("Desktop integration failed: %s", qPrintable(error));
    });
    return true;
}
