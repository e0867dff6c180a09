// Turns the product's parameters into engine settings. The engine never reads a parameter: each
// handler reads the current values it needs, converts them and writes the engine fields that
// depend on them. Runs under the processor's callback lock, between sub-blocks.
#include "product/processor/OrvaneVantelAudioProcessor.h"

#include "product/processor/VantelParameterTable.h"

namespace
{
/** Meter range in dB per item of a meter-scale parameter ("2 dB" … "24 dB"). */
constexpr double meterScaleDb[] = { 2.0, 3.0, 4.0, 6.0, 9.0, 12.0, 18.0, 24.0 };
/** Lookahead multiplier per item of `peakLimiterLookahead` ("1x", "2x", "3x"). */
constexpr double lookaheadMultiplier[] = { 1.0, 2.0, 3.0 };
/** The output ceiling when the limit is "Off" or the chosen ceiling is exactly 0 dB: -0.01 dB. */
constexpr double defaultCeilingGain = 0.9988493699365052;
/** Item of a dry-mix mode parameter that mixes by amount ("Dry Amount"). */
constexpr int dryAmountMode = 1;
/** Items of the mid/side selectors of the compressor and the peak limiter ("Off", "Off unlinked", "On"). */
constexpr int midSideOffLinked = 0;
// Item 1 ("Off unlinked") is neither: it turns off mid/side and also clears the linked flag, which
// only item 0 sets.
constexpr int midSideOn = 2;
/** Items of `outputLimit`. */
constexpr int outputLimitPcm = 0;
// Item 1 is neither PCM nor "Off"; it reads the true-peak ceiling.
constexpr int outputLimitOff = 2;
// These index `engine.chain.modules`.
constexpr auto compressorSlot = vantel::ModuleChain::compressorSlot;
constexpr auto peakLimiterSlot = vantel::ModuleChain::peakLimiterSlot;
constexpr auto hfLimiterSlot = vantel::ModuleChain::hfLimiterSlot;
constexpr auto clipperSlot = vantel::ModuleChain::clipperSlot;

/** Item of a discrete parameter, clamped to a table of `count` entries. */
int tableIndex (int item, int count) noexcept
{
    // Keeps a lookup in range: item 9 with count 8 gives 7, and -1 gives 0.
    return juce::jlimit (0, count - 1, item);
}

/** The wet and dry factors of a module's dry mix. */
struct DryMix
{
    // Copied into a module's wetGain.
    double wet;
    // Copied into a module's dryGain.
    double dry;
};
} // namespace

