#pragma once

#include <juce_core/juce_core.h>

/**
    Number texts of the value texts and configuration files.

    Every number the model writes or reads goes through here, so that a host running a
    comma-decimal locale still writes "1.3" and reads it back: nothing in here consults the
    C or C++ locale (no printf/scanf/strtod family, no streams).
*/
struct NumberText
{
    /** The value with a fixed number of decimals, as "%.*f" prints it in the C locale. */
    static juce::String fixed (double value, int decimals);

    /** The integer as "%d" prints it. */
    static juce::String integer (juce::int64 value);

    /** floor (value + 0.5) as an integer text; values beyond the int64 range are clamped, NaN gives 0. */
    static juce::String rounded (double value);

    /** The nearest int64 to floor (value + 0.5), clamped; NaN gives 0. */
    static juce::int64 roundToInt64 (double value);

    /** A raw double as the preset file's "logical" element stores it: integral values with one
        decimal ("2.0"), scientific notation from a magnitude of 1e6 up or 1e-5 down, otherwise
        the shortest text that reads back the same double. */
    static juce::String raw (double value);

    /** Scans a number from the start of the text as "%lf" does in the C locale: leading blanks,
        an optional sign, digits with an optional point and exponent, or a hexadecimal number
        ("0x1.8p1"); trailing characters are ignored, and a number too small for a double reads
        as zero. Texts that are no number, and numbers that are not finite (nan, inf, 1e999),
        give false and leave the result alone. */
    static bool scan (const juce::String& text, double& result);

    /** A raw number as the "logical" element holds it, read as a decimal number; 0 when the
        text is no number. */
    static double readRaw (const juce::String& text);

    /** The leading integer of the text as atoi reads it (0 when there is none; clamped to int). */
    static int leadingInteger (const juce::String& text);
};
