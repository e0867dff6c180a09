/*
 * Checks the factory presets held by the parameter set and the loader that fills them. "Default"
 * is written out as every value text, and each other preset only as the texts that differ from it.
 * Every text is turned into a number by the parameter's own textToValue, so the expectations
 * follow the same parsing the product uses. Further tests check which parameters "Default" moves
 * away from the constructor defaults, and what construction leaves in the parameters, slots,
 * factory copy and A/B records. The last two drive loadFactoryPresets directly: once on a small
 * two-parameter manager with a handwritten document, and once on a truncated one.
 */
#include "product/processor/FactoryPresets.h"
#include "product/processor/VantelParameterSet.h"

#include "framework/params/DecibelParameter.h"
#include "framework/params/DiscreteParameter.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One preset given as its slot, its name and only the values that differ from "Default"; every
// parameter it does not list is expected to hold the "Default" value.
struct PresetDifferences
{
    int slot;
    const char* name;
    // Pairs of parameter name and value text in the form the parameter parses, e.g. "Fast" for
    // peakLimiterRelease, which slot 6 holds as 1.0 by the check further down.
    std::vector<std::pair<const char*, const char*>> values;
};

// The preset "Default", every value text in list order.
const std::vector<std::pair<const char*, const char*>> defaultPreset {
    { "compEnabled", "On" }, { "compVisible", "On" }, { "compMSEnabled", "Off" },
    { "compMode", "Zirra" }, { "compGain", "0.0" }, { "compWidthGain", "0.0" },
    { "compThresh", "0.0" }, { "compWidthThresh", "0.0" }, { "compRatio", "2.0" },
    { "compAttack", "50.0" }, { "compRelease", "100" }, { "compDryMixMode", "Dry Amount" },
    { "compDryWet", "0.0" }, { "compDryMix", "off" }, { "compMeterScale", "3 dB" },
    { "peakLimiterEnabled", "On" }, { "peakLimiterVisible", "On" }, { "peakLimiterMSEnabled", "Off" },
    { "peakLimiterGain", "0.0" }, { "peakLimiterWidthGain", "0.0" }, { "peakLimiterThreshold", "-0.3" },
    { "peakLimiterWidthThreshold", "0.0" }, { "peakLimiterBrickwall", "On" }, { "peakLimiterMultiband", "On" },
    { "peakLimiterLookahead", "1x" }, { "peakLimiterFocus", "0.0" }, { "peakLimiterRelease", "50.0" },
    { "peakLimiterDryMixMode", "Dry Amount" }, { "peakLimiterDryWet", "0.0" }, { "peakLimiterDryMix", "off" },
    { "peakLimiterMeterScale", "3 dB" }, { "hfLimiterEnabled", "On" }, { "hfLimiterVisible", "On" },
    { "hfLimiterMSEnabled", "Off" }, { "hfLimiterThreshold", "0.0" }, { "hfLimiterWidthThreshold", "0.0" },
    { "hfLimiterRange", "0.0" }, { "hfLimiterWidthRange", "0.0" }, { "hfLimiterFrequency", "5000" },
    { "hfLimiterType", "Abs." }, { "hfLimiterDryMixMode", "Dry Amount" }, { "hfLimiterDryWet", "0.0" },
    { "hfLimiterDryMix", "off" }, { "hfLimiterMeterScale", "3 dB" }, { "hfLimiterSolo", "Off" },
    { "clipperEnabled", "On" }, { "clippervisible", "On" }, { "clipperMSEnabled", "Off" },
    { "clipperGain", "0.0" }, { "clipperWidthGain", "0.0" }, { "clipperThreshold", "-0.3" },
    { "clipperWidthThreshold", "0.0" }, { "clipperMode", "B. Wall" }, { "clipperSeparation", "0" },
    { "clipperKnee", "6.0" }, { "clipperDryMixMode", "Dry Amount" }, { "clipperDryWet", "0.0" },
    { "clipperDryMix", "off" }, { "clipperMeterScale", "3 dB" }, { "outputDrive", "0.0" },
    { "outputCeilingTP", "-0.2" }, { "outputCeilingPCM", "-0.2" }, { "outputLimit", "True Peak" },
    { "outputMeterScale", "3 dB" }, { "meterEnabled", "On" }, { "meterVisible", "On" },
    { "meterConfigEnabled", "Off" }, { "meterPeakRange", "40 dB" }, { "meterEbuRange", "40 LU" },
    { "meterEbuScale", "Absolute" }, { "meterEbuZero", "-14.0" }, { "meterPeakBoxMode", "TRUE PEAK MAX" },
    { "meterLoudnessBoxMode", "MOMENTARY max" }, { "moduleOrder", "3" }, { "delta", "Off" },
    { "bypass", "Off" }, { "autoPad", "Off" }, { "quality", "Precise" },
    { "channels", "Stereo" }, { "dithering", "Off" },
};

