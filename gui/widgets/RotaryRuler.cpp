/*
 * resized lays out a square drawing box: centred across the width, shrunk to fixedDiameter when
 * that is smaller, and inset by a scaled margin. paint draws everything from that box: numTicks +
 * 1 short ticks under a horizontal gradient, long ticks at both ends and optionally at
 * markerValue, and an optional dark ring. Each set of ticks is drawn first as a shadow shifted by
 * the scale, then in the light colour. Angles are degrees clockwise from 12 o'clock, converted to
 * radians for Path::addPieSegment.
 */
#include "gui/widgets/RotaryRuler.h"

namespace
{
    float radians (float degrees) noexcept
    {
        return degrees * juce::MathConstants<float>::pi / 180.0f;
    }

    juce::Colour faint (juce::Colour c)
    {
        // Keeps ten per cent of the colour's own alpha: 0xdd, which is 221, becomes 22.
        return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (c.getAlpha() * 0.1f)));
    }
}

RotaryRuler::RotaryRuler()
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

float RotaryRuler::tickHalfWidthBase (float side, float rulerScale) noexcept
{
    const auto unscaled = side / rulerScale;
    // The thresholds apply to the side at scale 1: a 100-pixel box at scale 1.25 is 80 unscaled,
    // so it takes 0.046.
    return unscaled < 60.0f ? 0.0644f : (unscaled < 80.0f ? 0.0552f : 0.046f);
}

void RotaryRuler::paint (juce::Graphics& g)
{
    const auto s = scale;
    const auto d = tickHalfWidthBase (boxSize, s);
    const auto t = 0.4f * d;

    juce::Path ticks;
    for (int i = 0; i <= numTicks; ++i)
    {
        // With the defaults, 264 / 48 gives 5.5 degrees per step, so tick i sits at i × 5.5 − 132
        // degrees.
        const auto a = radians ((float) i * sweepAngle / (float) numTicks + startAngle);
        // An inner proportion of 0.904 makes each tick a wedge over the outer 9.6 % of the radius.
        ticks.addPieSegment (boxX, boxY, boxSize, boxSize, a - t, a + t, 0.904f);
    }

    auto light1 = lightColour, light2 = lightColour, shadow1 = shadowColour, shadow2 = shadowColour;
    // The gradient runs from boxX to boxX + boxSize. Mode 0 makes the left end faint so the ticks
    // brighten to the right; mode 1 makes the right end faint.
    if (fadeMode == 0)
    {
        light1 = faint (lightColour);
        shadow1 = faint (shadowColour);
    }
    else if (fadeMode == 1)
    {
        light2 = faint (lightColour);
        shadow2 = faint (shadowColour);
    }

    g.setGradientFill (juce::ColourGradient (shadow1, boxX, boxY, shadow2, boxX + boxSize, boxY, false));
    // The shadow is shifted s pixels right and down beneath the light ticks.
    g.fillPath (ticks, juce::AffineTransform::translation (s, s));
    g.setGradientFill (juce::ColourGradient (light1, boxX, boxY, light2, boxX + boxSize, boxY, false));
    g.fillPath (ticks);

    // The long ticks reach a little further out than the others.
    const auto longHalf = 0.6f * d;
    // The box grows by half a scale on each side, so the long ticks reach a little past the short
    // ones.
    const auto grownX = boxX - s * 0.5f, grownY = boxY - s * 0.5f;
    const auto grownSide = juce::jmax (boxSize + s, 0.0f);
    juce::Path longTicks;
    auto addLongTick = [&] (float degrees)
    {
        const auto a = radians (degrees);
        longTicks.addPieSegment (grownX, grownY, grownSide, grownSide, a - longHalf, a + longHalf, 0.88f);
    };
    addLongTick (startAngle);
    addLongTick (startAngle + sweepAngle);
    if (markerValue > 0.0f)
        addLongTick (startAngle + (markerValue - rangeStart) * sweepAngle / (rangeEnd - rangeStart));

    g.setColour (shadowColour);
    g.fillPath (longTicks, juce::AffineTransform::translation (s, s));
    g.setColour (lightColour);
    g.fillPath (longTicks);

    if (showRing)
    {
        const auto inset = 7.0f * s;
        const auto side = juce::jmax (boxSize - 14.0f * s, 0.0f);
        juce::Path ring;
        ring.addPieSegment (boxX + inset, boxY + inset, side, side,
                            radians (startAngle - 5.0f), radians (startAngle + sweepAngle + 5.0f), 0.79f);
        g.setColour (juce::Colour (0x44000000));
        g.fillPath (ring);
    }
}

void RotaryRuler::resized()
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    auto side = juce::jmin (width, height);
    // A wide component centres the square: width 120 and height 80 give left = (120.5 − 80) / 2 =
    // 20.25.
    auto left = width > height ? (width + 0.5f - height) * 0.5f : 0.0f;

    if (fixedDiameter > 0.0f && fixedDiameter < side)
    {
        // The extra offset keeps a fixed diameter centred, truncated to whole pixels: side 80 and
        // diameter 60 add 10.
        left += (float) (int) ((side - fixedDiameter) * 0.5f + 0.5f);
        side = fixedDiameter;
    }

    const auto margin = scale * marginFactor;
    boxX = left + margin;
    boxY = margin;
    // The side is clamped to zero when the margins exceed it.
    boxSize = juce::jmax (side - 2.0f * margin, 0.0f);
}
