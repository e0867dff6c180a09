/*
 * Implements the base parameter: one value held as a plain number and as a 0..1 position, a linear
 * mapping between the two that the inverted flag can reverse, value texts, snap points and
 * pending-change bits. setPlainValue, setNormalisedValue and setFromText all end in storeValues,
 * which writes both atomics and sets change bits; each consumer later takes its own bit with
 * testAndClearChangeFlag. The getters clamp the stored value to the visible range, so narrowing
 * that range changes what readers see without rewriting the atomics. Value texts try the special
 * end and middle texts first and fall back to fixed decimals. Snap points come from a range or
 * list text, or from the same nice-step search that getNiceStep uses.
 */
#include "framework/params/Parameter.h"

#include "framework/params/NumberText.h"

#include <climits>
#include <cmath>

namespace
{
// A nice step is 1, 2, 5 or 10 times a power of ten.
constexpr double niceMultipliers[] = { 2.0, 5.0, 10.0 };

// Counts of last-decimal units that the step searches start from: the range is halved until it
// holds at most this many.
constexpr double niceStepUnits = 90.0;
// A coarser cap than niceStepUnits, so buildDefaultSnapPoints gets larger steps and fewer points:
// a 0..100 range with 0 decimals gives a step of 10.
constexpr double defaultSnapUnits = 15.0;

// Negative exponents give fractions, e.g. -1 gives 0.1, which niceStepSize needs for spans below
// one unit.
double powerOfTen (int exponent)
{
    return std::pow (10.0, (double) exponent);
}

// Appends the points of a stepped walk through positions a..b, stopping when a step does not
// move forward (a zero or negative step, or one lost in single-precision rounding) or the
// array is full, so that a hand-edited snap text can never hang the caller.
template <typename ToPlain>
void walkPositions (float a, float b, float step, juce::Array<double>& points, ToPlain&& toPlain)
{
    // Written as a negated comparison so that a NaN end also adds nothing, as does a reversed
    // pair, e.g. when the inverted flag puts the start's position above the end's.
    if (! (b >= a))
        return;

    for (float x = a; x <= b && points.size() < Parameter::maxSnapPoints;)
    {
        points.add (toPlain (x));
        const float next = x + step;

        if (! (next > x))
            break;

        x = next;
    }
}
} // namespace

Parameter::Parameter (const juce::String& name, const juce::String& idText, const juce::String& unitText,
                      int decimalsCount, const juce::String& specialText,
                      double minimumValue, double maximumValue, double defaultPlain, juce::uint32 flagWord)
{
    // Kinds built on this class overwrite typeName in their own constructors, and getTypeName
    // reports whatever was stored last.
    typeName = "Parameter";
    longName = name.upToFirstOccurrenceOf ("|", false, false);
    shortName = name.containsChar ('|') ? name.fromFirstOccurrenceOf ("|", false, false) : juce::String();
    // The fallback id is the whole name text, "|" and short name included.
    id = idText.isEmpty() ? name : idText;
    unit = unitText;

    minimum = minimumValue;
    maximum = maximumValue;
    visibleMinimum = minimumValue;
    visibleMaximum = maximumValue;
    // The arithmetic midpoint; findSpecialText shows middleText only for a value exactly equal to
    // it.
    middle = (minimumValue + maximumValue) / 2.0;

    defaultValue = defaultPlain;
    initialDefault = defaultPlain;
    decimals = decimalsCount;
    flags = flagWord;

    // Only the live value is clamped; the defaults keep what was given.
    plainValue = defaultPlain < minimum ? minimum : (defaultPlain > maximum ? maximum : defaultPlain);

    if (specialText.isNotEmpty())
    {
        // Quoted tokens may hold a "|"; all tokens are kept in specialTexts even when they are not
        // used as end texts.
        specialTexts.addTokens (specialText, "|", "\"");

        switch (specialTexts.size())
        {
            case 1: minimumText = specialTexts[0]; break;
            case 2: minimumText = specialTexts[0]; maximumText = specialTexts[1]; break;
            case 3: minimumText = specialTexts[0]; middleText = specialTexts[1]; maximumText = specialTexts[2]; break;
            default: break;   // four or more tokens are an item list, not end texts
        }
    }

    // No consumer has a pending bit until the first write after construction.
    changeBits = 0;
    // At this point the visible range equals the full range, so the clamped plain value is the
    // clamped default, and the position matches it.
    normalisedValue = toNormalised (getPlainValue());
}

