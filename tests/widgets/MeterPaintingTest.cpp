// The meters painted at the three interface scales, fed with the values of a short loudness
// programme and a gain-reduction sweep, compared with golden pictures; and pixel probes for the
// figures that decide a meter's reading (over colours, ceilings, target arrows).
#include "GuiTestSupport.h"
#include "WidgetEvents.h"

#include "gui/meters/GRMeterBackground.h"
#include "gui/meters/GRMeterScaleVU.h"
#include "gui/meters/GRMeterVU.h"
#include "gui/meters/Histogram.h"
#include "gui/meters/LevelMeterComponent.h"
#include "gui/meters/LevelMeterScale.h"
#include "gui/meters/LoudnessMeter.h"
#include "gui/meters/LoudnessMeterScale.h"
#include "gui/meters/ValueBoxBackground.h"
#include "gui/meters/ValueBoxEBU.h"
#include "gui/meters/ValueBoxPeak.h"

#include "PaintingScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using paintingscales::scaleName;
    using paintingscales::scaled;
    using paintingscales::scales;

    /** A panel that paints the meter section's dark ground behind its children, as the editor does. */
    struct MeterPanel : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1d1f)); }
    };

    const juce::Colour pcm (0xff3fa9f5), truePeak (0xff9ad66b), over (0xffff3b30), loudness (0xfff5a623), lra (0xff7f8cff);

    /** A meter section's level column: the meter and its scale at a scale, showing a passage a
        little louder than its ceilings. */
    struct LevelSection : MeterPanel
    {
        LevelMeterComponent meter;
        LevelMeterScale ruler;

        explicit LevelSection (float s)
        {
            for (auto* c : { (ScalableComp*) &meter, (ScalableComp*) &ruler })
            {
                c->setScale (s);
                addAndMakeVisible (c);
            }
            ruler.minDb = meter.minDb = -30.0f;
            ruler.maxDb = meter.maxDb = 6.0f;
            ruler.range = meter.range = 36.0f;
            meter.pcmColour = pcm;
            meter.truePeakColour = truePeak;
            meter.pcmOverColour = meter.truePeakOverColour = over;
            meter.pcmCeiling = -1.0;
            meter.truePeakCeiling = -1.5;

            setSize (scaled (90, s), scaled (300, s));
            ruler.setBounds (0, 0, scaled (34, s), getHeight());
            meter.insetTop = meter.insetBottom = 10.0f;
            meter.setBounds (scaled (36, s), 0, scaled (51, s), getHeight());

            const float levels[] = { -3.2f, -4.1f, -0.6f, -2.0f, -2.8f, -3.6f, -0.4f, -1.1f };
            for (int i = 0; i < 8; ++i)
                meter.setValue (i, levels[i]);
        }
    };

    /** The loudness column: meter with its loudness range and the scale, relative to a -14 LUFS
        target, with the momentary loudness of a pop passage near the target. */
    struct LoudnessSection : MeterPanel
    {
        LoudnessMeter meter;
        LoudnessMeterScale ruler;

        explicit LoudnessSection (float s, float current = -14.6f)
        {
            for (auto* c : { (MeterBase*) &meter, (MeterBase*) &ruler })
            {
                c->setScale (s);
                addAndMakeVisible (c);
            }
            meter.colour = loudness;
            meter.lraColour = lra;
            for (auto* m : { &meter, (LoudnessMeter*) &ruler })
                m->setScaleMode (0, 1, -14.0);

            setSize (scaled (90, s), scaled (300, s));
            ruler.insetTop = ruler.insetBottom = meter.insetTop = meter.insetBottom = (float) scaled (10, s);
            ruler.setBounds (0, 0, scaled (30, s), getHeight());
            meter.setBounds (scaled (32, s), 0, scaled (56, s), getHeight());

            const float readings[] = { current, -12.9f, -21.5f, 6.2f };
            for (int i = 0; i < 4; ++i)
                meter.setValue (i, readings[i]);
        }
    };

    /** A loudness histogram of a programme spread around -16 LUFS. */
    struct HistogramSection : MeterPanel
    {
        Histogram histogram;

        explicit HistogramSection (float s)
        {
            histogram.setScale (s);
            addAndMakeVisible (histogram);
            histogram.colour = loudness;
            histogram.setScaleMode (1, 0, -14.0);
            setSize (scaled (40, s), scaled (300, s));
            histogram.setBounds (getLocalBounds());

            for (int i = 0; i < Histogram::numBins; ++i)
            {
                const auto db = (double) (Histogram::lowestBinDb + i);
                histogram.bins[(size_t) i] = std::exp (-0.5 * std::pow ((db + 16.0) / 4.0, 2.0));
            }
            histogram.valuesChanged();
        }
    };

    /** The two readouts over their boxes: a true-peak maximum above its ceiling and a short-term
        loudness relative to the target. */
    struct ReadoutSection : MeterPanel
    {
        ValueBoxBackground peakBox, loudnessBox;
        ValueBoxPeak peak;
        ValueBoxEBU ebu;

        explicit ReadoutSection (float s)
        {
            for (auto* c : { (ScalableComp*) &peakBox, (ScalableComp*) &loudnessBox, (ScalableComp*) &peak, (ScalableComp*) &ebu })
            {
                c->setScale (s);
                addAndMakeVisible (c);
            }
            peakBox.unitText = "click: reset";
            loudnessBox.unitText = "short-term";
            ebu.unit = "LU";
            peak.clock = [] { return (juce::uint32) 100000; };
            peak.ceilingChangeTime = 0;
            peak.overCeiling = 1;
            peak.truePeakCeiling = -1.0;
            peak.unit = "dB TP max";
            ebu.setScaleMode (0, 1, -14.0);

            setSize (scaled (170, s), scaled (60, s));
            peakBox.setBounds (0, 0, scaled (80, s), getHeight());
            peak.setBounds (peakBox.getBounds());
            loudnessBox.setBounds (scaled (90, s), 0, scaled (80, s), getHeight());
            ebu.setBounds (loudnessBox.getBounds());

            peak.setValue (0, -0.3f);
            ebu.setValue (0, -15.84f);
        }
    };

    /** A stereo needle meter of 12 dB after a sweep up to 8 dB of reduction and back, over its
        face and beside its arc scale. */
    struct GainReductionSection : MeterPanel
    {
        GRMeterBackground face;
        GRMeterVU meter;
        GRMeterScaleVU ruler;

        explicit GainReductionSection (float s)
        {
            for (auto* c : { (ScalableComp*) &face, (ScalableComp*) &meter, (ScalableComp*) &ruler })
            {
                c->setScale (s);
                addAndMakeVisible (c);
            }
            for (auto* v : { (ScalableView*) &meter, (ScalableView*) &ruler })
            {
                v->minDb = -12.0f;
                v->maxDb = 0.0f;
                v->range = 12.0f;
            }
            meter.colour1 = juce::Colour (0xfff5a623);
            meter.colour2 = juce::Colour (0xff3fa9f5);
            meter.mirrored = ruler.mirrored = true;
            meter.insetTop = meter.insetBottom = (float) scaled (5, s);
            face.accentColour = juce::Colour (0xff9ad66b);
            face.active = true;
            face.minusHintShown = true;

            // The meter and its scale share their bounds; the pivot lies beyond the meter's right edge.
            setSize (scaled (110, s), scaled (101, s));
            face.setBounds (getLocalBounds());
            meter.setBounds (scaled (20, s), 0, scaled (60, s), scaled (101, s));
            ruler.setBounds (meter.getBounds());

            meter.setStereo (true);
            for (int tick = 0; tick <= 40; ++tick)
            {
                const auto up = tick <= 20 ? (float) tick / 20.0f : (float) (40 - tick) / 20.0f;
                meter.setValue (0, -8.0f * up - 0.5f);
                meter.setValue (1, -5.0f * up - 1.0f);
                meter.setStereo (true);
                meter.updatePeakHold();
            }
        }
    };

    template <typename Section>
    void expectGoldenAtEveryScale (const char* name)
    {
        for (auto s : scales)
        {
            Section section (s);
            section.setVisible (true);
            EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (section), juce::String (name) + "_" + scaleName (s)));
        }
    }
}