// An index outside the product's list is ignored. Group handlers read several parameters and clear
// their pending flags, so a group changed at once is applied once.
void OrvaneVantelAudioProcessor::parameterChanged (int index)
{
    if (index < 0 || index >= numVantelParams)
        return;

    using Setting = vantelParameters::EngineSetting;

    // One case for each setting and no default: a setting without its case fails the build.
    switch (vantelParameters::table[index].engine)
    {
        // Parameters that have no engine setting end here.
        case Setting::none:
            break;

        case Setting::compressorFrame:
            applyCompressorFrame();
            break;
        // The threshold is only flagged, so its handler runs when pending engine changes are next
        // applied; mid/side changes the second compressor's threshold. The frame is redone here
        // because it reads the mid/side item too.
        case Setting::compressorMidSide:
            param (compThresh).setChangeFlag (Parameter::engineChange);
            engine.chain.compressorLinked = param (compMSEnabled).getIntValue() == midSideOffLinked;
            applyCompressorFrame();
            break;
        case Setting::compressorMode:
        {
            // Every compressor gets the same mode. The two flags make the times and the threshold
            // be redone on the next pass over pending changes rather than now.
            const int mode = param (compMode).getIntValue();
            for (auto& c : engine.chain.compressors)
                c.mode = mode;
            // The times and the curve are designed per mode.
            param (compAttack).setChangeFlag (Parameter::engineChange);
            param (compThresh).setChangeFlag (Parameter::engineChange);
            break;
        }
        case Setting::compressorThreshold:
            applyCompressorThreshold();
            break;
        case Setting::compressorTimes:
            applyCompressorTimes();
            break;
        case Setting::meterScales:
            applyMeterScales();
            break;

        case Setting::peakLimiterFrame:
            applyPeakLimiterFrame();
            break;
        // The same pattern as the compressor's mid/side: flag the threshold, set the link, redo
        // the frame.
        case Setting::peakLimiterMidSide:
            param (peakLimiterThreshold).setChangeFlag (Parameter::engineChange);
            engine.chain.peakLimiter.linked = param (peakLimiterMSEnabled).getIntValue() == midSideOffLinked;
            applyPeakLimiterFrame();
            break;
        case Setting::peakLimiterThreshold:
            applyPeakLimiterThreshold();
            break;
        case Setting::peakLimiterMultiband:
        {
            // Both the linked and the per-channel limiter get it, so whichever road runs has the
            // same setting.
            const bool on = param (peakLimiterMultiband).getBoolValue();
            engine.chain.peakLimiter.setMultiband (on);
            engine.chain.channelPeakLimiter.setMultiband (on);
            break;
        }
        case Setting::peakLimiterLookahead:
        {
            // The item is clamped to 0..2; item 2 requests 3.0. Only the request is written, for
            // both lookahead changes of the chain.
            const double m = lookaheadMultiplier[tableIndex (param (peakLimiterLookahead).getIntValue(), 3)];
            engine.chain.lookaheadChange.requestedLookahead = m;
            engine.chain.channelLookaheadChange.requestedLookahead = m;
            break;
        }
        case Setting::peakLimiterFocus:
        {
            // Rounded to the decimals shown, so the engine gets the value the user sees.
            const auto& p = param (peakLimiterFocus);
            const double focusDb = p.roundToDecimals (p.getPlainValue());
            engine.chain.peakLimiter.setFocus (focusDb);
            engine.chain.channelPeakLimiter.setFocus (focusDb);
            break;
        }
        case Setting::peakLimiterRelease:
            applyPeakLimiterRelease();
            break;

        case Setting::hfLimiterFrame:
            applyHfLimiterFrame();
            break;
        case Setting::hfLimiterMidSide:
            param (hfLimiterThreshold).setChangeFlag (Parameter::engineChange);
            applyHfLimiterFrame();
            break;
        case Setting::hfLimiterThreshold:
            applyHfLimiterThreshold();
            break;
        case Setting::hfLimiterFrequency:
            applyHfLimiterFrequency();
            break;
        case Setting::hfLimiterMode:
            applyHfLimiterMode();
            break;

        case Setting::clipperFrame:
            applyClipperFrame();
            break;
        case Setting::clipperMidSide:
            param (clipperThreshold).setChangeFlag (Parameter::engineChange);
            applyClipperFrame();
            break;
        case Setting::clipperThreshold:
            applyClipperThreshold();
            break;
        case Setting::clipperMode:
            applyClipperMode();
            break;

        // The display value is used directly as a gain.
        case Setting::outputDrive:
            engine.outputDriveGain = param (outputDrive).getDisplayValue();
            break;
        case Setting::outputCeiling:
            applyOutputCeiling();
            break;
        case Setting::meterActivity:
            // Metering needs the meter to be both enabled and visible.
            engine.meterActive = param (meterEnabled).getBoolValue() && param (meterVisible).getBoolValue();
            break;
        case Setting::moduleOrder:
            // A negative item is clamped to 0 before the unsigned cast, so it selects ordering 0
            // rather than wrapping to a large index.
            engine.chain.setModuleOrder (static_cast<uint32_t> (juce::jmax (0, param (moduleOrder).getIntValue())));
            break;
        case Setting::delta:
            engine.outputStage.deltaEnabled = param (delta).getBoolValue();
            break;
        case Setting::bypass:
            engine.bypassParam = param (bypass).getBoolValue();
            break;
        case Setting::autoPad:
            applyAutoPad();
            break;
        case Setting::quality:
            applyQuality();
            break;
        case Setting::channels:
            engine.channels = param (channels).getIntValue();
            break;
        case Setting::dithering:
            engine.outputStage.ditherEnabled = param (dithering).getBoolValue();
            break;
    }
}

namespace
{
/** Reads a group member and takes its pending engine change, so it is not applied again on its own. */
Parameter& take (Parameter& p)
{
    // Returns the same parameter, so a read can be wrapped in it and still clear that parameter's
    // pending change.
    p.testAndClearChangeFlag (Parameter::engineChange);
    return p;
}

/** The dry mix of a module from its mode, amount (%) and level (gain) parameters. */
DryMix dryMixOf (Parameter& mode, Parameter& amount, Parameter& level)
{
    // In amount mode a = percent / 100 and the result is wet 1 - a, dry a (30 % gives 0.7 and
    // 0.3). Otherwise wet is 1 and dry is the level's gain. All three parameters are taken in
    // either branch.
    if (take (mode).getIntValue() == dryAmountMode)
    {
        const double a = take (amount).getDisplayValue() / 100.0;
        take (level);
        return { 1.0 - a, a };
    }
    take (amount);
    return { 1.0, take (level).getDisplayValue() };
}

/** A decibel parameter's value in dB, rounded to its decimals as it is shown. */
double decibels (const Parameter& p)
{
    // The plain value, rounded to the parameter's decimals.
    return p.roundToDecimals (p.getPlainValue());
}
} // namespace

