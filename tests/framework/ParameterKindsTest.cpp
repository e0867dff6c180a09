// The seven kinds: mapping both ways, value texts with and without unit, parsing (plain and
// interactive), display values, and a text round trip over the whole travel of each kind.
#include "framework/params/BooleanParameter.h"
#include "framework/params/DecibelParameter.h"
#include "framework/params/DiscreteParameter.h"
#include "framework/params/FrequencyParameter.h"
#include "framework/params/LogTimeParameter.h"
#include "framework/params/RatioParameter.h"
#include "framework/params/TimeParameter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Holds one instance of every kind with fixed ranges; each test builds its own Kinds, so values
// set by one test, such as DisplayValues, never reach another.
struct Kinds
{
    TimeParameter time { "time", {}, "ms", 2, {}, 0.01, 5000.0, 10.0, 0 };
    TimeParameter shortTime { "shortTime", {}, "ms", 2, {}, 1.0, 500.0, 10.0, 0 };
    LogTimeParameter attack { "compAttack", "Comp Attack", {}, 1.0, 500.0, 10.0 };
    // "Fast|" gives only a minimum text: 1.0 shows as "Fast" and the maximum shows as a number.
    LogTimeParameter release { "peakLimiterRelease", "Peak Lim Release", "Fast|", 1.0, 2000.0, 50.0 };
    RatioParameter ratio { "compRatio", "Comp Ratio", ":1", 1, {}, 1.1, 10.0, 2.0, 0 };
    BooleanParameter toggle { "compEnabled", "Compressor Enabled", 0.0, 0 };
    DecibelParameter gain { "compGain", "Comp Gain", "dB", 1, {}, -18.0, 18.0, 0.0, 0x800 };
    DecibelParameter dryMix { "compDryMix", "Comp Dry Mix", "dB", 1, "off", -60.0, 0.0, -60.0, 0x800 };
    // Eight item texts over indices 0..7 with default 3, so the default item is "6 dB".
    DiscreteParameter scale { "compMeterScale", "Comp Meter Scale", {}, 0, 7, 3, "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB", 0x110 };
    DiscreteParameter peakBox { "meterPeakBoxMode", "Meter Peak Display", {}, 0, 3, 1, "PCM PEAK|PCM PEAK max|TRUE PEAK|TRUE PEAK max", 0 };
    // No item texts, so each of the 120 positions shows as a plain integer.
    DiscreteParameter order { "moduleOrder", "Module Order", {}, 0, 119, 3, {}, 0 };
    DiscreteParameter sensitivity { "mouseSensitivity", {}, {}, 1, 200, 100, {}, 0 };
    FrequencyParameter frequency { "hfLimiterFrequency", "HF Lim Frequency", "Hz", 0, {}, 1500.0, 18000.0, 5000.0, 0x8 };

    // Lists all 13 members for the round-trip test; a member left out of this list is not covered
    // there.
    std::vector<Parameter*> all()
    {
        return { &time, &shortTime, &attack, &release, &ratio, &toggle, &gain, &dryMix,
                 &scale, &peakBox, &order, &sensitivity, &frequency };
    }
};
} // namespace

TEST (ParameterKinds, TypeNamesAndFixedSettings)
{
    Kinds k;
    EXPECT_EQ (k.time.getTypeName(), "TimeParameter");
    EXPECT_EQ (k.attack.getTypeName(), "LogTimeParameter");
    EXPECT_EQ (k.ratio.getTypeName(), "RatioParameter");
    EXPECT_EQ (k.toggle.getTypeName(), "BooleanParameter");
    EXPECT_EQ (k.gain.getTypeName(), "DecibelParameter");
    EXPECT_EQ (k.scale.getTypeName(), "DiscreteParameter");
    EXPECT_EQ (k.frequency.getTypeName(), "FrequencyParameter");

    // The LogTimeParameter constructor is given no unit, decimals or flags, yet "ms", two decimals
    // and rateDependent are expected, so the kind sets them itself.
    EXPECT_EQ (k.attack.getUnit(), "ms");
    EXPECT_EQ (k.attack.getDecimals(), 2);
    EXPECT_EQ (k.attack.getFlags(), (juce::uint32) Parameter::rateDependent);

    // Discrete kinds count max minus min plus one: 0..7 gives 8, 1..200 gives 200; a continuous
    // kind reports 0.
    EXPECT_EQ (k.toggle.getNumSteps(), 2);
    EXPECT_EQ (k.scale.getNumSteps(), 8);
    EXPECT_EQ (k.sensitivity.getNumSteps(), 200);
    EXPECT_EQ (k.gain.getNumSteps(), 0);

    // A boolean keeps its 0..1 range whatever setRange asks for.
    k.toggle.setRange (3.0, 7.0);
    EXPECT_EQ (k.toggle.getMin(), 0.0);
    EXPECT_EQ (k.toggle.getMax(), 1.0);

    EXPECT_TRUE (k.time.isLinear());
    EXPECT_TRUE (k.scale.isLinear());
    for (Parameter* p : { (Parameter*) &k.attack, (Parameter*) &k.ratio, (Parameter*) &k.gain, (Parameter*) &k.frequency })
        EXPECT_FALSE (p->isLinear()) << p->getName();
}

