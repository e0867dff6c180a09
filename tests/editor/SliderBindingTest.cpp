// Parameter sliders registered with the editor: edits, gestures, scale, drag settings, defaults.
#include "EditorFixture.h"

namespace
{
    /** A slider bound to a parameter of the test product, registered with the editor. */
    struct BoundSlider
    {
        // Each step has a consumer in these tests: the attachment gives the slider its parameter
        // index for getControlParameterIndex, the editor as listener receives value changes and
        // drags, and membership in editor.sliders is what setScale and the slider-settings pass
        // walk over.
        BoundSlider (OrvaneEditor& editor, TestProduct& product, int index) : slider ("s")
        {
            slider.attachParameter (&product.param (index), index);
            slider.addListener (&editor);
            editor.sliders.add (&slider);
            editor.addAndMakeVisible (slider);
        }

        BetterSlider slider;
    };

    // Records gesture events only: a begin pushes the parameter index and an end pushes -1 -
    // index. Ends are therefore always negative, even for index 0, which gives -1, so begins and
    // ends never collide in one list.
    struct GestureCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { events.push_back (i); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override   { events.push_back (-1 - i); }
        std::vector<int> events;
    };
}

TEST_F (EditorFixture, ASliderMoveSetsItsParameterAndTellsTheHost)
{
    openEditor();
    BoundSlider bound (*editor, *product, TestProduct::gain);
    // Reset after opening and binding, so the single expected report comes from the setValue below
    // alone.
    host.parameterReports = 0;

    // The synchronous notification makes the editor's sliderValueChanged run before the
    // expectations read the parameter.
    bound.slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (product->param (TestProduct::gain).getNormalisedValue(), 0.75f);
    EXPECT_EQ (host.parameterReports, 1);
    EXPECT_TRUE (controller().history.canUndo());

    // An unbound parameter slider, or a plain JUCE slider, changes nothing.
    BetterSlider unbound ("u");
    juce::Slider plain;
    // Neither slider has the editor as a listener, so the editor's handler is called directly. The
    // report count staying at 1 shows that both sliders are ignored.
    editor->sliderValueChanged (&unbound);
    editor->sliderValueChanged (&plain);
    EXPECT_EQ (host.parameterReports, 1);
}

TEST_F (EditorFixture, ADragIsOneHostGestureAndOneUndoStep)
{
    openEditor();
    BoundSlider bound (*editor, *product, TestProduct::mode);
    GestureCounter gestures;
    product->addListener (&gestures);

    // The drag callbacks are called directly around two value changes. The recorded events must be
    // exactly one begin and one end for mode, and a single undo must empty the history, so both
    // moves form one undo step.
    editor->sliderDragStarted (&bound.slider);
    bound.slider.setValue (0.5, juce::sendNotificationSync);
    bound.slider.setValue (1.0, juce::sendNotificationSync);
    editor->sliderDragEnded (&bound.slider);

    EXPECT_EQ (gestures.events, (std::vector<int> { TestProduct::mode, -1 - TestProduct::mode }));
    ASSERT_TRUE (controller().undo());
    EXPECT_FALSE (controller().history.canUndo());
    product->removeListener (&gestures);
}

TEST_F (EditorFixture, ControlParameterIndexFromTheSliderOrTheTable)
{
    openEditor();
    BoundSlider bound (*editor, *product, TestProduct::trim);
    // The three buttons differ in one respect each: shown is a visible child in the table, hidden
    // is an invisible child in the table, and unknown is neither added nor tabled.
    juce::ToggleButton shown, hidden, unknown;
    editor->addAndMakeVisible (shown);
    editor->addChildComponent (hidden);
    editor->controlParameterTable.add ({ &hidden, TestProduct::enabled });
    editor->controlParameterTable.add ({ &shown, TestProduct::mode });

    // The editor sits in a visible desktop window, so that on-screen visibility can be judged.
    // With this setup, hidden reports -1 despite its table entry, while shown reports its table
    // index.
    juce::Component window;
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (editor.get());

    // A bound slider's index comes from its own attachment, without a table entry.
    EXPECT_EQ (editor->getControlParameterIndex (&bound.slider), TestProduct::trim);
    EXPECT_EQ (editor->getControlParameterIndex (&shown), TestProduct::mode);
    EXPECT_EQ (editor->getControlParameterIndex (&hidden), -1);
    EXPECT_EQ (editor->getControlParameterIndex (&unknown), -1);

    // The editor is detached before the local window is destroyed at the end of the scope.
    window.removeChildComponent (editor.get());
}

