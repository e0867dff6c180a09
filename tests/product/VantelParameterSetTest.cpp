#include "product/processor/VantelParameterSet.h"

#include <gtest/gtest.h>

namespace
{
struct ParameterRow
{
    int index;
    const char* name;
    const char* displayName;
    const char* kind;
    double minimum, maximum, constructorDefault;
    const char* unit;
    const char* texts;         // items or special texts, "|"-separated
    int decimals;
    juce::uint32 flags;
    const char* defaultText;   // value text of the constructor default, for stepped parameters
};

// The product's parameters as the host and the files know them.
const ParameterRow parameterRows[] = {
        { compEnabled, "compEnabled", "Compressor Enabled", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { compVisible, "compVisible", "Compressor Visible", "BooleanParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { compMSEnabled, "compMSEnabled", "Comp MS Enabled", "DiscreteParameter", 0, 2, 0, "", "Off|Off unlinked|On", 0, 0x0, "Off" },
        { compMode, "compMode", "Comp Mode", "DiscreteParameter", 0, 4, 3, "", "Alpha|Sigma|Leveler|Zirra|Broadcast", 0, 0x0, "Zirra" },
        { compGain, "compGain", "Comp Gain", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { compWidthGain, "compWidthGain", "Comp Width Gain", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { compThresh, "compThresh", "Comp Thresh", "DecibelParameter", -36, 6, 0, "dB", "", 1, 0x800, "" },
        { compWidthThresh, "compWidthThresh", "Comp Width Thresh", "DecibelParameter", -18, 6, 0, "dB", "", 1, 0x800, "" },
        { compRatio, "compRatio", "Comp Ratio", "RatioParameter", 1.1, 10, 2, ":1", "", 1, 0x0, "" },
        { compAttack, "compAttack", "Comp Attack", "LogTimeParameter", 1, 500, 10, "ms", "", 2, 0x8, "" },
        { compRelease, "compRelease", "Comp Release", "LogTimeParameter", 50, 2000, 100, "ms", "", 2, 0x8, "" },
        { compDryMixMode, "compDryMixMode", "Comp DryMix Mode", "DiscreteParameter", 0, 1, 0, "", "Dry Mix|Dry Amount", 0, 0x0, "Dry Mix" },
        { compDryWet, "compDryWet", "Comp Dry Amount", "Parameter", 0, 100, 100, "%", "", 1, 0x800, "" },
        { compDryMix, "compDryMix", "Comp Dry Mix", "DecibelParameter", -60, 0, -60, "dB", "off", 1, 0x800, "" },
        { compMeterScale, "compMeterScale", "Comp Meter Scale", "DiscreteParameter", 0, 7, 3, "", "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB", 0, 0x110, "6 dB" },
        { peakLimiterEnabled, "peakLimiterEnabled", "Peak Lim Enabled", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { peakLimiterVisible, "peakLimiterVisible", "Peak Lim Visible", "BooleanParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { peakLimiterMSEnabled, "peakLimiterMSEnabled", "Peak Lim MS Enabled", "DiscreteParameter", 0, 2, 0, "", "Off|Off unlinked|On", 0, 0x0, "Off" },
        { peakLimiterGain, "peakLimiterGain", "Peak Lim Gain", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { peakLimiterWidthGain, "peakLimiterWidthGain", "Peak Lim Width Gain", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { peakLimiterThreshold, "peakLimiterThreshold", "Peak Lim Threshold", "DecibelParameter", -18, 6, 0, "dB", "", 1, 0x800, "" },
        { peakLimiterWidthThreshold, "peakLimiterWidthThreshold", "Peak Lim Width Threshold", "DecibelParameter", -18, 6, 0, "dB", "", 1, 0x800, "" },
        { peakLimiterBrickwall, "peakLimiterBrickwall", "Peak Lim B. Wall", "DiscreteParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { peakLimiterMultiband, "peakLimiterMultiband", "Peak Lim Multiband", "DiscreteParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { peakLimiterLookahead, "peakLimiterLookahead", "Peak Lim Lookahead", "DiscreteParameter", 0, 2, 0, "", "1x|2x|3x", 0, 0x0, "1x" },
        { peakLimiterFocus, "peakLimiterFocus", "Peak Lim Focus", "DecibelParameter", -6, 6, 0, "dB", "", 1, 0x0, "" },
        { peakLimiterRelease, "peakLimiterRelease", "Peak Lim Release", "LogTimeParameter", 1, 2000, 50, "ms", "Fast|", 2, 0x8, "" },
        { peakLimiterDryMixMode, "peakLimiterDryMixMode", "Peak Lim DryMix Mode", "DiscreteParameter", 0, 1, 0, "", "Dry Mix|Dry Amount", 0, 0x0, "Dry Mix" },
        { peakLimiterDryWet, "peakLimiterDryWet", "Peak Lim Dry Amount", "Parameter", 0, 100, 100, "%", "", 1, 0x800, "" },
        { peakLimiterDryMix, "peakLimiterDryMix", "Peak Lim Dry Mix", "DecibelParameter", -60, 0, -60, "dB", "off", 1, 0x800, "" },
        { peakLimiterMeterScale, "peakLimiterMeterScale", "Peak Lim Meter Scale", "DiscreteParameter", 0, 7, 1, "", "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB", 0, 0x110, "3 dB" },
        { hfLimiterEnabled, "hfLimiterEnabled", "HF Lim Enabled", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { hfLimiterVisible, "hfLimiterVisible", "HF Lim Visible", "BooleanParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { hfLimiterMSEnabled, "hfLimiterMSEnabled", "HF Lim MS Enabled", "DiscreteParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { hfLimiterThreshold, "hfLimiterThreshold", "HF Lim Threshold", "DecibelParameter", -40, 12, 0, "dB", "", 1, 0x800, "" },
        { hfLimiterWidthThreshold, "hfLimiterWidthThreshold", "HF Lim Width Threshold", "DecibelParameter", -40, 12, 0, "dB", "", 1, 0x800, "" },
        { hfLimiterRange, "hfLimiterRange", "HF Lim Range", "DecibelParameter", -18, 0, 0, "dB", "", 1, 0x800, "" },
        { hfLimiterWidthRange, "hfLimiterWidthRange", "HF Lim Width Range", "DecibelParameter", -18, 0, 0, "dB", "", 1, 0x800, "" },
        { hfLimiterFrequency, "hfLimiterFrequency", "HF Lim Frequency", "FrequencyParameter", 1500, 18000, 5000, "Hz", "", 0, 0x8, "" },
        { hfLimiterType, "hfLimiterType", "HF Lim Type", "DiscreteParameter", 0, 1, 0, "", "Abs.|Rel.", 0, 0x0, "Abs." },
        { hfLimiterDryMixMode, "hfLimiterDryMixMode", "HF Lim Dry Mix Mode", "DiscreteParameter", 0, 1, 0, "", "Dry Mix|Dry Amount", 0, 0x0, "Dry Mix" },
        { hfLimiterDryWet, "hfLimiterDryWet", "HF Lim Dry Amount", "Parameter", 0, 100, 100, "%", "", 1, 0x800, "" },
        { hfLimiterDryMix, "hfLimiterDryMix", "HF Lim Dry Mix", "DecibelParameter", -60, 0, -60, "dB", "off", 1, 0x800, "" },
        { hfLimiterMeterScale, "hfLimiterMeterScale", "HF Lim Meter Scale", "DiscreteParameter", 0, 7, 1, "", "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB", 0, 0x110, "3 dB" },
        { hfLimiterSolo, "hfLimiterSolo", "HF Lim Solo", "DiscreteParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { clipperEnabled, "clipperEnabled", "Clipper Enabled", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { clippervisible, "clippervisible", "Clipper Visible", "BooleanParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { clipperMSEnabled, "clipperMSEnabled", "Clipper MS Enabled", "DiscreteParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { clipperGain, "clipperGain", "Clipper Gain", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { clipperWidthGain, "clipperWidthGain", "Clipper Width Gain", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { clipperThreshold, "clipperThreshold", "Clipper Threshold", "DecibelParameter", -18, 6, 0, "dB", "", 1, 0x800, "" },
        { clipperWidthThreshold, "clipperWidthThreshold", "Clipper Width Threshold", "DecibelParameter", -18, 6, 0, "dB", "", 1, 0x800, "" },
        { clipperMode, "clipperMode", "Clipper Mode", "DiscreteParameter", 0, 2, 0, "", "B. Wall|Open|LF Clipper", 0, 0x0, "B. Wall" },
        { clipperSeparation, "clipperSeparation", "Clipper Separation", "Parameter", 0, 100, 100, "%", "", 0, 0x0, "" },
        { clipperKnee, "clipperKnee", "Clipper Knee", "DecibelParameter", 0, 12, 6, "dB", "", 1, 0x0, "" },
        { clipperDryMixMode, "clipperDryMixMode", "Clipper Dry Mix Mode", "DiscreteParameter", 0, 1, 0, "", "Dry Mix|Dry Amount", 0, 0x0, "Dry Mix" },
        { clipperDryWet, "clipperDryWet", "Clipper Dry Amount", "Parameter", 0, 100, 100, "%", "", 1, 0x800, "" },
        { clipperDryMix, "clipperDryMix", "Clipper Dry Mix", "DecibelParameter", -60, 0, -60, "dB", "off", 1, 0x800, "" },
        { clipperMeterScale, "clipperMeterScale", "Clipper Meter Scale", "DiscreteParameter", 0, 7, 1, "", "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB", 0, 0x110, "3 dB" },
        { outputDrive, "outputDrive", "Output Drive", "DecibelParameter", -18, 18, 0, "dB", "", 1, 0x800, "" },
        { outputCeilingTP, "outputCeilingTP", "Output Ceiling TP", "DecibelParameter", -6, 6, -0.2, "dB", "", 1, 0x800, "" },
        { outputCeilingPCM, "outputCeilingPCM", "Output Ceiling PCM", "DecibelParameter", -6, 6, -0.2, "dB", "", 1, 0x800, "" },
        { outputLimit, "outputLimit", "Output Lim PCM", "DiscreteParameter", 0, 2, 0, "", "PCM|True Peak|Off", 0, 0x0, "PCM" },
        { outputMeterScale, "outputMeterScale", "Output Meter Scale", "DiscreteParameter", 0, 7, 1, "", "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB", 0, 0x110, "3 dB" },
        { meterEnabled, "meterEnabled", "Meter Enabled", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { meterVisible, "meterVisible", "Meter Visible", "BooleanParameter", 0, 1, 1, "", "Off|On", 0, 0x0, "On" },
        { meterConfigEnabled, "meterConfigEnabled", "Meter Configuration View", "DiscreteParameter", 0, 1, 0, "", "Off|On", 0, 0x0, "Off" },
        { meterPeakRange, "meterPeakRange", "Meter Peak Range", "DiscreteParameter", 0, 7, 3, "", "10 dB|20 dB|30 dB|40 dB|50 dB|60 dB|70 dB|80 dB", 0, 0x0, "40 dB" },
        { meterEbuRange, "meterEbuRange", "Meter EBU Range", "DiscreteParameter", 0, 6, 1, "", "30 LU|40 LU|50 LU|60 LU|70 LU|EBU-9|EBU-18", 0, 0x0, "40 LU" },
        { meterEbuScale, "meterEbuScale", "Meter EBU Scale", "DiscreteParameter", 0, 1, 0, "", "Absolute|Relative", 0, 0x0, "Absolute" },
        { meterEbuZero, "meterEbuZero", "Meter EBU Zero", "DecibelParameter", -30, -5, -14, "LUFS", "", 1, 0x0, "" },
        { meterPeakBoxMode, "meterPeakBoxMode", "Meter Peak Display", "DiscreteParameter", 0, 3, 1, "", "PCM PEAK|PCM PEAK max|TRUE PEAK|TRUE PEAK max", 0, 0x0, "PCM PEAK max" },
        { meterLoudnessBoxMode, "meterLoudnessBoxMode", "Meter Loudness Display", "DiscreteParameter", 0, 4, 1, "", "MOMENTARY|MOMENTARY max|SHORT TERM|SHORT TERM max|INTEGRATED", 0, 0x0, "MOMENTARY max" },
        { moduleOrder, "moduleOrder", "Module Order", "DiscreteParameter", 0, 119, 3, "", "", 0, 0x0, "" },
        { delta, "delta", "Delta", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x10, "Off" },
        { bypass, "bypass", "Bypass", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x10, "Off" },
        { autoPad, "autoPad", "Auto Pad", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x10, "Off" },
        { quality, "quality", "Quality", "DiscreteParameter", 0, 3, 1, "", "Eco|Precise|Insane|Low Latency", 0, 0x100, "Precise" },
        { channels, "channels", "Channels", "DiscreteParameter", 0, 1, 1, "", "Mono|Stereo", 0, 0x100, "Stereo" },
        { dithering, "dithering", "Dithering", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x100, "Off" },
        { MasterBypass, "MasterBypass", "MasterBypass", "BooleanParameter", 0, 1, 0, "", "Off|On", 0, 0x1410, "Off" },
};
} // namespace

TEST (VantelParameterSet, HoldsTheEightyOneParametersOfTheTable)
{
    const auto manager = createVantelParameterSet();
    ASSERT_EQ (manager->size(), 81);
    ASSERT_EQ (std::size (parameterRows), (size_t) 81);

    for (int row = 0; row < 81; ++row)
    {
        const auto& r = parameterRows[row];
        SCOPED_TRACE (r.name);
        const auto* p = manager->get (r.index);

        EXPECT_EQ (r.index, row);
        EXPECT_EQ (p->getName(), r.name);
        EXPECT_FALSE (p->hasShortName());
        EXPECT_EQ (p->getId(), r.displayName);
        EXPECT_EQ (p->getTypeName(), r.kind);
        EXPECT_EQ (p->getMin(), r.minimum);
        EXPECT_EQ (p->getMax(), r.maximum);
        EXPECT_EQ (p->getInitialDefault(), r.constructorDefault);
        EXPECT_EQ (p->getUnit(), r.unit);
        EXPECT_EQ (p->getSpecialTexts().joinIntoString ("|"), r.texts);
        EXPECT_EQ (p->getDecimals(), r.decimals);
        EXPECT_EQ (p->getFlags(), r.flags);

        if (juce::String (r.defaultText).isNotEmpty())
        {
            EXPECT_EQ (p->valueToText (r.constructorDefault), r.defaultText);
        }
    }

    EXPECT_EQ (manager->get (81)->getName(), "invalid");
    EXPECT_EQ (manager->get (-1)->getName(), "invalid");
}

TEST (VantelParameterSet, SpecialTextsShowAndParse)
{
    const auto manager = createVantelParameterSet();

    for (int index : { compDryMix, peakLimiterDryMix, hfLimiterDryMix, clipperDryMix })
    {
        const auto* p = manager->get (index);
        EXPECT_EQ (p->valueToText (-60.0), "off");
        double v = 0.0;
        EXPECT_TRUE (p->textToValue ("OFF", v));
        EXPECT_EQ (v, -60.0);
    }

    const auto* release = manager->get (peakLimiterRelease);
    EXPECT_EQ (release->valueToText (1.0), "Fast");
    EXPECT_EQ (release->valueToText (2000.0), "2000");
    double v = 0.0;
    EXPECT_TRUE (release->textToValue ("Fast", v));
    EXPECT_EQ (v, 1.0);

    EXPECT_TRUE (manager->get (meterPeakBoxMode)->textToValue ("TRUE PEAK MAX", v));
    EXPECT_EQ (v, 3.0);

    // Orders beyond the table are kept as they are (they act as ordering 0).
    auto* order = manager->get (moduleOrder);
    EXPECT_TRUE (order->setFromText ("119"));
    EXPECT_EQ (order->getIntValue(), 119);
    EXPECT_EQ (order->getText(), "119");
}

TEST (VantelParameterSet, SnapPoints)
{
    const auto manager = createVantelParameterSet();

    // Lists given by the set are installed by the processor; the manager alone holds the
    // default points of every continuous parameter and none for stepped ones.
    EXPECT_TRUE (manager->get (compEnabled)->getSnapPoints().isEmpty());
    EXPECT_TRUE (manager->get (compMode)->getSnapPoints().isEmpty());
    EXPECT_FALSE (manager->get (peakLimiterWidthThreshold)->getSnapPoints().isEmpty());
    EXPECT_FALSE (manager->get (meterEbuZero)->getSnapPoints().isEmpty());

    EXPECT_EQ (getVantelSnapPointList (peakLimiterWidthThreshold), nullptr);
    EXPECT_EQ (getVantelSnapPointList (meterEbuZero), nullptr);
    EXPECT_EQ (getVantelSnapPointList (compMode), nullptr);
    EXPECT_STREQ (getVantelSnapPointList (compGain), ":::1.0");
    EXPECT_STREQ (getVantelSnapPointList (clipperSeparation), ":::5.0");
    EXPECT_EQ (getVantelSnapPointList (81), nullptr);

    int lists = 0;

    for (int i = 0; i < numVantelParams; ++i)
        lists += getVantelSnapPointList (i) != nullptr ? 1 : 0;

    EXPECT_EQ (lists, 34);

    struct ListCase { int index; int count; double first, last; };
    const ListCase cases[] = {
        { compRatio,           15, 1.1,    10.0 },
        { compAttack,          26, 1.0,    500.0 },
        { compRelease,         26, 50.0,   2000.0 },   // the minimum ahead of the list
        { peakLimiterRelease,  27, 1.0,    2000.0 },   // the maximum appended
        { hfLimiterFrequency,  26, 1500.0, 18000.0 },
    };

    for (const auto& c : cases)
    {
        auto* p = manager->get (c.index);
        p->setSnapPointsFromText (getVantelSnapPointList (c.index));
        const auto& points = p->getSnapPoints();
        ASSERT_EQ (points.size(), c.count) << p->getName();
        EXPECT_DOUBLE_EQ (points.getFirst(), c.first);
        EXPECT_DOUBLE_EQ (points.getLast(), c.last);
    }
}
