/*
 * Builds link text: a byte-wise percent-encoder for query values and a support mailto link whose
 * subject carries the encoded product name.
 */
#include "gui/editor/WebLinks.h"

namespace WebLinks
{
    juce::String percentEncode (const juce::String& text)
    {
        juce::String out;
        const auto* bytes = text.toRawUTF8();

        // Each UTF-8 byte is encoded on its own, so a two-byte letter becomes two escapes. A byte
        // below 0x10 is padded: 0x0A gives "%0A".
        for (size_t i = 0; bytes[i] != 0; ++i)
        {
            const auto c = (unsigned char) bytes[i];
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                            || c == '_' || c == '-' || c == '.' || c == '~';

            if (plain)
                out << (char) c;
            else
                out << '%' << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
        }

        return out;
    }

    juce::String supportMail (const juce::String& supportAddress, const juce::String& productName)
    {
        return "mailto:" + supportAddress + "?subject=Technical%20support%20for%20" + percentEncode (productName);
    }
}
