#pragma once
// Where the product editor shows what the host tests look at and click, at each of its scales, in
// the editor's own pixels. Plain numbers: the LV2 case on lilv links nothing of JUCE.
#include <cmath>

namespace hosttest
{
/** A point of the editor. */
struct EditorPoint
{
    int x;
    int y;
};

/** A rectangle of the editor. */
struct EditorArea
{
    int x;
    int y;
    int width;
    int height;
};

/** The editor's geometry at one user-interface scale, with all six panels shown in the default
    order: compressor, peak limiter, HF limiter, clipper, output section, meter section. */
struct EditorScale
{
    float scale;
    const char* menuItem;  // how the editor's menu names the scale
    int width;
    int height;
    int toolbarHeight;

    /** A size of the editor's drawing at this scale: floor (n x scale + 0.5). */
    int u (int n) const { return (int) std::floor ((float) n * scale + 0.5f); }
    /** Left edges of the output section and the meter section (wide panels u(192), narrow u(104)). */
    int meterSectionX() const { return width - 1 - u (192); }
    int outputSectionX() const { return meterSectionX() - u (104); }
    /** The output section's drive knob with its value box. */
    EditorArea driveKnob() const { return { outputSectionX() + u (22), toolbarHeight + u (220), u (60), u (73) }; }
    /** Where a user grabs the drive knob: its middle, above the value box. */
    EditorPoint driveKnobGrip() const
    {
        const auto knob = driveKnob();
        return { knob.x + knob.width / 2, knob.y + knob.height / 2 - u (10) };
    }
    /** The meter section below its buttons: meters, scales and value boxes. */
    EditorArea meters() const { return { meterSectionX() + u (17), toolbarHeight + u (58), u (157), u (431) }; }
    /** A spot of the compressor panel's face that no control covers: clicks there reach the editor. */
    EditorPoint bareSpot() const { return { u (8), toolbarHeight + u (200) }; }
};

inline constexpr EditorScale editorScales[] = {
    { 1.0f, "100%", 977, 528, 28 },
    { 1.25f, "125%", 1221, 660, 35 },
    { 1.5f, "150%", 1465, 792, 42 },
};

/** The scale at which the editor is this wide; nullptr at a width of none. */
inline const EditorScale* editorScaleOfWidth (int width)
{
    for (const auto& row : editorScales)
        if (row.width == width)
            return &row;
    return nullptr;
}
} // namespace hosttest