TEST (ParameterKinds, Mapping)
{
    Kinds k;
    // positionTolerance defaults to 1e-6 and is widened only where rounding moves the plain value.
    struct Case { Parameter* p; float position; double plain; double tolerance; double positionTolerance = 1e-6; };
    const Case cases[] = {
        { &k.attack, 0.0f, 1.0, 0.0 },
        { &k.attack, 0.5f, std::sqrt (500.0), 1e-4 },
        { &k.attack, 1.0f, 500.0, 0.0 },
        { &k.ratio, 0.0f, 1.1, 0.0 },
        { &k.ratio, 0.25f, 1.4, 1e-12, 0.02 },   // the ratio rounds to its decimals
        { &k.ratio, 0.5f, 2.0, 1e-12 },
        { &k.ratio, 0.75f, 3.3, 1e-12, 0.02 },
        { &k.ratio, 1.0f, 10.0, 0.0 },
        { &k.frequency, 0.0f, 1500.0, 0.0 },
        { &k.frequency, 0.5f, std::sqrt (1500.0 * 18000.0), 1e-2 },
        { &k.frequency, 1.0f, 18000.0, 0.0 },
        { &k.gain, 0.0f, -18.0, 0.0 },
        { &k.gain, 0.5f, 0.0, 0.0 },
        { &k.scale, 3.0f / 7.0f, 3.0, 1e-6 },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (c.p->toPlain (c.position), c.plain, c.tolerance) << c.p->getName() << " at " << c.position;
        EXPECT_NEAR (c.p->toNormalised (c.plain), c.position, c.positionTolerance) << c.p->getName() << " of " << c.plain;
    }

    // Both ways over the whole travel (the ratio rounds to its decimals, so it is left out).
    for (Parameter* p : { (Parameter*) &k.attack, (Parameter*) &k.frequency, (Parameter*) &k.gain, (Parameter*) &k.time })
        for (int i = 0; i <= 100; ++i)
            EXPECT_NEAR (p->toNormalised (p->toPlain ((float) i / 100.0f)), (float) i / 100.0f, 1e-5) << p->getName();

    // The starting position follows the kind's own mapping.
    EXPECT_FLOAT_EQ (k.attack.getNormalisedValue(), (float) (std::log (10.0) / std::log (500.0)));
    // The ratio's default 2.0 starts exactly at the middle of the travel, matching the 0.5 case
    // above.
    EXPECT_FLOAT_EQ (k.ratio.getNormalisedValue(), 0.5f);
}

