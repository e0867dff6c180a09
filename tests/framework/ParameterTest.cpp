// The value model of one parameter: names, special texts, stored and read values, change bits,
// rounding, ranges and the sentinel.
#include "framework/params/Parameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Builds a plain Parameter with unit "%", no id and the given range, default, decimals, flags and
// special texts.
Parameter makeLinear (double lo, double hi, double def, int decimals = 1, juce::uint32 flags = 0,
                      const juce::String& specials = {})
{
    return Parameter ("value", {}, "%", decimals, specials, lo, hi, def, flags);
}
} // namespace

TEST (Parameter, NamesShortNamesAndIds)
{
    // The name splits at its first "|" into long and short name, so "attack|atk|x" keeps "atk|x"
    // as short name; without an id the whole name string, bar included, becomes the id.
    struct Case { const char* name; const char* id; const char* longName; const char* shortName; const char* expectedId; };
    const Case cases[] = {
        { "release", "", "release", "", "release" },
        { "attack|atk", "", "attack", "atk", "attack|atk" },
        { "attack|atk|x", "Attack", "attack", "atk|x", "Attack" },
        { "thresh", "Threshold", "thresh", "", "Threshold" },
    };

    for (const auto& c : cases)
    {
        Parameter p (c.name, c.id, {}, 0, {}, 0.0, 1.0, 0.0, 0);
        EXPECT_EQ (p.getName(), c.longName) << c.name;
        EXPECT_EQ (p.getShortName(), c.shortName) << c.name;
        EXPECT_EQ (p.hasShortName(), juce::String (c.shortName).isNotEmpty()) << c.name;
        EXPECT_EQ (p.getId(), c.expectedId) << c.name;
        EXPECT_EQ (p.getTypeName(), "Parameter");
    }
}

TEST (Parameter, SpecialTextTokensBecomeEndTexts)
{
    // Range 0..10: minimum 0, middle 5, maximum 10; a plain number shows with one decimal.
    struct Case { const char* specials; const char* atMin; const char* atMiddle; const char* atMax; };
    // One token names the minimum, two the minimum and maximum, three add a middle text at the
    // centre of the range; four tokens give no end texts at all.
    const Case cases[] = {
        { "",          "0.0", "5.0", "10.0" },
        { "low",       "low", "5.0", "10.0" },
        { "low|high",  "low", "5.0", "high" },
        { "low|mid|high", "low", "mid", "high" },
        { "a|b|c|d",   "0.0", "5.0", "10.0" },   // four tokens are no end texts
        { "Fast|",     "Fast", "5.0", "10.0" },  // an empty maximum text leaves the number
    };

    for (const auto& c : cases)
    {
        auto p = makeLinear (0.0, 10.0, 0.0, 1, 0, c.specials);
        EXPECT_EQ (p.valueToText (0.0), c.atMin) << c.specials;
        EXPECT_EQ (p.valueToText (5.0), c.atMiddle) << c.specials;
        EXPECT_EQ (p.valueToText (10.0), c.atMax) << c.specials;
    }

    auto p = makeLinear (0.0, 10.0, 0.0, 1, 0, "low|mid|high");
    EXPECT_EQ (p.getSpecialTexts().size(), 3);
    // End texts are shown without the unit.
    EXPECT_EQ (p.valueToTextWithUnit (0.0), "low");
    EXPECT_EQ (p.valueToTextWithUnit (5.0), "mid %");   // the middle text is no end text
    EXPECT_EQ (p.valueToTextWithUnit (2.5), "2.5 %");

    double out = 0.0;
    // Special texts match regardless of case and give back their value.
    EXPECT_TRUE (p.textToValue ("HIGH", out));
    EXPECT_EQ (out, 10.0);
    EXPECT_TRUE (p.textToValue ("Mid", out));
    EXPECT_EQ (out, 5.0);
}

TEST (Parameter, DefaultOutsideTheRangeIsKeptButTheValueStartsClamped)
{
    // The constructor keeps an out-of-range default but clamps the starting value into 0..5 and
    // sets no change bits.
    auto above = makeLinear (0.0, 5.0, 7.3);
    EXPECT_EQ (above.getDefault(), 7.3);
    EXPECT_EQ (above.getInitialDefault(), 7.3);
    EXPECT_EQ (above.getPlainValue(), 5.0);
    EXPECT_EQ (above.getNormalisedValue(), 1.0f);

    auto below = makeLinear (0.0, 5.0, -2.0);
    EXPECT_EQ (below.getPlainValue(), 0.0);
    EXPECT_EQ (below.getNormalisedValue(), 0.0f);
    EXPECT_FALSE (below.isChangeFlagSet (0xffffffff));
}

