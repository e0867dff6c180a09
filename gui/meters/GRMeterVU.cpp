#include "gui/meters/GRMeterVU.h"

#include "gui/meters/MeterDrawing.h"

using meterdrawing::px;

namespace
{
    constexpr juce::uint8 ringAlpha = 0x3f;   // replaces the colour's own alpha

    float radians (float degrees) noexcept
    {
        return degrees * juce::MathConstants<float>::pi / 180.0f;
    }

    juce::Rectangle<int> pixelBounds (const juce::Path& path)
    {
        const auto b = path.getBounds();
        if (b.isEmpty())
            return {};
        const auto x0 = (int) std::floor (b.getX()), y0 = (int) std::floor (b.getY());
        return { x0, y0, (int) std::ceil (b.getRight()) - x0, (int) std::ceil (b.getBottom()) - y0 };
    }
}

GRMeterVU::Dial GRMeterVU::dial() const
{
    const auto d = (float) px (20.0f, scale), a = (float) px (63.0f, scale);
    const auto size = juce::jmax (0.0f, 2.0f * d + (float) getHeight());
    return { mirrored ? size - a - 0.5f * d : -a - 1.5f * d, -d, size };
}

juce::Point<float> GRMeterVU::pivot() const
{
    const auto box = dial();
    return { box.boxX, box.boxY + box.size / 2.0f };
}

float GRMeterVU::needleAngle (float reduction) const
{
    auto m = juce::jmin (90.0f, (90.0f / range) * reduction);
    if (reversed)
        m = 90.0f - m;
    return mirrored ? -45.0f - m : 45.0f + m;
}

juce::Path GRMeterVU::needleFor (float reduction) const
{
    const auto p = pivot();
    const auto c = (float) px (21.0f, scale), w1 = (float) px (1.6f, scale), w2 = (float) px (1.3f, scale);

    // Drawn pointing straight up from the pivot, then turned into place. The tip sits at y = 0,
    // the taper starts at y = 6, and the base has a shallow notch.
    juce::Path needle;
    needle.startNewSubPath (p.x - w1, p.y - c);
    needle.lineTo (p.x - w2, 6.0f);
    needle.lineTo (p.x, 0.0f);
    needle.lineTo (p.x + w2, 6.0f);
    needle.lineTo (p.x + w1, p.y - c);
    needle.lineTo (p.x, p.y - c - 0.4f);
    needle.closeSubPath();
    needle.applyTransform (juce::AffineTransform::rotation (radians (needleAngle (reduction)), p.x, p.y));
    return needle;
}

juce::Path GRMeterVU::peakRingFor (float peak, int element, bool stereoRings) const
{
    const auto m = juce::jmin (90.0f, (90.0f / range) * peak);
    auto from = reversed ? 90.0f : 0.0f;
    auto to = reversed ? 90.0f - m : m;
    from = mirrored ? -45.0f - from : 45.0f + from;
    to = mirrored ? -45.0f - to : 45.0f + to;

    // Channel 0 is the inner ring in stereo; one channel alone gets the wide ring.
    float inset, proportion;
    if (stereoRings && element == 0)
    {
        inset = (float) px (39.0f, scale);
        proportion = 0.65f;
    }
    else
    {
        inset = (float) px (27.0f, scale);
        proportion = stereoRings ? 0.75f : 0.51f;
    }

    const auto box = dial();
    const auto diameter = box.size - 2.0f * inset;
    juce::Path ring;
    ring.addPieSegment (box.boxX - 0.5f * box.size + inset, box.boxY + inset, diameter, diameter,
                        radians (from), radians (to), proportion);
    return ring;
}

void GRMeterVU::valuesChanged()
{
    if (! isVisible())
        return;

    juce::Rectangle<int> dirty;
    auto rebuild = [&dirty] (juce::Path& path, juce::Path fresh)
    {
        path = std::move (fresh);
        dirty = meterdrawing::unionOfAreas (dirty, pixelBounds (path));
    };

    if (isShowingStereo())
    {
        rebuild (peakArcPath1, peakRingFor (peakOr0 (0), 0, true));
        rebuild (peakArcPath2, peakRingFor (peakOr0 (1), 1, true));
        rebuild (needlePath2, needleFor (valueOr0 (1)));
        rebuild (needlePath1, needleFor (valueOr0 (0)));
    }
    else
    {
        rebuild (peakArcPath1, peakRingFor (peakOr0 (0), 0, false));
        rebuild (needlePath1, needleFor (valueOr0 (0)));
    }

    repaint (dirty);
    repaint (lastRepaintArea);
    lastRepaintArea = dirty;
}

void GRMeterVU::fillNeedle (juce::Graphics& g, const juce::Path& needle, juce::Colour colour, float reduction) const
{
    // A thin needle lying near the horizontal crosses a pixel row with dozens of edges. When the
    // region being painted is more than one rectangle, JUCE's renderer clips the needle's edge
    // table row by row, and a row that holds exactly as many edges as it has room for is copied
    // into the spare row below it with the last element overlapping (a memcpy between
    // overlapping ranges in EdgeTable::intersectWithEdgeTableLine). So the needle is filled into
    // an image of its own, whose clip is one rectangle around the whole needle, and the image is
    // drawn without rotation: its outline is a plain rectangle with two edges a row.
    const auto area = pixelBounds (needle).getIntersection (g.getClipBounds());
    if (area.isEmpty())
        return;

    // Beyond the range the needle rests at the end of the arc, brighter and paler.
    const auto beyond = (90.0f / range) * reduction > 90.0f;
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    juce::Image layer (juce::Image::ARGB,
                       juce::jmax (1, juce::roundToInt ((float) area.getWidth() * pixelScale)),
                       juce::jmax (1, juce::roundToInt ((float) area.getHeight() * pixelScale)),
                       true, juce::SoftwareImageType());
    {
        juce::Graphics layerGraphics (layer);
        layerGraphics.setColour (beyond ? colour.withMultipliedBrightness (2.0f).withMultipliedSaturation (0.5f) : colour);
        layerGraphics.fillPath (needle, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                                            .scaled (pixelScale));
    }

    g.setOpacity (1.0f);
    g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / pixelScale)
                                       .translated ((float) area.getX(), (float) area.getY()));
}

void GRMeterVU::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.setColour (colour1.withAlpha (ringAlpha));
    g.fillPath (peakArcPath1);

    if (isShowingStereo())
    {
        g.setColour (colour2.withAlpha (ringAlpha));
        g.fillPath (peakArcPath2);
        fillNeedle (g, needlePath2, colour2, valueOr0 (1));
    }

    fillNeedle (g, needlePath1, colour1, valueOr0 (0));
}
