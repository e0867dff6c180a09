// A parameter slider bound to one of the product's own parameters, with the editor's part of the
// change path (gestures and the GUI setter on the way out, the editor bit on the way in) written
// out here as the product editor does it.
#include "VantelProcessorFixture.h"

#include "gui/widgets/BetterSlider.h"

#include <vector>

namespace
{
    /** What the host hears: value changes and gesture brackets, in order. */
    struct HostLog : juce::AudioProcessorListener
    {
        // Entries are "begin N", "value N" or "end N", where N is the host index, in arrival
        // order; tests compare the whole list.
        std::vector<juce::String> events;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ("value " + juce::String (index)); }
        // Whole-processor changes are ignored, so only per-parameter traffic reaches the log.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ("begin " + juce::String (index)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ("end " + juce::String (index)); }
    };

    /** The editor's side of a slider: drags bracket their writes with gestures, values go through
        the GUI setter, and a refresh shows values changed elsewhere without writing them back. */
    struct EditorGlue : juce::Slider::Listener
    {
        // Bound from the fixture's processor, which the base class builds before this member
        // exists.
        OrvaneAudioProcessor& processor;
        // Counts every sliderValueChanged call: a wheel step must make one, and a refresh none.
        int writes = 0;

        explicit EditorGlue (OrvaneAudioProcessor& p) : processor (p) {}

        // The reference dynamic_cast throws std::bad_cast for any slider that is not a
        // BetterSlider.
        static int indexOf (juce::Slider* s) { return dynamic_cast<BetterSlider&> (*s).parameterIndex; }

        void sliderDragStarted (juce::Slider* s) override
        {
            processor.beginEditorGesture (indexOf (s));
        }

        void sliderValueChanged (juce::Slider* s) override
        {
            ++writes;
            // The slider holds the normalised value, which goes out as a float through the GUI
            // setter.
            processor.setParameterFromGui (indexOf (s), (float) s->getValue());
        }

        void sliderDragEnded (juce::Slider* s) override
        {
            processor.endEditorGesture (indexOf (s));
        }

        static void refresh (BetterSlider& slider)
        {
            // Test-and-clear means a second refresh does nothing until another change raises the
            // bit. dontSendNotification keeps sliderValueChanged from firing, so nothing is
            // written back.
            if (slider.parameter->testAndClearChangeFlag (Parameter::editorChange))
                slider.setValue (slider.parameter->getNormalisedValue(), juce::dontSendNotification);
        }
    };

    struct SliderAttachTest : VantelProcessorFixture
    {
        BetterSlider slider { "compRatioSlider" };
        EditorGlue glue { *processor };
        HostLog host;

        void SetUp() override
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            // An 80 by 80 slider puts the wheel event's point (40, 40) at its centre.
            slider.setBounds (0, 0, 80, 80);
            slider.attachParameter (&param (compRatio), compRatio);
            slider.addListener (&glue);
            // Shows the parameter's current value before any test acts.
            EditorGlue::refresh (slider);
            // Added last, so setup produces no host events and every log starts empty.
            processor->addListener (&host);
        }

        void TearDown() override
        {
            // The fixture's members are destroyed before its base's processor, so the processor
            // must not keep a pointer to them.
            processor->removeListener (&host);
        }

        void wheelStep (int modifiers)
        {
            juce::MouseWheelDetails w {};
            // One positive step, so the value can only move up.
            w.deltaY = 0.125f;
            const auto now = juce::Time::getCurrentTime();
            slider.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 40.0f, 40.0f },
                                                     juce::ModifierKeys (modifiers), 1.0f, 0, 0, 0, 0, &slider, &slider,
                                                     now, {}, now, 1, false), w);
        }
    };
}

TEST_F (SliderAttachTest, SliderWritesItsParameterThroughTheChangePathInsideOneGesture)
{
    const auto before = param (compRatio).getPlainValue();
    wheelStep (juce::ModifierKeys::ctrlModifier);   // to the next snap point of the ratio

    const auto& p = param (compRatio);
    EXPECT_GT (p.getPlainValue(), before);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), (float) slider.getValue());
    EXPECT_TRUE (p.getSnapPoints().contains (p.getPlainValue())) << p.getPlainValue();
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), p.getTextWithUnit());
    EXPECT_EQ (glue.writes, 1);

    // Host events carry the host index, which getHostIndex maps from the product index.
    const auto hostIndex = juce::String (processor->getHostIndex (compRatio));
    EXPECT_EQ (host.events, (std::vector<juce::String> { "begin " + hostIndex, "value " + hostIndex, "end " + hostIndex }));

    // Runs the change path before undo, so the undo sees the edit as applied.
    applyPending();
    EXPECT_TRUE (processor->stateController.undo()) << "the gesture left one undo step";
    EXPECT_DOUBLE_EQ (param (compRatio).getPlainValue(), before);
}

TEST_F (SliderAttachTest, TypedTextGoesThroughTheParametersOwnParser)
{
    // getValueFromText parses through the parameter into a normalised value. The synchronous
    // notification reaches the glue, and so the GUI setter, before the check.
    slider.setValue (slider.getValueFromText ("4.0"), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (param (compRatio).getPlainValue(), 4.0);

    slider.setValue (slider.getValueFromText ("loud"), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (param (compRatio).getPlainValue(), 4.0) << "an unparsable text changes nothing";
}

TEST_F (SliderAttachTest, HostSideChangeMovesTheSliderWithoutAWriteBack)
{
    // The parameter list is indexed by host index, not by the product index.
    auto* hostParameter = processor->getParameters()[processor->getHostIndex (compRatio)];
    // A normalised value, as a host writes it.
    hostParameter->setValue (0.75f);

    // The host write is expected to raise the editor bit, which refresh consumes.
    EditorGlue::refresh (slider);
    EXPECT_FLOAT_EQ ((float) slider.getValue(), 0.75f);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), param (compRatio).getTextWithUnit());
    EXPECT_EQ (glue.writes, 0);
    EXPECT_TRUE (host.events.empty());
}
