// The colours every look answers, id by id, against the eight tables as the design writes
// them: by their JUCE 5 ids, the differing ids as one row per id and the rest grouped by colour.
#include "gui/lookandfeel/ColourTables.h"
#include "LookAndFeelFactories.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    // One colour id as the tables name it: its JUCE 5 number, its JUCE 7 enumerator and a
    // printable name that the failure messages use and that the renumbering test looks up.
    struct IdName
    {
        // isLeftOut matches on this number, and the renumbering test requires it to equal the
        // enumerator except for the three names that test lists.
        juce::uint32 juce5Id;   // as the tables were written
        // Every expected table is keyed by this value, and it is what findColour is asked for, so
        // the tests check the enumerator rather than the written number.
        int id;                 // the JUCE 7 enumerator of the same name
        const char* name;
    };

    // Marks a cell that expectedTable never reads: it appears only in the short tables' columns of
    // a row whose id is in leftOutOfShortTables, which those tables skip.
    constexpr juce::uint32 leftOut = 0;   // a short table does not list the id

    // An id whose colour is not the same in all eight tables, with one ARGB value per table.
    struct DifferingRow
    {
        IdName colourId;
        // The column is picked by the integer value of ColourTable, so this order must follow the
        // enumerators: custom is column 0 and toolbar is column 7.
        std::array<juce::uint32, 8> argb;   // custom, overlay, text editor, bubble, check box, context menu, overlay button, toolbar
    };

    // 32 rows. Together with the 66 grouped ids below they make the 98 ids of a full table.
    const DifferingRow differingRows[] =
    {
        { { 0x1000100, juce::TextButton::buttonColourId, "TextButton::buttonColourId" },
          { 0xffffffff, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff666666 } },
        { { 0x1000101, juce::TextButton::buttonOnColourId, "TextButton::buttonOnColourId" },
          { 0xffffffff, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
        { { 0x1000103, juce::TextButton::textColourOnId, "TextButton::textColourOnId" },
          { 0xffffffff, 0xff111111, 0xff111111, 0xff111111, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff } },
        { { 0x1000102, juce::TextButton::textColourOffId, "TextButton::textColourOffId" },
          { 0xffffffff, 0xff111111, 0xff111111, 0xff111111, 0xff111111, 0xffffffff, 0xffffffff, 0xffffffff } },
        { { 0x1006501, juce::ToggleButton::textColourId, "ToggleButton::textColourId" },
          { 0xffffffff, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xffffffff, 0xff000000, 0xffffffff } },
        { { 0x1000200, juce::TextEditor::backgroundColourId, "TextEditor::backgroundColourId" },
          { 0xffe0e0e0, 0xfff2f2f2, 0xffe3e3e3, 0xffe3e3e3, 0xffe3e3e3, 0xffe0e0e0, 0xffffffff, 0xffffffff } },
        { { 0x1000201, juce::TextEditor::textColourId, "TextEditor::textColourId" },
          { 0xff000000, 0xff222222, 0xff111111, 0xff000000, 0xff111111, 0xff000000, 0xff000000, 0xff000000 } },
        { { 0x1000202, juce::TextEditor::highlightColourId, "TextEditor::highlightColourId" },
          { 0xffaaaaaa, 0x20000000, 0x20000000, 0x20000000, 0x20000000, 0xffaaaaaa, 0xff000000, 0xff000000 } },
        { { 0x1000203, juce::TextEditor::highlightedTextColourId, "TextEditor::highlightedTextColourId" },
          { 0xff000000, 0xff000000, 0xff111111, 0xff111111, 0xff111111, 0xff000000, 0xffffffff, 0xffffffff } },
        { { 0x1000206, juce::TextEditor::focusedOutlineColourId, "TextEditor::focusedOutlineColourId" },
          { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xffffffff, 0xff666666 } },
        { { 0x1000207, juce::TextEditor::shadowColourId, "TextEditor::shadowColourId" },
          { 0x38000000, 0x30000000, 0x50000000, 0x50000000, 0x50000000, 0x38000000, 0x38000000, 0x38000000 } },
        { { 0x1000204, juce::CaretComponent::caretColourId, "CaretComponent::caretColourId" },
          { 0xff000000, 0xff000000, 0xff111111, 0xff111111, 0xff111111, 0xff000000, 0xff000000, 0xff000000 } },
        { { 0x1000281, juce::Label::textColourId, "Label::textColourId" },
          { 0xffffffff, 0xff000000, 0xff111111, 0xff000000, 0xff111111, 0xffffffff, 0xff000000, 0xffffffff } },
        { { 0x1000400, juce::ScrollBar::thumbColourId, "ScrollBar::thumbColourId" },
          { 0xffffffff, 0xaa222222, 0xaa222222, 0xaa222222, 0xaa222222, 0xffffffff, 0xffffffff, 0xffffffff } },
        { { 0x1000700, juce::PopupMenu::backgroundColourId, "PopupMenu::backgroundColourId" },
          { 0xff151515, 0xff383838, 0xff383838, 0xff383838, 0xff383838, 0xffffffff, 0xff383838, 0xff323232 } },
        { { 0x1000600, juce::PopupMenu::textColourId, "PopupMenu::textColourId" },
          { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff000000, 0xffffffff, 0xffffffff } },
        { { 0x1000601, juce::PopupMenu::headerTextColourId, "PopupMenu::headerTextColourId" },
          { 0x66ffffff, 0x66ffffff, 0x66ffffff, 0x66ffffff, 0x66ffffff, 0xff000000, 0x66ffffff, 0x66ffffff } },
        { { 0x1000800, juce::PopupMenu::highlightedTextColourId, "PopupMenu::highlightedTextColourId" },
          { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff000000, 0xffffffff, 0xffffffff } },
        { { 0x1000900, juce::PopupMenu::highlightedBackgroundColourId, "PopupMenu::highlightedBackgroundColourId" },
          { 0xff323232, 0x99222222, 0x99222222, 0x99222222, 0x99222222, 0xffe0e0e0, 0x99222222, 0x99222222 } },
        { { 0x1000c00, juce::ComboBox::outlineColourId, "ComboBox::outlineColourId" },
          { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 } },
        { { 0x100e403, juce::TextPropertyComponent::outlineColourId, "TextPropertyComponent::outlineColourId" },
          { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 } },
        { { 0x1002810, juce::ListBox::outlineColourId, "ListBox::outlineColourId" },
          { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 } },
        { { 0x1001300, juce::Slider::thumbColourId, "Slider::thumbColourId" },
          { 0xffffffff, 0x00000000, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xff666666 } },
        { { 0x1001310, juce::Slider::trackColourId, "Slider::trackColourId" },
          { 0x7fffffff, 0x00ffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff } },
        { { 0x1001312, juce::Slider::rotarySliderOutlineColourId, "Slider::rotarySliderOutlineColourId" },
          { 0x66000000, 0x00000000, 0x66000000, 0x66000000, 0x66000000, 0x66000000, 0x66000000, 0x66000000 } },
        { { 0x1001600, juce::Slider::textBoxHighlightColourId, "Slider::textBoxHighlightColourId" },
          { 0xffaaaaaa, 0x00000000, 0x20000000, 0x20000000, 0x20000000, 0xffaaaaaa, 0xff000000, 0xff000000 } },
        { { 0x1001700, juce::Slider::textBoxOutlineColourId, "Slider::textBoxOutlineColourId" },
          { 0xb2808080, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xb2808080, 0x99808080, 0x99808080 } },
        { { 0x1001810, juce::AlertWindow::textColourId, "AlertWindow::textColourId" },
          { 0xff000000, 0xff111111, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000 } },
        { { 0x1001820, juce::AlertWindow::outlineColourId, "AlertWindow::outlineColourId" },
          { 0xff666666, 0xffffffff, 0xff666666, 0xff666666, 0xff666666, 0xff666666, 0xff666666, 0xff666666 } },
        { { 0x1003210, juce::Toolbar::separatorColourId, "Toolbar::separatorColourId" },
          { 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x4c000000, 0x20000000 } },
        { { 0x1000540, juce::DirectoryContentsDisplayComponent::highlightColourId, "DirectoryContentsDisplayComponent::highlightColourId" },
          { 0xffaaaaaa, 0x20000000, 0x20000000, 0x20000000, 0x20000000, 0xffaaaaaa, 0xff000000, 0xff000000 } },
        { { 0x1004502, juce::CodeEditorComponent::highlightColourId, "CodeEditorComponent::highlightColourId" },
          { 0xffaaaaaa, 0x20000000, 0x20000000, leftOut, leftOut, 0xffaaaaaa, 0xff000000, 0xff000000 } },
    };

    // Ids that have one colour in every table, grouped by that colour.
    struct SameGroup
    {
        juce::uint32 argb;
        // A group may hold one id or many; each id gets the group's colour in every table that
        // lists it.
        std::vector<IdName> ids;
    };

    // 17 + 9 + 9 + 2 + 2 + 2 ids, then 25 single-id groups: 66 in all.
    const SameGroup sameInEveryTable[] =
    {
        { 0xff000000, {
            { 0x1000b00, juce::ComboBox::backgroundColourId, "ComboBox::backgroundColourId" },
            { 0x100e402, juce::TextPropertyComponent::textColourId, "TextPropertyComponent::textColourId" },
            { 0x1002820, juce::ListBox::textColourId, "ListBox::textColourId" },
            { 0x1001400, juce::Slider::textBoxTextColourId, "Slider::textBoxTextColourId" },
            { 0x1001c00, juce::TooltipWindow::textColourId, "TooltipWindow::textColourId" },
            { 0x1003240, juce::Toolbar::labelTextColourId, "Toolbar::labelTextColourId" },
            { 0x1004010, juce::DrawableButton::textColourId, "DrawableButton::textColourId" },
            { 0x1004013, juce::DrawableButton::textColourOnId, "DrawableButton::textColourOnId" },
            { 0x1005410, juce::GroupComponent::textColourId, "GroupComponent::textColourId" },
            { 0x1000541, juce::DirectoryContentsDisplayComponent::textColourId, "DirectoryContentsDisplayComponent::textColourId" },
            { 0x1000284, juce::Label::textWhenEditingColourId, "Label::textWhenEditingColourId" },
            { 0x1005001, juce::MidiKeyboardComponent::blackNoteColourId, "MidiKeyboardComponent::blackNoteColourId" },
            { 0x1005005, juce::MidiKeyboardComponent::textLabelColourId, "MidiKeyboardComponent::textLabelColourId" },
            { 0x1005007, juce::KeyboardComponentBase::upDownButtonArrowColourId, "MidiKeyboardComponent::upDownButtonArrowColourId" },
            { 0x1004503, juce::CodeEditorComponent::defaultTextColourId, "CodeEditorComponent::defaultTextColourId" },
            { 0x100ad01, juce::KeyMappingEditorComponent::textColourId, "KeyMappingEditorComponent::textColourId" },
            { 0x1000850, juce::FileChooserDialogBox::titleTextColourId, "FileChooserDialogBox::titleTextColourId" } } },
        { 0x00000000, {
            { 0x1000205, juce::TextEditor::outlineColourId, "TextEditor::outlineColourId" },
            { 0x1000280, juce::Label::backgroundColourId, "Label::backgroundColourId" },
            { 0x1000282, juce::Label::outlineColourId, "Label::outlineColourId" },
            { 0x1000300, juce::ScrollBar::backgroundColourId, "ScrollBar::backgroundColourId" },
            { 0x1000500, juce::TreeView::backgroundColourId, "TreeView::backgroundColourId" },
            { 0x1001200, juce::Slider::backgroundColourId, "Slider::backgroundColourId" },
            { 0x1005800, juce::TabbedComponent::backgroundColourId, "TabbedComponent::backgroundColourId" },
            { 0x1004011, juce::DrawableButton::backgroundColourId, "DrawableButton::backgroundColourId" },
            { 0x100ad00, juce::KeyMappingEditorComponent::backgroundColourId, "KeyMappingEditorComponent::backgroundColourId" } } },
        { 0xffffffff, {
            { 0x1000a00, juce::ComboBox::textColourId, "ComboBox::textColourId" },
            { 0x100e401, juce::TextPropertyComponent::backgroundColourId, "TextPropertyComponent::backgroundColourId" },
            { 0x1002800, juce::ListBox::backgroundColourId, "ListBox::backgroundColourId" },
            { 0x1001500, juce::Slider::textBoxBackgroundColourId, "Slider::textBoxBackgroundColourId" },
            { 0x1001b00, juce::TooltipWindow::backgroundColourId, "TooltipWindow::backgroundColourId" },
            { 0x1005000, juce::MidiKeyboardComponent::whiteNoteColourId, "MidiKeyboardComponent::whiteNoteColourId" },
            { 0x1004500, juce::CodeEditorComponent::backgroundColourId, "CodeEditorComponent::backgroundColourId" },
            { 0x1007001, juce::ColourSelector::labelTextColourId, "ColourSelector::labelTextColourId" },
            { 0x1004100, juce::FileSearchPathListComponent::backgroundColourId, "FileSearchPathListComponent::backgroundColourId" } } },
        { 0x4c000000, {
            { 0x1000501, juce::TreeView::linesColourId, "TreeView::linesColourId" },
            { 0x1001c10, juce::TooltipWindow::outlineColourId, "TooltipWindow::outlineColourId" } } },
        { 0xff777777, {
            { 0x1005700, juce::ResizableWindow::backgroundColourId, "ResizableWindow::backgroundColourId" },
            { 0x1005801, juce::TabbedComponent::outlineColourId, "TabbedComponent::outlineColourId" } } },
        { 0x66000000, {
            { 0x1005400, juce::GroupComponent::outlineColourId, "GroupComponent::outlineColourId" },
            { 0x1005002, juce::MidiKeyboardComponent::keySeparatorLineColourId, "MidiKeyboardComponent::keySeparatorLineColourId" } } },
        { 0x80ff0000, {
            { 0x1000502, juce::TreeView::dragAndDropIndicatorColourId, "TreeView::dragAndDropIndicatorColourId" } } },
        { 0xffbbbbff, {
            { 0x1000d00, juce::ComboBox::buttonColourId, "ComboBox::buttonColourId" } } },
        { 0x99000000, {
            { 0x1000e00, juce::ComboBox::arrowColourId, "ComboBox::arrowColourId" } } },
        { 0x7f0000ff, {
            { 0x1001311, juce::Slider::rotarySliderFillColourId, "Slider::rotarySliderFillColourId" } } },
        { 0xffededed, {
            { 0x1001800, juce::AlertWindow::backgroundColourId, "AlertWindow::backgroundColourId" } } },
        { 0xffeeeeee, {
            { 0x1001900, juce::ProgressBar::backgroundColourId, "ProgressBar::backgroundColourId" } } },
        { 0xffaaaaee, {
            { 0x1001a00, juce::ProgressBar::foregroundColourId, "ProgressBar::foregroundColourId" } } },
        { 0x80000000, {
            { 0x1005812, juce::TabbedButtonBar::tabOutlineColourId, "TabbedButtonBar::tabOutlineColourId" } } },
        { 0x90000000, {
            { 0x1005814, juce::TabbedButtonBar::frontOutlineColourId, "TabbedButtonBar::frontOutlineColourId" } } },
        { 0xfff6f8f9, {
            { 0x1003200, juce::Toolbar::backgroundColourId, "Toolbar::backgroundColourId" } } },
        { 0x4c0000ff, {
            { 0x1003220, juce::Toolbar::buttonMouseOverBackgroundColourId, "Toolbar::buttonMouseOverBackgroundColourId" } } },
        { 0x800000ff, {
            { 0x1003230, juce::Toolbar::buttonMouseDownBackgroundColourId, "Toolbar::buttonMouseDownBackgroundColourId" } } },
        { 0xffff0000, {
            { 0x1003250, juce::Toolbar::editingModeOutlineColourId, "Toolbar::editingModeOutlineColourId" } } },
        { 0xaabbbbff, {
            { 0x1004012, juce::DrawableButton::backgroundOnColourId, "DrawableButton::backgroundOnColourId" } } },
        { 0xcc1111ee, {
            { 0x1001f00, juce::HyperlinkButton::textColourId, "HyperlinkButton::textColourId" } } },
        { 0xeeeeeebb, {
            { 0x1000af0, juce::BubbleComponent::backgroundColourId, "BubbleComponent::backgroundColourId" } } },
        { 0x77000000, {
            { 0x1000af1, juce::BubbleComponent::outlineColourId, "BubbleComponent::outlineColourId" } } },
        { 0x66dddddd, {
            { 0x1000440, juce::LassoComponent<juce::Component*>::lassoFillColourId, "LassoComponent::lassoFillColourId" } } },
        { 0x99111111, {
            { 0x1000441, juce::LassoComponent<juce::Component*>::lassoOutlineColourId, "LassoComponent::lassoOutlineColourId" } } },
        { 0x80ffff00, {
            { 0x1005003, juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, "MidiKeyboardComponent::mouseOverKeyOverlayColourId" } } },
        { 0xffb6b600, {
            { 0x1005004, juce::MidiKeyboardComponent::keyDownOverlayColourId, "MidiKeyboardComponent::keyDownOverlayColourId" } } },
        { 0xffd3d3d3, {
            { 0x1005006, juce::KeyboardComponentBase::upDownButtonBackgroundColourId, "MidiKeyboardComponent::upDownButtonBackgroundColourId" } } },
        { 0x44999999, {
            { 0x1004504, juce::CodeEditorComponent::lineNumberBackgroundId, "CodeEditorComponent::lineNumberBackgroundId" } } },
        { 0x44000000, {
            { 0x1004505, juce::CodeEditorComponent::lineNumberTextId, "CodeEditorComponent::lineNumberTextId" } } },
        { 0xffe5e5e5, {
            { 0x1007000, juce::ColourSelector::backgroundColourId, "ColourSelector::backgroundColourId" } } },
    };

    // The 19 ids that the bubble text editor and check box tables do not list; 98 − 19 gives their
    // 79 pairs.
    const juce::uint32 leftOutOfShortTables[] =
    {
        0x1000440,
        0x1000441,
        0x1005000,
        0x1005001,
        0x1005002,
        0x1005003,
        0x1005004,
        0x1005005,
        0x1005006,
        0x1005007,
        0x1004500,
        0x1004502,
        0x1004503,
        0x1004504,
        0x1004505,
        0x1007000,
        0x1007001,
        0x100ad00,
        0x100ad01,
    };

    // 28 ids that no table sets. The last test expects every look to answer JUCE's default for
    // them, and the renumbering test counts them: 98 + 28 = 126.
    const IdName untouchedIds[] =
    {
        { 0x1000503, juce::TreeView::selectedItemBackgroundColourId, "TreeView::selectedItemBackgroundColourId" },
        { 0x1000504, juce::TreeView::oddItemsColourId, "TreeView::oddItemsColourId" },
        { 0x1000505, juce::TreeView::evenItemsColourId, "TreeView::evenItemsColourId" },
        { 0x1000542, juce::DirectoryContentsDisplayComponent::highlightedTextColourId, "DirectoryContentsDisplayComponent::highlightedTextColourId" },
        { 0x1000640, juce::FileBrowserComponent::currentPathBoxBackgroundColourId, "FileBrowserComponent::currentPathBoxBackgroundColourId" },
        { 0x1000641, juce::FileBrowserComponent::currentPathBoxTextColourId, "FileBrowserComponent::currentPathBoxTextColourId" },
        { 0x1000642, juce::FileBrowserComponent::currentPathBoxArrowColourId, "FileBrowserComponent::currentPathBoxArrowColourId" },
        { 0x1000643, juce::FileBrowserComponent::filenameBoxBackgroundColourId, "FileBrowserComponent::filenameBoxBackgroundColourId" },
        { 0x1000644, juce::FileBrowserComponent::filenameBoxTextColourId, "FileBrowserComponent::filenameBoxTextColourId" },
        { 0x1000f00, juce::ComboBox::focusedOutlineColourId, "ComboBox::focusedOutlineColourId" },
        { 0x1003800, juce::TableHeaderComponent::textColourId, "TableHeaderComponent::textColourId" },
        { 0x1003810, juce::TableHeaderComponent::backgroundColourId, "TableHeaderComponent::backgroundColourId" },
        { 0x1003820, juce::TableHeaderComponent::outlineColourId, "TableHeaderComponent::outlineColourId" },
        { 0x1003830, juce::TableHeaderComponent::highlightColourId, "TableHeaderComponent::highlightColourId" },
        { 0x1005008, juce::MidiKeyboardComponent::shadowColourId, "MidiKeyboardComponent::shadowColourId" },
        { 0x1005701, juce::DocumentWindow::textColourId, "DocumentWindow::textColourId" },
        { 0x1006502, juce::ToggleButton::tickColourId, "ToggleButton::tickColourId" },
        { 0x1006503, juce::ToggleButton::tickDisabledColourId, "ToggleButton::tickDisabledColourId" },
        { 0x1008300, juce::PropertyComponent::backgroundColourId, "PropertyComponent::backgroundColourId" },
        { 0x1008301, juce::PropertyComponent::labelTextColourId, "PropertyComponent::labelTextColourId" },
        { 0x100e801, juce::BooleanPropertyComponent::backgroundColourId, "BooleanPropertyComponent::backgroundColourId" },
        { 0x100e803, juce::BooleanPropertyComponent::outlineColourId, "BooleanPropertyComponent::outlineColourId" },
        { 0x100f001, juce::SidePanel::backgroundColour, "SidePanel::backgroundColour" },
        { 0x100f002, juce::SidePanel::titleTextColour, "SidePanel::titleTextColour" },
        { 0x100f003, juce::SidePanel::shadowBaseColour, "SidePanel::shadowBaseColour" },
        { 0x100f004, juce::SidePanel::dismissButtonNormalColour, "SidePanel::dismissButtonNormalColour" },
        { 0x100f005, juce::SidePanel::dismissButtonOverColour, "SidePanel::dismissButtonOverColour" },
        { 0x100f006, juce::SidePanel::dismissButtonDownColour, "SidePanel::dismissButtonDownColour" },
    };

    using Table = std::map<int, juce::uint32>;

    // Linear scan of the 19 left-out numbers, keyed on the JUCE 5 number rather than the
    // enumerator.
    bool isLeftOut (juce::uint32 juce5Id)
    {
        for (auto id : leftOutOfShortTables)
            if (id == juce5Id)
                return true;
        return false;
    }

    // Builds the id-to-colour map that a table should hold, from the differing rows and then the
    // groups.
    Table expectedTable (ColourTable table)
    {
        // For example, ColourTable::overlay reads column 1 of each differing row, which gives
        // 0xff111111 for TextButton::buttonColourId.
        const auto column = (size_t) table;
        // Only these two tables leave ids out; every other table takes all 98.
        const bool isShort = table == ColourTable::bubbleTextEditor || table == ColourTable::overlayCheckbox;
        Table result;

        // For a short table, the CodeEditorComponent::highlightColourId row is skipped here, so
        // its leftOut cells never reach the map.
        for (const auto& row : differingRows)
            if (! (isShort && isLeftOut (row.colourId.juce5Id)))
                result[row.colourId.id] = row.argb[column];

        // operator[] overwrites, so an id listed both in a row and in a group would keep the
        // group's colour and shrink the map; the size check in the first test would then fail.
        for (const auto& group : sameInEveryTable)
            for (const auto& id : group.ids)
                if (! (isShort && isLeftOut (id.juce5Id)))
                    result[id.id] = group.argb;

        return result;
    }

    // Every id any table lists, in row-then-group order, without removing duplicates, so that the
    // count of 126 in the second test also catches an id listed twice.
    std::vector<IdName> allTableIds()
    {
        std::vector<IdName> ids;
        for (const auto& row : differingRows)
            ids.push_back (row.colourId);
        for (const auto& group : sameInEveryTable)
            ids.insert (ids.end(), group.ids.begin(), group.ids.end());
        return ids;
    }
}

// A table matches its expected map exactly: same size, no repeated id, every pair present with the
// expected colour.
TEST (ColourTablesTest, TablesHoldTheirPairsOnceEach)
{
    // The two short tables hold 79 pairs; the other six hold all 98.
    const std::pair<ColourTable, size_t> sizes[] =
    {
        { ColourTable::custom, 98 }, { ColourTable::overlay, 98 }, { ColourTable::textEditor, 98 },
        { ColourTable::bubbleTextEditor, 79 }, { ColourTable::overlayCheckbox, 79 },
        { ColourTable::contextMenu, 98 }, { ColourTable::overlayButton, 98 }, { ColourTable::toolbar, 98 },
    };

    for (auto [table, size] : sizes)
    {
        // colourTablePairs gives the table as written, a sequence of pairs with colourId and argb.
        const auto pairs = colourTablePairs (table);
        EXPECT_EQ (pairs.size(), size) << (int) table;

        // Collecting the ids into a set reveals a repeat: a set smaller than the pair count means
        // some id occurs twice.
        std::set<int> ids;
        for (const auto& pair : pairs)
            ids.insert (pair.colourId);
        EXPECT_EQ (ids.size(), pairs.size()) << "an id twice in table " << (int) table;

        // Also checks the test's own data: expectedTable has to produce the same count, or the
        // rows and groups above are out of step with the sizes.
        const auto expected = expectedTable (table);
        EXPECT_EQ (expected.size(), size);
        // With equal sizes, unique ids and every pair found in the expected map, the table and the
        // map hold the same ids.
        for (const auto& pair : pairs)
        {
            // ASSERT ends the test on an unexpected id, so expected.at on the next line never
            // throws std::out_of_range.
            ASSERT_EQ (expected.count (pair.colourId), 1u) << std::hex << pair.colourId;
            EXPECT_EQ (pair.argb, expected.at (pair.colourId)) << "table " << (int) table << " id " << std::hex << pair.colourId;
        }
    }
}

// Every id's JUCE 7 enumerator equals the number the tables were written with, except for three
// keyboard colours.
TEST (ColourTablesTest, JuceSevenKeepsTheIdsButMovesTheKeyboardButtonColours)
{
    // Only the keyboard's up/down button colours moved (to KeyboardComponentBase), and its
    // shadow took over one of their old numbers; every other id kept its number.
    const std::map<std::string, int> moved =
    {
        { "MidiKeyboardComponent::upDownButtonBackgroundColourId", 0x1004000 },
        { "MidiKeyboardComponent::upDownButtonArrowColourId", 0x1004001 },
        { "MidiKeyboardComponent::shadowColourId", 0x1005006 },
    };

    // 98 table ids plus the 28 untouched ones, 126 in all.
    auto ids = allTableIds();
    ids.insert (ids.end(), std::begin (untouchedIds), std::end (untouchedIds));
    EXPECT_EQ (ids.size(), 126u);

    for (const auto& id : ids)
    {
        // Looked up by the printed name. The two up/down button entries carry the
        // MidiKeyboardComponent prefix even though their enumerators come from
        // KeyboardComponentBase, so they match the map's keys.
        const auto m = moved.find (id.name);
        // The shadow's JUCE 5 number is 0x1005008 but its enumerator is 0x1005006, the number the
        // up/down background had in the tables.
        EXPECT_EQ (id.id, m != moved.end() ? m->second : (int) id.juce5Id) << id.name;
    }
}

// For each look, an id its table sets must come out in the table's colour, and every other id in
// LookAndFeel_V4's default colour.
TEST (ColourTablesTest, EveryLookAnswersItsTablesAndJuceDefaultsForTheRest)
{
    // A stock JUCE look whose answers serve as the default for any id the look's table leaves
    // unset.
    const juce::LookAndFeel_V4 framework;
    auto ids = allTableIds();
    ids.insert (ids.end(), std::begin (untouchedIds), std::end (untouchedIds));

    // allLookKinds gives, for each look, a name, a factory and an optional table; a look without a
    // table must answer the framework's default for all 126 ids.
    for (const auto& kind : allLookKinds())
    {
        const auto look = kind.make();
        Table expected;
        if (kind.table.has_value())
        {
            // For a short table this first holds its 79 ids.
            expected = expectedTable (*kind.table);
            // The short tables sit on the overlay table: what they leave out keeps its value.
            if (*kind.table == ColourTable::bubbleTextEditor || *kind.table == ColourTable::overlayCheckbox)
                for (const auto& [id, argb] : expectedTable (ColourTable::overlay))
                    expected.emplace (id, argb);
        }

        // The untouched ids are never in expected, so for them every look is held to the
        // framework's default.
        for (const auto& id : ids)
        {
            const auto found = expected.find (id.id);
            // An id found in the table is expected in the table's colour; otherwise the expected
            // value is the colour LookAndFeel_V4 gives.
            const auto want = found != expected.end() ? found->second : framework.findColour (id.id).getARGB();
            EXPECT_EQ (look->findColour (id.id).getARGB(), want) << kind.name << " " << id.name;
        }
    }
}

// A colour set on the component itself takes precedence over the colour its look answers.
TEST (ColourTablesTest, ComponentColoursWinOverTheTable)
{
    // Only the first look kind is used; its Label::textColourId comes out as 0xffffffff, which
    // makes the 0xff123456 set below distinguishable from it.
    auto look = allLookKinds().front().make();
    juce::Label label;
    label.setLookAndFeel (look.get());
    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    // Once this colour is set on the label, findColour returns it instead of the look's value.
    label.setColour (juce::Label::textColourId, juce::Colour (0xff123456));
    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xff123456u);
    // Detaches the look before the test returns, so the label is left with no pointer to the look
    // when both are destroyed.
    label.setLookAndFeel (nullptr);
}