// The other presets, by the values that differ from "Default".
const std::vector<PresetDifferences> otherPresets {
    { 1, "Minimal Maximizer", {
        { "compVisible", "Off" }, { "compMode", "Alpha" }, { "compThresh", "-7.3" },
        { "compAttack", "10.0" }, { "peakLimiterMultiband", "Off" }, { "peakLimiterRelease", "100" },
        { "peakLimiterMeterScale", "9 dB" }, { "hfLimiterVisible", "Off" }, { "clippervisible", "Off" },
        { "clipperThreshold", "-4.3" }, { "clipperMode", "LF Clipper" }, { "moduleOrder", "5" },
    } },
    { 2, "Fat Maximizer", {
        { "compMode", "Sigma" }, { "compGain", "2.0" }, { "compThresh", "-29.9" },
        { "compRatio", "1.4" }, { "compAttack", "15" }, { "compRelease", "220" },
        { "compDryWet", "60.0" }, { "peakLimiterThreshold", "-1.0" }, { "peakLimiterBrickwall", "Off" },
        { "peakLimiterFocus", "1.5" }, { "peakLimiterRelease", "100" }, { "peakLimiterMeterScale", "9 dB" },
        { "hfLimiterVisible", "Off" }, { "moduleOrder", "2" },
    } },
    { 3, "Advanced Maximizer", {
        { "compMode", "Leveler" }, { "compThresh", "-6.0" }, { "compRatio", "1.5" },
        { "compAttack", "5.0" }, { "compRelease", "180" }, { "compDryWet", "20.0" },
        { "peakLimiterThreshold", "-0.2" }, { "peakLimiterMeterScale", "9 dB" }, { "hfLimiterVisible", "Off" },
        { "hfLimiterFrequency", "4000" }, { "hfLimiterMeterScale", "6 dB" }, { "clippervisible", "Off" },
        { "clipperSeparation", "50" }, { "moduleOrder", "2" },
    } },
    { 4, "Raw Maximizer", {
        { "compVisible", "Off" }, { "compMode", "Sigma" }, { "compGain", "2.0" },
        { "compThresh", "-29.9" }, { "compRatio", "1.4" }, { "compAttack", "15" },
        { "compRelease", "220" }, { "compDryWet", "60.0" }, { "peakLimiterVisible", "Off" },
        { "peakLimiterThreshold", "-1.0" }, { "peakLimiterBrickwall", "Off" }, { "peakLimiterMultiband", "Off" },
        { "peakLimiterFocus", "1.5" }, { "peakLimiterRelease", "100" }, { "peakLimiterMeterScale", "9 dB" },
        { "hfLimiterVisible", "Off" }, { "clipperSeparation", "50" }, { "outputLimit", "PCM" },
        { "moduleOrder", "2" },
    } },
    { 5, "Old School Maximizer", {
        { "compMode", "Sigma" }, { "compThresh", "-3.0" }, { "compRatio", "10.0" },
        { "compAttack", "5.0" }, { "compRelease", "180" }, { "peakLimiterVisible", "Off" },
        { "peakLimiterThreshold", "-1.0" }, { "peakLimiterBrickwall", "Off" }, { "peakLimiterMultiband", "Off" },
        { "peakLimiterFocus", "1.5" }, { "peakLimiterRelease", "100" }, { "peakLimiterMeterScale", "9 dB" },
        { "hfLimiterFrequency", "4000" }, { "hfLimiterMeterScale", "6 dB" }, { "clipperSeparation", "50" },
        { "outputLimit", "PCM" }, { "moduleOrder", "2" },
    } },
    { 6, "Original Vantel", {
        { "compMode", "Alpha" }, { "compThresh", "-18.0" }, { "compRatio", "1.1" },
        { "compAttack", "500" }, { "compRelease", "1000" }, { "compMeterScale", "12 dB" },
        { "peakLimiterThreshold", "0.0" }, { "peakLimiterBrickwall", "Off" }, { "peakLimiterRelease", "Fast" },
        { "hfLimiterMSEnabled", "On" }, { "hfLimiterThreshold", "-9.0" }, { "hfLimiterFrequency", "11300" },
        { "meterEbuRange", "30 LU" }, { "moduleOrder", "0" },
    } },
    { 7, "Maximum Punch", {
        { "compMode", "Sigma" }, { "compThresh", "-12.0" }, { "compRatio", "4.0" },
        { "compAttack", "10.0" }, { "compMeterScale", "12 dB" }, { "peakLimiterRelease", "Fast" },
        { "hfLimiterEnabled", "Off" }, { "hfLimiterVisible", "Off" }, { "clipperThreshold", "0.0" },
        { "clipperMode", "LF Clipper" }, { "clipperKnee", "12.0" },
    } },
    { 8, "Pseudo MFiT", {
        { "compVisible", "Off" }, { "compMode", "Alpha" }, { "compAttack", "10.0" },
        { "peakLimiterVisible", "Off" }, { "hfLimiterMSEnabled", "On" }, { "hfLimiterThreshold", "-3.0" },
        { "hfLimiterWidthThreshold", "-6.0" }, { "hfLimiterFrequency", "4000" }, { "clipperMSEnabled", "On" },
        { "clipperThreshold", "-1.0" }, { "clipperWidthThreshold", "-3.0" }, { "clipperSeparation", "100" },
        { "clipperKnee", "1.0" }, { "outputCeilingTP", "-1.0" },
    } },
    { 9, "Drum Bus", {
        { "compMode", "Sigma" }, { "compThresh", "-20.0" }, { "compRatio", "4.0" },
        { "compAttack", "2.5" }, { "compDryWet", "20.0" }, { "compMeterScale", "6 dB" },
        { "peakLimiterThreshold", "-12.0" }, { "peakLimiterBrickwall", "Off" }, { "peakLimiterFocus", "3.0" },
        { "hfLimiterRange", "-4.5" }, { "hfLimiterFrequency", "3300" }, { "hfLimiterType", "Rel." },
        { "clipperEnabled", "Off" }, { "clippervisible", "Off" }, { "outputLimit", "Off" },
        { "moduleOrder", "6" }, { "quality", "Insane" },
    } },
    { 10, "Good Morning ME", {
        { "compMode", "Sigma" }, { "compThresh", "-15.0" }, { "compRatio", "1.1" },
        { "compAttack", "18" }, { "compRelease", "80" }, { "peakLimiterThreshold", "-3.0" },
        { "peakLimiterFocus", "1.0" }, { "peakLimiterRelease", "Fast" }, { "hfLimiterVisible", "Off" },
        { "clipperThreshold", "-3.0" }, { "clipperSeparation", "80" }, { "quality", "Insane" },
    } },
};

