#pragma once

#include "gui/meters/GRMeterBackground.h"
#include "gui/meters/GRMeterScaleVU.h"
#include "gui/meters/GRMeterVU.h"

#include <array>

/** The gain-reduction groups, one on each dynamics panel and one on the output section, each a
    face with its scale and its meter. */
struct GainReductionControls
{
    /** The four dynamics modules and the output. */
    static constexpr int numGainGroups = 5;

    std::array<GRMeterBackground, numGainGroups> grMeterBackgrounds;
    std::array<GRMeterScaleVU, numGainGroups> grMeterScales;
    std::array<GRMeterVU, numGainGroups> grMeters;
};