// Time texts keep fewer decimals as the value grows (0.25, 4.5, 120) and, with unit, switch to
// seconds above 500 ms: 500 shows "500 ms", 501 shows "0.5 sec".
TEST (ParameterKinds, ValueTexts)
{
    Kinds k;
    // The toggle shows "On" from 0.5 upward; a discrete value rounds to the nearest item, 3.4
    // giving "6 dB", and an index outside 0..7 gives an empty text.
    struct Case { Parameter* p; double value; bool withUnit; const char* expected; };
    // Frequencies show in Hz up to 2500 and in kHz with one decimal above it; without unit, 12345
    // is rounded to 100 Hz steps and shown as "12300".
    const Case cases[] = {
        { &k.time, 0.25, false, "0.25" },
        { &k.time, 4.5, false, "4.5" },
        { &k.time, 120.0, false, "120" },
        { &k.time, 1500.0, false, "1500" },
        { &k.time, 0.25, true, "0.25 ms" },
        { &k.time, 10.0, true, "10 ms" },
        { &k.time, 500.0, true, "500 ms" },
        { &k.time, 501.0, true, "0.5 sec" },
        { &k.time, 1500.0, true, "1.5 sec" },
        { &k.release, 1.0, false, "Fast" },
        { &k.release, 1.0, true, "Fast" },
        { &k.release, 2000.0, false, "2000" },
        { &k.release, 2000.0, true, "2.0 sec" },
        { &k.ratio, 2.0, false, "2.0" },
        { &k.ratio, 4.0, true, "4.0:1" },
        { &k.toggle, 0.49, false, "Off" },
        { &k.toggle, 0.5, false, "On" },
        { &k.toggle, 1.0, true, "On" },
        { &k.gain, -6.0, false, "-6.0" },
        { &k.gain, -0.3, true, "-0.3 dB" },
        { &k.dryMix, -60.0, false, "off" },
        { &k.dryMix, -60.0, true, "off" },
        { &k.dryMix, -59.5, true, "-59.5 dB" },
        { &k.scale, 3.4, false, "6 dB" },
        { &k.scale, 0.0, false, "2 dB" },
        { &k.scale, -1.0, false, "" },
        { &k.scale, 8.0, false, "" },
        { &k.order, 42.0, false, "42" },
        { &k.frequency, 2500.0, true, "2500 Hz" },
        { &k.frequency, 2501.0, true, "2.5 kHz" },
        { &k.frequency, 1800.0, true, "1800 Hz" },
        { &k.frequency, 5000.0, true, "5.0 kHz" },
        { &k.frequency, 12345.0, false, "12300" },
    };

    for (const auto& c : cases)
    {
        const auto text = c.withUnit ? c.p->valueToTextWithUnit (c.value) : c.p->valueToText (c.value);
        EXPECT_EQ (text, c.expected) << c.p->getName() << " " << c.value << (c.withUnit ? " with unit" : "");
    }
}

// After a failed parse out holds the current value, here the default: 10 for time, 3 for the
// scale, 5000 for frequency.
TEST (ParameterKinds, Parsing)
{
    Kinds k;
    // Interactive reading takes a number below the range in the larger unit: "0.2" for shortTime,
    // whose minimum is 1 ms, becomes 200 ms, and "5" for frequency becomes 5000 Hz; plain reading
    // returns 0.2 and 5 as read.
    struct Case { Parameter* p; const char* text; bool interactive; bool ok; double value; };
    // Ratio results are clamped to 1.1..10 ("20" gives 10, "0,5" gives 1.1), while time and
    // frequency results outside their range come back unclamped.
    const Case cases[] = {
        { &k.time, "1.5 sec", false, true, 1500.0 },
        { &k.time, "1,5 s", false, true, 1500.0 },
        { &k.time, "250 ms", false, true, 250.0 },
        { &k.time, "  250   ", false, true, 250.0 },
        { &k.time, "abc", false, false, 10.0 },
        { &k.shortTime, "0.2", true, true, 200.0 },
        { &k.shortTime, "0.2", false, true, 0.2 },
        { &k.shortTime, "0.0001", true, true, 0.0001 },   // 0.1 ms does not fit as seconds either
        { &k.release, "fast", false, true, 1.0 },
        { &k.ratio, "4:1", false, true, 4.0 },
        { &k.ratio, "20", false, true, 10.0 },
        { &k.ratio, "0,5", false, true, 1.1 },
        { &k.toggle, "on", false, true, 1.0 },
        { &k.toggle, "OFF", false, true, 0.0 },
        { &k.toggle, "1", false, true, 1.0 },
        { &k.toggle, "maybe", false, false, 0.0 },
        { &k.gain, "-12,5", false, true, -12.5 },
        { &k.gain, "+3 dB", false, true, 3.0 },
        { &k.gain, "0x10", false, true, 16.0 },         // "%lf" reads hexadecimal numbers
        { &k.gain, "-0x1.8p1 dB", false, true, -3.0 },
        { &k.gain, "0xg", false, false, 0.0 },          // a prefix without digits is no number
        { &k.gain, "1e-400", false, true, 0.0 },        // too small for a double: zero, as "%lf" reads it
        { &k.gain, "-1e-400", false, true, 0.0 },
        { &k.gain, "0.000001e-999", false, true, 0.0 },
        { &k.gain, "1e400", false, false, 0.0 },        // too large: not finite, so no value
        { &k.dryMix, "OFF", false, true, -60.0 },
        { &k.scale, "6 dB", false, true, 3.0 },
        { &k.scale, "6 db", false, true, 3.0 },
        { &k.scale, "5", false, true, 5.0 },
        { &k.scale, "1,5", false, true, 1.0 },            // no comma replacement for items
        { &k.scale, "none", false, false, 3.0 },
        { &k.peakBox, "TRUE PEAK MAX", false, true, 3.0 },
        { &k.frequency, "5k", false, true, 5000.0 },
        { &k.frequency, "5 kHz", false, true, 5000.0 },
        { &k.frequency, "1,8K", false, true, 1800.0 },
        { &k.frequency, "5", true, true, 5000.0 },
        { &k.frequency, "5", false, true, 5.0 },
        { &k.frequency, "", false, false, 5000.0 },
    };

    for (const auto& c : cases)
    {
        // Starts far from every expected value, so a parse that writes nothing cannot match by
        // chance.
        double out = -12345.0;
        const bool ok = c.interactive ? c.p->textToValueInteractive (c.text, out) : c.p->textToValue (c.text, out);
        EXPECT_EQ (ok, c.ok) << c.p->getName() << " \"" << c.text << "\"";
        EXPECT_NEAR (out, c.value, 1e-9) << c.p->getName() << " \"" << c.text << "\"";
    }
}

