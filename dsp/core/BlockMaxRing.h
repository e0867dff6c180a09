#pragma once
#include "dsp/core/DelayRing.h"

#include <cstdint>

namespace vantel
{
/** Delay line that also keeps the maximum of its contents, by blocks of 8 entries, so that a
    window maximum costs one block of 8 comparisons per push plus length / 8 per query.
    The ring entries beyond the length, up to the next multiple of 8, hold the lowest finite
    double so that they never win a maximum. */
struct BlockMaxRing
{
    DelayRing ring;
    double* blockMax = nullptr;  // entry b: maximum of ring entries 8b .. 8b + 7
    uint32_t blockCount = 0;     // ceil(length / 8)

    BlockMaxRing() = default;
    ~BlockMaxRing();
    BlockMaxRing (const BlockMaxRing&) = delete;
    BlockMaxRing& operator= (const BlockMaxRing&) = delete;

    /** Sets the length (new slots 0.0, newest values kept) and recomputes every block maximum;
        the block maxima are rebuilt even when the length is unchanged. */
    void resize (uint32_t newLength);

    /** Overwrites the oldest value with x and refreshes that value's block maximum. */
    void push (double x) noexcept;

    /** The maximum of the last `length` values held; 0.0 for a ring of length 0. */
    double maximum() const noexcept;
};
} // namespace vantel
