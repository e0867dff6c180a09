#include "product/processor/VantelParameterSet.h"

#include "framework/params/BooleanParameter.h"
#include "framework/params/DecibelParameter.h"
#include "framework/params/DiscreteParameter.h"
#include "framework/params/FrequencyParameter.h"
#include "framework/params/LogTimeParameter.h"
#include "framework/params/RatioParameter.h"
#include "product/processor/FactoryPresets.h"

#include <BinaryData.h>

namespace
{
enum ParameterKind
{
    linearKind,      // Parameter: a plain linear value
    booleanKind,     // BooleanParameter
    discreteKind,    // DiscreteParameter: the texts are its items
    decibelKind,     // DecibelParameter
    ratioKind,       // RatioParameter
    logTimeKind,     // LogTimeParameter: unit, decimals and flags are its own
    frequencyKind    // FrequencyParameter
};

// Item lists and special texts, "|"-separated.
const char* const noTexts          = "";
const char* const offOn            = "Off|On";
const char* const stereoLinkModes  = "Off|Off unlinked|On";
const char* const compressorModes  = "Alpha|Sigma|Leveler|Zirra|Broadcast";
const char* const dryMixModes      = "Dry Mix|Dry Amount";
const char* const meterScales      = "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB";
const char* const dryMixOff        = "off";     // shown at the minimum, -60 dB
const char* const lookaheads       = "1x|2x|3x";
const char* const fastRelease      = "Fast|";   // "Fast" at 1 ms; the maximum stays a number
const char* const hfLimiterTypes   = "Abs.|Rel.";
const char* const clipperModes     = "B. Wall|Open|LF Clipper";
const char* const outputLimits     = "PCM|True Peak|Off";
const char* const peakRanges       = "10 dB|20 dB|30 dB|40 dB|50 dB|60 dB|70 dB|80 dB";
const char* const loudnessRanges   = "30 LU|40 LU|50 LU|60 LU|70 LU|EBU-9|EBU-18";
const char* const loudnessScales   = "Absolute|Relative";
const char* const peakDisplays     = "PCM PEAK|PCM PEAK max|TRUE PEAK|TRUE PEAK max";
const char* const loudnessDisplays = "MOMENTARY|MOMENTARY max|SHORT TERM|SHORT TERM max|INTEGRATED";
const char* const qualities        = "Eco|Precise|Insane|Low Latency";
const char* const channelModes     = "Mono|Stereo";

// Snap-point lists: the values at which a slider stops in stepped mode.
const char* const stepsOf1 = ":::1.0";   // steps of 1.0 over the whole range
const char* const stepsOf5 = ":::5.0";   // steps of 5.0 over the whole range
const char* const ratioSnaps = "1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0";
const char* const attackSnaps = "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,"
                                "35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,500.0";
// Starts below the 50 ms minimum, so the minimum is stored ahead of the list.
const char* const releaseSnaps = "10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,"
                                 "180.0,200.0,250.0,300.0,400.0,500.0,600.0,800.0,1000.0,1500.0,2000.0";
// Ends at 300 ms, so the 2000 ms maximum is appended.
const char* const peakReleaseSnaps = "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,"
                                     "35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,300.0";
const char* const frequencySnaps = "1500.0,1600.0,1700.0,1800.0,1900.0,2000.0,2200.0,2400.0,2600.0,2800.0,"
                                   "3000.0,3300.0,3600.0,3900.0,4200.0,4500.0,5000.0,6000.0,7000.0,"
                                   "8000.0,9000.0,10000.0,12000.0,14000.0,16000.0,18000.0";

/** One row of the parameter table. */
struct ParameterSpec
{
    ParameterKind kind;
    const char* name;          // the key in presets, files and the state code
    const char* displayName;   // the id the host shows
    const char* unit;
    double minimum, maximum, defaultValue;   // for item lists the default is the item index
    const char* texts;         // item list or special texts
    int decimals;
    juce::uint32 flags;
    const char* snapPoints;    // null: the default points (continuous) or none (stepped)
};

// In list order: row i is VantelParamIndex i.
const ParameterSpec parameterTable[numVantelParams] = {
    { booleanKind,   "compEnabled",                "Compressor Enabled",         "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { booleanKind,   "compVisible",                "Compressor Visible",         "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "compMSEnabled",              "Comp MS Enabled",            "", 0.0, 2.0, 0.0, stereoLinkModes, 0, 0x0, nullptr },
    { discreteKind,  "compMode",                   "Comp Mode",                  "", 0.0, 4.0, 3.0, compressorModes, 0, 0x0, nullptr },
    { decibelKind,   "compGain",                   "Comp Gain",                  "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "compWidthGain",              "Comp Width Gain",            "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "compThresh",                 "Comp Thresh",                "dB", -36.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "compWidthThresh",            "Comp Width Thresh",          "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { ratioKind,     "compRatio",                  "Comp Ratio",                 ":1", 1.1, 10.0, 2.0, noTexts, 1, 0x0, ratioSnaps },
    { logTimeKind,   "compAttack",                 "Comp Attack",                "ms", 1.0, 500.0, 10.0, noTexts, 2, 0x8, attackSnaps },
    { logTimeKind,   "compRelease",                "Comp Release",               "ms", 50.0, 2000.0, 100.0, noTexts, 2, 0x8, releaseSnaps },
    { discreteKind,  "compDryMixMode",             "Comp DryMix Mode",           "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr },
    { linearKind,    "compDryWet",                 "Comp Dry Amount",            "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5 },
    { decibelKind,   "compDryMix",                 "Comp Dry Mix",               "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1 },
    { discreteKind,  "compMeterScale",             "Comp Meter Scale",           "", 0.0, 7.0, 3.0, meterScales, 0, 0x110, nullptr },
    { booleanKind,   "peakLimiterEnabled",         "Peak Lim Enabled",           "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { booleanKind,   "peakLimiterVisible",         "Peak Lim Visible",           "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "peakLimiterMSEnabled",       "Peak Lim MS Enabled",        "", 0.0, 2.0, 0.0, stereoLinkModes, 0, 0x0, nullptr },
    { decibelKind,   "peakLimiterGain",            "Peak Lim Gain",              "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "peakLimiterWidthGain",       "Peak Lim Width Gain",        "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "peakLimiterThreshold",       "Peak Lim Threshold",         "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "peakLimiterWidthThreshold",  "Peak Lim Width Threshold",   "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, nullptr },
    { discreteKind,  "peakLimiterBrickwall",       "Peak Lim B. Wall",           "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "peakLimiterMultiband",       "Peak Lim Multiband",         "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "peakLimiterLookahead",       "Peak Lim Lookahead",         "", 0.0, 2.0, 0.0, lookaheads, 0, 0x0, nullptr },
    { decibelKind,   "peakLimiterFocus",           "Peak Lim Focus",             "dB", -6.0, 6.0, 0.0, noTexts, 1, 0x0, stepsOf1 },
    { logTimeKind,   "peakLimiterRelease",         "Peak Lim Release",           "ms", 1.0, 2000.0, 50.0, fastRelease, 2, 0x8, peakReleaseSnaps },
    { discreteKind,  "peakLimiterDryMixMode",      "Peak Lim DryMix Mode",       "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr },
    { linearKind,    "peakLimiterDryWet",          "Peak Lim Dry Amount",        "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5 },
    { decibelKind,   "peakLimiterDryMix",          "Peak Lim Dry Mix",           "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1 },
    { discreteKind,  "peakLimiterMeterScale",      "Peak Lim Meter Scale",       "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr },
    { booleanKind,   "hfLimiterEnabled",           "HF Lim Enabled",             "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { booleanKind,   "hfLimiterVisible",           "HF Lim Visible",             "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "hfLimiterMSEnabled",         "HF Lim MS Enabled",          "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { decibelKind,   "hfLimiterThreshold",         "HF Lim Threshold",           "dB", -40.0, 12.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "hfLimiterWidthThreshold",    "HF Lim Width Threshold",     "dB", -40.0, 12.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "hfLimiterRange",             "HF Lim Range",               "dB", -18.0, 0.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "hfLimiterWidthRange",        "HF Lim Width Range",         "dB", -18.0, 0.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { frequencyKind, "hfLimiterFrequency",         "HF Lim Frequency",           "Hz", 1500.0, 18000.0, 5000.0, noTexts, 0, 0x8, frequencySnaps },
    { discreteKind,  "hfLimiterType",              "HF Lim Type",                "", 0.0, 1.0, 0.0, hfLimiterTypes, 0, 0x0, nullptr },
    { discreteKind,  "hfLimiterDryMixMode",        "HF Lim Dry Mix Mode",        "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr },
    { linearKind,    "hfLimiterDryWet",            "HF Lim Dry Amount",          "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5 },
    { decibelKind,   "hfLimiterDryMix",            "HF Lim Dry Mix",             "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1 },
    { discreteKind,  "hfLimiterMeterScale",        "HF Lim Meter Scale",         "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr },
    { discreteKind,  "hfLimiterSolo",              "HF Lim Solo",                "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { booleanKind,   "clipperEnabled",             "Clipper Enabled",            "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { booleanKind,   "clippervisible",             "Clipper Visible",            "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "clipperMSEnabled",           "Clipper MS Enabled",         "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { decibelKind,   "clipperGain",                "Clipper Gain",               "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "clipperWidthGain",           "Clipper Width Gain",         "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "clipperThreshold",           "Clipper Threshold",          "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "clipperWidthThreshold",      "Clipper Width Threshold",    "dB", -18.0, 6.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { discreteKind,  "clipperMode",                "Clipper Mode",               "", 0.0, 2.0, 0.0, clipperModes, 0, 0x0, nullptr },
    { linearKind,    "clipperSeparation",          "Clipper Separation",         "%", 0.0, 100.0, 100.0, noTexts, 0, 0x0, stepsOf5 },
    { decibelKind,   "clipperKnee",                "Clipper Knee",               "dB", 0.0, 12.0, 6.0, noTexts, 1, 0x0, stepsOf1 },
    { discreteKind,  "clipperDryMixMode",          "Clipper Dry Mix Mode",       "", 0.0, 1.0, 0.0, dryMixModes, 0, 0x0, nullptr },
    { linearKind,    "clipperDryWet",              "Clipper Dry Amount",         "%", 0.0, 100.0, 100.0, noTexts, 1, 0x800, stepsOf5 },
    { decibelKind,   "clipperDryMix",              "Clipper Dry Mix",            "dB", -60.0, 0.0, -60.0, dryMixOff, 1, 0x800, stepsOf1 },
    { discreteKind,  "clipperMeterScale",          "Clipper Meter Scale",        "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr },
    { decibelKind,   "outputDrive",                "Output Drive",               "dB", -18.0, 18.0, 0.0, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "outputCeilingTP",            "Output Ceiling TP",          "dB", -6.0, 6.0, -0.2, noTexts, 1, 0x800, stepsOf1 },
    { decibelKind,   "outputCeilingPCM",           "Output Ceiling PCM",         "dB", -6.0, 6.0, -0.2, noTexts, 1, 0x800, stepsOf1 },
    { discreteKind,  "outputLimit",                "Output Lim PCM",             "", 0.0, 2.0, 0.0, outputLimits, 0, 0x0, nullptr },
    { discreteKind,  "outputMeterScale",           "Output Meter Scale",         "", 0.0, 7.0, 1.0, meterScales, 0, 0x110, nullptr },
    { booleanKind,   "meterEnabled",               "Meter Enabled",              "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { booleanKind,   "meterVisible",               "Meter Visible",              "", 0.0, 1.0, 1.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "meterConfigEnabled",         "Meter Configuration View",   "", 0.0, 1.0, 0.0, offOn, 0, 0x0, nullptr },
    { discreteKind,  "meterPeakRange",             "Meter Peak Range",           "", 0.0, 7.0, 3.0, peakRanges, 0, 0x0, nullptr },
    { discreteKind,  "meterEbuRange",              "Meter EBU Range",            "", 0.0, 6.0, 1.0, loudnessRanges, 0, 0x0, nullptr },
    { discreteKind,  "meterEbuScale",              "Meter EBU Scale",            "", 0.0, 1.0, 0.0, loudnessScales, 0, 0x0, nullptr },
    { decibelKind,   "meterEbuZero",               "Meter EBU Zero",             "LUFS", -30.0, -5.0, -14.0, noTexts, 1, 0x0, nullptr },
    { discreteKind,  "meterPeakBoxMode",           "Meter Peak Display",         "", 0.0, 3.0, 1.0, peakDisplays, 0, 0x0, nullptr },
    { discreteKind,  "meterLoudnessBoxMode",       "Meter Loudness Display",     "", 0.0, 4.0, 1.0, loudnessDisplays, 0, 0x0, nullptr },
    { discreteKind,  "moduleOrder",                "Module Order",               "", 0.0, 119.0, 3.0, noTexts, 0, 0x0, nullptr },
    { booleanKind,   "delta",                      "Delta",                      "", 0.0, 1.0, 0.0, offOn, 0, 0x10, nullptr },
    { booleanKind,   "bypass",                     "Bypass",                     "", 0.0, 1.0, 0.0, offOn, 0, 0x10, nullptr },
    { booleanKind,   "autoPad",                    "Auto Pad",                   "", 0.0, 1.0, 0.0, offOn, 0, 0x10, nullptr },
    { discreteKind,  "quality",                    "Quality",                    "", 0.0, 3.0, 1.0, qualities, 0, 0x100, nullptr },
    { discreteKind,  "channels",                   "Channels",                   "", 0.0, 1.0, 1.0, channelModes, 0, 0x100, nullptr },
    { booleanKind,   "dithering",                  "Dithering",                  "", 0.0, 1.0, 0.0, offOn, 0, 0x100, nullptr },
    { booleanKind,   "MasterBypass",               "MasterBypass",               "", 0.0, 1.0, 0.0, offOn, 0, 0x1410, nullptr },
};

Parameter* createParameter (const ParameterSpec& s)
{
    switch (s.kind)
    {
        case booleanKind:
            return new BooleanParameter (s.name, s.displayName, s.defaultValue, s.flags);
        case discreteKind:
            return new DiscreteParameter (s.name, s.displayName, s.unit, (int) s.minimum, (int) s.maximum,
                                          (int) s.defaultValue, s.texts, s.flags);
        case decibelKind:
            return new DecibelParameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                         s.minimum, s.maximum, s.defaultValue, s.flags);
        case ratioKind:
            return new RatioParameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                       s.minimum, s.maximum, s.defaultValue, s.flags);
        case logTimeKind:
            return new LogTimeParameter (s.name, s.displayName, s.texts, s.minimum, s.maximum, s.defaultValue);
        case frequencyKind:
            return new FrequencyParameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                           s.minimum, s.maximum, s.defaultValue, s.flags);
        case linearKind:
        default:
            return new Parameter (s.name, s.displayName, s.unit, s.decimals, s.texts,
                                  s.minimum, s.maximum, s.defaultValue, s.flags);
    }
}

/** The name a slot has before any preset is read into it. */
juce::String defaultSlotName (int slot)
{
    if (slot == 0)
        return "Default";

    if (slot < numVantelFactorySlots)
        return "PRST" + juce::String (slot).paddedLeft ('0', 3);

    return "USER" + juce::String (slot - numVantelFactorySlots + 1).paddedLeft ('0', 3);
}

/** Every slot gets its default name and the constructor defaults, all present. */
void fillSlotsWithDefaults (ParamManager& manager)
{
    for (int s = 0; s < manager.getNumSlots(); ++s)
    {
        auto& slot = manager.slots[(size_t) s];
        const auto name = defaultSlotName (s);

        if (slot.name != name)
        {
            slot.name = name;
            slot.modified = true;
        }

        for (int i = 0; i < slot.count; ++i)
        {
            const auto value = manager.get (i)->getPlainValue();

            if (slot.values[(size_t) i] != value)
            {
                slot.values[(size_t) i] = value;
                slot.modified = true;
            }

            slot.present[(size_t) i] = true;
        }

        slot.extraAttributes = manager.extraAttributes;
    }
}
} // namespace

std::unique_ptr<ParamManager> createVantelParameterSet()
{
    auto manager = std::make_unique<ParamManager> ((int) numVantelParams, numVantelFactorySlots, numVantelUserSlots);

    for (int i = 0; i < numVantelParams; ++i)
        manager->set (i, createParameter (parameterTable[i]));

    manager->finishSetUp();
    fillSlotsWithDefaults (*manager);
    loadFactoryPresets (*manager, BinaryData::presets_xml, BinaryData::presets_xmlSize);
    return manager;
}

const char* getVantelSnapPointList (int index)
{
    return index >= 0 && index < numVantelParams ? parameterTable[index].snapPoints : nullptr;
}

void installVantelSnapPoints (StateController& controller)
{
    for (int i = 0; i < numVantelParams; ++i)
        if (const auto* list = parameterTable[i].snapPoints)
            controller.setParameterSnapPoints (i, list, true);

    controller.restoreSnapPoints();
}
