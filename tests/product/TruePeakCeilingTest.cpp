// The "True Peak" ceiling holds by the ideal reading: the case a mastering engineer would try
// first (the "Default" preset at "Precise", 48 kHz) and one case of every other limiting quality
// and rate, a few seconds each. The minute-long sweep of every quality and rate is a slow test.
#include "TruePeakCeilingCheck.h"

namespace
{
using TruePeakCeiling = truepeakceiling::Fixture;

TEST_F (TruePeakCeiling, DefaultPresetDrivenIntoMinusOneDbtpStaysUnderIt)
{
    struct Case
    {
        int quality;
        double rate, seconds;
    };
    const Case cases[] = { { 1, 48000.0, 10.0 }, { 0, 44100.0, 4.0 }, { 2, 96000.0, 4.0 }, { 1, 192000.0, 4.0 } };
    for (const auto& c : cases)
        check (c.quality, c.rate, c.seconds);
}
} // namespace
