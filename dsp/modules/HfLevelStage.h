#pragma once
#include "dsp/modules/HfLaneValues.h"

#include <cstdint>

namespace vantel
{
/** The pushes of a stage of the HF limiter's level detector, written once for every stage. A
    stage gives its cursor (the values one push carries to the next), a step on the cursor and a
    keep that writes the cursor back: over a block of pushes the cursor stays in registers, where
    pushes of the stage's own fields would store and reload them on every value. */
template <typename Stage, int L>
struct HfLevelStage
{
    using Lanes = HfLaneValues<L>;
    using V = typename Lanes::V;

    /** One push of L values; returns the stage's result. */
    V push (V x) noexcept
    {
        Stage& stage = static_cast<Stage&> (*this);
        auto c = stage.cursor();
        const V y = stage.step (c, x);
        stage.keep (c);
        return y;
    }

    /** n pushes of L interleaved values from `input`, each result to `output` (which may be the
        input). */
    void pushBlock (const double* input, double* output, int32_t n) noexcept
    {
        Stage& stage = static_cast<Stage&> (*this);
        auto c = stage.cursor();
        for (int32_t i = 0; i < n; ++i)
            Lanes::store (output + L * i, stage.step (c, Lanes::load (input + L * i)));
        stage.keep (c);
    }
};
} // namespace vantel
