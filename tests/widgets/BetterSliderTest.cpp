/*
 * Tests how a `BetterSlider` attached to a `Parameter` maps range and value, snaps drags, steps on
 * the mouse wheel, resets on double-click or Alt-click, and converts text. The fixture builds a
 * parameter with snap points, attaches the slider at index 7 and registers a listener that counts
 * gesture starts, ends and value changes. Events come from the `widgettest` helpers (`mouseEvent`,
 * `mods`, `wheel`) and are passed straight to the slider's handlers. Most cases run from tables,
 * and each case resets the slider's value or releases the button so that cases don't affect each
 * other.
 */
#include "WidgetEvents.h"

#include "framework/params/DiscreteParameter.h"
#include "framework/params/Parameter.h"
#include "gui/widgets/BetterSlider.h"

#include <gtest/gtest.h>

using namespace widgettest;
using juce::ModifierKeys;

namespace
{
    using widgettest::left;
    // Modifier flags, combined with `|` in the case tables and turned into modifier keys by
    // `mods`; `left` is the left-button flag from `widgettest`.
    constexpr int right = ModifierKeys::rightButtonModifier;
    constexpr int ctrl = ModifierKeys::ctrlModifier;
    constexpr int shift = ModifierKeys::shiftModifier;
    constexpr int alt = ModifierKeys::altModifier;

    /** A 0..100 parameter, linear, one decimal, default 20, snapping to 10, 40 and 70 (and to
        the ends, which the parameter always adds). */
    struct SliderFixture : ::testing::Test
    {
        // The default of 20 on 0..100 is the normalised 0.2 that the attach and text tests expect.
        Parameter param { "Amount", "", "%", 1, "", 0.0, 100.0, 20.0, 0 };
        BetterSlider slider { "amountSlider" };

        // Tests compare `starts` and `ends` to check that a gesture is bracketed exactly once,
        // however many values it sends.
        struct Counts : juce::Slider::Listener
        {
            int starts = 0, ends = 0, changes = 0;
            void sliderValueChanged (juce::Slider*) override { ++changes; }
            void sliderDragStarted (juce::Slider*) override { ++starts; }
            void sliderDragEnded (juce::Slider*) override { ++ends; }
        } counts;

        // The slider is rotary and 80 x 80, so `wheelBy` sends its events at the centre, (40, 40).
        void SetUp() override
        {
            param.setSnapPointsFromText ("10,40,70");
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setBounds (0, 0, 80, 80);
            slider.attachParameter (&param, 7);
            slider.addListener (&counts);
        }

        void wheelBy (juce::MouseWheelDetails w, int modifiers = 0)
        {
            slider.mouseWheelMove (mouseEvent (slider, { 40.0f, 40.0f }, mods (modifiers)), w);
        }
    };
}

// The slider works on the normalised 0..1 range with interval 0, so a continuous parameter is not
// quantised; 0.2 is the default 20 of 0..100.
TEST_F (SliderFixture, AttachingTakesRangeValueWheelStepAndIndexFromTheParameter)
{
    EXPECT_EQ (slider.parameter, &param);
    EXPECT_EQ (slider.parameterIndex, 7);
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 0.0);
    EXPECT_NEAR (slider.getValue(), 0.2, 1e-6);
    EXPECT_FLOAT_EQ ((float) slider.wheelStep, param.getNiceStep (true));
    EXPECT_TRUE (slider.isTextBoxEditable()) << "a continuous parameter takes typed values";
}