juce::String Parameter::getTypeName() const    { return typeName; }
juce::String Parameter::getName() const        { return longName; }
bool Parameter::hasShortName() const           { return shortName.isNotEmpty(); }
juce::String Parameter::getShortName() const   { return shortName; }
juce::String Parameter::getId() const          { return id; }
juce::String Parameter::getUnit() const        { return unit; }
juce::uint32 Parameter::getFlags() const       { return flags; }

float Parameter::getNormalisedValue() const
{
    // The visible bounds are mapped to positions, and min/max puts them in order because the
    // inverted flag reverses them: with range 0..10 inverted and visible range 2..8, the positions
    // are 0.8 and 0.2, so the returned position is clamped to 0.2..0.8.
    const float a = toNormalised (visibleMinimum);
    const float b = toNormalised (visibleMaximum);
    const float lo = std::min (a, b);
    const float hi = std::max (a, b);
    return std::min (hi, std::max (lo, normalisedValue.load()));
}

void Parameter::storeValues (bool force, double plain, float position, juce::uint32 bits)
{
    // Both values are compared so that an unforced write equal to what is stored sets no bits and
    // wakes no consumer.
    if (! force && position == normalisedValue.load() && plain == plainValue.load())
        return;

    normalisedValue = position;
    plainValue = plain;
    setChangeFlag (bits);
}

void Parameter::setNormalisedValue (bool force, juce::uint32 bits, float value)
{
    storeValues (force, toPlain (value), value, bits);
}

double Parameter::niceStepSize (double span, int decimalsCount, double maxUnits)
{
    // The span is counted in units of the last decimal and halved until it holds at most maxUnits
    // units. For span 100, 1 decimal and 90 units: 1000, 500, 250, 125, 62.5; then e = 100 / 62.5
    // = 1.6, which is nearest to 2, so the step is 2.
    double units = powerOfTen (decimalsCount) * span;

    while (units > maxUnits)
        units *= 0.5;

    double e = std::abs (span) / units;

    // A degenerate or reversed range has no step; the loops below would never end on it.
    if (! (e > 0.0) || ! std::isfinite (e))
        return 0.0;

    // Normalises e into 1..10 and keeps the power of ten in p, so e = 0.2 becomes 2 with p = -1.
    int p = 0;

    while (e >= 10.0) { e /= 10.0; ++p; }
    while (e < 1.0)   { e *= 10.0; --p; }

    double m = 1.0;
    double best = std::abs (e - 1.0);

    for (const double candidate : niceMultipliers)
    {
        if (std::abs (e - candidate) < best)
        {
            best = std::abs (e - candidate);
            m = candidate;
        }
    }

    return powerOfTen (p) * m;
}

float Parameter::getNiceStep (bool visible) const
{
    const double span = visible ? visibleMaximum - visibleMinimum : maximum - minimum;
    const double step = niceStepSize (span, decimals, niceStepUnits);

    if (step == 0.0)
        return 0.0f;

    // The plain step as a fraction of the span. For the visible case it is rescaled to the full
    // range's positions: full range 0..100, visible 0..10 and 1 decimal give a step of 0.2, so 0.2
    // / 10 × 10 / 100 = 0.002.
    double result = step / span;

    if (visible)
        result *= (visibleMaximum - visibleMinimum) / (maximum - minimum);

    return (float) result;
}

double Parameter::roundToDecimals (double value) const
{
    return roundTo (decimals, value);
}

double Parameter::roundTo (int decimalsCount, double value) const
{
    if ((flags & noRounding) != 0)
        return value;

    const double scale = powerOfTen (decimalsCount);
    // Rounds halves upward: 1.237 at 2 decimals gives floor (124.2) / 100 = 1.24, and -1.5 at 0
    // decimals gives -1.
    return std::floor (value * scale + 0.5) / scale;
}

int Parameter::getNumSteps() const
{
    return 0;
}

void Parameter::setRangeAndDefault (int decimalsCount, bool keepPlainValue, double lo, double hi, double def)
{
    // Compares against initialDefault, not defaultValue, so a default changed later through
    // setDefaultValue does not count as a difference here.
    if (lo == minimum && hi == maximum && def == initialDefault && decimalsCount == decimals)
        return;

    if (keepPlainValue)
    {
        // setRange also resets the visible range, so the kept plain value is clamped to the new
        // full range before its position is recomputed.
        setRange (lo, hi);
        decimals = decimalsCount;
        normalisedValue = toNormalised (getPlainValue());
        setChangeFlag (allConsumers);
    }
    else
    {
        // The position must be read before setRange, because it is clamped against the visible
        // range of the old mapping; the plain value is then derived from it under the new mapping.
        const float position = getNormalisedValue();
        setRange (lo, hi);
        decimals = decimalsCount;
        setNormalisedValue (true, allConsumers, position);
    }

    // Both defaults are replaced, so a reset after this call goes to def.
    defaultValue = def;
    initialDefault = def;
    setChangeFlag (rangeChanged);
}

