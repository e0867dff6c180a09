/*
 * Holds every look's colour values as one table of rows, one row per JUCE colour id with one ARGB
 * value for each ColourTable. A table is read by picking its column. colourTablePairs turns one
 * column into ordered pairs, and applyColourTable sets them on a LookAndFeel. The bubble
 * text-editor and overlay check-box tables skip rows flagged as not in the small tables, so those
 * ids keep whatever a table applied earlier gave them. Nothing here keeps state beyond the
 * constant row array.
 */
#include "gui/lookandfeel/ColourTables.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>

namespace
{
    // Must equal the number of ColourTable enumerators, because the enum value is used directly as
    // the column index.
    constexpr size_t numTables = 8;

    /** One colour id with its value in each table, columns in `ColourTable` order. The bubble
        text-editor and check-box tables are short: they leave out the rows marked as not in
        the small tables, which then keep what the overlay table gave them. */
    struct Row
    {
        // A JUCE colour id from the component enumerations. The same numeric id may be reused by
        // different components' enums, so the id alone is what gets set.
        int colourId;
        // Values are indexed by ColourTable order: custom, overlay, textEditor, bubbleTextEditor,
        // overlayCheckbox, contextMenu, overlayButton, toolbar. For example,
        // TextButton::buttonColourId gives 0xff111111 for overlay (column 1) and 0xff666666 for
        // toolbar (column 7).
        std::array<juce::uint32, numTables> argb;
        // When false, colourTablePairs leaves the row out for bubbleTextEditor and
        // overlayCheckbox. The values in those two columns are then never read, as with the zeros
        // in the CodeEditorComponent highlight row.
        bool inSmallTables;
    };

    // Names the third argument of same() so that a row's exclusion from the small tables is
    // visible where the row is written.
    constexpr bool notInSmallTables = false;

    // Builds a row whose id takes one value in all eight tables; rows that differ between looks
    // are written out in full instead.
    constexpr Row same (int colourId, juce::uint32 argb, bool inSmallTables = true)
    {
        return { colourId, { argb, argb, argb, argb, argb, argb, argb, argb }, inSmallTables };
    }

