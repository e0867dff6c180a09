#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/core/StereoPair.h"
#include "dsp/core/ThirdOrderSection.h"

#include <cstdint>

namespace vantel
{
/** One release path of the stereo peak limiter, on gains in dB (one per lane): a third-order
    Bessel pre-smoother, then a one-pole low-pass that acts only on a recovering gain; more
    reduction is taken at once. */
struct ReleaseSmoother
{
    // Release low-pass of the rising gain: y = b0 x + b1 x1 + c1 y1. The identity until the
    // release setting designs it.
    double b0 = 1.0, b1 = 0.0, c1 = 0.0;
    StereoPair x1 { 0.0, 0.0 };  // previous input, dB
    StereoPair y1 { 0.0, 0.0 };  // previous output, dB
    StereoThirdOrderSection preSmoother;

    /** Runs the path over the frames of `gainDb` (read only) and writes the linear gains to
        `gains`, whose frame count the caller sets; with `linked` both lanes of a frame get the
        lower of their two gains. */
    void process (const SampleBlock& gainDb, SampleBlock& gains, bool linked) noexcept;

    /** Histories at 0 dB; the coefficients stay. */
    void reset() noexcept;
};

/** Three paths fed by the same `gainDb`, run side by side (each exactly as its process would),
    path k's gains to gains[k] with the frame count of `gainDb`. */
void processReleasePaths (ReleaseSmoother (&paths)[3], const SampleBlock& gainDb, SampleBlock (&gains)[3], bool linked) noexcept;

namespace release_paths::avx2
{
/** The recursions of processReleasePaths (three paths at `paths`) over n frames of the interleaved demand `db`, path k's
    exp arguments (release gain in dB times dbToGainFactor) to arg[k], the histories kept; only
    where simd::active() is AVX2. */
void runThree (ReleaseSmoother* paths, const double* db, double (*arg)[2 * blockCapacityFrames], int32_t n) noexcept;
} // namespace release_paths::avx2
} // namespace vantel
