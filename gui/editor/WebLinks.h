#pragma once

#include <juce_core/juce_core.h>

/** The text rules for the links the editor builds from the product's addresses. */
namespace WebLinks
{
    /** The text as one query value: letters, digits and _ - . ~ stay, every other byte of its
        UTF-8 form becomes % and two upper-case hexadecimal digits (a space is "%20": mail
        clients read '+' literally). */
    juce::String percentEncode (const juce::String& text);

    /** A new e-mail to a support address whose subject names the product. */
    juce::String supportMail (const juce::String& supportAddress, const juce::String& productName);
}