TEST (Parameter, WritesSetChangeBitsOnlyWhenSomethingChangesOrForced)
{
    auto p = makeLinear (0.0, 10.0, 5.0);

    // setNormalisedValue writes the given bits only when the value changes or the first argument
    // forces it; here neither holds.
    p.setNormalisedValue (false, 0x3, p.getNormalisedValue());
    EXPECT_FALSE (p.isChangeFlagSet (0xffffffff));

    p.setNormalisedValue (true, 0x3, p.getNormalisedValue());
    EXPECT_TRUE (p.testAndClearChangeFlag (0x1));
    EXPECT_TRUE (p.testAndClearChangeFlag (0x2));
    EXPECT_FALSE (p.isChangeFlagSet (0x4));

    p.setNormalisedValue (false, 0x4, 0.25f);
    EXPECT_EQ (p.getPlainValue(), 2.5);
    EXPECT_TRUE (p.testAndClearChangeFlag (0x4));

    // setPlainValue follows the same rule: the same value sets nothing unless forced.
    p.setPlainValue (false, 2.5);
    EXPECT_FALSE (p.isChangeFlagSet (0xffffffff));
    p.setPlainValue (true, 2.5);
    EXPECT_TRUE (p.testAndClearChangeFlag (0xffff));
}

TEST (Parameter, StoredValuesOutsideTheRangeAreClampedOnReading)
{
    auto p = makeLinear (0.0, 5.0, 1.0);
    // Writing stores 7.3 unclamped; reading clamps, so the value reads as 5.0 and counts as at
    // maximum.
    p.setPlainValue (false, 7.3);
    EXPECT_EQ (p.getPlainValue(), 5.0);
    EXPECT_EQ (p.toNormalised (7.3), 1.0f);
    EXPECT_TRUE (p.isAtMax());

    // A position above 1 reads back as 1.
    p.setNormalisedValue (false, 0xffff, 1.5f);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_EQ (p.getPlainValue(), 5.0);
}

TEST (Parameter, InvertedFlagReversesTheTravel)
{
    // With inverted, position 0 is the maximum: 2.0 sits at 0.8.
    auto p = makeLinear (0.0, 10.0, 2.0, 1, Parameter::inverted);
    EXPECT_EQ (p.toPlain (0.0f), 10.0);
    EXPECT_EQ (p.toPlain (1.0f), 0.0);
    EXPECT_FLOAT_EQ (p.toNormalised (2.0), 0.8f);

    // In inverted travel the visible values 8 and 2 lie at 0.2 and 0.8; positions outside are held
    // to that span.
    p.setVisibleRange (1, 2.0, 8.0, 2.0);   // positions 0.2 .. 0.8
    p.setNormalisedValue (true, 0xffff, 0.05f);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.2f);
    p.setNormalisedValue (true, 0xffff, 0.95f);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.8f);
}

TEST (Parameter, ChangeBitsAreTestedAndClearedPerConsumer)
{
    auto p = makeLinear (0.0, 1.0, 0.0);
    // Each bit is tested and cleared on its own: clearing one leaves the others set, and a second
    // clear of the same bit reports false.
    p.setChangeFlag (0x7);
    EXPECT_TRUE (p.testAndClearChangeFlag (0x1));
    EXPECT_TRUE (p.isChangeFlagSet (0x6));
    EXPECT_FALSE (p.isChangeFlagSet (0x1));
    EXPECT_FALSE (p.testAndClearChangeFlag (0x1));
    EXPECT_TRUE (p.testAndClearChangeFlag (0x6));
    EXPECT_FALSE (p.isChangeFlagSet (0xffffffff));
}

