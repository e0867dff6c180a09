// The meter section: its meters and readouts, its configuration view, and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/editor/VantelEditorColours.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    // A single character shown as the configuration button's caption.
    constexpr juce::juce_wchar wrenchGlyph = 0xf0ad;
    // Stored as the loudness background's selectable count.
    constexpr int loudnessRangeClickModes = 5;
}

// Adds the meter panel's buttons, meter views, readouts and configuration controls, and fills the
// backgrounds' mode names from parameter value texts. It then sets the initial colours and binds
// the parameters. The editor listens to the face button and to four backgrounds.
void OrvaneVantelAudioProcessorEditor::buildMeterSection()
{
    auto& panel = modulePanels[meterModule];
    setUpButton (meterSection.meterOnButton, &blueLookAndFeel, {}, "METER", true, true, panel, -1);
    setUpButton (meterVisibleButton, &blueLookAndFeel, {}, "METER", true, true, moduleVisibilityOverlay, -1);
    setUpButton (meterSection.meterConfigOnButton, nullptr, {}, juce::String::charToString (wrenchGlyph), false, true,
                 panel, -1);

    meterSection.meterFaceButton.setOpaque (true);
    meterSection.meterFaceButton.addListener (this);
    panel.addAndMakeVisible (meterSection.meterFaceButton);

    // Copies a parameter's value texts, in order, into a background's list of mode names.
    auto addModes = [this] (MeterBackground& background, int parameter)
    {
        for (const auto& text : valueTexts (parameter))
            background.addModeName (text);
    };

    for (auto [background, parameter] : { std::pair { &meterSection.levelMeterBackground, (int) meterPeakRange },
                                          std::pair { &meterSection.loudnessMeterBackground, (int) meterEbuRange } })
    {
        background->addListener (this);
        background->menuLookAndFeel = &contextMenuLookAndFeel;
        addModes (*background, parameter);
        panel.addAndMakeVisible (*background);
    }

    meterSection.loudnessMeterBackground.selectableCount = loudnessRangeClickModes;

    setUpSelector (meterSection.peakMeterRangeCombo, "RANGE", meterPeakRange, -1, panel, false);
    setUpSelector (meterSection.ebuRangeCombo, "RANGE", meterEbuRange, -1, panel, false);
    setUpSelector (meterSection.ebuScaleCombo, "SCALE", meterEbuScale, -1, panel, false);
    setUpValueSlider (meterSection.ebuZeroSlider, "ZERO LU", meterEbuZero, panel, false);

    // Starting span for the level meter and its scale: -40 to 6 dB, 46 wide.
    // refreshLevelMeterRange replaces it.
    for (auto* view : { static_cast<ScalableView*> (&meterSection.levelMeter),
                        static_cast<ScalableView*> (&meterSection.levelMeterScale) })
    {
        view->minDb = -40.0f;
        view->maxDb = 6.0f;
        view->range = 46.0f;
    }

    meterSection.peakValueBox.textColour = palette.peak;
    meterSection.peakValueBox.unit = "dB TP";
    meterSection.peakValueBoxBackground.unitText = "TRUE PEAK";
    meterSection.peakValueBoxBackground.addListener (this);
    meterSection.peakValueBoxBackground.colour = palette.peak;
    meterSection.loudnessValueBox.textColour = palette.integrated;
    meterSection.loudnessValueBox.unit = "LUFS";
    meterSection.loudnessValueBoxBackground.unitText = "INTEGRATED";
    meterSection.loudnessValueBoxBackground.addListener (this);
    meterSection.loudnessValueBoxBackground.colour = palette.integrated;

    // The readout backgrounds step through their modes with wrapping and take their mode names
    // from the box mode parameters.
    for (auto [background, parameter] :
         { std::pair{ &meterSection.peakValueBoxBackground, (int) meterPeakBoxMode },
           std::pair{ &meterSection.loudnessValueBoxBackground, (int) meterLoudnessBoxMode } })
    {
        background->menuLookAndFeel = &contextMenuLookAndFeel;
        background->stepStyle = MeterBackground::wrapping;
        addModes (*background, parameter);
    }

    setUpCaptionLabel (meterSection.peakLabel, "PEAK", panel);
    setUpCaptionLabel (meterSection.loudnessLabel, "LOUDNESS", panel);

    meterSection.levelMeter.truePeakColour = palette.peak;
    meterSection.levelMeter.pcmColour = palette.peakDim;
    meterSection.levelMeter.truePeakOverColour = palette.over;
    meterSection.loudnessMeter.colour = palette.shortTerm;
    meterSection.loudnessMeter.lraColour = palette.shortTerm;
    meterSection.loudnessHistogram.colour = palette.histogram;

    for (auto* c : std::initializer_list<juce::Component*>{
             &meterSection.levelMeter, &meterSection.levelMeterScale, &meterSection.loudnessMeter,
             &meterSection.loudnessHistogram, &meterSection.loudnessMeterScale, &meterSection.peakValueBoxBackground,
             &meterSection.peakValueBox, &meterSection.loudnessValueBoxBackground, &meterSection.loudnessValueBox,
             &meterSection.bigDisplayMessage })
        panel.addAndMakeVisible (c);

    // The big display message starts hidden while its siblings are shown.
    meterSection.bigDisplayMessage.setVisible (false);

    const auto toggle = Shown::toggleState;
    const auto item = Shown::itemIndex;
    // meterEnabled goes through a call of its own, without the true flag that the remaining rows
    // pass.
    bindRows ({ { meterEnabled, toggle, &meterSection.meterOnButton } });
    bindRows ({ { meterConfigEnabled, toggle, &meterSection.meterConfigOnButton },
                { meterPeakRange, item, &meterSection.peakMeterRangeCombo },
                { meterEbuRange, item, &meterSection.ebuRangeCombo },
                { meterEbuScale, item, &meterSection.ebuScaleCombo },
                { meterVisible, toggle, &meterVisibleButton } },
              true);
}

