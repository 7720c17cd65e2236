#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

// Runs a converter program on a file and answers what it printed. The program gets an
// argument list (no shell), an empty standard input, a scratch working folder and a small
// environment; a run that fails, outlives the time-out or prints more than the limit is
// stopped and answers nothing.
class ExternalConverter
{
public:
    ExternalConverter(QString program, int timeoutMs, qint64 maxOutputBytes);

    std::optional<QByteArray> run(const QStringList &arguments) const;

    // While one lives, the runs on its thread also stop as soon as `cancel` is set: an import
    // that is cancelled does not wait for its converters.
    class CancelScope
    {
    public:
        explicit CancelScope(const std::atomic<bool> *cancel);
        ~CancelScope();
        CancelScope(const CancelScope &) = delete;
        CancelScope &operator=(const CancelScope &) = delete;

    private:
        const std::atomic<bool> *m_previous;
    };

private:
    QString m_program;
    int m_timeoutMs;
    qint64 m_maxOutputBytes;
};
