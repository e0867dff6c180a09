// The parameter controls painted at the three interface scales (in JUCE's own look: the
// product's looks sit above this layer), and probes of the tick ruler and the VU ring.
#include "GuiTestSupport.h"
#include "WidgetEvents.h"

#include "framework/params/DiscreteParameter.h"
#include "framework/params/Parameter.h"
#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/ComboSlider.h"
#include "gui/widgets/PresetComboBox.h"
#include "gui/widgets/RotaryRuler.h"
#include "gui/widgets/RotaryVUSlider.h"

#include "PaintingScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using paintingscales::scaleName;
    using paintingscales::scaled;
    using paintingscales::scales;

    // Fills the whole background with an opaque colour, so each snapshot has a fixed ground under
    // the widgets.
    struct Panel : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2a2d30)); }
    };

    /** A threshold knob with its ruler and a marker, and a ratio knob whose ring shows a level,
        side by side, with the selectors below. */
    struct ControlsSection : Panel
    {
        Parameter threshold { "Threshold", "", "dB", 1, "", -30.0, 0.0, -12.0, 0 };
        DiscreteParameter mode { "Mode", "", "", 0, 4, 2, "Alpha|Sigma|Leveler|Zirra|Broadcast", 0 };
        BetterSlider knob { "compThresSlider" };
        RotaryVUSlider vuKnob;
        ComboSlider modeCombo;
        PresetComboBox presets;

        explicit ControlsSection (float s)
        {
            threshold.setPlainValue (true, -18.0);
            // Both knobs get the same setup; the VU knob's pointer is cast so that both share one
            // pointer type in the braced list.
            for (auto* k : { &knob, (BetterSlider*) &vuKnob })
            {
                k->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                k->setTextBoxStyle (juce::Slider::TextBoxBelow, true, scaled (60, s), scaled (18, s));
                k->attachParameter (&threshold, 6);
                k->ruler.markerValue = 0.6f;
                k->ruler.fadeMode = 2;
                k->addAndMakeVisible (k->ruler);
                // Moving the ruler to the back of the knob's children makes it paint beneath them.
                k->ruler.toBack();
                k->showPointer = true;
                // The pointer is placed from the knob's value as read after the parameter is
                // attached.
                k->pointerProportion = (float) k->getValue();
                k->setScale (s);
                addAndMakeVisible (k);
            }
            vuKnob.ringColour = juce::Colour (0x9950bfef);
            vuKnob.ringStart = 0.0f;
            vuKnob.ringEnd = 0.62f;

            modeCombo.addItemList ({ "Alpha", "Sigma", "Leveler", "Zirra", "Broadcast" }, 1);
            modeCombo.setSelectedItemIndex (2, juce::dontSendNotification);
            presets.addItem ("Default", 1);
            presets.setSelectedId (1, juce::dontSendNotification);
            presets.setScale (s);
            addAndMakeVisible (modeCombo);
            addAndMakeVisible (presets);

            // Every size goes through `scaled` with the same factor, so the three golden images
            // differ only by scale.
            setSize (scaled (180, s), scaled (150, s));
            knob.setBounds (0, 0, scaled (80, s), scaled (98, s));
            vuKnob.setBounds (scaled (90, s), 0, scaled (80, s), scaled (98, s));
            // Called after `setBounds`, in the same order the ring test uses, so the ring's paths
            // follow the knob's final size.
            vuKnob.updateVuPaths();
            modeCombo.setBounds (0, scaled (104, s), scaled (170, s), scaled (20, s));
            presets.setBounds (0, scaled (128, s), scaled (170, s), scaled (20, s));
        }
    };

    /** Lit runs along a circle of the given radius about the box's centre, clockwise from
        the ruler's start angle over its sweep. */
    int countRunsOnArc (const juce::Image& image, juce::Rectangle<float> box, float radius, float from, float sweep)
    {
        // A run is a stretch of consecutive lit samples along the arc, so a thin tick crossed by
        // the circle counts once however many samples fall on it.
        int runs = 0;
        bool lit = false;
        const auto centre = box.getCentre();
        // The walk begins 2 degrees before the start and ends 2 degrees after the sweep, in
        // 0.05-degree steps, so ticks that sit exactly on either end are still crossed.
        for (float a = from - 2.0f; a <= from + sweep + 2.0f; a += 0.05f)
        {
            const auto r = juce::degreesToRadians (a);
            // The angle is measured clockwise from 12 o'clock: 0 degrees gives the point straight
            // above the centre, 90 the point to its right, because x uses the sine and y subtracts
            // the cosine.
            const auto x = (int) std::floor (centre.x + radius * std::sin (r));
            const auto y = (int) std::floor (centre.y - radius * std::cos (r));
            // Only pixels with alpha above 100 count as lit, so faint anti-aliased edges do not
            // open extra runs.
            const auto on = guitest::pixelAt (image, x, y).getAlpha() > 100;
            if (on && ! lit)
                ++runs;
            lit = on;
        }
        return runs;
    }
}