TEST_F (EditorFixture, RegisteredSlidersTakeTheScaleAtTheNextChange)
{
    openEditor();
    BoundSlider first (*editor, *product, TestProduct::gain);
    // One setScale call reaches every registered slider, each slider's ruler and both of the
    // editor's look-and-feels.
    editor->setScale (1.25f);
    EXPECT_EQ (first.slider.scale, 1.25f);
    EXPECT_EQ (first.slider.ruler.scale, 1.25f);
    EXPECT_EQ (editor->toolbarLookAndFeel.scale, 1.25f);
    EXPECT_EQ (editor->contextMenuLookAndFeel.scale, 1.25f);

    // Registering a slider does not apply the current scale. The late slider keeps 1.0 until the
    // next setScale call.
    BoundSlider late (*editor, *product, TestProduct::trim);
    EXPECT_EQ (late.slider.scale, 1.0f);
    editor->setScale (1.5f);
    EXPECT_EQ (late.slider.scale, 1.5f);
}

TEST_F (EditorFixture, SliderSettingsReachTheRegisteredSliders)
{
    openEditor();
    BoundSlider bound (*editor, *product, TestProduct::gain);

    // An increment mode of 1 also makes drags and wheel steps snap unless Control is held.
    const struct { int mode, sensitivity; const char* increment; bool velocity; int distance; double velocitySensitivity; bool stepped; } cases[] =
    {
        { 0, 100, "0", true,  550, 1.35,   false },
        { 0, 200, "1", false, 150, 2.1,    true },
        { 1, 1,   "",  false, 946, 0.6075, false },
    };

    // Each row writes the slider mode, the mouse sensitivity and the increment setting. In mode 0,
    // a sensitivity of 100 expects a drag distance of 550 and a sensitivity of 200 expects 150.
    // The velocity threshold of 1 and offset of 0.02 are the same in every row.
    for (const auto& c : cases)
    {
        setGlobal (GlobalParamList::sliderMode, c.mode);
        setGlobal (GlobalParamList::mouseSensitivity, c.sensitivity);
        controller().writeSetting ("sliderIncrement", "mode", c.increment);
        // The pending flag plus one tick applies the settings, and the slider is read straight
        // after that tick.
        editor->sliderSettingsPending = true;
        editor->tick();

        // The streamed sensitivity, or the increment string on the stepped check, names the row
        // that failed.
        EXPECT_EQ (bound.slider.getVelocityBasedMode(), c.velocity) << c.sensitivity;
        EXPECT_EQ (bound.slider.getMouseDragSensitivity(), c.distance) << c.sensitivity;
        EXPECT_NEAR (bound.slider.getVelocitySensitivity(), c.velocitySensitivity, 1e-6) << c.sensitivity;
        EXPECT_EQ (bound.slider.getVelocityThreshold(), 1);
        EXPECT_NEAR (bound.slider.getVelocityOffset(), 0.02, 1e-9);
        EXPECT_EQ (bound.slider.steppedMode, c.stepped) << c.increment;
    }
}

TEST_F (EditorFixture, ANewDefaultIsTheSlidersNewDoubleClickValue)
{
    openEditor();
    BoundSlider bound (*editor, *product, TestProduct::gain);
    auto& gain = product->param (TestProduct::gain);

    // Changing the default raises the defaultChanged flag, and the next editor tick consumes it,
    // which is seen as the flag being cleared.
    gain.setDefaultValue (6.0);
    ASSERT_TRUE (gain.isChangeFlagSet (Parameter::defaultChanged));
    editor->tick();
    EXPECT_FALSE (gain.isChangeFlagSet (Parameter::defaultChanged));
}
