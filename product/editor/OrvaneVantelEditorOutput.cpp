// The output section: its controls, bound to their parameters, and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

void OrvaneVantelAudioProcessorEditor::buildOutput()
{
    auto& panel = modulePanels[outputModule];
    setUpKnob (outputSection.outputDriveSlider, "DRIVE", outputDrive, panel, false);
    setUpValueSlider (outputSection.outputCeilingTPSlider, {}, outputCeilingTP, panel);
    setUpValueSlider (outputSection.outputCeilingPCMSlider, {}, outputCeilingPCM, panel);
    setUpCaptionLabel (outputSection.overLabel, "OVER", panel);
    // feedMeters changes the over lamp's level each frame; its ledState is fixed here at 1.
    outputSection.overLED.ledState = 1;
    panel.addAndMakeVisible (outputSection.overLED);
    setUpButton (outputSection.pcmButton, &goldLookAndFeel, {}, "PCM", false, true, panel, outputLimit);
    setUpButton (outputSection.truePeakButton, &goldLookAndFeel, "CEILING", "TRUE PEAK", false, true, panel,
                 outputLimit);
    setUpButton (outputSection.deltaButton, &goldLookAndFeel, {}, "DELTA", false, true, panel, delta);
    setUpButton (outputSection.padButton, &goldLookAndFeel, {}, "AUTO PAD", false, true, panel, autoPad);
    setUpButton (outputSection.bypassButton, &goldLookAndFeel, {}, "BYPASS", false, true, panel, bypass);

    const auto slider = Shown::sliderValue;
    const auto toggle = Shown::toggleState;
    bindRows ({ { outputDrive, slider, &outputSection.outputDriveSlider },
                { delta, toggle, &outputSection.deltaButton },
                { bypass, toggle, &outputSection.bypassButton } });
    // autoPad gets its own bindRows call with true because refreshOutputSection sets the pad
    // button itself and renames the bypass button from the same change.
    bindRows ({ { autoPad, toggle, &outputSection.padButton } }, true);
}

void OrvaneVantelAudioProcessorEditor::refreshOutputSection()
{
    // The pad also names the bypass button.
    if (changed (autoPad))
    {
        const bool on = param (autoPad).getBoolValue();
        outputSection.padButton.setToggleState (on, juce::dontSendNotification);
        // With the pad on, the bypass button reads EL BYPASS. feedMeters shows the same words on
        // the big display when bypass and pad are both lit.
        const juce::String text = on ? "EL BYPASS" : "BYPASS";

        // The text is written only when it differs, so a repeated pad change does not relabel the
        // button.
        if (outputSection.bypassButton.getButtonText() != text)
            outputSection.bypassButton.setButtonText (text);
    }

    // The ceiling kind lights its button and shows its slider, or the over lamp when there is none.
    if (changed (outputLimit))
    {
        // outputLimit picks the ceiling. 0 lights PCM and shows its slider, 1 lights true peak and
        // shows its slider, and 2 lights neither and shows the over lamp with its label. Any other
        // value hides all four.
        const int v = param (outputLimit).getIntValue();
        outputSection.pcmButton.setToggleState (v == 0, juce::dontSendNotification);
        outputSection.truePeakButton.setToggleState (v == 1, juce::dontSendNotification);
        showControl (outputSection.outputCeilingPCMSlider, v == 0);
        showControl (outputSection.outputCeilingTPSlider, v == 1);
        showControl (outputSection.overLED, v == 2);
        showControl (outputSection.overLabel, v == 2);
    }

    // The meters draw the ceilings too.
    if (changed (outputCeilingTP))
    {
        refreshSlider (outputSection.outputCeilingTPSlider, outputCeilingTP);
        // A change to either ceiling pushes both ceilings to the meters, not only the one that
        // moved.
        refreshCeilings();
    }

    if (changed (outputCeilingPCM))
    {
        refreshSlider (outputSection.outputCeilingPCMSlider, outputCeilingPCM);
        refreshCeilings();
    }
}

void OrvaneVantelAudioProcessorEditor::refreshCeilings()
{
    // The meters get plain parameter values, not normalised ones.
    const double pcm = param (outputCeilingPCM).getPlainValue();
    const double truePeak = param (outputCeilingTP).getPlainValue();
    // The readout measures its over suppression with its own clock, so the change is stamped by it.
    const auto now = meterSection.peakValueBox.clock();

    // The level meter and the peak readout both get the same two ceilings and the same change
    // stamp.
    for (auto* meter : { static_cast<LevelMeterComponent*> (&meterSection.levelMeter),
                         static_cast<LevelMeterComponent*> (&meterSection.peakValueBox) })
    {
        meter->pcmCeiling = pcm;
        meter->truePeakCeiling = truePeak;
        meter->ceilingChangeTime = now;
        meter->repaint();
    }

    meterSection.levelMeter.repaint();
}