// Snapping happens when stepped mode and the modifier disagree: stepped alone, or Control or the
// right button alone. The snap points normalise to 0.1, 0.4 and 0.7, with 0 and 1 added. For
// example, 0.33 lies 0.07 from 0.4 but 0.23 from 0.1, so it goes to 0.4; 0.9 lies 0.1 from 1 but
// 0.2 from 0.7, so it goes to 1.
TEST_F (SliderFixture, DragSnapsWhenSteppedModeAndThePopupModifierDisagree)
{
    struct Case { bool stepped; int modifiers; double attempted; double expected; };
    const Case cases[] = {
        { false, left,         0.33, 0.33 },   // continuous drag
        { true,  left,         0.33, 0.40 },   // stepped: nearest point
        { true,  left,         0.03, 0.00 },   // 0 counts as a point
        { true,  left,         0.90, 1.00 },   // 1 wins when closer than every point
        { true,  left | ctrl,  0.33, 0.33 },   // Control inverts stepped mode...
        { false, left | ctrl,  0.33, 0.40 },   // ...and continuous mode
        { false, right,        0.62, 0.70 },   // the right button counts as the modifier too
    };

    for (const auto& c : cases)
    {
        slider.steppedMode = c.stepped;
        // The press comes first so that `snapValue` sees a button down with this case's modifiers;
        // the release after it clears that state for the next case.
        slider.mouseDown (mouseEvent (slider, { 40.0f, 40.0f }, mods (c.modifiers)));
        EXPECT_NEAR (slider.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected, 1e-6)
            << "stepped " << c.stepped << " mods " << c.modifiers << " value " << c.attempted;
        slider.mouseUp (mouseEvent (slider, { 40.0f, 40.0f }, mods (c.modifiers)));
    }
}

// With no press, even stepped mode passes the attempted value through unchanged.
TEST_F (SliderFixture, NoSnappingWithoutAButtonDown)
{
    slider.steppedMode = true;
    EXPECT_DOUBLE_EQ (slider.snapValue (0.33, juce::Slider::notDragging), 0.33);
}

// A vertical linear slider 110 px tall with no text box that snaps to the mouse: each drag
// position sets a value directly, and every value it lands on must be one of the five snap points.
TEST_F (SliderFixture, DraggingASteppedSliderLandsOnSnapPointsAndBracketsTheGesture)
{
    slider.steppedMode = true;
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setSliderSnapsToMousePosition (true);
    slider.setBounds (0, 0, 20, 110);

    slider.mouseDown (mouseEvent (slider, { 10.0f, 50.0f }, mods (left)));
    // Eleven drag events, from y = 50 to y = 100, make up one gesture, so the counters must still
    // show exactly one start and one end.
    for (int y = 50; y <= 100; y += 5)
    {
        slider.mouseDrag (mouseEvent (slider, { 10.0f, (float) y }, mods (left), 1, nullptr, { 10.0f, 50.0f }));
        const auto v = (float) slider.getValue();
        EXPECT_TRUE (v == 0.0f || v == 1.0f || v == param.toNormalised (10.0) || v == param.toNormalised (40.0)
                     || v == param.toNormalised (70.0)) << v;
    }
    slider.mouseUp (mouseEvent (slider, { 10.0f, 100.0f }, mods (left)));

    EXPECT_EQ (counts.starts, 1);
    EXPECT_EQ (counts.ends, 1);
    EXPECT_FALSE (slider.buttonDown);
}

// This uses a second parameter with no snap points, so the wheel follows only the continuous rule.
// `step` is read after that parameter is attached. A trackpad delta scales the step: 0.02 * 25.6 =
// 0.512 steps.
TEST_F (SliderFixture, NotchedWheelOnAContinuousParameterMovesByTheNiceStep)
{
    Parameter plain ("Plain", "", "%", 1, "", 0.0, 100.0, 20.0, 0);
    ASSERT_TRUE (plain.getSnapPoints().isEmpty());
    slider.attachParameter (&plain, 0);
    const auto step = slider.wheelStep;

    struct Case { juce::MouseWheelDetails w; int modifiers; double expectedDelta; };
    const Case cases[] = {
        { wheel (0.125f),                 0,            step },
        { wheel (-0.125f),                0,           -step },
        { wheel (0.5f),                   0,            step },          // one step whatever the size
        { wheel (0.125f),                 shift,        step * 0.1 },    // fine with Shift
        { wheel (0.125f),                 shift | ctrl, step },          // Command cancels the fine step
        { wheel (0.125f, false, true),    0,           -step },          // a reversed wheel
        { wheel (0.02f, true),            0,            0.02 * 25.6 * step },   // a trackpad scales with its delta
    };

    for (const auto& c : cases)
    {
        // Each case starts from 0.5 without a notification, so every delta is measured from the
        // same point, well inside both ends.
        slider.setValue (0.5, juce::dontSendNotification);
        wheelBy (c.w, c.modifiers);
        EXPECT_NEAR (slider.getValue() - 0.5, c.expectedDelta, 1e-6) << "mods " << c.modifiers << " dy " << c.w.deltaY;
    }
}

