#pragma once

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO that nothing writes to: a reader that opens it waits for ever. So that a test of such
// a reader fails instead of hanging, a watchdog opens the FIFO for writing once a reader has
// waited longer than `patience`; the reader then sees its end, and releasedAReader() tells.
class BlockingFifo
{
public:
    explicit BlockingFifo(const QString &path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : m_path(QFile::encodeName(path))
    {
        m_valid = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_valid)
            m_watchdog = std::thread([this, patience] { watch(patience); });
    }
    ~BlockingFifo()
    {
        m_stop = true;
        if (m_watchdog.joinable())
            m_watchdog.join();
    }
    BlockingFifo(const BlockingFifo &) = delete;
    BlockingFifo &operator=(const BlockingFifo &) = delete;

    bool isValid() const { return m_valid; }
    bool releasedAReader() const { return m_released; }

private:
    void watch(std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Succeeds only while a reader waits in open().
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_path;
    bool m_valid = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_watchdog;
};