// Finds a parameter by exact, case-sensitive name with a linear search.
int indexOf (const ParamManager& m, const juce::String& name)
{
    for (int i = 0; i < m.size(); ++i)
        if (m.get (i)->getName() == name)
            return i;

    // No parameter has that name; the "Default" loop asserts against this before it uses the
    // index.
    return -1;
}

/** The plain value a value text stands for, parsed by the parameter itself. */
double parsed (const ParamManager& m, int index, const char* text)
{
    // Stays 0.0 when the text does not parse, so the comparison still runs after the failure is
    // reported.
    double v = 0.0;
    // Reports the parameter name and the text together, so an unparsable or misspelt value text
    // shows which entry it came from.
    EXPECT_TRUE (m.get (index)->textToValue (text, v)) << m.get (index)->getName() << " " << text;
    return v;
}
} // namespace

TEST (FactoryPresets, SlotsHoldTheElevenPresets)
{
    const auto m = createVantelParameterSet();

    // One entry per parameter, zero until the "Default" list below fills it.
    std::vector<double> defaults ((size_t) m->size());

    for (const auto& [name, text] : defaultPreset)
    {
        const auto i = indexOf (*m, name);
        ASSERT_GE (i, 0) << name;
        defaults[(size_t) i] = parsed (*m, i, text);
    }

    // Absent from every preset: the constructor default stays, and is present.
    defaults[MasterBypass] = 0.0;

    // Takes the expected values by copy and compares them exactly, not within a tolerance.
    // Building a preset and parsing its text must therefore give the same double. Every
    // parameter's present flag must also be set, so no preset leaves a value to whatever the slot
    // held before.
    auto check = [&] (int slot, const char* name, std::vector<double> expected)
    {
        SCOPED_TRACE (name);
        const auto& s = m->slots[(size_t) slot];
        EXPECT_EQ (s.name, name);

        for (int i = 0; i < m->size(); ++i)
        {
            EXPECT_EQ (s.values[(size_t) i], expected[(size_t) i]) << m->get (i)->getName();
            EXPECT_TRUE (s.present[(size_t) i]);
        }
    };

    check (0, "Default", defaults);

    // Each preset starts from a fresh copy of the "Default" values, so a difference listed for one
    // preset cannot leak into the next.
    for (const auto& preset : otherPresets)
    {
        auto expected = defaults;

        // Overwrites only the listed parameters; all others keep the "Default" value.
        for (const auto& [name, text] : preset.values)
            expected[(size_t) indexOf (*m, name)] = parsed (*m, indexOf (*m, name), text);

        check (preset.slot, preset.name, expected);
    }

    // A few values by number, independent of the parsers.
    EXPECT_EQ (m->slots[0].values[compAttack], 50.0);
    // Index values checked as stored numbers rather than through a parser: "TRUE PEAK MAX" is held
    // as 3.0.
    EXPECT_EQ (m->slots[0].values[meterPeakBoxMode], 3.0);
    // "Fast" for the release is held as 1.0, while other presets give the release in milliseconds,
    // such as "100".
    EXPECT_EQ (m->slots[6].values[peakLimiterRelease], 1.0);
    EXPECT_EQ (m->slots[6].values[hfLimiterFrequency], 11300.0);
    // Slot 9's "Insane" quality is held as 2.0, and its moduleOrder text "6" as 6.0.
    EXPECT_EQ (m->slots[9].values[quality], 2.0);
    EXPECT_EQ (m->slots[1].values[moduleOrder], 5.0);
    EXPECT_EQ (m->slots[9].values[moduleOrder], 6.0);
}

