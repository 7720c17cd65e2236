/*
 * Works out the welcome's random length from two numbers, drawn from a replaceable source or else
 * from Qt's global generator.
 */
#include "app/WelcomeDuration.h"

#include <QRandomGenerator>

namespace {
WelcomeDuration::RandomSource &randomSource()
{
    static WelcomeDuration::RandomSource source;
    return source;
}

quint32 nextRandom()
{
    if (randomSource())
        return randomSource()();
    return QRandomGenerator::global()->generate();
}
} // namespace

int WelcomeDuration::base(bool isSetupDone, quint32 r)
{
    return isSetupDone ? int(r & 1u) + 1 : 1;
}

float WelcomeDuration::duration(bool isSetupDone, quint32 r, quint32 s)
{
    // The 0.23 keeps the divisor above zero. With s = 9 the remainder is 0, giving 1 / 0.23 =
    // 4.35; an odd r after set-up adds 2, so 6.35.
    const double reciprocal = 1.0 / (double(s % 9u) + 0.23);
    return float(reciprocal) + float(base(isSetupDone, r));
}

float WelcomeDuration::draw(bool isSetupDone)
{
    const quint32 r = nextRandom();
    const quint32 s = nextRandom();
    return duration(isSetupDone, r, s);
}

void WelcomeDuration::setRandomSource(RandomSource source)
{
    randomSource() = std::move(source);
}