void OrvaneVantelAudioProcessor::applyCompressorFrame()
{
    // The module runs only if it is both enabled and visible. The mid/side item is read but not
    // taken, because its own setting calls this frame after setting the link. The side gain is the
    // gain times the width gain: 2.0 and 0.5 give 1.0.
    auto& m = engine.chain.modules[compressorSlot];
    m.enabled = take (param (compEnabled)).getBoolValue() && take (param (compVisible)).getBoolValue();
    m.midSide = param (compMSEnabled).getIntValue() == midSideOn;
    const double g = take (param (compGain)).getDisplayValue();
    m.gain = g;
    m.midGain = g;
    m.sideGain = g * take (param (compWidthGain)).getDisplayValue();
    // The compressor mixes its dry signal itself, on its gains.
    m.wetGain = 1.0;
    m.dryGain = 0.0;
    // The raw amount (percent) and level go to each compressor's own mix; unlike `dryMixOf`,
    // nothing is divided here.
    const bool amountMode = take (param (compDryMixMode)).getIntValue() == dryAmountMode;
    const double amount = take (param (compDryWet)).getDisplayValue();
    const double level = take (param (compDryMix)).getDisplayValue();
    for (auto& c : engine.chain.compressors)
        c.setDryMix (amountMode, amount, level);
}

void OrvaneVantelAudioProcessor::applyCompressorThreshold()
{
    // Only in mid/side does the second compressor get t * width (0.5 and 0.8 give 0.4); otherwise
    // both get t. The ratio is shared.
    const bool midSide = param (compMSEnabled).getIntValue() == midSideOn;
    const double t = take (param (compThresh)).getDisplayValue();
    const double width = take (param (compWidthThresh)).getDisplayValue();
    const double t2 = midSide ? t * width : t;
    const double ratio = take (param (compRatio)).getDisplayValue();
    engine.chain.compressors[0].setThresholdRatio (t, ratio);
    engine.chain.compressors[1].setThresholdRatio (t2, ratio);
}

void OrvaneVantelAudioProcessor::applyCompressorTimes()
{
    // Milliseconds to seconds: 10 ms gives 0.01.
    const double attack = take (param (compAttack)).getDisplayValue() / 1000.0;
    const double release = take (param (compRelease)).getDisplayValue() / 1000.0;
    for (auto& c : engine.chain.compressors)
        c.setTimeConstants (attack, release);
}

void OrvaneVantelAudioProcessor::applyMeterScales()
{
    // The array is indexed by slot, so its order must follow the chain's slot numbering.
    const int scaleParams[vantel::moduleSlotCount] = { compMeterScale, peakLimiterMeterScale, hfLimiterMeterScale, clipperMeterScale };
    for (uint32_t slot = 0; slot < vantel::moduleSlotCount; ++slot)
    {
        // The item is clamped to the eight ranges; item 5 gives 12 dB for both lanes.
        const double range = meterScaleDb[tableIndex (take (param (scaleParams[slot])).getIntValue(), 8)];
        for (auto& meter : engine.chain.modules[slot].gainReductionMeters)
            meter.range = range;
    }
    // Both output limiters share one scale.
    const double outputRange = meterScaleDb[tableIndex (take (param (outputMeterScale)).getIntValue(), 8)];
    for (auto& limiter : engine.outputLimiters)
        limiter.meterRange = outputRange;
}

void OrvaneVantelAudioProcessor::applyPeakLimiterFrame()
{
    // Built like the compressor's frame, except that the dry mix becomes the module's own wet and
    // dry gains.
    auto& m = engine.chain.modules[peakLimiterSlot];
    m.enabled = take (param (peakLimiterEnabled)).getBoolValue() && take (param (peakLimiterVisible)).getBoolValue();
    m.midSide = param (peakLimiterMSEnabled).getIntValue() == midSideOn;
    const double g = take (param (peakLimiterGain)).getDisplayValue();
    m.gain = g;
    m.midGain = g;
    m.sideGain = g * take (param (peakLimiterWidthGain)).getDisplayValue();
    const auto mix = dryMixOf (param (peakLimiterDryMixMode), param (peakLimiterDryWet), param (peakLimiterDryMix));
    m.wetGain = mix.wet;
    m.dryGain = mix.dry;
}

