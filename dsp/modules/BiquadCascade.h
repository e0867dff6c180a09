#pragma once

#include "dsp/core/BiquadFilter.h"

#include <cstdint>
#include <vector>

namespace vantel
{
/** A chain of biquad sections run one after the other. Sections are allocated at construction and
    in the rate setup only. */
struct BiquadCascade
{
    int32_t sectionCount = 0;
    std::vector<BiquadFilter> sections;

    /** Allocates `count` pass-through sections at rest. */
    explicit BiquadCascade (int32_t count = 1);

    /** Resizes to the sections of `design` and copies their coefficients; the histories of the
        kept sections stay, new sections start at rest. */
    void setCoefficients (const BiquadFilter* design, int32_t count);

    /** Filters n samples in place, section after section. */
    void processInPlace (double* x, int n) noexcept;

    /** Clears every section's history. */
    void reset() noexcept;
};
} // namespace vantel
