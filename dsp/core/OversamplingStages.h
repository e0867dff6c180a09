#pragma once
#include "dsp/core/HalfbandResampler.h"
#include "dsp/core/PolyphaseDecimator.h"
#include "dsp/core/PolyphaseInterpolator.h"

namespace vantel
{
/** The four 2x stages of one quality: interpolator and decimator, stereo and mono form. */
struct HalfbandStageGroup
{
    HalfbandResampler upStereo, upMono, downStereo, downMono;
};

/** The four 4x or 8x stages of one quality. */
struct PolyphaseStageGroup
{
    PolyphaseInterpolator upStereo, upMono;
    PolyphaseDecimator downStereo, downMono;
};

/** Non-owning references to the stages of one group, the one the engine runs for a factor. */
template <typename Group, typename Up, typename Down>
struct ActiveStages
{
    Up* upStereo;
    Up* upMono;
    Down* downStereo;
    Down* downMono;

    /** Points at the four stages of a group. */
    void select (Group& group) noexcept
    {
        upStereo = &group.upStereo;
        upMono = &group.upMono;
        downStereo = &group.downStereo;
        downMono = &group.downMono;
    }

    /** Resets the four stages in the order upStereo, upMono, downStereo, downMono. */
    void reset() noexcept
    {
        upStereo->reset();
        upMono->reset();
        downStereo->reset();
        downMono->reset();
    }
};

using ActiveHalfbandStages = ActiveStages<HalfbandStageGroup, HalfbandResampler, HalfbandResampler>;
using ActivePolyphaseStages = ActiveStages<PolyphaseStageGroup, PolyphaseInterpolator, PolyphaseDecimator>;
} // namespace vantel