void OrvaneVantelAudioProcessor::applyPeakLimiterThreshold()
{
    // The linked limiter gets the threshold, the width and the mid/side state. The per-channel
    // limiter gets only the threshold. Both get the brickwall switch.
    const bool midSide = param (peakLimiterMSEnabled).getIntValue() == midSideOn;
    const double thresholdDb = decibels (take (param (peakLimiterThreshold)));
    const double widthDb = decibels (take (param (peakLimiterWidthThreshold)));
    const bool brickwall = take (param (peakLimiterBrickwall)).getBoolValue();
    auto& limiter = engine.chain.peakLimiter;
    limiter.setThreshold (thresholdDb, widthDb, midSide);
    limiter.brickwall = brickwall;
    auto& channelLimiter = engine.chain.channelPeakLimiter;
    channelLimiter.setThreshold (thresholdDb);
    channelLimiter.brickwall = brickwall;
}

void OrvaneVantelAudioProcessor::applyPeakLimiterRelease()
{
    // The limiters design it for their chain rate and redo it when the rate changes.
    const auto& release = param (peakLimiterRelease);
    // The display value is passed as it is, not rounded like the thresholds.
    const double releaseMs = release.getDisplayValue();
    engine.chain.peakLimiter.setRelease (releaseMs);
    engine.chain.channelPeakLimiter.setRelease (releaseMs);
    // The release paths stay in use for any value above the minimum, also one that reads as
    // the minimum once rounded (1.004 ms shows 1.00 ms).
    const bool aboveMinimum = ! release.isAtMin();
    engine.chain.peakLimiter.releaseActive = aboveMinimum;
    engine.chain.channelPeakLimiter.releaseActive = aboveMinimum;
}

void OrvaneVantelAudioProcessor::applyHfLimiterFrame()
{
    // Here any nonzero mid/side item turns mid/side on, and the item is taken, unlike in the
    // compressor and the peak limiter. The module gains stay at unity, and the limiter is linked
    // only without mid/side.
    auto& m = engine.chain.modules[hfLimiterSlot];
    m.enabled = take (param (hfLimiterEnabled)).getBoolValue() && take (param (hfLimiterVisible)).getBoolValue();
    m.midSide = take (param (hfLimiterMSEnabled)).getIntValue() != 0;
    m.gain = 1.0;
    m.midGain = 1.0;
    m.sideGain = 1.0;
    const auto mix = dryMixOf (param (hfLimiterDryMixMode), param (hfLimiterDryWet), param (hfLimiterDryMix));
    m.wetGain = mix.wet;
    m.dryGain = mix.dry;
    engine.chain.hfLimiter.linked = ! m.midSide;
}

void OrvaneVantelAudioProcessor::applyHfLimiterThreshold()
{
    // The side lane differs from the mid lane only in mid/side. The per-channel limiter gets the
    // mid values alone.
    const bool midSide = param (hfLimiterMSEnabled).getIntValue() != 0;
    const double t = take (param (hfLimiterThreshold)).getDisplayValue();
    const double width = take (param (hfLimiterWidthThreshold)).getDisplayValue();
    const double range = take (param (hfLimiterRange)).getDisplayValue();
    // The side range is the width range itself, not an offset of the range.
    const double widthRange = take (param (hfLimiterWidthRange)).getDisplayValue();
    auto& hf = engine.chain.hfLimiter;
    hf.threshold[0] = t;
    hf.threshold[1] = midSide ? t * width : t;
    hf.range[0] = range;
    hf.range[1] = midSide ? widthRange : range;
    engine.chain.channelHfLimiter.threshold = t;
    engine.chain.channelHfLimiter.range = range;
}

void OrvaneVantelAudioProcessor::applyHfLimiterFrequency()
{
    // The limiters design it for their chain rate and redo it when the rate changes.
    const double frequency = param (hfLimiterFrequency).getDisplayValue();
    engine.chain.hfLimiter.setFrequency (frequency);
    engine.chain.channelHfLimiter.setFrequency (frequency);
}

void OrvaneVantelAudioProcessor::applyHfLimiterMode()
{
    // Solo overrides the chosen type on both limiters.
    const bool solo = take (param (hfLimiterSolo)).getBoolValue();
    const int type = take (param (hfLimiterType)).getIntValue();
    const int mode = solo ? vantel::HfLimiterState::modeSolo : type;
    engine.chain.hfLimiter.mode = mode;
    engine.chain.channelHfLimiter.mode = mode;
}