void Parameter::setVisibleRange (int decimalsCount, double lo, double hi, double initialDefaultValue)
{
    const double plainBefore = getPlainValue();
    const float positionBefore = getNormalisedValue();

    // The visible range can only narrow the full range; a bound outside it is cut back to minimum
    // or maximum.
    visibleMinimum = std::max (minimum, lo);
    visibleMaximum = std::min (maximum, hi);
    initialDefault = initialDefaultValue;
    decimals = decimalsCount;
    setChangeFlag (visibleRangeChanged);

    // The getters clamp to the visible range, so narrowing it can change what consumers read even
    // though the stored atomics are untouched; in that case every consumer's bit is set.
    if (getPlainValue() != plainBefore || getNormalisedValue() != positionBefore)
        setChangeFlag (allConsumers);
}

void Parameter::setRange (double lo, double hi)
{
    minimum = lo;
    maximum = hi;
    visibleMinimum = lo;
    visibleMaximum = hi;
}

void Parameter::setPlainValue (bool force, double value)
{
    storeValues (force, value, toNormalised (value), allConsumers);
}

double Parameter::getDisplayValue() const  { return roundToDecimals (getPlainValue()); }
// The rounded display value is clamped to the int range before conversion, so a huge value gives
// INT_MAX rather than overflowing.
int Parameter::getIntValue() const         { return (int) juce::jlimit<juce::int64> (INT_MIN, INT_MAX, NumberText::roundToInt64 (getDisplayValue())); }
bool Parameter::getBoolValue() const       { return getPlainValue() >= 0.5; }

double Parameter::getPlainValue() const
{
    // The stored value may lie outside the visible range after setPlainValue or setVisibleRange;
    // readers see it clamped, e.g. 9 reads as 8 with a visible range of 2..8.
    return std::min (visibleMaximum, std::max (visibleMinimum, plainValue.load()));
}

// These compare against the full range, so a value held at a higher visible minimum does not count
// as at the minimum.
bool Parameter::isAtMin() const                     { return minimum >= getPlainValue(); }
bool Parameter::isAtMax() const                     { return getPlainValue() >= maximum; }
bool Parameter::isAtMinValue (double value) const   { return minimum >= value; }
bool Parameter::isAtMaxValue (double value) const   { return value >= maximum; }
double Parameter::getMin() const                    { return minimum; }
double Parameter::getMax() const                    { return maximum; }
double Parameter::getDefault() const                { return defaultValue; }

void Parameter::setDefaultNormalised (float value)
{
    setDefaultValue (toPlain (value));
}

void Parameter::setDefaultValue (double value)
{
    if (value != defaultValue)
    {
        defaultValue = value;
        setChangeFlag (defaultChanged);
    }
}

// Rounds halves upward, like roundTo at 0 decimals: 2.5 gives 3 and -2.5 gives -2.
int Parameter::getIntMin() const      { return (int) std::floor (minimum + 0.5); }
int Parameter::getIntMax() const      { return (int) std::floor (maximum + 0.5); }
int Parameter::getIntDefault() const  { return (int) std::floor (defaultValue + 0.5); }

juce::String Parameter::getText() const          { return valueToText (getPlainValue()); }
juce::String Parameter::getTextWithUnit() const  { return valueToTextWithUnit (getPlainValue()); }

bool Parameter::setFromText (const juce::String& text)
{
    double value = 0.0;

    if (! textToValue (text, value))
        return false;

    // Stored as the plain value itself rather than through the single-precision position, so a
    // value written to a file and read back is the same value (an id of 87654321 stays 87654321).
    setPlainValue (true, std::min (maximum, std::max (minimum, value)));
    return true;
}

double Parameter::toPlain (float normalised) const
{
    // With the inverted flag set on range 0..10, position 0.25 gives t = 0.75 and a plain value of
    // 7.5.
    const double t = (flags & inverted) != 0 ? 1.0 - (double) normalised : (double) normalised;

    // Positions at or past the ends return the exact bounds, free of rounding from the
    // interpolation.
    if (t <= 0.0) return minimum;
    if (t >= 1.0) return maximum;

    return minimum + t * (maximum - minimum);
}

