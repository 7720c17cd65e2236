#pragma once

#include <QtGlobal>
#include <functional>

// How long the welcome view stays: a short random pause, always the shorter base while the
// archive's first-run set-up is not done.
class WelcomeDuration
{
public:
    using RandomSource = std::function<quint32()>;

    // 1 while the set-up is not done, else (r AND 1) + 1.
    static int base(bool isSetupDone, quint32 r);
    // 1 / ((s mod 9) + 0.23) in double precision, added to the base in single precision:
    // about 1.12 s to 6.35 s.
    static float duration(bool isSetupDone, quint32 r, quint32 s);
    // Draws r, then s.
    static float draw(bool isSetupDone);

    // Tests replace the random numbers; an empty source restores the system's.
    static void setRandomSource(RandomSource source);
};
