// A minute of programme through the "Default" preset driven into a -1 dBTP "True Peak" ceiling,
// at every quality that limits true peak and every host rate: the ideal reading never exceeds
// the ceiling, in any millisecond.
#include "TruePeakCeilingCheck.h"

namespace
{
using namespace truepeakceiling;

constexpr double sweepSeconds = 60.0;

struct TruePeakCeilingSweep : Fixture, testing::WithParamInterface<std::tuple<int, double>>
{
};

TEST_P (TruePeakCeilingSweep, AMinuteOfProgrammeStaysUnderTheCeiling)
{
    check (std::get<0> (GetParam()), std::get<1> (GetParam()), sweepSeconds);
}

INSTANTIATE_TEST_SUITE_P (QualitiesAndRates, TruePeakCeilingSweep,
                          testing::Combine (testing::ValuesIn (limitingQualities), testing::ValuesIn (hostRates)));
} // namespace
