// The product editor's construction: the panels in their order (each panel's controls are built in
// its own file), the captions, the looks' release and the setup of one control of each kind.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"
#include "product/editor/VantelEditorColours.h"
#include "product/editor/VantelProductLinks.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    // The ARGB colour that setUpVuKnob gives every VU knob's ring.
    constexpr juce::uint32 vuRingColour = 0x9950bfef;
    // Ruler tick counts for rotary knobs. setUpKnob gives the large look 42 ticks and the small
    // look 36.
    constexpr int largeKnobTicks = 42;
    constexpr int knobTicks = 36;
    // Pixels by which buildCaptions narrows the HF limiter frequency slider's caption; every other
    // caption gets 0.
    constexpr int frequencyCaptionReduction = 22;

    // Fills Palette in member order (peak, peakDim, over, momentary, shortTerm, integrated,
    // histogram), so the four loudness members all take the same blue.
    OrvaneVantelAudioProcessorEditor::Palette makePalette()
    {
        // peakDim is this colour at 60% brightness, so the dim peak keeps the same hue.
        const auto peak = juce::Colour (0xff83d034).withMultipliedSaturation (0.9f);
        return { peak, peak.withMultipliedBrightness (0.6f), juce::Colour (VantelEditorColours::overRed),
                 juce::Colour (VantelEditorColours::loudnessBlue), juce::Colour (VantelEditorColours::loudnessBlue),
                 juce::Colour (VantelEditorColours::loudnessBlue), juce::Colour (VantelEditorColours::loudnessBlue) };
    }
}

void installVantelEditor()
{
    // The factory is a static of the processor class and applies to every processor made
    // afterwards, which is why it must be installed before the first one exists.
    OrvaneVantelAudioProcessor::editorFactory = [] (OrvaneVantelAudioProcessor& processor) -> juce::AudioProcessorEditor*
    {
        return new OrvaneVantelAudioProcessorEditor (processor);
    };
    // The editors' process-wide faces and pictures go with the last instance of the process.
    OrvaneVantelAudioProcessor::releaseEditorResources = []
    {
        SharedFonts::deleteInstance();
        SharedImages::release();
    };
}

// Each build step adds its controls to its panel and fills controlRows and controlParameterTable.
// buildCaptions must run last because it walks the panels' named children, and a control added
// after it would get no caption.
OrvaneVantelAudioProcessorEditor::OrvaneVantelAudioProcessorEditor (OrvaneVantelAudioProcessor& p)
    : OrvaneEditor (p, vantelProductLinks()),
      palette (makePalette()),
      vantelProcessor (p)
{
    buildCompressor();
    buildPeakLimiter();
    buildHfLimiter();
    buildClipper();
    buildOutput();
    buildMeterSection();
    buildGainReductionGroups();
    buildToolbarRow();
    buildCaptions();

    // The output label is set up after buildCaptions, so the caption walk never sees it. It
    // ignores clicks, so presses pass to what lies beneath it.
    outputSection.outputLabel.setLookAndFeel (&textNakedSliderLookAndFeel);
    outputSection.outputLabel.setInterceptsMouseClicks (false, false);
    outputSection.outputLabel.setText ("OUTPUT", juce::dontSendNotification);
    outputSection.outputLabel.setJustificationType (juce::Justification::centred);
    modulePanels[outputModule].addAndMakeVisible (outputSection.outputLabel);

    // Each panel starts at the layout position equal to its id. The panels ignore clicks
    // themselves but let their children take them, so a press on an empty panel area reaches the
    // editor's mouse handlers, which run the module drag.
    for (int k = 0; k < numModules; ++k)
    {
        auto& panel = modulePanels[(size_t) k];
        panel.moduleId = k;
        panel.layoutPosition = k;
        panel.setInterceptsMouseClicks (false, true);
        addAndMakeVisible (panel);
    }

    // Added after the panels, so the markers are drawn above them.
    addAndMakeVisible (dragAndDropMarkers);

    // The overlay is added last so it sits above everything else. It is cached as an image and
    // stays hidden until shown, and the editor registers as its listener.
    addAndMakeVisible (moduleVisibilityOverlay);
    moduleVisibilityOverlay.setBufferedToImage (true);
    moduleVisibilityOverlay.setVisible (false);
    moduleVisibilityOverlay.addListener (this);

    setScale (scale);
    // One tick at the end lets the controls start from the current parameter state rather than
    // waiting for the next tick.
    tick();
}

