#pragma once

#include "dsp/core/FilterDesign.h"

#include <cmath>

// Fixed filters and levels of the HF limiter's "Rel." detector, shared by the stereo and the
// per-channel limiter.
namespace vantel::hf
{
/** Corner of the high-passes that keep the bass out of both power measurements, Hz. */
inline constexpr double detectorHighPassHz = 200.0;
/** Corner of the smoother of the gate value, Hz. */
inline constexpr double gateSmootherHz = 100.0;
/** Corner of the power smoothers, Hz. */
inline constexpr double powerSmootherHz = 20.0;
/** Added to both smoothed powers so that their ratio stays finite in silence. */
inline constexpr double powerFloor = 1e-7;
/** Mean wideband power below which the gate closes (-40 dB). */
inline constexpr double gateCloseLevel = 0.0001;
/** Mean wideband power at which a closed gate opens again (1.5 dB higher). */
inline constexpr double gateOpenLevel = 0.000141254;

/** Damping 1/Q of the power smoothers (Q 0.25: two real poles, the slower one dominant). */
inline constexpr double powerSmootherInverseQ = 4.0;

/** The power smoothers' second-order low-pass, for rate fs. */
inline BiquadCoefficients powerSmoother (double fs) noexcept
{
    return designSecondOrderLowPass (powerSmootherHz, fs, powerSmootherInverseQ);
}

/** One step of the gate on the mean wideband power a: 0 while closed, 1 while open. A closed gate
    stays closed for the frame in which it opens again. */
inline double gateValue (bool& gateClosed, double a) noexcept
{
    if (a < gateCloseLevel || gateClosed)
    {
        gateClosed = true;
        if (a >= gateOpenLevel)
            gateClosed = false;
        return 0.0;
    }
    return 1.0;
}
/** Sizes the window and both band delays and designs the fixed detector filters of a stereo or
    one-lane HF limiter for a chain rate. */
template <typename State, typename... Fill>
void prepare (State& s, double chainRate, Fill... fill)
{
    s.window.prepare (chainRate);
    s.lowDelay.resize (s.window.length, fill...);
    s.highDelay.resize (s.window.length, fill...);
    setCoefficients (s.widebandPowerSmoother, powerSmoother (chainRate));
    setCoefficients (s.bandPowerSmoother, powerSmoother (chainRate));
    setCoefficients (s.gateSmoother, designFirstOrderLowPass (gateSmootherHz, chainRate));
    setCoefficients (s.widebandHighPass, designFirstOrderHighPass (detectorHighPassHz, chainRate));
    setCoefficients (s.bandHighPass, designFirstOrderHighPass (detectorHighPassHz, chainRate));
}

/** Clears the signal state of a stereo or one-lane HF limiter, except the gate's smoother. */
template <typename State>
void clearSignalState (State& s) noexcept
{
    s.gateClosed = false;
    s.widebandPowerSmoother.reset();
    s.bandPowerSmoother.reset();
    s.bandSplit.reset();
    s.widebandHighPass.reset();
    s.bandHighPass.reset();
    s.lowDelay.reset();
    s.highDelay.reset();
    s.window.reset();
}

/** The open gate's smoother in steady state: it has seen 1.0 for ever. */
template <typename Section>
double settledOpen (const Section& gateSmoother) noexcept
{
    return (gateSmoother.b0 + gateSmoother.b1) / (1.0 - gateSmoother.c1);
}
} // namespace vantel::hf