    // Row order is the order in which the pairs are produced and applied. If one id appeared in
    // two rows, the later row's value would be the one left on the look. Each value is an ARGB
    // word: 0x7fffffff is white at about half alpha, and 0x00000000 is fully transparent. Adding a
    // table needs numTables raised, a new enumerator placed at the matching position, and a value
    // added to every full row.
    const Row rows[] =
    {
        { juce::TextButton::buttonColourId, { 0xffffffff, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff666666 }, true },
        { juce::TextButton::buttonOnColourId, { 0xffffffff, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff }, true },
        { juce::TextButton::textColourOnId, { 0xffffffff, 0xff111111, 0xff111111, 0xff111111, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff }, true },
        { juce::TextButton::textColourOffId, { 0xffffffff, 0xff111111, 0xff111111, 0xff111111, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff }, true },
        { juce::ToggleButton::textColourId, { 0xffffffff, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xffffffff, 0xff000000, 0xffffffff }, true },
        { juce::TextEditor::backgroundColourId, { 0xffe0e0e0, 0xfff2f2f2, 0xffe3e3e3, 0xffe3e3e3, 0xffe3e3e3, 0xffe0e0e0, 0xffffffff, 0xffffffff }, true },
        { juce::TextEditor::textColourId, { 0xff000000, 0xff222222, 0xff111111, 0xff000000, 0xff111111, 0xff000000, 0xff000000, 0xff000000 }, true },
        { juce::TextEditor::highlightColourId, { 0xffaaaaaa, 0x20000000, 0x20000000, 0x20000000, 0x20000000, 0xffaaaaaa, 0xff000000, 0xff000000 }, true },
        { juce::TextEditor::highlightedTextColourId, { 0xff000000, 0xff000000, 0xff111111, 0xff111111, 0xff111111, 0xff000000, 0xffffffff, 0xffffffff }, true },
        { juce::TextEditor::focusedOutlineColourId, { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xffffffff, 0xff666666 }, true },
        { juce::TextEditor::shadowColourId, { 0x38000000, 0x30000000, 0x50000000, 0x50000000, 0x50000000, 0x38000000, 0x38000000, 0x38000000 }, true },
        { juce::CaretComponent::caretColourId, { 0xff000000, 0xff000000, 0xff111111, 0xff111111, 0xff111111, 0xff000000, 0xff000000, 0xff000000 }, true },
        { juce::Label::textColourId, { 0xffffffff, 0xff000000, 0xff111111, 0xff000000, 0xff111111, 0xffffffff, 0xff000000, 0xffffffff }, true },
        { juce::ScrollBar::thumbColourId, { 0xffffffff, 0xaa222222, 0xaa222222, 0xaa222222, 0xaa222222, 0xffffffff, 0xffffffff, 0xffffffff }, true },
        { juce::PopupMenu::backgroundColourId, { 0xff151515, 0xff383838, 0xff383838, 0xff383838, 0xff383838, 0xffffffff, 0xff383838, 0xff323232 }, true },
        { juce::PopupMenu::textColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff000000, 0xffffffff, 0xffffffff }, true },
        { juce::PopupMenu::headerTextColourId, { 0x66ffffff, 0x66ffffff, 0x66ffffff, 0x66ffffff, 0x66ffffff, 0xff000000, 0x66ffffff, 0x66ffffff }, true },
        { juce::PopupMenu::highlightedTextColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff000000, 0xffffffff, 0xffffffff }, true },
        { juce::PopupMenu::highlightedBackgroundColourId, { 0xff323232, 0x99222222, 0x99222222, 0x99222222, 0x99222222, 0xffe0e0e0, 0x99222222, 0x99222222 }, true },
        { juce::ComboBox::outlineColourId, { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 }, true },
        { juce::TextPropertyComponent::outlineColourId, { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 }, true },
        { juce::ListBox::outlineColourId, { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 }, true },
        { juce::Slider::thumbColourId, { 0xffffffff, 0x00000000, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff666666 }, true },
        { juce::Slider::trackColourId, { 0x7fffffff, 0x00ffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff }, true },
        { juce::Slider::rotarySliderOutlineColourId, { 0x66000000, 0x00000000, 0x66000000, 0x66000000, 0x66000000, 0x66000000, 0x66000000, 0x66000000 }, true },
        { juce::Slider::textBoxHighlightColourId, { 0xffaaaaaa, 0x00000000, 0x20000000, 0x20000000, 0x20000000, 0xffaaaaaa, 0xff000000, 0xff000000 }, true },
        { juce::Slider::textBoxOutlineColourId, { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 }, true },
        { juce::AlertWindow::textColourId, { 0xff000000, 0xff111111, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000 }, true },
        { juce::AlertWindow::outlineColourId, { 0xff666666, 0xffffffff, 0xff666666, 0xff666666, 0xff666666, 0xff666666, 0xff666666, 0xff666666 }, true },
        { juce::Toolbar::separatorColourId, { 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x20000000 }, true },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, { 0xffaaaaaa, 0x20000000, 0x20000000, 0x20000000, 0x20000000, 0xffaaaaaa, 0xff000000, 0xff000000 }, true },
        { juce::CodeEditorComponent::highlightColourId, { 0xffaaaaaa, 0x20000000, 0x20000000, 0, 0, 0xffaaaaaa, 0xff000000, 0xff000000 }, false },
        same (juce::ComboBox::backgroundColourId, 0xff000000),
        same (juce::TextPropertyComponent::textColourId, 0xff000000),
        same (juce::ListBox::textColourId, 0xff000000),
        same (juce::Slider::textBoxTextColourId, 0xff000000),
        same (juce::TooltipWindow::textColourId, 0xff000000),
        same (juce::Toolbar::labelTextColourId, 0xff000000),
        same (juce::DrawableButton::textColourId, 0xff000000),
        same (juce::DrawableButton::textColourOnId, 0xff000000),
        same (juce::GroupComponent::textColourId, 0xff000000),
        same (juce::DirectoryContentsDisplayComponent::textColourId, 0xff000000),
        same (juce::Label::textWhenEditingColourId, 0xff000000),
        same (juce::MidiKeyboardComponent::blackNoteColourId, 0xff000000, notInSmallTables),
        same (juce::MidiKeyboardComponent::textLabelColourId, 0xff000000, notInSmallTables),
        same (juce::KeyboardComponentBase::upDownButtonArrowColourId, 0xff000000, notInSmallTables),
        same (juce::CodeEditorComponent::defaultTextColourId, 0xff000000, notInSmallTables),
        same (juce::KeyMappingEditorComponent::textColourId, 0xff000000, notInSmallTables),
        same (juce::FileChooserDialogBox::titleTextColourId, 0xff000000),
        same (juce::TextEditor::outlineColourId, 0x00000000),
        same (juce::Label::backgroundColourId, 0x00000000),
        same (juce::Label::outlineColourId, 0x00000000),
        same (juce::ScrollBar::backgroundColourId, 0x00000000),
        same (juce::TreeView::backgroundColourId, 0x00000000),
        same (juce::Slider::backgroundColourId, 0x00000000),
        same (juce::TabbedComponent::backgroundColourId, 0x00000000),
        same (juce::DrawableButton::backgroundColourId, 0x00000000),
        same (juce::KeyMappingEditorComponent::backgroundColourId, 0x00000000, notInSmallTables),
        same (juce::ComboBox::textColourId, 0xffffffff),
        same (juce::TextPropertyComponent::backgroundColourId, 0xffffffff),
        same (juce::ListBox::backgroundColourId, 0xffffffff),
        same (juce::Slider::textBoxBackgroundColourId, 0xffffffff),
        same (juce::TooltipWindow::backgroundColourId, 0xffffffff),
        same (juce::MidiKeyboardComponent::whiteNoteColourId, 0xffffffff, notInSmallTables),
        same (juce::CodeEditorComponent::backgroundColourId, 0xffffffff, notInSmallTables),
        same (juce::ColourSelector::labelTextColourId, 0xffffffff, notInSmallTables),
        same (juce::FileSearchPathListComponent::backgroundColourId, 0xffffffff),
        same (juce::TreeView::linesColourId, 0x4c000000),
        same (juce::TooltipWindow::outlineColourId, 0x4c000000),
        same (juce::ResizableWindow::backgroundColourId, 0xff777777),
        same (juce::TabbedComponent::outlineColourId, 0xff777777),
        same (juce::GroupComponent::outlineColourId, 0x66000000),
        same (juce::MidiKeyboardComponent::keySeparatorLineColourId, 0x66000000, notInSmallTables),
        same (juce::TreeView::dragAndDropIndicatorColourId, 0x80ff0000),
        same (juce::ComboBox::buttonColourId, 0xffbbbbff),
        same (juce::ComboBox::arrowColourId, 0x99000000),
        same (juce::Slider::rotarySliderFillColourId, 0x7f0000ff),
        same (juce::AlertWindow::backgroundColourId, 0xffededed),
        same (juce::ProgressBar::backgroundColourId, 0xffeeeeee),
        same (juce::ProgressBar::foregroundColourId, 0xffaaaaee),
        same (juce::TabbedButtonBar::tabOutlineColourId, 0x80000000),
        same (juce::TabbedButtonBar::frontOutlineColourId, 0x90000000),
        same (juce::Toolbar::backgroundColourId, 0xfff6f8f9),
        same (juce::Toolbar::buttonMouseOverBackgroundColourId, 0x4c0000ff),
        same (juce::Toolbar::buttonMouseDownBackgroundColourId, 0x800000ff),
        same (juce::Toolbar::editingModeOutlineColourId, 0xffff0000),
        same (juce::DrawableButton::backgroundOnColourId, 0xaabbbbff),
        same (juce::HyperlinkButton::textColourId, 0xcc1111ee),
        same (juce::BubbleComponent::backgroundColourId, 0xeeeeeebb),
        same (juce::BubbleComponent::outlineColourId, 0x77000000),
        same (juce::LassoComponent<juce::Component*>::lassoFillColourId, 0x66dddddd, notInSmallTables),
        same (juce::LassoComponent<juce::Component*>::lassoOutlineColourId, 0x99111111, notInSmallTables),
        same (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x80ffff00, notInSmallTables),
        same (juce::MidiKeyboardComponent::keyDownOverlayColourId, 0xffb6b600, notInSmallTables),
        same (juce::KeyboardComponentBase::upDownButtonBackgroundColourId, 0xffd3d3d3, notInSmallTables),
        same (juce::CodeEditorComponent::lineNumberBackgroundId, 0x44999999, notInSmallTables),
        same (juce::CodeEditorComponent::lineNumberTextId, 0x44000000, notInSmallTables),
        same (juce::ColourSelector::backgroundColourId, 0xffe5e5e5, notInSmallTables),
    };

    // The two tables whose column drops rows marked notInSmallTables.
    bool isSmall (ColourTable table) noexcept
    {
        return table == ColourTable::bubbleTextEditor || table == ColourTable::overlayCheckbox;
    }
}

std::vector<ColourPair> colourTablePairs (ColourTable table)
{
    std::vector<ColourPair> pairs;
    // The enumerator's underlying value is the column: toolbar is 7.
    const auto column = (size_t) table;

    // Each row goes in for the six full tables. For bubbleTextEditor and overlayCheckbox, only
    // rows with inSmallTables set are included.
    for (const auto& row : rows)
        if (row.inSmallTables || ! isSmall (table))
            pairs.push_back ({ row.colourId, row.argb[column] });

    return pairs;
}

// Each pair becomes a juce::Colour built from its ARGB word and is set on the look in row order.
// Ids not in the table keep the values the look already had, so calling order decides which table
// wins.
void applyColourTable (juce::LookAndFeel& look, ColourTable table)
{
    for (const auto& pair : colourTablePairs (table))
        look.setColour (pair.colourId, juce::Colour (pair.argb));
}