// One golden image per scale; the name carries the scale, so a mismatch points at the scale that
// changed.
TEST (WidgetPainting, ParameterControls)
{
    for (auto s : scales)
    {
        ControlsSection section (s);
        section.setVisible (true);
        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (section), "controls_" + scaleName (s)));
    }
}

// The outer circle crosses every tick, giving one more run than `numTicks` (48 gives 49); the
// inner circle crosses only the long ticks, giving two runs, plus a third when the marker is
// shown.
TEST (RotaryRuler, TicksAndMarker)
{
    struct Case { int numTicks; float marker; int ticks; bool markerShown; };
    const Case cases[] = {
        { 48, -1.0f, 49, false },
        { 48, 0.0f,  49, false },   // a marker at exactly 0 is none
        { 20, 0.5f,  21, true },
    };

    for (const auto& c : cases)
    {
        RotaryRuler ruler;
        ruler.numTicks = c.numTicks;
        ruler.markerValue = c.marker;
        ruler.fadeMode = 2;
        // A transparent shadow keeps shadow pixels under the alpha threshold, so they cannot join
        // or split runs.
        ruler.shadowColour = juce::Colours::transparentBlack;
        ruler.setBounds (0, 0, 200, 200);
        ruler.setVisible (true);
        const auto image = guitest::snapshot (ruler);
        const auto box = ruler.getDrawingBox();

        // The ticks reach from 0.904 of the radius outwards; long ticks from 0.88 of a box
        // grown by half a pixel.
        EXPECT_EQ (countRunsOnArc (image, box, 0.95f * box.getWidth() / 2.0f, -132.0f, 264.0f), c.ticks) << c.numTicks;
        const auto longOnly = countRunsOnArc (image, box, 0.89f * box.getWidth() / 2.0f, -132.0f, 264.0f);
        EXPECT_EQ (longOnly, c.markerShown ? 3 : 2) << c.marker;
    }
}

TEST (RotaryVUSlider, RingDrawnOnlyWhenItHasExtentAndMovingItsEndRepaintsTheSectorBetween)
{
    RotaryVUSlider slider;
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setBounds (0, 0, 100, 100);
    slider.ringColour = juce::Colours::red;
    // With start equal to end the ring has no extent, so the first snapshot must hold no red.
    slider.ringStart = slider.ringEnd = 0.3f;
    slider.updateVuPaths();
    slider.setVisible (true);

    // Counts strongly red, nearly opaque pixels; the knob's own colours and blended edges fall
    // outside these bounds.
    auto redPixels = [] (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (auto c = guitest::pixelAt (image, x, y); c.getRed() > 200 && c.getGreen() < 60 && c.getAlpha() > 200)
                    ++n;
        return n;
    };
    EXPECT_EQ (redPixels (guitest::snapshot (slider)), 0);

    slider.ringStart = 0.0f;
    slider.ringEnd = 0.5f;
    slider.updateVuPaths();
    EXPECT_GT (redPixels (guitest::snapshot (slider)), 100);

    // Moving only the end repaints the sector between the old and the new end: here the upper
    // right of the ring, not the whole knob.
    auto& repaints = widgettest::recordRepaints (slider);
    slider.ringEnd = 0.6f;
    slider.updateVuPaths();
    ASSERT_EQ (repaints.areas.size(), 1u);
    const auto sector = repaints.areas[0];
    // With the sweep running from -132 to 132 degrees, an end at 0.5 sits at 0 degrees and one at
    // 0.6 at 26.4 degrees, so the changed sector lies right of x 50 and above y 50, within less
    // than 1250 square pixels.
    EXPECT_GE (sector.getX(), 50);
    EXPECT_LE (sector.getBottom(), 50);
    EXPECT_LT (sector.getWidth() * sector.getHeight(), 100 * 100 / 8);
}

TEST (RotaryRuler, LayoutCentresASquareBoxWithItsMargin)
{
    struct Box { float x, y, side; };
    struct Case { int w, h; float fixed, margin, scale; Box box; };
    // The box side is the smaller of width and height, unless a fixed diameter fits inside it; the
    // margin is scaled, so 2 at scale 1.5 trims 3 pixels on each side (80 - 6 = 74).
    const Case cases[] = {
        { 80, 80, 0.0f,  0.0f, 1.0f, { 0.0f, 0.0f, 80.0f } },
        { 100, 80, 0.0f, 0.0f, 1.0f, { 10.25f, 0.0f, 80.0f } },      // wider than high: centred
        { 80, 100, 0.0f, 0.0f, 1.0f, { 0.0f, 0.0f, 80.0f } },        // higher than wide: top kept
        { 80, 80, 60.0f, 0.0f, 1.0f, { 10.0f, 0.0f, 60.0f } },       // fixed diameter, top not moved
        { 80, 80, 90.0f, 0.0f, 1.0f, { 0.0f, 0.0f, 80.0f } },        // larger than the box: ignored
        { 80, 80, 0.0f,  2.0f, 1.5f, { 3.0f, 3.0f, 74.0f } },
    };

    for (const auto& c : cases)
    {
        RotaryRuler ruler;
        ruler.fixedDiameter = c.fixed;
        ruler.marginFactor = c.margin;
        ruler.scale = c.scale;
        ruler.setBounds (0, 0, c.w, c.h);
        const auto box = ruler.getDrawingBox();
        EXPECT_EQ (box, juce::Rectangle<float> (c.box.x, c.box.y, c.box.side, c.box.side))
            << c.w << "x" << c.h << " fixed " << c.fixed << " margin " << c.margin;
    }
}

