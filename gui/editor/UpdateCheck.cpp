/*
 * Reads the update service's base URL and the last seen version from the product settings through
 * StateController, builds the version request from them, and compares a stored version with the
 * built-in one. Version texts are split at dots and compared part by part by each part's leading
 * integer.
 */
#include "gui/editor/UpdateCheck.h"

#include "framework/params/StateController.h"
#include "gui/editor/WebLinks.h"

namespace UpdateCheck
{
namespace
{
    constexpr const char* serviceElement = "update_service";
    constexpr const char* serviceAttribute = "url";

    /** The leading decimal integer of a text, 0 when it has none. */
    juce::int64 leadingInteger (const juce::String& part)
    {
        juce::int64 value = 0;

        // Reading stops at the first non-digit or once the value reaches 10^12, so a long digit
        // run cannot overflow int64. For example, "12rc" gives 12 and "rc1" gives 0.
        for (auto p = part.getCharPointer(); p.isDigit() && value < 1000000000000LL; ++p)
            value = value * 10 + (*p - '0');

        return value;
    }

    juce::StringArray parts (const juce::String& version)
    {
        juce::StringArray result;

        // An empty version gives no parts, so compare() then returns the built-in version with no
        // update.
        if (version.isNotEmpty())
            result.addTokens (version, ".", {});

        return result;
    }
}

juce::String readServiceUrl (StateController& controller, const juce::String& defaultServiceUrl)
{
    juce::String stored;

    // When nothing is stored, the default is written back, so the settings hold it from then on.
    if (! controller.readSetting (serviceElement, serviceAttribute, {}, stored))
    {
        controller.writeSetting (serviceElement, serviceAttribute, defaultServiceUrl);
        return defaultServiceUrl;
    }

    stored = stored.trim();
    const bool web = stored.startsWithIgnoreCase ("https://") || stored.startsWithIgnoreCase ("http://");
    return web ? stored.trimCharactersAtEnd ("/") : defaultServiceUrl;
}

bool isVersionText (const juce::String& text)
{
    // An empty text fails the digit test on its first character.
    return text.length() <= maxVersionLength && juce::CharacterFunctions::isDigit (text[0])
        && text.containsOnly ("0123456789.");
}

juce::String readStoredVersion (StateController& controller)
{
    juce::String stored;
    controller.readSetting ("last_update_check", "version", {}, stored);
    return isVersionText (stored) ? stored : juce::String();
}

juce::String requestUrl (const juce::String& serviceUrl, const juce::String& productDisplayName)
{
    return serviceUrl + "/api/version.php?p=" + WebLinks::percentEncode (productDisplayName);
}

Comparison compare (const juce::String& storedVersion, const juce::String& builtInVersion)
{
    const auto stored = parts (storedVersion);
    const auto builtIn = parts (builtInVersion);
    // Only the stored parts are walked, and a missing built-in part counts as 0. The first
    // differing part decides. Stored "1.2.10" against "1.2.9" gives true with "1.2.10". Stored
    // "1.2" against "1.2.3" runs out of parts, so it gives false with the built-in version.
    Comparison result { false, builtInVersion };

    for (int i = 0; i < stored.size(); ++i)
    {
        const auto a = leadingInteger (stored[i]);
        const auto b = i < builtIn.size() ? leadingInteger (builtIn[i]) : 0;

        if (a != b)
            return { a > b, storedVersion };
    }

    return result;
}
}
