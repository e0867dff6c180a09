#include "gui/lookandfeel/LfBubbleTextEditor.h"
#include "gui/lookandfeel/ColourTables.h"

LfBubbleTextEditor::LfBubbleTextEditor()
{
    applyColourTable (*this, ColourTable::bubbleTextEditor);
}