OrvaneVantelAudioProcessorEditor::~OrvaneVantelAudioProcessorEditor()
{
    // Every control lets go of the product's looks before they go, and a slider deleted in a
    // drag has nobody left to report its end to (the base ends the drag's gesture).
    std::function<void (juce::Component&)> release = [this, &release] (juce::Component& c)
    {
        // This runs on each component before its children, so every subtree is cleared from the
        // top down.
        c.setLookAndFeel (nullptr);

        // The walk removes the editor only from sliders. The gain-reduction and meter-background
        // listeners are removed by the loops below.
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            slider->removeListener (this);

        // The recursion reaches every descendant, including captions and controls nested inside
        // child components.
        for (auto* child : c.getChildren())
            release (*child);
    };

    for (auto& panel : modulePanels)
        release (panel);

    // These four are released by name in addition to the panel walk. Each is cast to
    // juce::Component* so the braced list has a single element type.
    for (auto* c : { static_cast<juce::Component*> (&toolbarRow.qualityCombo),
                     static_cast<juce::Component*> (&toolbarRow.channelCombo),
                     static_cast<juce::Component*> (&toolbarRow.modulesButton),
                     static_cast<juce::Component*> (&moduleVisibilityOverlay) })
        release (*c);

    for (auto& background : gainReduction.grMeterBackgrounds)
        background.removeListener (this);

    for (auto& meter : gainReduction.grMeters)
        meter.removeListener (this);

    // The value-box backgrounds are cast up to MeterBackground for the same reason: one element
    // type for the list.
    for (auto* background : { &meterSection.levelMeterBackground, &meterSection.loudnessMeterBackground,
                              static_cast<MeterBackground*> (&meterSection.peakValueBoxBackground),
                              static_cast<MeterBackground*> (&meterSection.loudnessValueBoxBackground) })
        background->removeListener (this);
}

// Returns invalidParameter() when the manager has no entry at the index, so callers always get a
// reference and never test for null.
Parameter& OrvaneVantelAudioProcessorEditor::param (int index) const
{
    auto* p = stateController.paramManager->get (index);
    return p != nullptr ? *p : invalidParameter();
}

// The integer goes through the parameter's normalised range and back to display text, so a
// selector item reads exactly as the parameter shows that value elsewhere.
juce::String OrvaneVantelAudioProcessorEditor::valueText (int index, int value) const
{
    auto& p = param (index);
    return p.getTextForNormalised (p.toNormalised ((double) value));
}

juce::StringArray OrvaneVantelAudioProcessorEditor::valueTexts (int index) const
{
    juce::StringArray texts;

    for (int v = param (index).getIntMin(); v <= param (index).getIntMax(); ++v)
        texts.add (valueText (index, v));

    return texts;
}

//==================================================================================================
// Setup of one control of each kind

void OrvaneVantelAudioProcessorEditor::setUpSlider (BetterSlider& slider, juce::LookAndFeel& look,
                                                    const juce::String& name, juce::Slider::SliderStyle style,
                                                    int parameter, int rulerTicks, ModuleComponent& panel,
                                                    bool inTable)
{
    // This is the common path for every slider; the knob and value-slider helpers only choose the
    // look, the style and the tick count.
    slider.setLookAndFeel (&look);

    // An empty name leaves the slider unnamed. buildCaptions gives captions only to named
    // children, so this also decides whether a caption appears.
    if (name.isNotEmpty())
        slider.setName (name);

    slider.setSliderStyle (style);
    slider.addListener (this);
    slider.attachParameter (&param (parameter), parameter);

    // Value sliders pass 0 ticks and never get a ruler. A rotary slider with ticks gets a ruler
    // whose marker sits at the parameter's default, mapped to 0..1.
    if (rulerTicks > 0 && slider.isRotary())
    {
        auto& p = param (parameter);
        slider.ruler.setVisible (true);
        slider.ruler.numTicks = rulerTicks;
        // The declared default, not one a preset may have set since.
        slider.ruler.markerValue = p.toNormalised (p.getInitialDefault());
    }

    panel.addAndMakeVisible (slider);

    // Only controls passed with inTable enter controlParameterTable, paired with their parameter
    // index.
    if (inTable)
        controlParameterTable.add ({ &slider, parameter });

    // Every slider set up here is listed in sliders, whether or not it is in the table.
    sliders.add (&slider);
}

void OrvaneVantelAudioProcessorEditor::setUpKnob (BetterSlider& slider, const juce::String& name, int parameter,
                                                  ModuleComponent& panel, bool large)
{
    // The cast gives both branches of the conditional the same LookAndFeel& type: large knobs take
    // customLookAndFeel with 42 ticks, the others smallSliderLookAndFeel with 36.
    setUpSlider (slider, large ? static_cast<juce::LookAndFeel&> (customLookAndFeel) : smallSliderLookAndFeel, name,
                 juce::Slider::RotaryVerticalDrag, parameter, large ? largeKnobTicks : knobTicks, panel, true);
}

void OrvaneVantelAudioProcessorEditor::setUpVuKnob (RotaryVUSlider& slider, const juce::String& name, int parameter,
                                                    ModuleComponent& panel)
{
    // The ring colour is set before the shared setup. A RotaryVUSlider is passed on as a
    // BetterSlider and always takes the small look.
    slider.ringColour = juce::Colour (vuRingColour);
    setUpKnob (slider, name, parameter, panel, false);
}