// A purely horizontal wheel event (deltaY 0, deltaX 0.3) must produce no listener calls at all,
// while one notch produces exactly one start, one change and one end.
TEST_F (SliderFixture, WheelIsOneGestureAndIgnoresPurelyHorizontalMovement)
{
    wheelBy (wheel (0.0f, false, false, 0.3f));
    EXPECT_EQ (counts.starts + counts.changes + counts.ends, 0);

    wheelBy (wheel (0.125f));
    EXPECT_EQ (counts.starts, 1);
    EXPECT_EQ (counts.changes, 1);
    EXPECT_EQ (counts.ends, 1);
}

// On a linear slider, the wheel must move the value by `wheelStep` from 0.5 and send exactly one
// value. It must not send the value under the pointer first.
TEST_F (SliderFixture, WheelOnALinearSliderNeverSendsThePointersPosition)
{
    struct Values : juce::Slider::Listener
    {
        std::vector<double> seen;
        void sliderValueChanged (juce::Slider* s) override { seen.push_back (s->getValue()); }
    } values;
    slider.addListener (&values);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setBounds (0, 0, 20, 110);
    slider.setValue (0.5, juce::dontSendNotification);

    // The pointer sits near the bottom, where a click would mean about 0.1.
    slider.mouseWheelMove (mouseEvent (slider, { 10.0f, 100.0f }, mods (0)), wheel (0.125f));
    ASSERT_EQ (values.seen.size(), 1u);
    EXPECT_NEAR (values.seen[0], 0.5 + slider.wheelStep, 1e-6);
    slider.removeListener (&values);
}

// Control or stepped mode alone makes the wheel jump to the next snap point in its direction, with
// 0 and 1 counted as points and held at the ends. With both, the continuous step applies. `p`
// converts plain values to normalised ones.
TEST_F (SliderFixture, WheelStepsThroughSnapPointsWhenControlOrSteppedModeSaysSo)
{
    struct Case { bool stepped; int modifiers; double from; float deltaY; double to; };
    const auto p = [this] (double plain) { return (double) param.toNormalised (plain); };
    const Case cases[] = {
        { false, ctrl, 0.20, 0.125f,  p (40) },   // from between points to the next one up
        { false, ctrl, 0.40, 0.125f,  p (70) },   // from a point to the next
        { false, ctrl, 0.70, 0.125f,  1.0 },      // the maximum is a point too
        { false, ctrl, 1.00, 0.125f,  1.0 },      // the last point stays
        { false, ctrl, 0.40, -0.125f, p (10) },
        { false, ctrl, 0.00, -0.125f, 0.0 },      // the first point stays
        { true,  0,    0.20, 0.125f,  p (40) },   // stepped mode alone
        { true,  ctrl, 0.20, 0.125f,  0.20 + slider.wheelStep },   // both: the continuous rule
        { false, ctrl, 0.40, 0.02f,   p (40) },   // a trackpad has no direction here
    };

    for (const auto& c : cases)
    {
        slider.steppedMode = c.stepped;
        slider.setValue (c.from, juce::dontSendNotification);
        // Only the last case uses 0.02, so the comparison marks just that case as trackpad input;
        // the float literal is the same on both sides, so exact equality holds.
        wheelBy (wheel (c.deltaY, c.deltaY == 0.02f), c.modifiers);
        EXPECT_NEAR (slider.getValue(), c.to, 1e-6) << "stepped " << c.stepped << " from " << c.from << " dy " << c.deltaY;
    }
}