void OrvaneVantelAudioProcessorEditor::refreshMeterSection()
{
    // The meter section's settings each change the scales or readouts they set.
    if (changed (meterConfigEnabled))
        refreshConfigurationView();

    if (changed (meterPeakRange))
    {
        meterSection.peakMeterRangeCombo.setSelectedItemIndex (param (meterPeakRange).getIntValue(),
                                                               juce::dontSendNotification);
        refreshLevelMeterRange();
    }

    // A change of loudness range also reapplies the loudness box index and repaints the meter,
    // since the scale it draws with has just changed.
    if (changed (meterEbuRange))
    {
        meterSection.ebuRangeCombo.setSelectedItemIndex (param (meterEbuRange).getIntValue(),
                                                         juce::dontSendNotification);
        refreshLoudnessScale();
        meterSection.loudnessValueBoxBackground.setCurrentIndex (param (meterLoudnessBoxMode).getIntValue());
        meterSection.loudnessMeter.repaint();
    }

    if (changed (meterEbuScale) || changed (meterLoudnessBoxMode))
        refreshLoudnessBox();

    // The zero LU setting moves the loudness scale, so the slider, the scale and the meter are all
    // refreshed.
    if (changed (meterEbuZero))
    {
        refreshSlider (meterSection.ebuZeroSlider, meterEbuZero);
        refreshLoudnessScale();
        meterSection.loudnessMeter.repaint();
    }

    if (changed (meterPeakBoxMode))
        refreshPeakBox();
}

// Shows either the meter views or the configuration controls, never both, then syncs the captions
// of the controls just shown or hidden.
void OrvaneVantelAudioProcessorEditor::refreshConfigurationView()
{
    const bool b = param (meterConfigEnabled).getBoolValue();
    meterSection.meterConfigOnButton.setToggleState (b, juce::dontSendNotification);

    for (auto* c : std::initializer_list<juce::Component*>{
             &meterSection.meterFaceButton, &meterSection.levelMeter, &meterSection.levelMeterScale,
             &meterSection.loudnessMeter, &meterSection.loudnessMeterScale, &meterSection.loudnessHistogram,
             &meterSection.peakValueBoxBackground, &meterSection.peakValueBox, &meterSection.loudnessValueBoxBackground,
             &meterSection.loudnessValueBox })
        showControl (*c, ! b);

    for (auto* c : std::initializer_list<juce::Component*>{
             &meterSection.peakLabel, &meterSection.loudnessLabel, &meterSection.peakMeterRangeCombo,
             &meterSection.ebuRangeCombo, &meterSection.ebuScaleCombo, &meterSection.ebuZeroSlider })
        showControl (*c, b);

    for (auto* c : { &meterSection.peakMeterRangeCombo, &meterSection.ebuRangeCombo, &meterSection.ebuScaleCombo })
        syncLabel (*c);

    syncLabel (meterSection.ebuZeroSlider);
}

// Each step of the range adds 10 dB below zero and 2 above. For example, v 0 gives -10 to 2 dB
// with a span of 12, and v 2 gives -30 to 6 with a span of 36. Both views are then laid out again
// and repainted.
void OrvaneVantelAudioProcessorEditor::refreshLevelMeterRange()
{
    const int v = param (meterPeakRange).getIntValue();
    const auto steps = (float) (v + 1);

    for (auto* view : { static_cast<ScalableView*> (&meterSection.levelMeter),
                        static_cast<ScalableView*> (&meterSection.levelMeterScale) })
    {
        view->minDb = -10.0f * steps;
        view->maxDb = 2.0f * steps;
        view->range = 12.0f * steps;
        view->resized();
        view->repaint();
    }
}

