#include "gui/lookandfeel/LfTextEditor.h"
#include "gui/lookandfeel/ColourTables.h"

LfTextEditor::LfTextEditor()
{
    applyColourTable (*this, ColourTable::textEditor);
}
