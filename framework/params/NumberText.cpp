#include "framework/params/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Longest fixed text we ever build: 309 integer digits of DBL_MAX, a sign, a point and the decimals.
constexpr int maxFixedDecimals = 17;        // more decimals than a double carries are never shown
constexpr size_t fixedBufferSize = 400;

// The raw form switches to scientific notation outside this magnitude band.
constexpr double rawScientificAbove = 1.0e6;
constexpr double rawScientificBelow = 1.0e-5;

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips leading blanks and an optional sign, as "%lf" and atoi do; returns the first character after them.
const char* skipBlanksAndSign (const char* p, const char* end, bool& negative)
{
    while (p < end && isBlank (*p))
        ++p;

    negative = false;

    if (p < end && (*p == '+' || *p == '-'))
        negative = (*p++ == '-');

    return p;
}

juce::String fromChars (const char* begin, const char* end)
{
    return juce::String (begin, (size_t) (end - begin));
}

bool isHexDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when a decimal number text that from_chars found out of range lies below the smallest
// double rather than above the largest: the power of ten of its first significant digit is
// negative. "%lf" reads such a number as zero.
bool underflows (const char* p, const char* end)
{
    constexpr juce::int64 exponentLimit = 1000000000;   // far beyond any double, small enough not to overflow
    juce::int64 integerDigits = 0, leadingFractionZeros = 0;
    bool significant = false;

    for (; p < end && isDigit (*p); ++p)
    {
        if (significant || *p != '0')
        {
            significant = true;
            ++integerDigits;
        }
    }

    if (p < end && *p == '.')
    {
        for (++p; p < end && isDigit (*p); ++p)
        {
            if (! significant && *p == '0')
                ++leadingFractionZeros;
            else
                significant = true;
        }
    }

    juce::int64 exponent = 0;

    // An exponent without digits is no part of the number, and adds nothing.
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        const char* q = p + 1;
        const bool negativeExponent = q < end && *q == '-';

        if (q < end && (*q == '+' || *q == '-'))
            ++q;

        for (; q < end && isDigit (*q); ++q)
            exponent = juce::jmin (exponentLimit, exponent * 10 + (*q - '0'));

        exponent = negativeExponent ? -exponent : exponent;
    }

    const juce::int64 magnitude = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return magnitude + exponent < 0;
}

// Scans a number as "%lf" does in the C locale (hexadecimal numbers only when allowed); numbers
// that are not finite give false.
bool scanNumber (const juce::String& text, bool allowHex, double& result)
{
    const std::string utf8 = text.toStdString();
    const char* const end = utf8.data() + utf8.size();
    bool negative = false;
    const char* p = skipBlanksAndSign (utf8.data(), end, negative);

    // from_chars would take a second sign, or the words inf and nan; "%lf" takes no second sign,
    // and a value that is not finite has no place in a parameter.
    if (p >= end || ! (isDigit (*p) || *p == '.'))
        return false;

    double value = 0.0;

    // "%lf" also reads hexadecimal numbers ("0x1.8p1"); a prefix without digits is no number.
    if (allowHex && end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        const char* digits = p + 2;

        if (! (digits < end && (isHexDigit (*digits) || (*digits == '.' && digits + 1 < end && isHexDigit (digits[1])))))
            return false;

        const auto parsed = std::from_chars (digits, end, value, std::chars_format::hex);

        if (parsed.ec != std::errc() || ! std::isfinite (value))
            return false;
    }
    else
    {
        const auto parsed = std::from_chars (p, end, value, std::chars_format::general);

        if (parsed.ec == std::errc::result_out_of_range && underflows (p, end))
            value = 0.0;
        else if (parsed.ec != std::errc() || ! std::isfinite (value))
            return false;
    }

    result = negative ? -value : value;
    return true;
}
} // namespace

juce::String NumberText::fixed (double value, int decimals)
{
    decimals = juce::jlimit (0, maxFixedDecimals, decimals);
    char buffer[fixedBufferSize];
    const auto result = std::to_chars (buffer, buffer + fixedBufferSize, value, std::chars_format::fixed, decimals);

    if (result.ec != std::errc())
        return "0";

    return fromChars (buffer, result.ptr);
}

juce::String NumberText::integer (juce::int64 value)
{
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return fromChars (buffer, result.ptr);
}

juce::int64 NumberText::roundToInt64 (double value)
{
    const double r = std::floor (value + 0.5);

    if (std::isnan (r))
        return 0;

    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;

    if (r >= limit)
        return std::numeric_limits<juce::int64>::max();

    if (r < -limit)
        return std::numeric_limits<juce::int64>::min();

    return (juce::int64) r;
}

juce::String NumberText::rounded (double value)
{
    return integer (roundToInt64 (value));
}

juce::String NumberText::raw (double value)
{
    char buffer[64];
    const char* end = buffer;
    const double magnitude = std::abs (value);

    if (! std::isfinite (value))
        return value != value ? "nan" : (value > 0 ? "inf" : "-inf");

    if (magnitude >= rawScientificAbove || (magnitude != 0.0 && magnitude <= rawScientificBelow))
        end = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::scientific).ptr;
    else if (value == std::floor (value))
        end = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, 1).ptr;
    else
        end = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed).ptr;

    return fromChars (buffer, end);
}

bool NumberText::scan (const juce::String& text, double& result)
{
    return scanNumber (text, true, result);
}

double NumberText::readRaw (const juce::String& text)
{
    // The raw form is decimal: a hexadecimal text reads as its leading "0".
    double value = 0.0;
    return scanNumber (text, false, value) ? value : 0.0;
}

int NumberText::leadingInteger (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const char* const end = utf8.data() + utf8.size();
    bool negative = false;
    const char* p = skipBlanksAndSign (utf8.data(), end, negative);

    juce::int64 value = 0;

    while (p < end && isDigit (*p))
    {
        value = juce::jmin ((juce::int64) std::numeric_limits<int>::max() + 1, value * 10 + (*p++ - '0'));
    }

    value = negative ? -value : value;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}
