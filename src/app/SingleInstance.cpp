/*
 * Passes the paths of a second start to the program already running and tells the sender whether
 * they were taken. The starting side calls handOver, which frames the paths with encode, sends
 * them and waits for a one-byte answer. The running side calls listen; acceptConnection then wires
 * up the incoming sockets, and readMessage gathers bytes until a whole frame is there, checks it
 * with decode, answers and emits filesHandedOver. Both sides must agree on serverName and on the
 * frame: a 4-byte length, then the body.
 */
#include "app/SingleInstance.h"

#include "platform/UserInfo.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace {
constexpr quint32 kMagic = 0x4b564931; // "KVI1"
// A message is a handful of paths; anything larger is not ours.
constexpr qint64 kMaximumMessage = 1024 * 1024;
constexpr int kMaximumPaths = 4096;
} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::serverName()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    // The user's name keeps the sockets of several users apart when they share the temporary
    // folder.
    return QDir(folder).filePath(QStringLiteral("kalvento-%1.socket").arg(UserInfo::userName()));
}

QByteArray SingleInstance::encode(const QStringList &paths)
{
    // The body is built first because its length goes in front: an empty list gives 8 bytes (magic
    // and count), so a message of 12.
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << kMagic << paths;
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << quint32(body.size());
    message.append(body);
    return message;
}

std::optional<QStringList> SingleInstance::decode(const QByteArray &message)
{
    if (message.size() < 4)
        return std::nullopt;
    QDataStream framed(message);
    quint32 size = 0;
    framed >> size;
    // The length must match exactly: a cut-off message and one with extra bytes both fail.
    if (qint64(size) != message.size() - 4)
        return std::nullopt;
    QDataStream stream(message.mid(4));
    stream.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    stream >> magic;
    if (magic != kMagic)
        return std::nullopt;
    // Reads the list by hand in the form QStringList is streamed in, a count and then the strings,
    // so that a wild count is refused before the loop.
    qint32 count = -1;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > kMaximumPaths)
        return std::nullopt;
    QStringList paths;
    for (qint32 i = 0; i < count; ++i) {
        QString path;
        stream >> path;
        if (stream.status() != QDataStream::Ok)
            return std::nullopt;
        paths << path;
    }
    if (!stream.atEnd())
        return std::nullopt;
    return paths;
}

bool SingleInstance::handOver(const QStringList &paths, int timeoutMs)
{
    // Each of the three waits may use the whole timeout, so at the default 3000 ms the call can
    // block for about 9 seconds.
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encode(paths));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running program answers one byte once it has taken the paths.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.read(1) == "1";
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName();
    if (!m_server->listen(name)) {
        // A socket left behind by a program that ended without closing it answers nobody.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500))
            return false;
        // Reached when the probe got no connection; removing the socket of a live program would
        // cut it off from later starts.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            qWarning("Cannot listen on %s: %s", qPrintable(name), qPrintable(m_server->errorString()));
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // A client that never finishes its message is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->disconnectFromServer(); });
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray();
    buffer.append(socket->readAll());
    if (buffer.size() > kMaximumMessage + 4) {
        socket->disconnectFromServer();
        return;
    }
    // The bytes so far are kept on the socket itself, so several clients can send at once without
    // mixing their messages.
    socket->setProperty("buffer", buffer);
    if (buffer.size() < 4)
        return;
    QDataStream framed(buffer);
    quint32 size = 0;
    framed >> size;
    if (qint64(size) > kMaximumMessage) {
        socket->disconnectFromServer();
        return;
    }
    if (buffer.size() < qint64(size) + 4)
        return;
    const std::optional<QStringList> paths = decode(buffer.left(qint64(size) + 4));
    socket->setProperty("buffer", QByteArray());
    // Answers before the signal is emitted, so that the second start need not wait while receivers
    // deal with the paths.
    socket->write(paths ? "1" : "0");
    socket->flush();
    if (paths)
        emit filesHandedOver(*paths);
}