// `setScale` must reach the ruler as well, because the ruler's margin is multiplied by its own
// scale.
TEST (BetterSlider, ScaleReachesTheRulerAndItsLayout)
{
    BetterSlider slider ("s");
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 60, 20);
    slider.ruler.marginFactor = 2.0f;
    slider.setBounds (0, 0, 80, 100);
    slider.setScale (1.5f);

    EXPECT_FLOAT_EQ (slider.scale, 1.5f);
    EXPECT_FLOAT_EQ (slider.ruler.scale, 1.5f);
    // The 20-pixel text box takes the bottom of the 100-pixel slider, leaving the ruler the 80 by
    // 80 square above it.
    EXPECT_EQ (slider.ruler.getBounds(), juce::Rectangle<int> (0, 0, 80, 80)) << "above the text box";
    // A margin of 2 at scale 1.5 insets 3 pixels, the same result as the layout test's last case.
    EXPECT_EQ (slider.ruler.getDrawingBox(), juce::Rectangle<float> (3.0f, 3.0f, 74.0f, 74.0f));
}

TEST (BetterSlider, HighlightSitsOnTheKnob)
{
    struct Case { int width; juce::Rectangle<float> area; juce::Point<int> inside, outside; };
    // An empty area makes the highlight follow the knob's face; a set area is used as it stands,
    // so a point outside it stays unpainted.
    const Case cases[] = {
        { 54, {},                          { 26, 25 }, { 10, 25 } },   // the small knob's face
        { 80, { 10.0f, 10.0f, 20.0f, 20.0f }, { 20, 20 }, { 40, 40 } }, // an area set by the owner
    };

    for (const auto& c : cases)
    {
        BetterSlider slider ("s");
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setBounds (0, 0, c.width, 60);
        // The fill, outline and thumb are transparent, so any red pixel can come only from the
        // highlight.
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
        slider.setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
        slider.showHoverHighlight = true;
        slider.hoverColour = juce::Colours::red;
        slider.hoverArea = c.area;
        slider.setVisible (true);

        const auto image = guitest::snapshot (slider);
        EXPECT_TRUE (guitest::pixelIs (image, c.inside.x, c.inside.y, juce::Colours::red)) << c.width;
        EXPECT_NE (guitest::pixelAt (image, c.outside.x, c.outside.y), juce::Colours::red) << c.width;

        // A hover colour with zero alpha must leave the probed pixel fully transparent.
        slider.hoverColour = juce::Colours::red.withAlpha ((juce::uint8) 0);
        EXPECT_EQ (guitest::pixelAt (guitest::snapshot (slider), c.inside.x, c.inside.y).getAlpha(), 0) << "no colour, no highlight";
    }
}

TEST (BetterSlider, PointerShowsWhereItsProportionSays)
{
    struct Case { bool shown; float proportion; juce::Point<int> probe; bool white; };
    // A proportion maps onto -132 to 132 degrees, so 0.5 lands on 0 degrees, straight up, where
    // the probe 3 pixels below the top edge sits.
    const Case cases[] = {
        { true,  0.5f, { 50, 3 }, true },    // 12 o'clock, in the outer part of the radius
        { false, 0.5f, { 50, 3 }, false },
        { true,  0.0f, { 50, 3 }, false },   // at -132 degrees instead
    };

    for (const auto& c : cases)
    {
        BetterSlider slider ("s");
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        for (auto id : { juce::Slider::rotarySliderFillColourId, juce::Slider::rotarySliderOutlineColourId, juce::Slider::thumbColourId })
            slider.setColour (id, juce::Colours::transparentBlack);
        slider.setBounds (0, 0, 100, 100);
        // Both the flag and the proportion are set before the snapshot; a hidden pointer must
        // leave the probe unlit even at 0.5.
        slider.showPointer = c.shown;
        slider.pointerProportion = c.proportion;
        slider.setVisible (true);

        const auto isWhite = guitest::pixelIs (guitest::snapshot (slider), c.probe.x, c.probe.y, juce::Colours::white, 8);
        EXPECT_EQ ((bool) isWhite, c.white) << c.shown << " " << c.proportion;
    }
}
