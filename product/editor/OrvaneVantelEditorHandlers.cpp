// The product editor's control handlers: buttons, selectors and meter backgrounds write their
// parameters through the processor's change path; the display follows in the next frame.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelParamIndex.h"

// Every write from this editor, plain or integer, ends here and goes through the processor's
// setParameterFromGui.
void OrvaneVantelAudioProcessorEditor::writeParameter (int index, float normalisedValue)
{
    vantelProcessor.setParameterFromGui (index, normalisedValue);
}

// The parameter's own toNormalised converts the integer, so callers pass plain values such as a
// mode number.
void OrvaneVantelAudioProcessorEditor::writeParameterInt (int index, int value)
{
    writeParameter (index, param (index).toNormalised ((double) value));
}

void OrvaneVantelAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // The base editor handles the click first, and this method then acts on the product's own
    // buttons.
    OrvaneEditor::buttonClicked (button);

    const auto toggle = [button] { return button->getToggleState() ? 1.0f : 0.0f; };
    const bool alt = juce::ModifierKeys::currentModifiers.isAltDown();

    // Alt with the bypass button resets every parameter flagged resetTogether to its default, with
    // undo, then applies and tells the host once. The bypass parameter itself is not written, and
    // the button's shown state is inverted without a notification.
    if (button == &outputSection.bypassButton && alt)
    {
        // With Alt, the reset group back to its defaults, as one editor operation the host hears of.
        auto& manager = *stateController.paramManager;

        for (int i = 0; i < manager.size(); ++i)
        {
            auto* p = manager.get (i);

            if (p != nullptr && (p->getFlags() & Parameter::resetTogether) != 0)
                stateController.setParameterWithUndo (i, p->toNormalised (p->getDefault()));
        }

        applyAndNotifyHost();
        outputSection.bypassButton.setToggleState (! outputSection.bypassButton.getToggleState(),
                                                   juce::dontSendNotification);
        return;
    }

    // A button bound as a toggle row writes 0 or 1 from its state and stops here, before the
    // special buttons below are checked.
    for (const auto& row : controlRows)
    {
        if (row.control == button && row.shown == Shown::toggleState)
        {
            writeParameter (row.parameter, toggle());
            return;
        }
    }

    if (button == &compressor.compMSOn || button == &peakLimiter.peakLimMSOn)
    {
        const int parameter = button == &compressor.compMSOn ? compMSEnabled : peakLimiterMSEnabled;
        const int v = param (parameter).getIntValue();
        // These are three-state modes. Without Alt: 0 → 2, 1 → 0, 2 → 0. With Alt: 1 → 0, and both
        // 0 and 2 → 1.
        writeParameterInt (parameter, alt ? (v == 1 ? 0 : 1) : ((v == 1 || v == 2) ? 0 : 2));
    }
    else if (button == &hfLimiter.hfLimMSOn || button == &clipper.clipperMSOn)
    {
        const int parameter = button == &hfLimiter.hfLimMSOn ? hfLimiterMSEnabled : clipperMSEnabled;
        // These are two-state modes: 1 → 0, and any other value → 1.
        writeParameterInt (parameter, param (parameter).getIntValue() == 1 ? 0 : 1);
    }
    else if (button == &clipper.clipperMode1 || button == &clipper.clipperMode2 || button == &clipper.clipperMode3)
    {
        writeParameterInt (clipperMode,
                           button == &clipper.clipperMode1 ? 0 : (button == &clipper.clipperMode2 ? 1 : 2));
    }
    else if (button == &outputSection.pcmButton || button == &outputSection.truePeakButton)
    {
        const bool truePeak = button == &outputSection.truePeakButton;
        const bool on = button->getToggleState();
        // PCM on gives 0, true peak on gives 1, and either button turned off gives 2, the
        // ceiling-off value the help overlay tests.
        writeParameterInt (outputLimit, on ? (truePeak ? 1 : 0) : 2);

        // The peak box follows the kind of ceiling just chosen.
        const int boxMode = param (meterPeakBoxMode).getIntValue();

        // Peak box modes 0 and 1 pair with 2 and 3. Choosing true peak moves 1 to 3, and choosing
        // PCM moves 3 to 1; any other mode stays.
        if (on && truePeak && (boxMode == 0 || boxMode == 1))
            writeParameterInt (meterPeakBoxMode, boxMode + 2);
        else if (on && ! truePeak && (boxMode == 2 || boxMode == 3))
            writeParameterInt (meterPeakBoxMode, boxMode - 2);
    }
    else if (button == &meterSection.meterFaceButton)
    {
        meterFaceClicked();
    }
    else if (button == &toolbarRow.modulesButton)
    {
        moduleVisibilityOverlay.setVisible (toolbarRow.modulesButton.getToggleState());
    }
    else if (button == &moduleVisibilityOverlay)
    {
        // A click on the overlay hides it and unticks the modules button without sending a new
        // click.
        moduleVisibilityOverlay.setVisible (false);
        toolbarRow.modulesButton.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &toolbarRow.qualityCombo)
    {
        // The quality button only opens a menu, so its toggle is cleared. Item IDs are value + 1,
        // because a result of 0 or less is treated as no choice, and the dither item uses ID 10.
        toolbarRow.qualityCombo.setToggleState (false, juce::dontSendNotification);
        auto& q = param (quality);
        juce::PopupMenu menu;
        menu.setLookAndFeel (&toolbarLookAndFeel);

        for (int v = q.getIntMin(); v <= q.getIntMax(); ++v)
            menu.addItem (v + 1, valueText (quality, v), true, q.getIntValue() == v);

        menu.addSeparator();
        menu.addItem (10, "16 Bit Dither", true, param (dithering).getBoolValue());

        // The menu answers later, so the callback checks that the editor still exists before using
        // it.
        juce::Component::SafePointer<OrvaneVantelAudioProcessorEditor> safe (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&toolbarRow.qualityCombo),
                            [safe] (int result)
                            {
                                if (safe == nullptr || result <= 0)
                                    return;

                                auto& editor = *safe;
                                // IDs up to max + 1 map back to quality values, so ID 1 gives
                                // quality 0. ID 10 flips dithering.
                                if (result <= editor.param (quality).getIntMax() + 1)
                                    editor.writeParameterInt (quality, result - 1);
                                else if (result == 10)
                                    editor.writeParameter (dithering, editor.param (dithering).getBoolValue() ? 0.0f : 1.0f);
                            });
    }
}

void OrvaneVantelAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    OrvaneEditor::comboBoxChanged (box);

    for (const auto& row : controlRows)
    {
        // Rows shown by index write the selected index, and rows shown by ID write ID − 1, so ID 1
        // gives 0. The loop does not stop at a match, so every row bound to this box is written.
        if (row.control == box && row.shown == Shown::itemIndex)
            writeParameterInt (row.parameter, box->getSelectedItemIndex());
        else if (row.control == box && row.shown == Shown::itemId)
            writeParameterInt (row.parameter, box->getSelectedId() - 1);
    }
}
