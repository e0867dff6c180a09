/*
 * Runs a list of biquad sections in series, each section's output feeding the next;
 * setCoefficients changes the list's length and coefficients while keeping the histories of the
 * sections that remain.
 */
#include "dsp/modules/BiquadCascade.h"

#include <cstddef>

namespace vantel
{
BiquadCascade::BiquadCascade (int32_t count)
{
    // A zero or negative count gives an empty cascade, which leaves samples unchanged.
    sectionCount = count > 0 ? count : 0;
    sections.resize (static_cast<std::size_t> (sectionCount));
    for (BiquadFilter& s : sections)
        s.setPassThrough();
    // Later sections start at the steady state of the first section's output: for fresh sections
    // that is all zeros.
    for (int32_t k = 1; k < sectionCount; ++k)
    {
        BiquadFilter& s = sections[static_cast<std::size_t> (k)];
        const double input = sections[0].y1;
        // The section's gain at 0 Hz, so its x and y histories match a constant input fed for
        // ever.
        const double dcGain = (s.b0 + s.b1 + s.b2) / (1.0 - s.c1 - s.c2);
        s.x1 = s.x2 = input;
        s.y1 = s.y2 = input * dcGain;
    }
}

void BiquadCascade::setCoefficients (const BiquadFilter* design, int32_t count)
{
    if (count != sectionCount)
    {
        BiquadFilter fresh;
        fresh.setPassThrough();
        sections.resize (static_cast<std::size_t> (count), fresh);
        sectionCount = count;
    }
    // Only coefficients are copied, never the design's histories, so kept sections go on running
    // without a reset.
    for (int32_t k = 0; k < count; ++k)
    {
        BiquadFilter& s = sections[static_cast<std::size_t> (k)];
        const BiquadFilter& d = design[k];
        s.b0 = d.b0;
        s.b1 = d.b1;
        s.b2 = d.b2;
        s.a0 = d.a0;
        s.c1 = d.c1;
        s.c2 = d.c2;
    }
}

void BiquadCascade::processInPlace (double* x, int n) noexcept
{
    for (BiquadFilter& s : sections)
        s.processInPlace (x, n);
}

void BiquadCascade::reset() noexcept
{
    for (BiquadFilter& s : sections)
        s.reset();
}
} // namespace vantel
