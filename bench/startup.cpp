// Start-up: from starting the program to its archive window on screen (the welcome view's
// delay comes after that and is not counted), against a minimal Qt Widgets program that
// shows one window, both started as processes in the same run.
#include "BenchTiming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRuns = 15;

// The baseline: one window, ended when it is first painted.
class FirstPaintWindow : public QWidget
{
protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::UpdateRequest)
            QCoreApplication::exit(0);
        return handled;
    }
};

int runBaselineWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintWindow window;
    window.resize(1000, 680);
    window.show();
    return app.exec();
}

// Milliseconds from start to end of one process; a negative number when it failed.
double timeProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1.0;
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(const std::vector<double> &values)
{
    return BenchTiming::medianOf(values, [](double value) { return value; });
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--baseline-window") == 0)
        return runBaselineWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QString kalvento = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kalvento"));
    if (!QFile::exists(kalvento)) {
        std::fprintf(stderr, "kalvento not found at %s\n", qPrintable(kalvento));
        return 1;
    }

    // A home of its own: no recent archive (a new untitled one opens), and the desktop
    // integration already offered, so no question waits for an answer.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(home.path() + QStringLiteral("/.config/Kalvento"));
    QFile settings(home.path() + QStringLiteral("/.config/Kalvento/Kalvento.conf"));
    if (!settings.open(QIODevice::WriteOnly))
        return 1;
    settings.write("[General]\ndesktopIntegrationOffered=true\n");
    settings.close();

    std::vector<double> program;
    std::vector<double> baseline;
    // Alternating, so that both meet the same machine load; the first of each warms caches.
    for (int run = 0; run <= kRuns; ++run) {
        const double ours = timeProcess(kalvento, {QStringLiteral("--exit-when-shown")}, environment);
        const double theirs =
            timeProcess(QCoreApplication::applicationFilePath(), {QStringLiteral("--baseline-window")}, environment);
        if (ours < 0 || theirs < 0) {
            std::fprintf(stderr, "a start failed (kalvento %.1f ms, baseline %.1f ms)\n", ours, theirs);
            return 1;
        }
        if (run == 0)
            continue;
        program.push_back(ours);
        baseline.push_back(theirs);
    }

    const double ours = median(program);
    const double theirs = median(baseline);
    std::printf("platform: %s\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("(default)"))));
    std::printf("kalvento, start to archive window on screen: median %.1f ms over %d runs\n", ours, kRuns);
    std::printf("minimal Qt Widgets window, start to on screen: median %.1f ms over %d runs\n", theirs, kRuns);
    std::printf("ratio: %.2fx (target <= 3x)\n", ours / theirs);
    return 0;
}
