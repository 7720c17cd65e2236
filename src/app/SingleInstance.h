#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running program per user: a second start hands its archive paths (or, without paths,
// a request to reopen) to the running one over a local socket in XDG_RUNTIME_DIR and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's path: XDG_RUNTIME_DIR (else the temporary folder) and the user's name.
    static QString serverName();
    // Hands `paths` to a running program; true when one took them.
    static bool handOver(const QStringList &paths, int timeoutMs = 3000);

    // Becomes the running program; false when the socket cannot be made.
    bool listen();
    bool isListening() const;

    // The message's wire form, both ways; a message that is not one gives nothing.
    static QByteArray encode(const QStringList &paths);
    static std::optional<QStringList> decode(const QByteArray &message);

signals:
    // Paths handed over by a second start; empty for a plain second start.
    void filesHandedOver(const QStringList &paths);

private:
    void acceptConnection();
    void readMessage(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};
