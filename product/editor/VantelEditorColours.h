#pragma once

#include <cstdint>

/** The product editor's accent colours, shared by the panels that draw with them. */
namespace VantelEditorColours
{
    /** The loudness meters and the gain-reduction groups of the dynamics modules. */
    constexpr std::uint32_t loudnessBlue = 0xff50bfef;
    /** An over: the output's gain-reduction group and the level meter's overs. */
    constexpr std::uint32_t overRed = 0xffff004d;
}
