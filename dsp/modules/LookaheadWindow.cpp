#include "dsp/modules/LookaheadWindow.h"

#include "dsp/modules/LookaheadWindowSteps.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
// The hold time base of one lookahead unit, in seconds.
constexpr double holdTimeBase = 0.0001344;
// Hold span in units of the window length; one unit in the last place above 4.6875.
constexpr double holdSpanFactor = 4.687500000000001;
// The window latency every lookahead setting is padded to: holdTimeBase x 3 in double precision,
// so that the pad is never negative.
constexpr double matchedLatencyTime = holdTimeBase * 3.0;
} // namespace

LookaheadLengths LookaheadLengths::forSetting (bool lowLatency, double rate, double lookahead) noexcept
{
    const double k = std::min (lookahead, lookahead_steps::largestLookahead);
    const double t = lowLatency ? holdTimeBase : holdTimeBase * k;
    LookaheadLengths n {};
    n.window = static_cast<uint32_t> (std::ceil (t * rate));
    n.hold = static_cast<uint32_t> (std::ceil (t * holdSpanFactor * rate));
    if (! lowLatency)
    {
        const auto matched = static_cast<uint32_t> (std::ceil (matchedLatencyTime * rate));
        n.pad = matched > n.window ? matched - n.window : 0;
    }
    return n;
}

LookaheadLengths LookaheadLengths::largest (bool lowLatency, double rate) noexcept
{
    LookaheadLengths most {};
    for (double k = 1.0; k <= lookahead_steps::largestLookahead; k += 1.0)
    {
        const LookaheadLengths n = forSetting (lowLatency, rate, k);
        most.window = std::max (most.window, n.window);
        most.hold = std::max (most.hold, n.hold);
        most.pad = std::max (most.pad, n.pad);
    }
    return most;
}

template <int L>
LookaheadWindowLanes<L>::LookaheadWindowLanes()
{
    lookahead_steps::setKneeCurve (curve);
    // Until the first configuration the window passes its gains unchanged.
    releaseFilter.setPassThrough();
}

template <int L>
void LookaheadWindowLanes<L>::prepare (bool lowLatency, double rate, double lookahead)
{
    lookahead_steps::prepare (*this, lowLatency, rate, lookahead);
}

template <int L>
void LookaheadWindowLanes<L>::processGains (Block& signal, Block& gains) noexcept
{
    lookahead_steps::processGains (*this, signal, gains);
}

template <int L>
void LookaheadWindowLanes<L>::processGainsSideBySide (LookaheadWindowLanes* windows, Block* signal, Block* gains,
                                                      int count) noexcept
{
    lookahead_steps::processGainsSideBySide (windows, signal, gains, count);
}

template <int L>
void LookaheadWindowLanes<L>::padDelay (Block& signal, Block& gains) noexcept
{
    lookahead_steps::padDelay (*this, signal, gains);
}

template <int L>
void LookaheadWindowLanes<L>::delayOnly (Block& signal, Block& gains) noexcept
{
    lookahead_steps::delayOnly (*this, signal, gains);
}

template <int L>
void LookaheadWindowLanes<L>::reset() noexcept
{
    lookahead_steps::reset (*this);
}

template struct LookaheadWindowLanes<2>;
template struct LookaheadWindowLanes<1>;
} // namespace vantel