void OrvaneVantelAudioProcessor::applyClipperFrame()
{
    auto& m = engine.chain.modules[clipperSlot];
    // Any nonzero mid/side item counts, as for the HF limiter. The gains and the dry mix follow
    // the same pattern as the peak limiter's.
    m.enabled = take (param (clipperEnabled)).getBoolValue() && take (param (clippervisible)).getBoolValue();
    m.midSide = take (param (clipperMSEnabled)).getIntValue() != 0;
    const double g = take (param (clipperGain)).getDisplayValue();
    m.gain = g;
    m.midGain = g;
    m.sideGain = g * take (param (clipperWidthGain)).getDisplayValue();
    const auto mix = dryMixOf (param (clipperDryMixMode), param (clipperDryWet), param (clipperDryMix));
    m.wetGain = mix.wet;
    m.dryGain = mix.dry;
    // One lane of the per-channel clippers has nothing to link.
    engine.chain.clipperOversampled.linked = ! m.midSide;
    engine.chain.clipperPlain.linked = ! m.midSide;
}

void OrvaneVantelAudioProcessor::applyClipperThreshold()
{
    // In mid/side the side threshold is t * width. The knee is shared. The per-channel clippers
    // take only t.
    const bool midSide = param (clipperMSEnabled).getIntValue() != 0;
    const double t = take (param (clipperThreshold)).getDisplayValue();
    const double width = take (param (clipperWidthThreshold)).getDisplayValue();
    const double t2 = midSide ? t * width : t;
    const double knee = take (param (clipperKnee)).getDisplayValue();
    auto& chain = engine.chain;
    chain.clipperOversampled.setThreshold (t, t2, knee);
    chain.clipperPlain.setThreshold (t, t2, knee);
    chain.channelClipperOversampled.setThreshold (t, knee);
    chain.channelClipperPlain.setThreshold (t, knee);
}

void OrvaneVantelAudioProcessor::applyClipperMode()
{
    // Percent to a fraction, 50 giving 0.5; the same separation and mode go to all four clippers.
    const double separation = take (param (clipperSeparation)).getDisplayValue() / 100.0;
    const int mode = take (param (clipperMode)).getIntValue();
    auto& chain = engine.chain;
    chain.clipperOversampled.separation = separation;
    chain.clipperOversampled.mode = mode;
    chain.clipperPlain.separation = separation;
    chain.clipperPlain.mode = mode;
    chain.channelClipperOversampled.separation = separation;
    chain.channelClipperOversampled.mode = mode;
    chain.channelClipperPlain.separation = separation;
    chain.channelClipperPlain.mode = mode;
}

void OrvaneVantelAudioProcessor::applyOutputCeiling()
{
    // Item 0 reads the PCM ceiling and any other item the true-peak one. The ceiling becomes the
    // default when the limit is "Off" or the chosen gain is exactly 1.0; 0.9 stays 0.9. Every
    // output limiter gets the mode and the ceiling.
    const int mode = param (outputLimit).getIntValue();
    const double chosen = mode == outputLimitPcm ? param (outputCeilingPCM).getDisplayValue()
                                                 : param (outputCeilingTP).getDisplayValue();
    const double ceiling = (mode == outputLimitOff || chosen == 1.0) ? defaultCeilingGain : chosen;
    for (auto& limiter : engine.outputLimiters)
    {
        limiter.limitMode = mode;
        limiter.ceiling = ceiling;
    }
}

void OrvaneVantelAudioProcessor::applyAutoPad()
{
    // The peak the pad leaves is copied to the atomic that the state restore reads back.
    engine.outputStage.setAutoPad (param (autoPad).getBoolValue(), engine.nominalRate);
    storedPadPeak.store (engine.outputStage.padSignalPeak);
}

void OrvaneVantelAudioProcessor::applyQuality()
{
    // An unchanged quality does nothing. Otherwise the engine is prepared again at the current
    // rate with its pads and state cleared, and rate-dependent parameters are marked for every
    // consumer.
    const int q = param (quality).getIntValue();
    if (q == engine.quality)
        return;

    lowLatency = q == vantel::qualityLowLatency;
    engine.quality = q;
    engine.prepare (sampleRate);
    engine.clearLatencyPads();
    engine.reset();
    markParameters (Parameter::rateDependent, Parameter::allConsumers);

    // Compared against the last latency recorded rather than the host's, so the same value is not
    // reported or flagged twice.
    const int latency = getCurrentLatency();
    const int previous = latestLatency;
    latestLatency = latency;
    if (latency == previous)
        return;

    // The report is made now when the host reads it at once, or when no audio is running.
    if (hostFollowsLatencyAtOnce || ! isAudioRunning())
    {
        reportLatency (latency);
        latencyChangePending = false;
    }
    else
    {
        // Hosts re-read the latency when playback restarts: the next preparation reports it,
        // and the editor tells the user.
        latencyChangePending = true;
    }
}
