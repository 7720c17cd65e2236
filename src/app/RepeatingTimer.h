#pragma once

#include "platform/Dispatch.h"

#include <QObject>
#include <QString>
#include <functional>

// A repeating timer on the main queue. It keeps the main queue's order with the delayed calls
// around it and follows Clock, so a TestClock drives it like every other delayed call.
class RepeatingTimer : public QObject
{
    Q_OBJECT
public:
    RepeatingTimer(double intervalSeconds, std::function<void()> action, QObject *parent = nullptr);
    ~RepeatingTimer() override;

    double interval() const { return m_interval; }
    bool isValid() const { return m_token != 0; }
    // Stops for good; the action never runs again.
    void invalidate();
    QString description() const;
    int fireCount() const { return m_fireCount; }

private:
    void schedule();
    void fire();

    double m_interval;
    std::function<void()> m_action;
    DispatchToken m_token = 0;
    int m_fireCount = 0;
};
