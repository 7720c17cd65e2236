/*
 * Runs a program to its end under three limits: a deadline, a cap on output and a cancel flag.
 * run() polls in short waits, collecting standard output and checking the limits between them, and
 * hands the bytes over only after a normal exit with code 0. The flag reaches it through a
 * thread-local pointer that CancelScope sets, so a scope must live on the thread that calls run().
 */
#include "import/extract/ExternalConverter.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtDebug>

namespace {
thread_local const std::atomic<bool> *t_cancel = nullptr;

bool cancelled()
{
    return t_cancel && t_cancel->load();
}
} // namespace

// Remembers the flag of an enclosing scope and the destructor restores it, so scopes can nest;
// they must end in reverse order. The flag is not owned and must outlive the scope.
ExternalConverter::CancelScope::CancelScope(const std::atomic<bool> *cancel) : m_previous(t_cancel)
{
    t_cancel = cancel;
}

ExternalConverter::CancelScope::~CancelScope()
{
    t_cancel = m_previous;
}

ExternalConverter::ExternalConverter(QString program, int timeoutMs, qint64 maxOutputBytes)
    : m_program(std::move(program)), m_timeoutMs(timeoutMs), m_maxOutputBytes(maxOutputBytes)
{}

std::optional<QByteArray> ExternalConverter::run(const QStringList &arguments) const
{
    // Converters may drop files (pictures, say) into their working folder.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;

    // Having entries of its own, this replaces the parent's environment instead of adding to it.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), scratch.path());
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());

    // Declared after the scratch folder, hence destroyed first: the folder is removed only after
    // the process object is gone.
    QProcess process;
    process.setProgram(m_program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    // The clock starts before the launch, so a slow start uses up the same time budget.
    const QDeadlineTimer deadline(m_timeoutMs);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
        qWarning().noquote() << QStringLiteral("Converter did not start: %1").arg(m_program);
        return std::nullopt;
    }

    const auto stop = [&process](const QString &why) {
        process.kill();
        process.waitForFinished(5000);
        qWarning().noquote() << why;
        return std::nullopt;
    };

    QByteArray output;
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            return stop(QStringLiteral("Converter timed out: %1").arg(m_program));
        if (cancelled())
            return stop(QStringLiteral("Converter cancelled: %1").arg(m_program));
        // Waiting at most 100 ms at a time lets a cancel or the deadline be noticed soon even when
        // the program prints nothing. The lower bound of 1 keeps a negative value, which would
        // mean no limit, out of the call.
        process.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))));
        output += process.readAllStandardOutput();
        if (output.size() > m_maxOutputBytes)
            return stop(QStringLiteral("Converter output too large: %1").arg(m_program));
    }
    // Collects what arrived between the last read and the exit, so the size has to be checked
    // again.
    output += process.readAllStandardOutput();
    if (output.size() > m_maxOutputBytes)
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return output;
}
