#pragma once

#include <juce_core/juce_core.h>

/** The maker's addresses that the editor opens, and the text rules for links built from them. */
namespace WebLinks
{
    inline constexpr const char* productPage = "https://orvane.com/products/qvz-vantel";
    inline constexpr const char* manual = "https://orvane.com/products/qvz-vantel/manual";
    inline constexpr const char* videoTutorial = "https://orvane.com/products/qvz-vantel/video";
    inline constexpr const char* bugReport = "https://orvane.com/support/report-a-bug";
    inline constexpr const char* facebookPage = "https://www.facebook.com/orvane";
    inline constexpr const char* twitterPage = "https://twitter.com/orvane";
    inline constexpr const char* supportAddress = "support@orvane.com";

    /** The text as one query value: letters, digits and _ - . ~ stay, every other byte of its
        UTF-8 form becomes % and two upper-case hexadecimal digits (a space is "%20": mail
        clients read '+' literally). */
    juce::String percentEncode (const juce::String& text);

    /** A new e-mail to the support address whose subject names the product. */
    juce::String supportMail (const juce::String& productName);
}
