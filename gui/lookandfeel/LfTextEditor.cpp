/*
 * The dialogs' text-field look fills the field with light grey and draws its labels in the label's
 * own text colour at 15 px times the look's scale.
 */
#include "gui/lookandfeel/LfTextEditor.h"
#include "gui/lookandfeel/ColourTables.h"

LfTextEditor::LfTextEditor()
{
    applyColourTable (*this, ColourTable::textEditor);
}

#include "gui/widgets/SharedFonts.h"

void LfTextEditor::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (0, 0, width, height);
}

void LfTextEditor::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // Drawn in transparent black, so the outline stroke leaves no visible mark.
    g.setColour (juce::Colours::transparentBlack);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

void LfTextEditor::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A disabled label keeps its colour but is drawn at half its alpha.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    drawFramedLabel (g, label, true, getLabelFont (label),
                     label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha),
                     label.getMinimumHorizontalScale());
}

juce::Font LfTextEditor::getLabelFont (juce::Label&)
{
    return getRegularFont (15.0f * scale);
}