TEST (ParameterKinds, DisplayValues)
{
    Kinds k;
    // Time display values round like their texts (0.256 to 0.26, 123.4 to 123); gain shows the
    // amplitude 10^(dB/20) of the dB value rounded to one decimal, so -6.04 gives the same as
    // -6.0.
    struct Case { Parameter* p; double plain; double display; };
    const Case cases[] = {
        { &k.time, 0.256, 0.26 },
        { &k.time, 4.56, 4.6 },
        { &k.time, 123.4, 123.0 },
        { &k.gain, -6.0, std::pow (10.0, -6.0 / 20.0) },
        { &k.gain, -6.04, std::pow (10.0, -6.0 / 20.0) },
        { &k.scale, 3.0, 3.0 },
        { &k.frequency, 1734.4, 1734.0 },
        { &k.frequency, 12345.0, 12300.0 },
    };

    for (const auto& c : cases)
    {
        c.p->setPlainValue (true, c.plain);
        EXPECT_NEAR (c.p->getDisplayValue(), c.display, 1e-9) << c.p->getName() << " " << c.plain;
    }

    k.gain.setPlainValue (true, -6.0);
    EXPECT_NEAR (k.gain.getDisplayValue(), 0.501, 0.0005);
    // getIntValue gives 1 at -6 dB, so it follows the display amplitude of about 0.501, not the
    // plain value.
    EXPECT_EQ (k.gain.getIntValue(), 1);
}

TEST (ParameterKinds, TextsReadBackToTheValueTheyShow)
{
    // The value texts are the file format: a text read back gives the value it shows (to its
    // rounding: 100 Hz steps above 2500 Hz are the coarsest), and the
    // text of that value reads back to itself.
    Kinds k;

    // The tolerance max(0.5, 2 %) covers the coarsest rounding: 12345 Hz shows as "12300", 45 off,
    // within 0.02 × 12345 ≈ 247.
    for (Parameter* p : k.all())
    {
        for (int i = 0; i <= 200; ++i)
        {
            // 201 positions from 0 to 1 cover the whole travel, both ends included.
            const double plain = p->toPlain ((float) i / 200.0f);
            const auto text = p->valueToText (plain);
            double parsed = 0.0;
            ASSERT_TRUE (p->textToValue (text, parsed)) << p->getName() << " \"" << text << "\"";
            EXPECT_NEAR (parsed, plain, std::max (0.5, 0.02 * std::abs (plain))) << p->getName() << " \"" << text << "\"";

            // The second round demands stability: once rounded, a text must reproduce itself
            // exactly.
            const auto stable = p->valueToText (parsed);
            double again = 0.0;
            ASSERT_TRUE (p->textToValue (stable, again));
            EXPECT_EQ (p->valueToText (again), stable) << p->getName() << " " << plain;
        }
    }
}