float Parameter::toNormalised (double plain) const
{
    // Plain values outside the range give the end positions 0 or 1, never positions past them.
    const double v = std::min (maximum, std::max (minimum, plain));
    const double t = (v - minimum) / (maximum - minimum);
    return (float) ((flags & inverted) != 0 ? 1.0 - t : t);
}

juce::String Parameter::getTextForNormalised (float normalised) const
{
    return valueToText (toPlain (normalised));
}

juce::String Parameter::getTextForNormalisedWithUnit (float normalised) const
{
    return valueToTextWithUnit (toPlain (normalised));
}

bool Parameter::findSpecialText (double value, bool withMiddle, juce::String& text) const
{
    // The end texts are checked before the middle text, so a range whose middle equals an end
    // shows the end text.
    if (value <= minimum && minimumText.isNotEmpty())       text = minimumText;
    else if (value >= maximum && maximumText.isNotEmpty())  text = maximumText;
    else if (withMiddle && value == middle && middleText.isNotEmpty()) text = middleText;
    else return false;

    return true;
}

bool Parameter::findEndText (double value, juce::String& text) const
{
    if (minimumText.isNotEmpty() && isAtMinValue (value))       text = minimumText;
    else if (maximumText.isNotEmpty() && isAtMaxValue (value))  text = maximumText;
    else return false;

    return true;
}

bool Parameter::matchSpecialText (const juce::String& text, bool withMiddle, double& out) const
{
    // The value stored for a matched text is the exact bound or midpoint, e.g. typing "off" in any
    // case for a minimum text "Off" gives the minimum.
    if (minimumText.isNotEmpty() && text.equalsIgnoreCase (minimumText))                    out = minimum;
    else if (maximumText.isNotEmpty() && text.equalsIgnoreCase (maximumText))               out = maximum;
    else if (withMiddle && middleText.isNotEmpty() && text.equalsIgnoreCase (middleText))   out = middle;
    else return false;

    return true;
}

juce::String Parameter::valueToText (double value) const
{
    juce::String special;

    if (findSpecialText (value, true, special))
        return special;

    // With decimals set, the number is rounded before formatting, so 1.237 at 2 decimals gives the
    // text of 1.24.
    if (decimals != 0)
        return NumberText::fixed (roundToDecimals (value), decimals);

    return NumberText::rounded (value);
}

bool Parameter::findTextWithoutUnit (double value, juce::String& text) const
{
    if (unit.isEmpty())
    {
        text = valueToText (value);
        return true;
    }

    // With a unit, only the end texts stand alone, e.g. "Off" instead of "Off dB"; other values,
    // the middle included, get the unit appended by valueToTextWithUnit.
    return findEndText (value, text);
}

double Parameter::guessThousandfold (double number) const
{
    const double thousandfold = number * 1000.0;
    // For a range of 20..20000, a typed 2 becomes 2000, while 0.01 stays 0.01 because its
    // thousandfold (10) lies below the range.
    return number < minimum && thousandfold >= minimum && thousandfold <= maximum ? thousandfold : number;
}

juce::String Parameter::valueToTextWithUnit (double value) const
{
    juce::String text;

    if (findTextWithoutUnit (value, text))
        return text;

    return valueToText (value) + " " + unit;
}

bool Parameter::textToValue (const juce::String& text, double& out) const
{
    out = getPlainValue();
    double number = 0.0;

    // Commas are read as decimal points, so "1,5" parses as 1.5; a text that is not a number falls
    // through to the special texts.
    if (NumberText::scan (text.replaceCharacter (',', '.'), number))
    {
        out = number;
        return true;
    }

    return matchSpecialText (text, true, out);
}

bool Parameter::textToValueInteractive (const juce::String& text, double& out) const
{
    return textToValue (text, out);
}

bool Parameter::textToNormalised (const juce::String& text, float& out) const
{
    double value = 0.0;
    const bool parsed = textToValue (text, value);
    // The position is set even when parsing fails; then it is the position of the current plain
    // value, which textToValue left in value.
    out = toNormalised (value);
    return parsed;
}

bool Parameter::textToNormalisedInteractive (const juce::String& text, float& out) const
{
    double value = 0.0;
    const bool parsed = textToValueInteractive (text, value);
    out = toNormalised (value);
    return parsed;
}

bool Parameter::isChangeFlagSet (juce::uint32 bits) const
{
    return (changeBits.load() & bits) != 0;
}

bool Parameter::testAndClearChangeFlag (juce::uint32 bits)
{
    // fetch_and returns the word before clearing, so only the requested bits are cleared: with 0x3
    // pending, clearing 0x1 returns true and leaves 0x2 for the editor.
    return (changeBits.fetch_and (~bits) & bits) != 0;
}

