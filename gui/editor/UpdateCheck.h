#pragma once

#include <juce_core/juce_core.h>


class StateController;

/**
    The update check's rules, apart from the editor so that they are plain functions: where the
    version service is asked, and how a stored version compares with the built-in one. The
    product's name and its default service come from the product (`ProductLinks`).
*/
namespace UpdateCheck
{
    /** The service's base URL: "update_service"/"url" of the product file when it is an http or
        https address, else the product's default service (written back when nothing is stored). */
    juce::String readServiceUrl (StateController& controller, const juce::String& defaultServiceUrl);

    /** The request: the base URL, "/api/version.php" and "p" = the product's display name,
        percent-encoded (letters, digits and _ - . ~ stay). */
    juce::String requestUrl (const juce::String& serviceUrl, const juce::String& productDisplayName);

    /** Longest version text taken from the service or the product file. */
    inline constexpr int maxVersionLength = 32;

    /** True for a version text: a digit, then digits and dots, at most maxVersionLength
        characters. Nothing else the service sends is stored or shown. */
    bool isVersionText (const juce::String& text);

    /** [last_update_check] version when it is a version text; empty when it is absent or is
        anything else (a value stored by an older release that took any reply). */
    juce::String readStoredVersion (StateController& controller);

    /** The comparison of a stored version with the built-in one. */
    struct Comparison
    {
        bool updateAvailable = false;
        juce::String latestVersion;
    };

    /** Part by part, by the leading integer of each part; a stored version with fewer parts than
        the built-in one is never newer. */
    Comparison compare (const juce::String& storedVersion, const juce::String& builtInVersion);
}