// Compares slot 0 with each parameter's constructor default and collects the names that differ.
// Since a set is compared, order does not matter, but any extra or missing difference fails.
TEST (FactoryPresets, DefaultDiffersFromTheConstructorDefaultsInTwentyParameters)
{
    const auto m = createVantelParameterSet();
    std::set<juce::String> changed;

    for (int i = 0; i < m->size(); ++i)
        if (m->slots[0].values[(size_t) i] != m->get (i)->getInitialDefault())
            changed.insert (m->get (i)->getName());

    // Twenty names: the five module enables, four dry-mix modes, four dry/wet amounts, and seven
    // single settings.
    const std::set<juce::String> expected {
        "compEnabled", "peakLimiterEnabled", "hfLimiterEnabled", "clipperEnabled", "meterEnabled",
        "compAttack", "compDryMixMode", "peakLimiterDryMixMode", "hfLimiterDryMixMode", "clipperDryMixMode",
        "compDryWet", "peakLimiterDryWet", "hfLimiterDryWet", "clipperDryWet", "compMeterScale",
        "peakLimiterThreshold", "clipperThreshold", "clipperSeparation", "outputLimit", "meterPeakBoxMode"
    };

    EXPECT_EQ (changed, expected);
}

// Construction selects slot 0 and applies it, then copies every slot into the frozen factory copy.
TEST (FactoryPresets, ConstructionAppliesDefaultAndFreezesTheFactoryCopy)
{
    const auto m = createVantelParameterSet();

    // The current slot is 0 and record A is active with A and B linked. No preset counts as
    // selected by the user, while both change flags are raised for whoever reads the preset list.
    EXPECT_EQ (m->currentSlot, 0);
    EXPECT_EQ (m->activeRecord, 0);
    EXPECT_TRUE (m->abLinked);
    EXPECT_FALSE (m->presetSelected);
    EXPECT_TRUE (m->presetListChanged);   // slots 1..10 were renamed
    EXPECT_TRUE (m->currentSlotChanged);

    // Every parameter shows slot 0's value both as its plain value and as its default, and carries
    // the engineChange flag.
    for (int i = 0; i < m->size(); ++i)
    {
        const auto* p = m->get (i);
        SCOPED_TRACE (p->getName());
        EXPECT_EQ (p->getPlainValue(), m->slots[0].values[(size_t) i]);
        EXPECT_EQ (p->getDefault(), m->slots[0].values[(size_t) i]);
        EXPECT_TRUE (p->isChangeFlagSet (Parameter::engineChange));
    }

    // The host and the reset command use the preset's value; a double-click the constructor's.
    EXPECT_DOUBLE_EQ (m->get (peakLimiterThreshold)->getDefault(), -0.3);
    EXPECT_EQ (m->get (peakLimiterThreshold)->getInitialDefault(), 0.0);
    EXPECT_EQ (m->get (compAttack)->getDefault(), 50.0);
    EXPECT_EQ (m->get (compAttack)->getInitialDefault(), 10.0);

    // Only factory slots are marked used. No slot starts modified, each slot's reference values
    // equal its values, and the factory copy matches each slot's name and values.
    for (int s = 0; s < m->getNumSlots(); ++s)
    {
        const auto& slot = m->slots[(size_t) s];
        SCOPED_TRACE (s);
        EXPECT_EQ (slot.used, s < numVantelFactorySlots);
        EXPECT_FALSE (slot.modified);
        EXPECT_EQ (slot.referenceValues, slot.values);
        EXPECT_EQ (m->factorySlots[(size_t) s].name, slot.name);
        EXPECT_EQ (m->factorySlots[(size_t) s].values, slot.values);

        if (s >= numVantelFactorySlots)
        {
            // User slots count from 1 and are padded to three digits, so the first user slot, at
            // index numVantelFactorySlots, is "USER001".
            EXPECT_EQ (slot.name, "USER" + juce::String (s - numVantelFactorySlots + 1).paddedLeft ('0', 3));

            for (int i = 0; i < m->size(); ++i)
                EXPECT_EQ (slot.values[(size_t) i], m->get (i)->getInitialDefault());
        }
    }

    // Slot 34 is "USER024", which places the first user slot at index 11: 34 - 24 + 1.
    EXPECT_EQ (m->slots[34].name, "USER024");
    // Both A/B records start as a copy of slot 0.
    EXPECT_EQ (m->recordA.values, m->slots[0].values);
    EXPECT_EQ (m->recordB.values, m->slots[0].values);
}