TEST (MeterPainting, LevelMeterWithScale)            { expectGoldenAtEveryScale<LevelSection> ("level_meter"); }
TEST (MeterPainting, LoudnessMeterWithRangeAndScale) { expectGoldenAtEveryScale<LoudnessSection> ("loudness_meter"); }
TEST (MeterPainting, Histogram)                      { expectGoldenAtEveryScale<HistogramSection> ("histogram"); }
TEST (MeterPainting, ValueBoxes)                     { expectGoldenAtEveryScale<ReadoutSection> ("value_boxes"); }
TEST (MeterPainting, GainReductionNeedles)           { expectGoldenAtEveryScale<GainReductionSection> ("gain_reduction"); }

TEST (MeterPainting, LevelBarShowsTheOverColourOnlyAboveItsCeiling)
{
    // Scale 1.0, 10 px per dB over -30 .. +6 between insets of 10 px.
    LevelSection section (1.0f);
    auto& m = section.meter;
    m.insetTop = m.insetBottom = 0.0f;
    m.setBounds (36, 0, 51, 360);

    struct Case { float level; int probeY; bool over; };
    const Case cases[] = {
        { -1.0f, 71, false },   // at the ceiling (y 70): its own colour
        { -0.5f, 68, true },    // inside the part above -0.99 (y 65 .. 69.9)
        { -0.5f, 75, false },   // the part below the ceiling keeps the dim bar colour
    };

    for (const auto& c : cases)
    {
        m.setValue (0, c.level);
        m.setValue (2, -30.0f);
        const auto image = guitest::snapshot (section);
        const auto probe = guitest::pixelAt (image, 36 + 6, c.probeY);
        if (c.over)
            EXPECT_EQ (probe, over) << c.level;
        else
            EXPECT_NE (probe, over) << c.level;
    }
}

