#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

// One measurement in a fresh process: the benchmark runs itself again with `arguments`, and
// the child prints its figures on one "figures" line. Every case then starts from the same
// state; in one long process, the large jobs leave a big, scattered heap behind that slows
// whatever runs after them, small jobs and large ones alike, by more than the engine's own
// growth that the ratios are after.
namespace BenchProcess {

// The child's side.
inline void printFigures(std::initializer_list<double> values)
{
    std::printf("figures");
    for (const double value : values)
        std::printf(" %.3f", value);
    std::printf("\n");
    std::fflush(stdout);
}

// The parent's side; a child that fails ends the benchmark, since its figures would be missing.
inline std::vector<double> figuresOf(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const bool finished = child.waitForFinished(-1);
    if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) {
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (!line.startsWith("figures "))
                continue;
            std::vector<double> values;
            for (const QByteArray &field : line.mid(8).split(' '))
                values.push_back(field.toDouble());
            return values;
        }
    }
    std::fprintf(stderr, "the measurement \"%s\" failed\n", qPrintable(arguments.join(QLatin1Char(' '))));
    std::exit(1);
}

} // namespace BenchProcess