// Uses the product's slot counts with only two parameters, so the document below stays small.
TEST (FactoryPresets, LoaderNumbersSkipsAndMatches)
{
    // A manager of the product's shape with two parameters.
    ParamManager m (2, numVantelFactorySlots, numVantelUserSlots);
    // Range -18 to 18 dB with a constructor default of 0.0.
    m.set (0, new DecibelParameter ("compGain", "Comp Gain", "dB", 1, {}, -18.0, 18.0, 0.0, 0));
    // Five named values from index 0 to 4, with a constructor default of 3.
    m.set (1, new DiscreteParameter ("compMode", "Comp Mode", {}, 0, 4, 3, "Alpha|Sigma|Leveler|Zirra|Broadcast", 0));
    m.finishSetUp();

    // Every slot is pre-filled with a recognisable name and the values {0, 3}, so slots the loader
    // leaves alone can be told apart.
    for (int s = 0; s < m.getNumSlots(); ++s)
    {
        m.slots[(size_t) s].name = "slot " + juce::String (s);
        m.slots[(size_t) s].values = { 0.0, 3.0 };
        std::fill (m.slots[(size_t) s].present.begin(), m.slots[(size_t) s].present.end(), true);
    }

    // CRLF line endings, and tag names in upper and lower case, which the expectations show are
    // both accepted.
    const char* document =
        "<presets>\r\n"
        "  <preset _Name_=\"First\"><Orvane compGain=\"1.0\" compMode=\"SIGMA\"/></preset>\r\n"
        "  <PRESET _Name_=\"Second\"><ORVANE compGain=\"2.0\"/></PRESET>\r\n"
        "  <preset _Name_=\"Stored\" _No_=\"1003\"><Orvane compGain=\"3.0\"/></preset>\r\n"
        "  <preset _Name_=\"Gone\" _Deleted_=\"yes\"><Orvane compGain=\"9.0\"/></preset>\r\n"
        "  <preset _Name_=\"Fourth\" compGain=\"4.0\"/>\r\n"
        "  <preset _Name_=\"Beyond\" _No_=\"1024\"><Orvane compGain=\"9.0\"/></preset>\r\n"
        "  <preset _Name_=\"Below\" _No_=\"0\"><Orvane compGain=\"9.0\"/></preset>\r\n"
        "  <other _Name_=\"Other\"/>\r\n"
        "  <preset _Name_=\"Fifth\"><Orvane compgain=\"9.0\" compMode=\"Alpha\"/></preset>\r\n"
        "</presets>\r\n";

    // The length passed includes the terminating null.
    loadFactoryPresets (m, document, (int) std::strlen (document) + 1);

    struct Expected { int slot; const char* name; double gain, mode; };
    // Trace of the document: "First" gives slot 0, where "SIGMA" parses to index 1. "Second" gives
    // slot 1, and "Stored" goes by its _No_ to slot 14. Slot 2 stays untouched, so "Stored" still
    // used the third running number, while "Gone" used none. "Fourth", with its value on the
    // preset element itself, lands in slot 3. "Fifth" lands in slot 4, so "Beyond" (1024, past
    // slot 34) and "Below" (0) took no number. Its lowercase "compgain" is not matched, so gain
    // reads 0.0.
    const Expected expected[] = {
        { 0,  "First",   1.0, 1.0 },
        { 1,  "Second",  2.0, 3.0 },
        { 14, "Stored",  3.0, 3.0 },   // user slot 1003 - 1000 + 11
        { 3,  "Fourth",  4.0, 3.0 },   // running number 4: the deleted one did not count
        { 4,  "Fifth",   0.0, 0.0 },   // attribute names are case-sensitive
        { 2,  "slot 2",  0.0, 3.0 },
        { 34, "slot 34", 0.0, 3.0 },
    };

    for (const auto& e : expected)
    {
        const auto& s = m.slots[(size_t) e.slot];
        EXPECT_EQ (s.name, e.name);
        EXPECT_EQ (s.values[0], e.gain) << e.name;
        EXPECT_EQ (s.values[1], e.mode) << e.name;
        EXPECT_FALSE (s.modified);
    }

    // After loading, slot 0 is applied: the gain parameter shows 1.0 both as its value and as its
    // default.
    EXPECT_TRUE (m.presetListChanged);
    EXPECT_EQ (m.get (0)->getPlainValue(), 1.0);
    EXPECT_EQ (m.get (0)->getDefault(), 1.0);
}

// A manager with one parameter, two factory slots and one user slot. Slot 0 holds 5.0 and is
// marked modified before the load.
TEST (FactoryPresets, UnparsableDocumentStillFinishesTheManager)
{
    ParamManager m (1, 2, 1);
    m.set (0, new DecibelParameter ("compGain", "Comp Gain", "dB", 1, {}, -18.0, 18.0, 0.0, 0));
    m.slots[0].values = { 5.0 };
    m.slots[0].present[0] = true;
    m.slots[0].modified = true;

    // Cut off inside a tag, so nothing in it can be read.
    const char garbage[] = "<presets><preset";
    // The size includes the terminating null.
    loadFactoryPresets (m, garbage, (int) sizeof (garbage));

    // Even with nothing parsed, the finishing step runs: the modified mark is cleared, and slot
    // 0's 5.0 reaches the factory copy, the parameter and record B.
    EXPECT_FALSE (m.slots[0].modified);
    EXPECT_EQ (m.factorySlots[0].values[0], 5.0);
    EXPECT_EQ (m.get (0)->getPlainValue(), 5.0);
    EXPECT_EQ (m.recordB.values[0], 5.0);
}