TEST (Parameter, NoBitSetByOneThreadIsLostWhenAnotherClearsItsOwn)
{
    // The audio thread keeps clearing the engine bit while the message thread sets new bits.
    auto p = makeLinear (0.0, 1.0, 0.0);
    std::atomic<bool> done { false };

    // This thread sets and clears only engineChange until done turns true.
    std::thread audio ([&]
    {
        while (! done.load())
        {
            p.setChangeFlag (Parameter::engineChange);
            p.testAndClearChangeFlag (Parameter::engineChange);
        }
    });

    juce::uint32 expected = 0;

    for (int round = 0; round < 2000; ++round)
    {
        // Sets every bit from 0x2 to 0x80000000, 31 bits, so expected ends as 0xfffffffe.
        for (juce::uint32 bit = 0x2; bit != 0; bit <<= 1)
        {
            p.setChangeFlag (bit);
            expected |= bit;
        }

        // Each bit must still be set when read back; a clear on the other thread that overwrote a
        // concurrent set fails here.
        for (juce::uint32 bit = 0x2; bit != 0; bit <<= 1)
            ASSERT_TRUE (p.testAndClearChangeFlag (bit)) << "lost bit " << bit << " in round " << round;
    }

    done = true;
    audio.join();
    EXPECT_EQ (expected, 0xfffffffeu);
}

TEST (Parameter, Rounding)
{
    struct Case { int decimals; juce::uint32 flags; double value; double expected; };
    // Halves round upward: 2.5 gives 3 but -2.5 gives -2, and 0.125 gives 0.13; noRounding returns
    // the value as given.
    const Case cases[] = {
        { 1, 0, 1.25, 1.3 },
        { 1, Parameter::noRounding, 1.25, 1.25 },
        { 0, 0, 2.5, 3.0 },
        { 0, 0, -2.5, -2.0 },
        { 2, 0, 0.125, 0.13 },
    };

    for (const auto& c : cases)
    {
        auto p = makeLinear (-10.0, 10.0, 0.0, c.decimals, c.flags);
        EXPECT_DOUBLE_EQ (p.roundToDecimals (c.value), c.expected) << c.value;
    }

    auto p = makeLinear (0.0, 10.0, 0.0, 1);
    EXPECT_EQ (p.valueToText (1.25), "1.3");
    // roundTo takes its decimals as an argument instead of using the parameter's own.
    EXPECT_DOUBLE_EQ (p.roundTo (2, 1.256), 1.26);
}

TEST (Parameter, VisibleRange)
{
    auto wide = makeLinear (0.0, 10.0, 5.0);
    // A visible range wider than the range is clamped to 0..10; only visibleRangeChanged is set,
    // since the value did not move.
    wide.setVisibleRange (1, -5.0, 20.0, 5.0);
    EXPECT_EQ (wide.getVisibleMinimum(), 0.0);
    EXPECT_EQ (wide.getVisibleMaximum(), 10.0);
    EXPECT_TRUE (wide.testAndClearChangeFlag (Parameter::visibleRangeChanged));
    EXPECT_FALSE (wide.isChangeFlagSet (Parameter::allConsumers));

    auto narrow = makeLinear (0.0, 10.0, 1.0);
    // Narrowing to 2..8 moves the value 1 up to 2, which sets the consumer bits, and makes 3.0 the
    // initial default.
    narrow.setVisibleRange (1, 2.0, 8.0, 3.0);
    EXPECT_EQ (narrow.getPlainValue(), 2.0);
    EXPECT_EQ (narrow.getInitialDefault(), 3.0);
    EXPECT_TRUE (narrow.isChangeFlagSet (Parameter::allConsumers));
}

TEST (Parameter, RangeAndDefaultKeepEitherThePlainValueOrThePosition)
{
    auto keepPlain = makeLinear (0.0, 10.0, 4.0);
    // With true the plain value 4 is kept and its position becomes 0.2 in 0..20; default and
    // initial default both take the new 6.
    keepPlain.setRangeAndDefault (1, true, 0.0, 20.0, 6.0);
    EXPECT_EQ (keepPlain.getPlainValue(), 4.0);
    EXPECT_FLOAT_EQ (keepPlain.getNormalisedValue(), 0.2f);
    EXPECT_EQ (keepPlain.getDefault(), 6.0);
    EXPECT_EQ (keepPlain.getInitialDefault(), 6.0);
    EXPECT_TRUE (keepPlain.isChangeFlagSet (Parameter::rangeChanged | Parameter::engineChange));

    auto keepPosition = makeLinear (0.0, 10.0, 4.0);
    // With false the position 0.4 is kept, so the value becomes 8, and the decimals change to 2.
    keepPosition.setRangeAndDefault (2, false, 0.0, 20.0, 6.0);
    EXPECT_NEAR (keepPosition.getPlainValue(), 8.0, 1e-5);   // through the single-precision position
    EXPECT_EQ (keepPosition.getDecimals(), 2);

    auto unchanged = makeLinear (0.0, 10.0, 4.0);
    // Arguments equal to the current range, default and decimals set no bit.
    unchanged.setRangeAndDefault (1, true, 0.0, 10.0, 4.0);
    EXPECT_FALSE (unchanged.isChangeFlagSet (0xffffffff));
}

