/*
 * Derives the knee from the ceiling: ceiling 1 and ratio 0.8 give kneeStart 0.8, kneeWidth 0.2 and
 * kneeEnd 0.8 + kneeSpan·0.2.
 */
#include "dsp/modules/SoftKneeCurve.h"

#include "dsp/core/EngineConstants.h"


namespace vantel
{
void SoftKneeCurve::set (double newCeiling, double newKneeRatio) noexcept
{
    ceiling = newCeiling;
    kneeRatio = newKneeRatio;
    kneeStart = newCeiling * newKneeRatio;
    kneeWidth = newCeiling - kneeStart;
    kneeEnd = kneeStart + kneeSpan * kneeWidth;
}
} // namespace vantel