// A discrete parameter with five choices, 0..4, gives an interval of 1/4 = 0.25 in normalised
// units. A trackpad leaves it alone, and one notch moves exactly one interval.
TEST (BetterSliderSteps, SteppedParameterMovesOneIntervalPerNotchAndIgnoresTrackpads)
{
    DiscreteParameter param ("Mode", "", "", 0, 4, 1, "A|B|C|D|E", 0);
    BetterSlider slider ("modeSlider");
    slider.setBounds (0, 0, 60, 60);
    slider.attachParameter (&param, 0);

    ASSERT_DOUBLE_EQ (slider.getInterval(), 0.25);

    const auto start = slider.getValue();
    slider.mouseWheelMove (mouseEvent (slider, 30, 30, mods (0)), wheel (0.3f, true));
    EXPECT_DOUBLE_EQ (slider.getValue(), start);

    slider.mouseWheelMove (mouseEvent (slider, 30, 30, mods (0)), wheel (0.125f));
    EXPECT_DOUBLE_EQ (slider.getValue(), start + 0.25);
}

// After the default is moved to 90, both resets must land on the normalised 20 captured before the
// move.
TEST_F (SliderFixture, DoubleClickAndAltClickReturnToTheInitialDefaultNotThePresetDefault)
{
    param.setDefaultValue (90.0);   // as a preset that moves the default would
    const auto initial = (double) param.toNormalised (20.0);

    slider.setValue (0.8, juce::dontSendNotification);
    slider.mouseDoubleClick (mouseEvent (slider, 40, 40));
    EXPECT_NEAR (slider.getValue(), initial, 1e-6);

    slider.setValue (0.8, juce::dontSendNotification);
    // The counters are zeroed so that only the Alt-click's gesture is counted.
    counts = {};
    slider.mouseDown (mouseEvent (slider, 40, 40, mods (left | alt)));
    slider.mouseUp (mouseEvent (slider, 40, 40, mods (left | alt)));
    EXPECT_NEAR (slider.getValue(), initial, 1e-6);
    EXPECT_EQ (counts.starts, 1) << "the reset is a gesture of its own";
    EXPECT_EQ (counts.ends, 1);
}

// Text both ways goes through the parameter's formatting and parsing. Unparsable or empty text
// returns the current value, 0.2, rather than 0.
TEST_F (SliderFixture, TextsGoThroughTheParameter)
{
    EXPECT_EQ (slider.getTextFromValue (0.5), param.getTextForNormalisedWithUnit (0.5f));

    struct Case { const char* text; double expected; };
    const Case cases[] = {
        { "25",       0.25 },
        { "rubbish",  0.2 },    // unparsable: the value stays
        { "",         0.2 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (slider.getValueFromText (c.text), c.expected, 1e-6) << c.text;

    // A slider with no parameter formats with two decimals (0.456 becomes "0.46") and returns its
    // current value, 0.3, for typed text.
    BetterSlider unbound ("unbound");
    unbound.setRange (0.0, 1.0);
    unbound.setValue (0.3, juce::dontSendNotification);
    EXPECT_EQ (unbound.getTextFromValue (0.456), "0.46");
    EXPECT_DOUBLE_EQ (unbound.getValueFromText ("0.9"), 0.3);
}

// With an inverted parameter, the visible maximum of 90 normalises below the visible minimum of
// 10. The slider's minimum must therefore come from 90, its range must still run low to high, and
// its ruler must span the same range.
TEST (BetterSliderAttach, InvertedParameterRunsFromItsVisibleMaximum)
{
    Parameter param ("Release", "", "ms", 0, "", 0.0, 100.0, 50.0, Parameter::inverted);
    param.setVisibleRange (0, 10.0, 90.0, 50.0);
    BetterSlider slider ("releaseSlider");
    slider.attachParameter (&param, 3);

    EXPECT_NEAR (slider.getMinimum(), param.toNormalised (90.0), 1e-6);
    EXPECT_NEAR (slider.getMaximum(), param.toNormalised (10.0), 1e-6);
    EXPECT_LT (slider.getMinimum(), slider.getMaximum());
    EXPECT_FLOAT_EQ (slider.ruler.rangeStart, (float) slider.getMinimum());
    EXPECT_FLOAT_EQ (slider.ruler.rangeEnd, (float) slider.getMaximum());
}