TEST (Parameter, DefaultsFromPositionOrValue)
{
    auto p = makeLinear (0.0, 10.0, 4.0);
    // A default set from a position changes the default but not the initial default; setting that
    // same default again raises no defaultChanged.
    p.setDefaultNormalised (0.5f);
    EXPECT_EQ (p.getDefault(), 5.0);
    EXPECT_EQ (p.getInitialDefault(), 4.0);
    EXPECT_TRUE (p.testAndClearChangeFlag (Parameter::defaultChanged));
    p.setDefaultValue (5.0);
    EXPECT_FALSE (p.isChangeFlagSet (Parameter::defaultChanged));
}

TEST (Parameter, NiceSteps)
{
    Parameter db ("gain", {}, "dB", 1, {}, -18.0, 18.0, 0.0, 0);
    // For a 36 dB span the step is 0.5 dB, given as a fraction of the travel.
    EXPECT_FLOAT_EQ (db.getNiceStep (false), (float) (0.5 / 36.0));

    // A degenerate visible range has no step and must not hang the search.
    auto p = makeLinear (0.0, 10.0, 5.0);
    // A visible range of zero width returns step 0.
    p.setVisibleRange (1, 5.0, 5.0, 5.0);
    EXPECT_EQ (p.getNiceStep (true), 0.0f);
}

TEST (Parameter, SetFromTextStoresThePlainValueWithinTheRange)
{
    Parameter big ("id", {}, {}, 0, {}, 0.0, 100000000.0, 0.0, 0);
    // Large integers keep all digits without exponent, and getIntValue returns them exactly.
    EXPECT_TRUE (big.setFromText ("87654321"));
    EXPECT_EQ (big.getText(), "87654321");
    EXPECT_EQ (big.getIntValue(), 87654321);
    EXPECT_TRUE (big.testAndClearChangeFlag (Parameter::allConsumers));

    auto p = makeLinear (0.0, 10.0, 5.0);
    // Text above the range is clamped to the maximum; text that does not parse returns false and
    // leaves the value.
    EXPECT_TRUE (p.setFromText ("25"));
    EXPECT_EQ (p.getPlainValue(), 10.0);
    EXPECT_FALSE (p.setFromText ("abc"));
    EXPECT_EQ (p.getPlainValue(), 10.0);
}

TEST (Parameter, UnparsableTextKeepsTheCurrentValue)
{
    auto p = makeLinear (0.0, 10.0, 3.0);
    double out = -1.0;
    // On failure out receives the current value 3.0, and textToNormalised gives its position 0.3.
    EXPECT_FALSE (p.textToValue ("abc", out));
    EXPECT_EQ (out, 3.0);

    float position = -1.0f;
    EXPECT_FALSE (p.textToNormalised ("", position));
    EXPECT_FLOAT_EQ (position, 0.3f);

    // Numbers that are not finite never reach a value.
    EXPECT_FALSE (p.textToValue ("nan", out));
    EXPECT_FALSE (p.textToValue ("inf", out));
    EXPECT_FALSE (p.textToValue ("1e999", out));
}

TEST (Parameter, InvalidSentinel)
{
    // invalidParameter returns the same object on each call, with range 0..1, default 0, no flags
    // and no unit.
    auto& invalid = invalidParameter();
    EXPECT_EQ (&invalid, &invalidParameter());
    EXPECT_EQ (invalid.getName(), "invalid");
    EXPECT_EQ (invalid.getId(), "invalid");
    EXPECT_FALSE (invalid.hasShortName());
    EXPECT_EQ (invalid.getMin(), 0.0);
    EXPECT_EQ (invalid.getMax(), 1.0);
    EXPECT_EQ (invalid.getDefault(), 0.0);
    EXPECT_EQ (invalid.getFlags(), 0u);
    EXPECT_EQ (invalid.getUnit(), "");
}
