#pragma once

#include <QDateTime>
#include <cmath>

// Property lists count time in seconds since 2001-01-01 00:00:00 UTC.
namespace PlistDate {

constexpr qint64 EpochOffsetMSecs = 978307200000LL; // 2001-01-01 in milliseconds since 1970
// About 3,000 years either side: covers the platform's distant past and future.
constexpr double MaxSeconds = 1e11;

inline bool fromSeconds(double seconds, QDateTime &out)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > MaxSeconds)
        return false;
    out = QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + EpochOffsetMSecs, Qt::UTC);
    return true;
}

inline double toSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - EpochOffsetMSecs) / 1000.0;
}

} // namespace PlistDate
