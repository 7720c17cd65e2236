#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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

private:
    QString m_program;
    int m_timeoutMs;
    qint64 m_maxOutputBytes;
};
