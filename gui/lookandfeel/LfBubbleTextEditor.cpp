/*
 * The help bubble's text-field look draws a plain white background, no outline, and black labels
 * at 15 px times the look's scale.
 */
#include "gui/lookandfeel/LfBubbleTextEditor.h"
#include "gui/lookandfeel/ColourTables.h"

LfBubbleTextEditor::LfBubbleTextEditor()
{
    // Runs after the overlay base has applied its tables, so only the small table's rows are
    // replaced.
    applyColourTable (*this, ColourTable::bubbleTextEditor);
}

#include "gui/widgets/SharedFonts.h"

void LfBubbleTextEditor::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, width, height);
}

// Left empty so that no frame is drawn around the field.
void LfBubbleTextEditor::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void LfBubbleTextEditor::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawFramedLabel (g, label, false, getRegularFont (15.0f * scale), juce::Colours::black,
                     label.getMinimumHorizontalScale());
}

juce::Font LfBubbleTextEditor::getLabelFont (juce::Label&)
{
    return getRegularFont (15.0f * scale);
}