void Parameter::setChangeFlag (juce::uint32 bits)
{
    changeBits.fetch_or (bits);
}

void Parameter::buildDefaultSnapPoints()
{
    const double span = maximum - minimum;
    const double step = niceStepSize (span, decimals, defaultSnapUnits);
    // The step as a fraction of the whole position range: a step of 10 over a span of 100 gives d
    // = 0.1, so positions 0, 0.1, … up to 1 are formatted.
    const double d = step != 0.0 ? 1.0 / (span / step) : 0.0;

    juce::StringArray texts;

    for (double x = 0.0; x <= 1.0 && texts.size() < maxSnapPoints; x += d)
    {
        texts.add (getTextForNormalised ((float) x));

        // A zero step would repeat position 0 forever, so the list then holds only the minimum's
        // text.
        if (! (d > 0.0))
            break;
    }

    // The points go through the texts and the list parser, so each point is the value as displayed
    // and parsed, not the raw position.
    setSnapPointsFromText (texts.joinIntoString (","));
}

bool Parameter::isLinear() const
{
    return true;
}

double Parameter::getInitialDefault() const
{
    return initialDefault;
}

void Parameter::setSnapPointsFromText (const juce::String& text)
{
    juce::Array<double> points;

    if (text.startsWithChar (':'))
    {
        juce::StringArray tokens;
        tokens.addTokens (text.substring (1), ":", "\"");

        // Pads missing fields so that ":10" reads as start 10 with the visible maximum as end and
        // the default rule.
        while (tokens.size() < 3)
            tokens.add ({});

        double start = visibleMinimum, end = visibleMaximum, parsed = 0.0;

        if (tokens[0].isNotEmpty() && textToValue (tokens[0], parsed))
            start = parsed;

        if (tokens[1].isNotEmpty() && textToValue (tokens[1], parsed))
            end = parsed;

        const juce::String rule = tokens[2];
        double step = 1.0;
        int count = 10;
        bool byPosition = false, linearStepping = false;

        if (rule.isNotEmpty())
        {
            // A rule ending in S divides the position range into that many equal parts (10 when no
            // count is read); one ending in L steps linearly in plain units by its leading number;
            // any other rule gives a step in the kind's own mapping. A step of 0 falls back to 1.
            if (rule.endsWithChar ('S'))
            {
                byPosition = true;
                count = NumberText::leadingInteger (rule);

                if (count == 0)
                    count = 10;
            }
            else
            {
                linearStepping = rule.endsWithChar ('L');
                const double leading = NumberText::readRaw (rule);

                if (leading != 0.0)
                    step = leading;
            }
        }

        const auto plainOf = [this] (float x) { return toPlain (x); };

        if (byPosition)
        {
            const float a = toNormalised (start), b = toNormalised (end);
            walkPositions (a, b, (b - a) / (float) count, points, plainOf);
        }
        else if (linearStepping || isLinear())
        {
            // ":0:100:25" on a linear parameter gives 0, 25, 50, 75 and 100; the loop stops early
            // on a step that does not move forward or at maxSnapPoints.
            if (end >= start)
            {
                for (double v = start; v <= end && points.size() < maxSnapPoints;)
                {
                    points.add (v);
                    const double next = v + step;

                    if (! (next > v))
                        break;

                    v = next;
                }
            }
        }
        else
        {
            // The step has its plain size at the start and the same position size everywhere else.
            const float a = toNormalised (start), b = toNormalised (end);
            walkPositions (a, b, toNormalised (start + step) - a, points, plainOf);
        }
    }
    else
    {
        juce::StringArray tokens;
        tokens.addTokens (text, ",", "\"");

        for (int i = 0; i < tokens.size(); ++i)
        {
            double value = 0.0;

            if (! textToValue (tokens[i], value))
                continue;

            // Lists that do not start at the minimum get it prepended, and the check after the
            // loop appends the maximum, so "10,50" on a 0..100 range gives 0, 10, 50 and 100.
            if (i == 0 && value != getMin())
                points.add (getMin());

            points.add (value);
        }

        if ((points.isEmpty() ? 0.0 : points.getLast()) != getMax())
            points.add (getMax());
    }

    // The new points replace the old in one swap; a text that yields no points still replaces
    // them.
    snapPoints.swapWith (points);
}

Parameter& invalidParameter()
{
    // Built once on first call and shared by every caller, so a write to it is seen by all later
    // lookups that return it.
    static Parameter sentinel ("invalid", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0);
    return sentinel;
}
