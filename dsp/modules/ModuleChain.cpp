#include "dsp/modules/ModuleChain.h"

#include "dsp/core/VectorOps.h"
#include "dsp/modules/CompressorLanes.h"

#include <algorithm>
#include <cstring>

namespace vantel
{
namespace
{
/** Chain rate at construction, Hz. */
constexpr double constructionRate = 44100.0;

/** One linear crossfade step per frame between `out` and `other` (`lanes` interleaved values a
    frame): out = w out + (1 - w) other with w = counter / length before the step; the counter
    then moves one step down (towards `other`, not below 0) or up (not above `length`). */
void crossfadeFrames (double* out, const double* other, int frames, int lanes, uint32_t& counter,
                      uint32_t length, bool towardsOther) noexcept
{
    for (int k = 0; k < frames; ++k)
    {
        const double w = static_cast<double> (counter) / static_cast<double> (length);
        for (int lane = 0; lane < lanes; ++lane)
        {
            const int i = k * lanes + lane;
            out[i] = w * out[i] + (1.0 - w) * other[i];
        }
        if (towardsOther)
        {
            if (counter > 0)
                --counter;
        }
        else if (counter < length)
        {
            ++counter;
        }
    }
}

/** True when the switching fade leaves the module's output as it is: switched on and fully in. */
bool fadeDone (bool enabled, uint32_t counter, uint32_t length) noexcept
{
    return enabled && counter == length;
}

/** The switching fade of one module on one road, after the module's processing. `source` is the
    input delayed by the module's latency, which is what the bypassed module puts out, so that
    both sides of the fade are aligned in time; it is not read when `fadeDone`. */
void switchFade (double* out, const double* source, int frames, int lanes, bool enabled, bool& fadedOut,
                 uint32_t& counter, uint32_t length) noexcept
{
    fadedOut = ! enabled;
    if (! enabled && counter == 0)
    {
        std::memcpy (out, source, sizeof (double) * static_cast<size_t> (frames * lanes));
        return;
    }
    if (fadeDone (enabled, counter, length))
        return;
    crossfadeFrames (out, source, frames, lanes, counter, length, fadedOut);
}

/** `out` = `in` through the ring when the module delays, a copy of `in`'s frames otherwise. */
template <typename Ring, typename Block>
void delayedCopy (bool delayed, Ring& ring, const Block& in, Block& out) noexcept
{
    if (delayed)
    {
        ring.delayBlock (in, out);
        return;
    }
    constexpr int lanes = sizeof (in.data) / sizeof (in.data[0]) / blockCapacityFrames;
    out.count = in.count;
    std::copy_n (in.data, lanes * in.count, out.data);
}

/** block = block x wet + dry x dryGain over `values` values; the chain skips it when dryGain is
    exactly 0. */
void mixDry (double* block, double* dry, size_t values, const ModuleSettings& m) noexcept
{
    vec::multiplyScalar (block, m.wetGain, block, values);
    vec::multiplyScalar (dry, m.dryGain, dry, values);
    vec::add (block, dry, block, values);
}
} // namespace

ModuleChain::ModuleChain()
{
    prepare (qualityPrecise, constructionRate);
}

void ModuleChain::setModuleOrder (uint32_t index) noexcept
{
    const auto row = moduleOrderRow (index);
    std::copy (row.begin(), row.end(), moduleOrder);
}

uint32_t ModuleChain::latency() const noexcept
{
    uint32_t sum = 0;
    for (const auto& m : modules)
        sum += static_cast<uint32_t> (m.latency);
    return sum;
}

void ModuleChain::prepare (int32_t newQuality, double rate)
{
    quality = newQuality;
    setModulesSampleRate (rate);

    modules[compressorSlot].latency = 0;
    modules[peakLimiterSlot].latency = peakLimiterLatency();
    modules[hfLimiterSlot].latency = hfLimiterLatency();
    modules[clipperSlot].latency = clipperLatency();

    lookaheadChange.prepare (static_cast<uint32_t> (modules[peakLimiterSlot].latency), rate);
    channelLookaheadChange.prepare (static_cast<uint32_t> (channelPeakLimiterLatency()), rate);

    for (auto& m : modules)
        m.prepare (rate);
}

void ModuleChain::reset()
{
    resetModules();
    for (auto& m : modules)
        m.reset();
}

//==============================================================================
// The two roads

namespace
{
/** What sets the roads apart in the module settings: the one-channel road keeps its own
    delays and switching fade, so that switching between the roads continues neither's state. */
template <typename Block>
struct ChainRoad;

template <>
struct ChainRoad<SampleBlock>
{
    static constexpr int lanes = 2;
    static constexpr bool perChannel = false;
    static bool bypassed (const ModuleSettings& m) noexcept { return m.bypassed(); }
    static StereoDelayRing& bypassDelay (ModuleSettings& m) noexcept { return m.bypassDelay; }
    static StereoDelayRing& dryDelay (ModuleSettings& m) noexcept { return m.dryDelay; }
    static bool fadeSettled (const ModuleSettings& m) noexcept { return fadeDone (m.enabled, m.fadeCounter, m.fadeLength); }
    static void fade (ModuleSettings& m, double* block, const double* source, int n) noexcept
    {
        switchFade (block, source, n, lanes, m.enabled, m.fadedOut, m.fadeCounter, m.fadeLength);
    }
};

template <>
struct ChainRoad<MonoSampleBlock>
{
    static constexpr int lanes = 1;
    static constexpr bool perChannel = true;
    static bool bypassed (const ModuleSettings& m) noexcept { return m.channelBypassed(); }
    static DelayRing& bypassDelay (ModuleSettings& m) noexcept { return m.channelBypassDelay; }
    static DelayRing& dryDelay (ModuleSettings& m) noexcept { return m.channelDryDelay; }
    static bool fadeSettled (const ModuleSettings& m) noexcept
    {
        return fadeDone (m.enabled, m.channelFadeCounter, m.channelFadeLength);
    }
    static void fade (ModuleSettings& m, double* block, const double* source, int n) noexcept
    {
        switchFade (block, source, n, lanes, m.enabled, m.channelFadedOut, m.channelFadeCounter, m.channelFadeLength);
    }
};
} // namespace

void ModuleChain::processStereo (SampleBlock& block) noexcept { processRoad (block); }

void ModuleChain::processChannel (MonoSampleBlock& block) noexcept { processRoad (block); }

template <typename Block>
void ModuleChain::processRoad (Block& block) noexcept
{
    using Road = ChainRoad<Block>;
    perChannelActive = Road::perChannel;
    // The gains of the slots that run wait for one meter update after the chain, in which the
    // meters' smoothers run side by side. A slot listed twice has its earlier block metered
    // before it runs again, so that each meter sees its blocks in order.
    Block slotGains[moduleSlotCount];
    uint32_t metered[moduleSlotCount];
    int meteredCount = 0;
    for (const uint32_t slot : moduleOrder)
    {
        if (slot >= moduleSlotCount)
            continue;  // an unknown entry leaves its module out: neither processed nor delayed
        if (std::find (metered, metered + meteredCount, slot) != metered + meteredCount)
        {
            updateMeters (metered, meteredCount, slotGains);
            meteredCount = 0;
        }

        ModuleSettings& m = modules[slot];
        if (Road::bypassed (m))
        {
            // Still delayed, so that the chain's total delay does not depend on which modules run.
            if (m.hasLatency())
                Road::bypassDelay (m).delayBlock (block);
            relaxMeters (slot, m, block);
            continue;
        }
        metered[meteredCount] = slot;
        processSlot (slot, block, slotGains[meteredCount++]);
    }
    updateMeters (metered, meteredCount, slotGains);
}

template <typename Block>
void ModuleChain::processSlot (uint32_t slot, Block& block, Block& gains) noexcept
{
    using Road = ChainRoad<Block>;
    ModuleSettings& m = modules[slot];
    const int n = block.count;

    // The fade source runs through the bypass delay on every block, so that it is the signal the
    // bypassed module would put out, whatever the switching state. A module fully on leaves it
    // unheard: then the ring only takes the block in.
    Block source;
    const bool fading = ! Road::fadeSettled (m);
    if (fading)
        delayedCopy (m.hasLatency(), Road::bypassDelay (m), block, source);
    else if (m.hasLatency())
        Road::bypassDelay (m).storeBlock (block);

    encodeAndGain (m, block);

    // Likewise the dry signal is only read out when it is mixed in.
    Block dry;
    const bool mixing = m.dryGain != 0.0;
    if (mixing)
        delayedCopy (m.hasLatency(), Road::dryDelay (m), block, dry);
    else if (m.hasLatency())
        Road::dryDelay (m).storeBlock (block);

    // The meters read the gains of the block's frames only.
    gains.count = n;
    std::fill_n (gains.data, Road::lanes * n, 0.0);
    switch (slot)
    {
        case compressorSlot:  runCompressor (block, gains); break;
        case peakLimiterSlot: runPeakLimiter (block, gains); break;
        case hfLimiterSlot:   runHfLimiter (block, gains); break;
        default:              runClipper (block, gains); break;
    }

    if (mixing)
        mixDry (block.data, dry.data, static_cast<size_t> (Road::lanes * n), m);
    decode (m, block);
    Road::fade (m, block.data, source.data, n);
}

void ModuleChain::encodeAndGain (ModuleSettings& m, SampleBlock& block) noexcept
{
    const int n = block.count;
    double lane0Gain = m.gain;
    double lane1Gain = m.gain;
    if (m.midSide)
    {
        for (int k = 0; k < n; ++k)
        {
            const double left = block.data[2 * k];
            const double right = block.data[2 * k + 1];
            block.data[2 * k] = (left + right) * 0.5;
            block.data[2 * k + 1] = (left - right) * 0.5;
        }
        lane0Gain = m.midGain;
        lane1Gain = m.sideGain;
    }

    const auto frames = static_cast<size_t> (n);
    if (quality == qualityEco)
    {
        vec::multiplyLanes (block.data, lane0Gain, lane1Gain, block.data, frames);
        return;
    }
    // A glide that has arrived puts out the same pair of gains on every frame.
    GainSmoother glide = m.gainSmoother;
    if (glide.holds (lane0Gain, lane1Gain))
    {
        vec::multiplyLanes (block.data, glide.previousOutput[0], glide.previousOutput[1], block.data, frames);
        return;
    }
    for (int k = 0; k < n; ++k)
    {
        double frameGains[2];
        glide.step (lane0Gain, lane1Gain, frameGains);
        block.data[2 * k] *= frameGains[0];
        block.data[2 * k + 1] *= frameGains[1];
    }
    m.gainSmoother = glide;
}

void ModuleChain::encodeAndGain (ModuleSettings& m, MonoSampleBlock& block) noexcept
{
    const int n = block.count;
    const auto values = static_cast<size_t> (n);
    if (quality == qualityEco)
    {
        vec::multiplyScalar (block.data, m.gain, block.data, values);
        return;
    }
    // The one lane glides as lane 0 of the pair; lane 1 follows the same gain unheard.
    GainSmoother glide = m.gainSmoother;
    if (glide.holds (m.gain, m.gain))
    {
        vec::multiplyScalar (block.data, glide.previousOutput[0], block.data, values);
        return;
    }
    for (int k = 0; k < n; ++k)
    {
        double smoothed[2];
        glide.step (m.gain, m.gain, smoothed);
        block.data[k] *= smoothed[0];
    }
    m.gainSmoother = glide;
}

void ModuleChain::decode (const ModuleSettings& m, SampleBlock& block) noexcept
{
    if (! m.midSide)
        return;
    for (int k = 0; k < block.count; ++k)
    {
        const double mid = block.data[2 * k];
        const double side = block.data[2 * k + 1];
        block.data[2 * k] = mid + side;
        block.data[2 * k + 1] = mid - side;
    }
}

void ModuleChain::updateMeters (const uint32_t* slots, int count, const SampleBlock* gains) noexcept
{
    GainReductionMeter::MixedPair pairs[moduleSlotCount];
    for (int j = 0; j < count; ++j)
    {
        ModuleSettings& m = modules[slots[j]];
        // The linked compressor shows one meter: meter 1 keeps its last value.
        const int lanes = (slots[j] == compressorSlot && compressorLinked) ? 1 : 2;
        pairs[j] = { m.gainReductionMeters, gains + j, m.wetGain, m.dryGain, lanes };
    }
    GainReductionMeter::updateMixedPairs (pairs, count);
}

void ModuleChain::updateMeters (const uint32_t* slots, int count, const MonoSampleBlock* gains) noexcept
{
    GainReductionMeter::MixedLane lanes[moduleSlotCount];
    for (int j = 0; j < count; ++j)
    {
        ModuleSettings& m = modules[slots[j]];
        lanes[j] = { &m.gainReductionMeters[0], gains + j, m.wetGain, m.dryGain };
    }
    GainReductionMeter::updateMixedLanes (lanes, count);
}

void ModuleChain::relaxMeters (uint32_t slot, ModuleSettings& m, const SampleBlock&) noexcept
{
    m.gainReductionMeters[0].relax();
    if (slot != compressorSlot || m.midSide)
        m.gainReductionMeters[1].relax();
}

void ModuleChain::relaxMeters (uint32_t, ModuleSettings& m, const MonoSampleBlock&) noexcept
{
    m.gainReductionMeters[0].relax();
}

//==============================================================================
// Module wiring: the modules' parts of the rate setup and reset, then one section per slot with
// its cores on both roads and its latency.

void ModuleChain::setModulesSampleRate (double rate)
{
    for (auto& state : compressors)
        state.prepare (rate);

    peakLimiter.prepare (rate, quality);
    channelPeakLimiter.prepare (rate, quality);

    hfLimiter.prepare (rate);
    channelHfLimiter.prepare (rate);

    const bool eco = quality == qualityEco;
    clipperOversampled.prepare (rate, eco);
    channelClipperOversampled.prepare (rate, eco);
    clipperPlain.prepare (rate, eco);
    channelClipperPlain.prepare (rate, eco);
}

void ModuleChain::resetModules()
{
    for (auto& state : compressors)
        state.reset();

    // A lookahead change still pending takes effect at once.
    peakLimiter.reset();
    peakLimiter.applyLookahead (lookaheadChange.requestedLookahead);
    lookaheadChange.reset();
    channelPeakLimiter.reset();
    channelPeakLimiter.applyLookahead (channelLookaheadChange.requestedLookahead);
    channelLookaheadChange.reset();

    hfLimiter.reset();
    channelHfLimiter.reset();

    clipperOversampled.reset();
    channelClipperOversampled.reset();
    clipperPlain.reset();
    channelClipperPlain.reset();
}

// ---- slot 0: compressor ----

void ModuleChain::runCompressor (SampleBlock& block, SampleBlock& gains) noexcept
{
    const int n = block.count;
    const auto frames = static_cast<size_t> (std::max (n, 0));
    MonoSampleBlock lanes[2];
    lanes[0].count = lanes[1].count = n;
    vec::splitLanes (block.data, lanes[0].data, lanes[1].data, frames);

    compressLanes (compressors, compressorOutputs, lanes[0], lanes[1], compressorLinked);

    vec::joinLanes (lanes[0].data, lanes[1].data, block.data, frames);
    for (int k = 0; k < n; ++k)
        for (int lane = 0; lane < 2; ++lane)
            gains.data[2 * k + lane] = laneGain (compressorOutputs[lane], k);
}

void ModuleChain::runCompressor (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    // One state, no linking; the state's mode says whether the block is rebuilt from bands.
    CompressorState& state = compressors[0];
    CompressorOutput& out = compressorOutputs[0];
    out.prepare (block.count);
    state.process (block, out);
    if (state.mode == CompressorState::modeBroadcast)
        state.applyGain (out, block);
    else
        vec::multiply (block.data, out.gain.data, block.data, static_cast<size_t> (block.count));

    for (int k = 0; k < block.count; ++k)
        gains.data[k] = laneGain (out, k);
}

// ---- slot 1: peak limiter ----

namespace
{
/** The lookahead-change handling after the limiter has processed `block` (`lanes` values a
    frame): `held` is the limiter's input delayed by its latency, heard at half level. On a new
    setting the output fades to `held`, the windows are rebuilt while it is held, and the output
    fades back once the rebuilt windows have filled. `held` is halved only when it is heard. */
template <typename Limiter, typename Ring>
void applyLookaheadChange (Limiter& limiter, LookaheadChange<Ring>& change, double* block, double* held,
                           int frames, int lanes)
{
    if (change.beginBlock())
        limiter.applyLookahead (change.requestedLookahead);

    if (change.lookaheadFadeCounter == change.lookaheadFadeLength && ! change.lookaheadChanging)
        return;
    vec::multiplyScalar (held, 0.5, held, static_cast<size_t> (frames * lanes));
    if (change.lookaheadFadeCounter == 0 && change.lookaheadChanging)
    {
        std::copy_n (held, frames * lanes, block);
        return;
    }
    crossfadeFrames (block, held, frames, lanes, change.lookaheadFadeCounter, change.lookaheadFadeLength,
                     change.lookaheadChanging);
}
} // namespace

void ModuleChain::runPeakLimiter (SampleBlock& block, SampleBlock& gains) noexcept
{
    SampleBlock held;
    lookaheadChange.lookaheadInputDelay.delayBlock (block, held);
    peakLimiter.process (block, gains);
    applyLookaheadChange (peakLimiter, lookaheadChange, block.data, held.data, block.count, 2);
}

void ModuleChain::runPeakLimiter (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    MonoSampleBlock held;
    channelLookaheadChange.lookaheadInputDelay.delayBlock (block, held);
    channelPeakLimiter.process (block, gains);
    applyLookaheadChange (channelPeakLimiter, channelLookaheadChange, block.data, held.data, block.count, 1);
}

int32_t ModuleChain::peakLimiterLatency() const noexcept { return peakLimiter.latency(); }

int32_t ModuleChain::channelPeakLimiterLatency() const noexcept { return channelPeakLimiter.latency(); }

// ---- slot 2: HF limiter ----

void ModuleChain::runHfLimiter (SampleBlock& block, SampleBlock& gains) noexcept
{
    hfLimiter.process (block, gains);
}

void ModuleChain::runHfLimiter (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    channelHfLimiter.process (block, gains);
}

int32_t ModuleChain::hfLimiterLatency() const noexcept
{
    return static_cast<int32_t> (hfLimiter.latency());
}

// ---- slot 3: clipper ----

bool ModuleChain::clipperOversampledInUse() const noexcept
{
    return quality == qualityEco || quality == qualityInsane;
}

void ModuleChain::runClipper (SampleBlock& block, SampleBlock& gains) noexcept
{
    (clipperOversampledInUse() ? clipperOversampled : clipperPlain).process (block, gains);
}

void ModuleChain::runClipper (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    (clipperOversampledInUse() ? channelClipperOversampled : channelClipperPlain).process (block, gains);
}

double ModuleChain::hfLimiterLevelDb() const noexcept
{
    return (perChannelActive ? channelHfLimiter.detectorLevel : hfLimiter.detectorLevel).levelDb;
}

double ModuleChain::clipperLevelDb() const noexcept
{
    if (perChannelActive)
        return (clipperOversampledInUse() ? channelClipperOversampled.detectorLevel : channelClipperPlain.detectorLevel).levelDb;
    return (clipperOversampledInUse() ? clipperOversampled.detectorLevel : clipperPlain.detectorLevel).levelDb;
}

int32_t ModuleChain::clipperLatency() const noexcept
{
    return clipperOversampledInUse() ? clipperOversampled.latency() : clipperPlain.latency();
}
} // namespace vantel
