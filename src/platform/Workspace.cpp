/*
 * Passes a URL or a file to the desktop unless the recorder is on. Both openers first check their
 * argument, then offer the call to recorded(), and go on to the desktop only when that declines,
 * so bad arguments are refused while recording too. The recording flag and the list of calls are
 * shared by all threads under one mutex.
 */
#include "platform/Workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>
#include <mutex>

namespace {
std::mutex g_mutex;
bool g_recording = false;
QList<Workspace::Call> g_calls;

// True when the call was taken by the recorder.
bool recorded(Workspace::Action action, const QString &target)
{
    std::lock_guard lock(g_mutex);
    if (!g_recording)
        return false;
    g_calls.append({action, target});
    return true;
}

void openFolder(const QString &folder)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qWarning("Workspace: cannot open the folder %s", qPrintable(folder));
}
} // namespace

bool Workspace::openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (recorded(Action::OpenUrl, url.toString()))
        return true;
    return QDesktopServices::openUrl(url);
}

bool Workspace::revealInFileManager(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QString absolute = info.absoluteFilePath();
    if (recorded(Action::Reveal, absolute))
        return true;
    const QString folder = info.absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return true;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The URL is percent-encoded, so a space in the name goes out as %20. The second argument, the
    // startup id, is left empty.
    message << QStringList{QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: starting the file manager may take a while, and the window must not freeze.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 5000));
    // The answer arrives through the event loop after this function has returned true, so the
    // folder is captured by value and the watcher deletes itself. An error, which includes no
    // answer within 5000 ms, opens the folder instead.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher *call) {
        if (call->isError())
            openFolder(folder);
        call->deleteLater();
    });
    return true;
}

void Workspace::setRecording(bool recording)
{
    std::lock_guard lock(g_mutex);
    // Stopping keeps the calls noted so far; clearRecordedCalls() empties the list.
    g_recording = recording;
}

QList<Workspace::Call> Workspace::recordedCalls()
{
    std::lock_guard lock(g_mutex);
    return g_calls;
}

void Workspace::clearRecordedCalls()
{
    std::lock_guard lock(g_mutex);
    g_calls.clear();
}