void OrvaneVantelAudioProcessorEditor::setUpValueSlider (BetterSlider& slider, const juce::String& name,
                                                         int parameter, ModuleComponent& panel, bool inTable)
{
    // Zero ticks means no ruler, and value sliders are drawn as vertical bars in the text-slider
    // look.
    setUpSlider (slider, textSliderLookAndFeel, name, juce::Slider::LinearBarVertical, parameter, 0, panel, inTable);
}

void OrvaneVantelAudioProcessorEditor::setUpSelector (ComboSlider& box, const juce::String& name, int parameter,
                                                      int initialIndex, ModuleComponent& panel, bool inTable)
{
    box.setLookAndFeel (&customLookAndFeel);
    box.setName (name);
    box.setWantsKeyboardFocus (false);
    box.setMouseClickGrabsKeyboardFocus (false);
    box.setJustificationType (juce::Justification::centred);
    // Item ids start at the parameter's minimum + 1, so each item's id is its integer value + 1.
    // For a parameter of 0..2 the ids are 1, 2 and 3, which is what Shown::itemId reads back;
    // ComboBox ids must not be 0.
    box.addItemList (valueTexts (parameter), param (parameter).getIntMin() + 1);

    // A negative initialIndex leaves nothing selected. The selection is made without notification
    // and before the editor becomes a listener, so comboBoxChanged does not fire during
    // construction.
    if (initialIndex >= 0)
        box.setSelectedItemIndex (initialIndex, juce::dontSendNotification);

    box.addListener (this);
    panel.addAndMakeVisible (box);

    if (inTable)
        controlParameterTable.add ({ &box, parameter });
}

void OrvaneVantelAudioProcessorEditor::setUpButton (juce::Button& button, juce::LookAndFeel* look,
                                                    const juce::String& name, const juce::String& text, bool focus,
                                                    bool togglesOnClick, juce::Component& parent, int parameter)
{
    // A null look keeps the button's inherited look, as the clipper's stereo mode button does.
    if (look != nullptr)
        button.setLookAndFeel (look);

    if (! focus)
    {
        button.setWantsKeyboardFocus (false);
        button.setMouseClickGrabsKeyboardFocus (false);
    }

    if (name.isNotEmpty())
        button.setName (name);

    button.setButtonText (text);

    if (togglesOnClick)
        button.setClickingTogglesState (true);

    button.addListener (this);
    // parent can be any Component, so the visibility toggles can go onto the overlay instead of a
    // panel.
    parent.addAndMakeVisible (button);

    // A parameter index of -1 keeps the button out of controlParameterTable, as for the visibility
    // toggles.
    if (parameter >= 0)
        controlParameterTable.add ({ &button, parameter });
}

void OrvaneVantelAudioProcessorEditor::setUpCaptionLabel (juce::Label& label, const juce::String& text,
                                                          ModuleComponent& panel)
{
    label.setLookAndFeel (&textNakedSliderLookAndFeel);
    // Only the text is set, never the name, so buildCaptions passes this label over.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    panel.addAndMakeVisible (label);
}

void OrvaneVantelAudioProcessorEditor::bindRows (std::initializer_list<ControlRow> rows, bool refreshedApart)
{
    // Each row is taken by value so the flag can be set on the copy. Rows keep their given order,
    // after any earlier panel's rows.
    for (ControlRow row : rows)
    {
        row.refreshedApart = refreshedApart;
        controlRows.push_back (row);
    }
}

//==================================================================================================
// The captions

void OrvaneVantelAudioProcessorEditor::buildCaptions()
{
    // Each named child of a panel gets a caption with the same text; the clipper knob named KNEE,
    // for example, gets a caption reading KNEE.
    for (auto& panel : modulePanels)
    {
        // Captions added during the walk have no name and are passed over.
        for (int i = 0; i < panel.getNumChildComponents(); ++i)
        {
            // The child count is re-read on every pass, so the captions appended during the walk
            // are visited as well. They have text but no name, which is why they are skipped.
            auto* control = panel.getChildComponent (i);

            if (control->getName().isEmpty())
                continue;

            auto* label = controlLabels.add (new ControlLabel());
            label->setText (control->getName(), juce::dontSendNotification);
            label->labelledControl = control;
            // Only the HF limiter frequency slider's caption is narrowed, by 22 pixels.
            label->widthReduction = control == &hfLimiter.hfLimFreqSlider ? frequencyCaptionReduction : 0;
            // The caption is cached as an image and ignores clicks, so presses reach the control
            // beneath it.
            label->setBufferedToImage (true);
            label->setInterceptsMouseClicks (false, false);
            label->setJustificationType (juce::Justification::centred);
            label->setLookAndFeel (&nakedButtonLookAndFeel);
            label->setColour (juce::Label::textColourId, juce::Colours::white.withMultipliedBrightness (0.95f));
            panel.addAndMakeVisible (label);
        }
    }
}
