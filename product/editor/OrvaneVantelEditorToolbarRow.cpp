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

namespace
{
    // The row (quality, channels, modules) is laid leftwards from the help button: at scale 1.0
    // each control's left edge lies its step left of the left edge of the control to its right.
    constexpr int rowSteps[] = { 75, 60, 90 };
    constexpr int rowWidths[] = { 60, 60, 90 };
}

int OrvaneVantelAudioProcessorEditor::productToolbarWidth() const
{
    int width = 0;

    for (int step : rowSteps)
        width += u (step);

    return width;
}

void OrvaneVantelAudioProcessorEditor::layOutToolbarRow()
{
    juce::Component* row[] = { &toolbarRow.qualityCombo, &toolbarRow.channelCombo, &toolbarRow.modulesButton };
    int x = helpButton.getX();

    for (size_t i = 0; i < std::size (row); ++i)
    {
        x -= u (rowSteps[i]);
        row[i]->setBounds (x, u (3), u (rowWidths[i]), u (23));
    }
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