// Passes the range mode, scale choice and zero target to all four loudness views so their scales
// agree.
void OrvaneVantelAudioProcessorEditor::refreshLoudnessScale()
{
    const int mode = param (meterEbuRange).getIntValue();
    const int relative = param (meterEbuScale).getIntValue();
    const double target = param (meterEbuZero).getPlainValue();

    for (auto* meter : { static_cast<LoudnessMeter*> (&meterSection.loudnessMeter),
                         static_cast<LoudnessMeter*> (&meterSection.loudnessMeterScale),
                         static_cast<LoudnessMeter*> (&meterSection.loudnessHistogram),
                         static_cast<LoudnessMeter*> (&meterSection.loudnessValueBox) })
        meter->setScaleMode (mode, relative, target);
}

// Syncs the scale combo and reapplies the loudness scale. The box caption is the mode's value text
// with " max" removed. The unit comes from scale and mode: relative 1 with mode 3 gives "LU max".
// Modes 0 and 1 make the loudness range colour transparent.
void OrvaneVantelAudioProcessorEditor::refreshLoudnessBox()
{
    const int relative = param (meterEbuScale).getIntValue();
    const int mode = param (meterLoudnessBoxMode).getIntValue();

    meterSection.ebuScaleCombo.setSelectedItemIndex (relative, juce::dontSendNotification);
    refreshLoudnessScale();

    meterSection.loudnessValueBoxBackground.setCurrentIndex (mode);
    const auto caption = valueText (meterLoudnessBoxMode, mode).replace (" max", {});

    // The caption and the unit below each repaint only when their text changes.
    if (meterSection.loudnessValueBoxBackground.unitText != caption)
    {
        meterSection.loudnessValueBoxBackground.unitText = caption;
        meterSection.loudnessValueBoxBackground.repaint();
    }

    meterSection.loudnessValueBox.textColour = palette.integrated;
    meterSection.loudnessMeter.lraColour
        = (mode == 0 || mode == 1) ? juce::Colours::transparentBlack : juce::Colour (VantelEditorColours::loudnessBlue);

    const juce::String unit = juce::String (relative == 0 ? "LUFS" : "LU") + ((mode == 1 || mode == 3) ? " max" : "");

    if (meterSection.loudnessValueBox.unit != unit)
    {
        meterSection.loudnessValueBox.unit = unit;
        meterSection.loudnessValueBox.repaint();
    }

    meterSection.loudnessMeter.repaint();
}

// A mode outside 0 to 3 returns with nothing changed. Modes 2 and 3 are true peak, and modes 1 and
// 3 add " max". For example, mode 1 gives "dB FS max" under "PCM PEAK".
void OrvaneVantelAudioProcessorEditor::refreshPeakBox()
{
    const int m = param (meterPeakBoxMode).getIntValue();

    if (m < 0 || m > 3)
        return;

    static const char* const units[] = { "dB FS", "dB FS max", "dB TP", "dB TP max" };
    const bool truePeak = m >= 2;
    const juce::String caption = truePeak ? "TRUE PEAK" : "PCM PEAK";

    if (meterSection.peakValueBox.unit != units[m])
    {
        meterSection.peakValueBox.unit = units[m];
        meterSection.peakValueBox.repaint();
    }

    if (meterSection.peakValueBoxBackground.unitText != caption)
    {
        meterSection.peakValueBoxBackground.unitText = caption;
        meterSection.peakValueBoxBackground.repaint();
    }

    const auto green = juce::Colour (0xff83d034).withMultipliedSaturation (0.9f);
    const auto darkGreen = green.withMultipliedBrightness (0.6f);
    const auto red = juce::Colour (0xffff004d);
    const auto darkRed = red.withMultipliedBrightness (0.6f);

    // The readout's true peak flag and its over-ceiling flag both follow the mode.
    meterSection.peakValueBox.truePeakMode = truePeak ? 1 : 0;
    meterSection.peakValueBox.overCeiling = truePeak ? 1 : 0;
    meterSection.peakValueBox.textColour = green;
    meterSection.peakValueBox.truePeakOverColour = red;
    meterSection.peakValueBox.pcmOverColour = red;
    meterSection.peakValueBoxBackground.colour = green;

    // The active peak kind is drawn in full green and red, and the other kind is dimmed to 60 %
    // brightness.
    meterSection.levelMeter.truePeakMode = truePeak ? 1 : 0;
    meterSection.levelMeter.truePeakColour = truePeak ? green : darkGreen;
    meterSection.levelMeter.pcmColour = truePeak ? darkGreen : green;
    meterSection.levelMeter.truePeakOverColour = truePeak ? red : darkRed;
    meterSection.levelMeter.pcmOverColour = truePeak ? darkRed : red;

    meterSection.peakValueBoxBackground.setCurrentIndex (m);
    meterSection.levelMeter.repaint();
}
