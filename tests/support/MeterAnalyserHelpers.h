#pragma once
// Builders shared by the meter analyser's tests.
#include "dsp/metering/MeterAnalyser.h"

#include <memory>

namespace metertests
{
/** An analyser set up for `rate` (on the heap: its windows and convolvers are large). */
inline std::unique_ptr<vantel::MeterAnalyser> makeAnalyser (double rate)
{
    auto analyser = std::make_unique<vantel::MeterAnalyser>();
    analyser->prepare (rate);
    return analyser;
}
} // namespace metertests
