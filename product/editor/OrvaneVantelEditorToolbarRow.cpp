// The product's controls in the toolbar row and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

void OrvaneVantelAudioProcessorEditor::buildToolbarRow()
{
    setUpButton (toolbarRow.qualityCombo, &toolbarLookAndFeel, {}, "Quality", true, false, *this, -1);
    toolbarRow.qualityCombo.setClickingTogglesState (false);
    toolbarRow.qualityCombo.setRepaintsOnMouseActivity (true);

    toolbarRow.channelCombo.setLookAndFeel (&toolbarLookAndFeel);
    toolbarRow.channelCombo.addItemList (valueTexts (channels), param (channels).getIntMin() + 1);

    toolbarRow.channelCombo.setSelectedItemIndex (0, juce::dontSendNotification);
    toolbarRow.channelCombo.addListener (this);
    addAndMakeVisible (toolbarRow.channelCombo);

    setUpButton (toolbarRow.modulesButton, &toolbarLookAndFeel, {}, "Modules", false, true, *this, -1);

    const auto item = Shown::itemIndex;
    bindRows ({ { channels, item, &toolbarRow.channelCombo } });
}

void OrvaneVantelAudioProcessorEditor::refreshToolbarRow()
{
    // The quality is shown as the text of a menu button.
    if (changed (quality))
    {
        const auto text = param (quality).getText();

        if (toolbarRow.qualityCombo.getButtonText() != text)
            toolbarRow.qualityCombo.setButtonText (text);

        toolbarRow.qualityCombo.setToggleState (false, juce::dontSendNotification);
    }
}
