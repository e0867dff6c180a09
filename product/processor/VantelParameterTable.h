/*
 * Describes every product parameter as a constexpr Row in one array, from which the parameter set
 * is built and through which each parameter's change is routed to one engine setting. Shared text
 * constants give the item lists and special texts a row shows, and snap-point strings give its
 * slider stops. The VANTEL_PARAMETER macro stringizes the index so a row's name is the
 * enumerator's own spelling. Two static_asserts tie the array's length and order to
 * VantelParamIndex, so code may index table by a parameter's index directly.
 */
#pragma once

#include "product/processor/VantelParamIndex.h"

#include <cstdint>
#include <iterator>

/**
    The product's parameters, one row each in VantelParamIndex order: what the parameter set is
    built from (name, display name, kind, range, default, unit, texts, decimals, flags, snap
    points) and the engine setting a change of the parameter recomputes. Plain data with no JUCE
    in it, so that a program hosting the built plug-in can hold what the host sees against it
    without linking the product.
*/
namespace vantelParameters
{
/** The parameter class a row is built as. */
enum class Kind
{
    // createParameter builds this kind, and any kind without its own case, as a plain Parameter.
    linear,      // Parameter: a plain linear value
    boolean,     // BooleanParameter
    // createParameter truncates range and default to int for this kind, so compMode's 0.0..4.0
    // with default 3.0 becomes items 0..4 starting at the fourth, Zirra.
    discrete,    // DiscreteParameter: the texts are its items
    decibel,     // DecibelParameter
    ratio,       // RatioParameter
    // The rows still fill the unit, decimals and flags columns ("ms", 2, 0x8), but createParameter
    // does not pass them to this class.
    logTime,     // LogTimeParameter: unit, decimals and flags are the class's own
    frequency    // FrequencyParameter
};

/** What a change of the parameter recomputes in the engine: the processor's dispatch has one
    handler for each value. */
enum class EngineSetting
{
    none,   // the meter display and the host's bypass, which reaches the engine with each block
    // Several parameters share one value, so one handler recomputes a module from all of them:
    // compThresh, compWidthThresh and compRatio all map to compressorThreshold, and each module's
    // frame setting collects its enabled, visible, gain and dry-mix rows.
    compressorFrame, compressorMidSide, compressorMode, compressorThreshold, compressorTimes,
    // Shared by the five meter-scale rows; a string constant below has the same name, and the
    // macro's EngineSetting:: prefix keeps the engine column from meaning the texts.
    meterScales,
    // peakLimiterThreshold answers the threshold, the width threshold and the brickwall switch.
    peakLimiterFrame, peakLimiterMidSide, peakLimiterThreshold, peakLimiterMultiband,
    peakLimiterLookahead, peakLimiterFocus, peakLimiterRelease,
    // hfLimiterMode is driven by both hfLimiterType and hfLimiterSolo, and hfLimiterThreshold by
    // the two thresholds and the two ranges.
    hfLimiterFrame, hfLimiterMidSide, hfLimiterThreshold, hfLimiterFrequency, hfLimiterMode,
    // clipperMode also answers clipperSeparation, and clipperThreshold also answers clipperKnee.
    clipperFrame, clipperMidSide, clipperThreshold, clipperMode,
    // outputCeiling answers both ceilings and the outputLimit switch; meterActivity answers
    // meterEnabled and meterVisible.
    outputDrive, outputCeiling, meterActivity, moduleOrder, delta, bypass, autoPad, quality,
    channels, dithering
};

/** One parameter. */
struct Row
{
    // Must equal the row's position in table; inIndexOrder and the static_assert below check this
    // at compile time.
    VantelParamIndex index;
    const char* name;          // the enumerator's name; the key in presets, files and the state code
    const char* displayName;   // the id the host shows
    Kind kind;
    const char* unit;
    // For boolean and discrete rows the range counts items, so the eight meterScales texts take
    // 0.0..7.0.
    double minimum, maximum, defaultValue;   // for item lists the default is the item index
    // Every row in the table gives a non-null pointer here, using noTexts when it has nothing to
    // show, because hasItems reads its first character.
    const char* texts;         // item list or special texts, "|"-separated
    int decimals;
    std::uint32_t flags;
    const char* snapPoints;    // null: the default points (continuous) or none (stepped)
    // Picks the single handler in the processor's dispatch that this parameter's change runs.
    EngineSetting engine;
};

/** True when the row's texts are its items (a switch or a list of choices), one for each step of
    its range; false when they are special texts or there are none. */
constexpr bool hasItems (const Row& row)
{
    // Checks the kind before the text, so a special text such as dryMixOff on a decibel row gives
    // false; moduleOrder is discrete but uses noTexts, so its 120 steps have no items.
    return (row.kind == Kind::boolean || row.kind == Kind::discrete) && row.texts[0] != 0;
}

// Item lists and special texts.
inline constexpr const char* noTexts          = "";
// Two items for the 0..1 switches, and also the item list of several discrete 0..1 rows such as
// peakLimiterBrickwall and hfLimiterSolo.
inline constexpr const char* offOn            = "Off|On";
// Three items for the 0.0..2.0 range of compMSEnabled and peakLimiterMSEnabled; the HF limiter and
// clipper mid-side rows use offOn over 0..1 instead.
inline constexpr const char* stereoLinkModes  = "Off|Off unlinked|On";
// Five items for compMode's 0..4, where default 3.0 picks Zirra.
inline constexpr const char* compressorModes  = "Alpha|Sigma|Leveler|Zirra|Broadcast";
// Two items for each module's dry-mix mode row over 0..1, default 0 showing "Dry Mix".
inline constexpr const char* dryMixModes      = "Dry Mix|Dry Amount";
// Eight items for 0..7: compMeterScale's default 3.0 shows "6 dB" and the other meter-scale rows'
// default 1.0 shows "3 dB".
inline constexpr const char* meterScales      = "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB";
inline constexpr const char* dryMixOff        = "off";     // shown at the minimum, -60 dB
// Items 0..2 of peakLimiterLookahead, whose default 0 shows "1x".
inline constexpr const char* lookaheads       = "1x|2x|3x";
inline constexpr const char* fastRelease      = "Fast|";   // "Fast" at 1 ms; the maximum stays a number
// Two items for hfLimiterType over 0..1, default "Abs.".
inline constexpr const char* hfLimiterTypes   = "Abs.|Rel.";
// Three items for clipperMode over 0..2, default "B. Wall".
inline constexpr const char* clipperModes     = "B. Wall|Open|LF Clipper";
// Three items for outputLimit over 0..2, default "PCM".
inline constexpr const char* outputLimits     = "PCM|True Peak|Off";
// Eight items for meterPeakRange over 0..7; default 3.0 shows "40 dB".
inline constexpr const char* peakRanges       = "10 dB|20 dB|30 dB|40 dB|50 dB|60 dB|70 dB|80 dB";
// Seven items for meterEbuRange over 0..6; default 1.0 shows "40 LU".
inline constexpr const char* loudnessRanges   = "30 LU|40 LU|50 LU|60 LU|70 LU|EBU-9|EBU-18";
inline constexpr const char* loudnessScales   = "Absolute|Relative";
// Four items over 0..3 for meterPeakBoxMode, whose default 1.0 shows "PCM PEAK max";
// loudnessDisplays below has five for 0..4 with default "MOMENTARY max".
inline constexpr const char* peakDisplays     = "PCM PEAK|PCM PEAK max|TRUE PEAK|TRUE PEAK max";
inline constexpr const char* loudnessDisplays = "MOMENTARY|MOMENTARY max|SHORT TERM|SHORT TERM max|INTEGRATED";
// Four items for quality over 0..3; default 1.0 picks "Precise". channelModes' default 1.0 picks
// "Stereo".
inline constexpr const char* qualities        = "Eco|Precise|Insane|Low Latency";
inline constexpr const char* channelModes     = "Mono|Stereo";

// Snap-point lists: the values at which a slider stops in stepped mode.
inline constexpr const char* stepsOf1 = ":::1.0";   // steps of 1.0 over the whole range
// Used by the 0..100 percentage rows, giving 21 stops from 0 to 100.
inline constexpr const char* stepsOf5 = ":::5.0";   // steps of 5.0 over the whole range
// Fifteen values whose first and last are exactly compRatio's 1.1 and 10.0 range ends.
inline constexpr const char* ratioSnaps = "1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0";
// Twenty-six values whose ends, 1.0 and 500.0, are exactly compAttack's range.
inline constexpr const char* attackSnaps = "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,"
                                           "35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,500.0";
// Starts below the 50 ms minimum, so the minimum is stored ahead of the list.
inline constexpr const char* releaseSnaps = "10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,"
                                            "180.0,200.0,250.0,300.0,400.0,500.0,600.0,800.0,1000.0,1500.0,2000.0";
// Ends at 300 ms, so the 2000 ms maximum is appended.
inline constexpr const char* peakReleaseSnaps = "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,"
                                                "35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,300.0";
// Twenty-six values from 1500 to 18000, matching hfLimiterFrequency's range; its 5000 Hz default
// is one of the stops.
inline constexpr const char* frequencySnaps = "1500.0,1600.0,1700.0,1800.0,1900.0,2000.0,2200.0,2400.0,2600.0,2800.0,"
                                              "3000.0,3300.0,3600.0,3900.0,4200.0,4500.0,5000.0,6000.0,7000.0,"
                                              "8000.0,9000.0,10000.0,12000.0,14000.0,16000.0,18000.0";

// The enumerator gives the row its name, so the two cannot differ.
#define VANTEL_PARAMETER(index, displayName, kind, unit, minimum, maximum, defaultValue, texts, decimals, flags, snapPoints, engine) \
    Row { index, #index, displayName, Kind::kind, unit, minimum, maximum, defaultValue, texts, decimals, flags, snapPoints, EngineSetting::engine }

// Columns: index, display name, kind, unit, minimum, maximum, default, texts, decimals, flags,
// snap points, engine setting.
inline constexpr Row table[] = {
    VANTEL_PARAMETER (compEnabled,               "Compressor Enabled",       boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, compressorFrame),
    VANTEL_PARAMETER (compVisible,               "Compressor Visible",       boolean,   "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, compressorFrame),
    VANTEL_PARAMETER (compMSEnabled,             "Comp MS Enabled",          discrete,  "", 0.0, 2.0, 0.0, stereoLinkModes, 0, 0x0, nullptr, compressorMidSide),
    VANTEL_PARAMETER (compMode,                  "Comp Mode",                discrete,  "", 0.0, 4.0, 3.0, compressorModes, 0, 0x0, nullptr, compressorMode),
    VANTEL_PARAMETER (compGain,                  "Comp Gain",                decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, compressorFrame),
    VANTEL_PARAMETER (compWidthGain,             "Comp Width Gain",          decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, compressorFrame),
    VANTEL_PARAMETER (compThresh,                "Comp Thresh",              decibel,   "dB", -36.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1, compressorThreshold),
    VANTEL_PARAMETER (compWidthThresh,           "Comp Width Thresh",        decibel,   "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1, compressorThreshold),
    VANTEL_PARAMETER (compRatio,                 "Comp Ratio",               ratio,     ":1", 1.1, 10.0, 2.0, noTexts, 1, 0x0, ratioSnaps, compressorThreshold),
    VANTEL_PARAMETER (compAttack,                "Comp Attack",              logTime,   "ms", 1.0, 500.0, 10.0, noTexts, 2, 0x8, attackSnaps, compressorTimes),
    VANTEL_PARAMETER (compRelease,               "Comp Release",             logTime,   "ms", 50.0, 2000.0, 100.0, noTexts, 2, 0x8, releaseSnaps, compressorTimes),
    VANTEL_PARAMETER (compDryMixMode,            "Comp DryMix Mode",         discrete,  "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr, compressorFrame),
    VANTEL_PARAMETER (compDryWet,                "Comp Dry Amount",          linear,    "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5, compressorFrame),
    VANTEL_PARAMETER (compDryMix,                "Comp Dry Mix",             decibel,   "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1, compressorFrame),
    VANTEL_PARAMETER (compMeterScale,            "Comp Meter Scale",         discrete,  "", 0.0, 7.0, 3.0, meterScales, 0, 0x110, nullptr, meterScales),
    VANTEL_PARAMETER (peakLimiterEnabled,        "Peak Lim Enabled",         boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterVisible,        "Peak Lim Visible",         boolean,   "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterMSEnabled,      "Peak Lim MS Enabled",      discrete,  "", 0.0, 2.0, 0.0, stereoLinkModes, 0, 0x0, nullptr, peakLimiterMidSide),
    VANTEL_PARAMETER (peakLimiterGain,           "Peak Lim Gain",            decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterWidthGain,      "Peak Lim Width Gain",      decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterThreshold,      "Peak Lim Threshold",       decibel,   "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1, peakLimiterThreshold),
    VANTEL_PARAMETER (peakLimiterWidthThreshold, "Peak Lim Width Threshold", decibel,   "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, nullptr, peakLimiterThreshold),
    VANTEL_PARAMETER (peakLimiterBrickwall,      "Peak Lim B. Wall",         discrete,  "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, peakLimiterThreshold),
    VANTEL_PARAMETER (peakLimiterMultiband,      "Peak Lim Multiband",       discrete,  "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, peakLimiterMultiband),
    VANTEL_PARAMETER (peakLimiterLookahead,      "Peak Lim Lookahead",       discrete,  "", 0.0, 2.0, 0.0, lookaheads, 0, 0x0, nullptr, peakLimiterLookahead),
    VANTEL_PARAMETER (peakLimiterFocus,          "Peak Lim Focus",           decibel,   "dB", -6.0, 6.0, 0.0, noTexts, 1, 0x0, stepsOf1, peakLimiterFocus),
    VANTEL_PARAMETER (peakLimiterRelease,        "Peak Lim Release",         logTime,   "ms", 1.0, 2000.0, 50.0, fastRelease, 2, 0x8, peakReleaseSnaps, peakLimiterRelease),
    VANTEL_PARAMETER (peakLimiterDryMixMode,     "Peak Lim DryMix Mode",     discrete,  "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterDryWet,         "Peak Lim Dry Amount",      linear,    "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterDryMix,         "Peak Lim Dry Mix",         decibel,   "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1, peakLimiterFrame),
    VANTEL_PARAMETER (peakLimiterMeterScale,     "Peak Lim Meter Scale",     discrete,  "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr, meterScales),
    VANTEL_PARAMETER (hfLimiterEnabled,          "HF Lim Enabled",           boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, hfLimiterFrame),
    VANTEL_PARAMETER (hfLimiterVisible,          "HF Lim Visible",           boolean,   "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, hfLimiterFrame),
    VANTEL_PARAMETER (hfLimiterMSEnabled,        "HF Lim MS Enabled",        discrete,  "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, hfLimiterMidSide),
    VANTEL_PARAMETER (hfLimiterThreshold,        "HF Lim Threshold",         decibel,   "dB", -40.0, 12.0, 0.0, noTexts, 1, 0x800, stepsOf1, hfLimiterThreshold),
    VANTEL_PARAMETER (hfLimiterWidthThreshold,   "HF Lim Width Threshold",   decibel,   "dB", -40.0, 12.0, 0.0, noTexts, 1, 0x800, stepsOf1, hfLimiterThreshold),
    VANTEL_PARAMETER (hfLimiterRange,            "HF Lim Range",             decibel,   "dB", -18.0, 0.0, 0.0, noTexts, 1, 0x800, stepsOf1, hfLimiterThreshold),
    VANTEL_PARAMETER (hfLimiterWidthRange,       "HF Lim Width Range",       decibel,   "dB", -18.0, 0.0, 0.0, noTexts, 1, 0x800, stepsOf1, hfLimiterThreshold),
    VANTEL_PARAMETER (hfLimiterFrequency,        "HF Lim Frequency",         frequency, "Hz", 1500.0, 18000.0, 5000.0, noTexts, 0, 0x8, frequencySnaps, hfLimiterFrequency),
    VANTEL_PARAMETER (hfLimiterType,             "HF Lim Type",              discrete,  "", 0.0, 1.0, 0.0, hfLimiterTypes, 0, 0x0, nullptr, hfLimiterMode),
    VANTEL_PARAMETER (hfLimiterDryMixMode,       "HF Lim Dry Mix Mode",      discrete,  "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr, hfLimiterFrame),
    VANTEL_PARAMETER (hfLimiterDryWet,           "HF Lim Dry Amount",        linear,    "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5, hfLimiterFrame),
    VANTEL_PARAMETER (hfLimiterDryMix,           "HF Lim Dry Mix",           decibel,   "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1, hfLimiterFrame),
    VANTEL_PARAMETER (hfLimiterMeterScale,       "HF Lim Meter Scale",       discrete,  "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr, meterScales),
    VANTEL_PARAMETER (hfLimiterSolo,             "HF Lim Solo",              discrete,  "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, hfLimiterMode),
    VANTEL_PARAMETER (clipperEnabled,            "Clipper Enabled",          boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, clipperFrame),
    VANTEL_PARAMETER (clippervisible,            "Clipper Visible",          boolean,   "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, clipperFrame),
    VANTEL_PARAMETER (clipperMSEnabled,          "Clipper MS Enabled",       discrete,  "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, clipperMidSide),
    VANTEL_PARAMETER (clipperGain,               "Clipper Gain",             decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, clipperFrame),
    VANTEL_PARAMETER (clipperWidthGain,          "Clipper Width Gain",       decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, clipperFrame),
    VANTEL_PARAMETER (clipperThreshold,          "Clipper Threshold",        decibel,   "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1, clipperThreshold),
    VANTEL_PARAMETER (clipperWidthThreshold,     "Clipper Width Threshold",  decibel,   "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1, clipperThreshold),
    VANTEL_PARAMETER (clipperMode,               "Clipper Mode",             discrete,  "", 0.0, 2.0, 0.0, clipperModes, 0, 0x0, nullptr, clipperMode),
    VANTEL_PARAMETER (clipperSeparation,         "Clipper Separation",       linear,    "%", 0.0, 100.0, 100.0, noTexts, 0, 0x0, stepsOf5, clipperMode),
    VANTEL_PARAMETER (clipperKnee,               "Clipper Knee",             decibel,   "dB", 0.0, 12.0, 6.0, noTexts, 1, 0x0, stepsOf1, clipperThreshold),
    VANTEL_PARAMETER (clipperDryMixMode,         "Clipper Dry Mix Mode",     discrete,  "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr, clipperFrame),
    VANTEL_PARAMETER (clipperDryWet,             "Clipper Dry Amount",       linear,    "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5, clipperFrame),
    VANTEL_PARAMETER (clipperDryMix,             "Clipper Dry Mix",          decibel,   "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1, clipperFrame),
    VANTEL_PARAMETER (clipperMeterScale,         "Clipper Meter Scale",      discrete,  "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr, meterScales),
    VANTEL_PARAMETER (outputDrive,               "Output Drive",             decibel,   "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1, outputDrive),
    VANTEL_PARAMETER (outputCeilingTP,           "Output Ceiling TP",        decibel,   "dB", -6.0, 6.0, -0.2, noTexts, 1, 0x800, stepsOf1, outputCeiling),
    VANTEL_PARAMETER (outputCeilingPCM,          "Output Ceiling PCM",       decibel,   "dB", -6.0, 6.0, -0.2, noTexts, 1, 0x800, stepsOf1, outputCeiling),
    VANTEL_PARAMETER (outputLimit,               "Output Lim PCM",           discrete,  "", 0.0, 2.0, 0.0, outputLimits, 0, 0x0, nullptr, outputCeiling),
    VANTEL_PARAMETER (outputMeterScale,          "Output Meter Scale",       discrete,  "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr, meterScales),
    VANTEL_PARAMETER (meterEnabled,              "Meter Enabled",            boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, meterActivity),
    VANTEL_PARAMETER (meterVisible,              "Meter Visible",            boolean,   "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr, meterActivity),
    VANTEL_PARAMETER (meterConfigEnabled,        "Meter Configuration View", discrete,  "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr, none),
    VANTEL_PARAMETER (meterPeakRange,            "Meter Peak Range",         discrete,  "", 0.0, 7.0, 3.0, peakRanges, 0, 0x0, nullptr, none),
    VANTEL_PARAMETER (meterEbuRange,             "Meter EBU Range",          discrete,  "", 0.0, 6.0, 1.0, loudnessRanges, 0, 0x0, nullptr, none),
    VANTEL_PARAMETER (meterEbuScale,             "Meter EBU Scale",          discrete,  "", 0.0, 1.0, 0.0, loudnessScales, 0, 0x0, nullptr, none),
    VANTEL_PARAMETER (meterEbuZero,              "Meter EBU Zero",           decibel,   "LUFS", -30.0, -5.0, -14.0, noTexts, 1, 0x0, nullptr, none),
    VANTEL_PARAMETER (meterPeakBoxMode,          "Meter Peak Display",       discrete,  "", 0.0, 3.0, 1.0, peakDisplays, 0, 0x0, nullptr, none),
    VANTEL_PARAMETER (meterLoudnessBoxMode,      "Meter Loudness Display",   discrete,  "", 0.0, 4.0, 1.0, loudnessDisplays, 0, 0x0, nullptr, none),
    VANTEL_PARAMETER (moduleOrder,               "Module Order",             discrete,  "", 0.0, 119.0, 3.0, noTexts, 0, 0x0, nullptr, moduleOrder),
    VANTEL_PARAMETER (delta,                     "Delta",                    boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x10, nullptr, delta),
    VANTEL_PARAMETER (bypass,                    "Bypass",                   boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x10, nullptr, bypass),
    VANTEL_PARAMETER (autoPad,                   "Auto Pad",                 boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x10, nullptr, autoPad),
    VANTEL_PARAMETER (quality,                   "Quality",                  discrete,  "", 0.0, 3.0, 1.0, qualities, 0, 0x100, nullptr, quality),
    VANTEL_PARAMETER (channels,                  "Channels",                 discrete,  "", 0.0, 1.0, 1.0, channelModes, 0, 0x100, nullptr, channels),
    VANTEL_PARAMETER (dithering,                 "Dithering",                boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x100, nullptr, dithering),
    VANTEL_PARAMETER (MasterBypass,              "MasterBypass",             boolean,   "", 0.0, 1.0, 0.0, offOn, 0, 0x1410, nullptr, none),
};

#undef VANTEL_PARAMETER

/** True when row i describes VantelParamIndex i for every row. */
constexpr bool inIndexOrder()
{
    // Compares each row's index with its position; rows swapped or out of place make it false, and
    // a row added or dropped fails the count check below.
    for (int i = 0; i < (int) std::size (table); ++i)
        if (table[i].index != i)
            return false;
    return true;
}

// Together with the order check, lets createVantelParameterSet and getVantelSnapPointList index
// table by a VantelParamIndex value with no lookup.
static_assert (std::size (table) == numVantelParams, "one row for each VantelParamIndex value");
static_assert (inIndexOrder(), "the rows follow VantelParamIndex");
} // namespace vantelParameters