TEST (MeterPainting, NoCeilingLineBeforeTheOwnerSetsOne)
{
    LevelMeterComponent meter;
    meter.setBounds (0, 0, 35, 420);
    meter.setVisible (true);
    EXPECT_EQ (guitest::countPaintedPixels (guitest::snapshot (meter)), 0) << "colours and ceilings are unset: nothing shows";
}

TEST (MeterPainting, TargetArrowsTakeTheMeterColourWithinOneOfTheTarget)
{
    struct Case { float loudness; juce::Colour arrows; };
    const Case cases[] = { { -14.0f, loudness }, { -14.9f, loudness }, { -15.0f, juce::Colours::white } };

    for (const auto& c : cases)
    {
        LoudnessSection section (1.0f, c.loudness);
        auto image = guitest::snapshot (section);
        // The small arrow on the left edge of the bar at 0 LU: x 32 + 1, y 10 + 10 * 280 / 30.
        const auto y = 10 + (int) (10.0f * 280.0f / 30.0f);
        EXPECT_TRUE (guitest::pixelIs (image, 32 + 1, y, c.arrows, 8)) << c.loudness;
    }
}

TEST (MeterPainting, ValueBoxOverColourAndRim)
{
    ReadoutSection section (1.0f);
    const auto image = guitest::snapshot (section);
    EXPECT_TRUE (guitest::pixelIs (image, 40, 30, juce::Colour (0xff151515)));
    EXPECT_TRUE (guitest::pixelIs (image, 40, 0, juce::Colour (0xff343434), 2));
    EXPECT_GT (guitest::countPaintedPixels (guitest::snapshot (section.peak)), 0);

    // The value text shows in the over colour: a reddish pixel inside the value band.
    const auto text = guitest::snapshot (section.peak);
    auto reds = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            if (auto c = guitest::pixelAt (text, x, y); c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 40)
                ++reds;
    EXPECT_GT (reds, 10);
}

namespace
{
    /** The brightest nearly opaque pixel of an area, by its largest channel (the faint edges of
        anti-aliased shapes say little about their colour). */
    int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = guitest::pixelAt (image, x, y);
                if (c.getAlpha() > 200)
                    best = std::max ({ best, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
            }
        return best;
    }
}

