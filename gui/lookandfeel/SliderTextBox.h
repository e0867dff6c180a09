#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
    /** The value box of a slider: a plain centred label in the slider's text-box colours. A
        `LinearBar` slider shows its value over the bar, so its label is see-through and its editor
        background at 70 % (0xb3); every other style (the vertical bar too) gets opaque box colours.
        `outline` frames both the label and its editor. The box keeps its position: the slider
        lays it out. */
    inline juce::Label* makeSliderTextBox (juce::Slider& slider, const juce::Font& font, juce::Colour outline,
                                           int width, int height)
    {
        auto* label = new juce::Label();
        label->setFont (font);
        label->setJustificationType (juce::Justification::centred);

        const bool bar = slider.getSliderStyle() == juce::Slider::LinearBar;
        const auto boxBackground = slider.findColour (juce::Slider::textBoxBackgroundColourId);

        label->setColour (juce::Label::textColourId, slider.findColour (juce::Label::textColourId));
        label->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : boxBackground);
        label->setColour (juce::Label::outlineColourId, outline);
        label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
        label->setColour (juce::TextEditor::backgroundColourId, boxBackground.withAlpha ((juce::uint8) (bar ? 0xb3 : 0xff)));
        label->setColour (juce::TextEditor::outlineColourId, outline);
        label->setSize (width, height);
        return label;
    }
}
