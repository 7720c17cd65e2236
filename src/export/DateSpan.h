#pragma once

#include <QDateTime>

// The earliest and latest of a run of dates, skipping invalid ones; the period lines of the
// summary and of the complete log print it.
struct DateSpan
{
    QDateTime earliest;
    QDateTime latest;

    bool isValid() const { return earliest.isValid(); }
    void include(const QDateTime &date)
    {
        if (!date.isValid())
            return;
        if (!earliest.isValid() || date < earliest)
            earliest = date;
        if (!latest.isValid() || date > latest)
            latest = date;
    }
};
