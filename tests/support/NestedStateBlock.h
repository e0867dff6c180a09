#pragma once

#include <juce_core/juce_core.h>

/** A state block in the processor's own form (JUCE's binary XML: "VC2!", the text's length, the
    text with its terminating zero) whose elements nest `depth` levels deep: far beyond any stack
    a recursive parser could use when depth is in the tens of thousands. */
inline juce::MemoryBlock nestedStateBlock (int depth)
{
    juce::MemoryOutputStream text;
    text << "<QVZVantel>";
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    text << "</QVZVantel>";

    constexpr int xmlBlockMagic = 0x21324356;
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (xmlBlockMagic);
    out.writeInt ((int) text.getDataSize());
    out.write (text.getData(), text.getDataSize());
    out.writeByte (0);
    return block;
}