TEST (MeterPainting, LoudnessBelowTheScaleDrawsNoBarButKeepsTheArrows)
{
    LoudnessMeter meter;
    meter.colour = loudness;
    meter.setScaleMode (1, 0, -23.0);   // -42 .. 0 LUFS, 10 px per LU, arrows at y 230
    meter.setBounds (0, 0, 40, 420);
    meter.setVisible (true);
    meter.setValue (0, -60.0f);
    meter.setValue (1, -60.0f);

    const auto image = guitest::snapshot (meter);
    EXPECT_EQ (guitest::countPaintedPixels (image.getClippedImage ({ 0, 300, 16, 120 })), 0) << "no bar";
    EXPECT_TRUE (guitest::pixelIs (image, 1, 230, juce::Colours::white, 8)) << "arrows, white: far from the target";
}

TEST (MeterPainting, NegativeLoudnessRangeWidthDrawsItsMagnitudeWithDimmedTexts)
{
    int brightness[2] = {};
    juce::Colour column[2];

    for (int negative = 0; negative < 2; ++negative)
    {
        LoudnessMeter meter;
        meter.colour = juce::Colours::white;
        meter.lraColour = lra;
        meter.setBounds (0, 0, 60, 420);   // -42 .. 0 LUFS, 10 px per LU
        meter.setVisible (true);
        meter.setValue (2, -20.0f);
        meter.setValue (3, negative ? -3.2f : 3.2f);

        const auto image = guitest::snapshot (meter);
        // The column (x 23..35) runs from the range's top (y 168) to its lower end (y 200); the
        // number's baseline is 17 px below that.
        EXPECT_EQ (guitest::pixelAt (image, 24, 170), lra) << "top line";
        EXPECT_EQ (guitest::pixelAt (image, 24, 165).getAlpha(), 0) << "nothing above the top";
        column[negative] = guitest::pixelAt (image, 24, 185);
        brightness[negative] = brightestIn (image, { 18, 205, 36, 14 });
    }

    EXPECT_EQ (column[0], column[1]);
    EXPECT_EQ (column[0], lra.withMultipliedBrightness (0.2f));
    EXPECT_GT (brightness[0], 230);
    EXPECT_LT (brightness[1], 140);
}

TEST (MeterPainting, LevelBelowTheRangeDrawsAnEmptyBar)
{
    LevelMeterComponent meter;
    meter.pcmColour = pcm;
    meter.setBounds (0, 0, 35, 420);
    meter.setVisible (true);
    meter.setValue (0, -50.0f);
    meter.setValue (2, -50.0f);
    EXPECT_EQ (guitest::countPaintedPixels (guitest::snapshot (meter).getClippedImage ({ 0, 0, 12, 420 })), 0);
}

TEST (MeterPainting, GainReductionHintsDimWhileTheModuleIsOff)
{
    int brightness[2] = {};
    for (int active = 0; active < 2; ++active)
    {
        GRMeterBackground face;
        face.accentColour = juce::Colours::white;
        face.active = active == 1;
        face.minusHintShown = true;
        face.setBounds (0, 0, 60, 101);
        face.setVisible (true);
        brightness[active] = brightestIn (guitest::snapshot (face), { 0, 0, 30, 30 });
    }
    EXPECT_GT (brightness[1], 240);
    EXPECT_NEAR (brightness[0], 0.3 * 255, 12);
}

TEST (MeterPainting, NeedleBeyondTheRangeIsBrighterAndPaler)
{
    juce::Colour needleColour[2];
    for (int beyond = 0; beyond < 2; ++beyond)
    {
        GRMeterVU meter;
        meter.minDb = -6.0f;
        meter.maxDb = 0.0f;
        meter.range = 6.0f;
        meter.mirrored = true;
        meter.colour1 = juce::Colour (0xff804020);
        meter.setBounds (0, 0, 60, 101);
        meter.setVisible (true);
        meter.setValue (0, beyond ? -9.0f : -6.0f);   // both rest at the end of the arc

        // Along the needle at full scale (-135 degrees from the pivot at 68, 50.5): 40 px out.
        const auto image = guitest::snapshot (meter);
        const auto a = juce::degreesToRadians (-135.0f);
        needleColour[beyond] = guitest::pixelAt (image, (int) (68.0f + 40.0f * std::sin (a)), (int) (50.5f - 40.0f * std::cos (a)));
    }

    EXPECT_EQ (needleColour[0], juce::Colour (0xff804020));
    EXPECT_EQ (needleColour[1], juce::Colour (0xff804020).withMultipliedBrightness (2.0f).withMultipliedSaturation (0.5f));
}
