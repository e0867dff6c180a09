/*
 * Lists every look of the editor as a LookKind: a name, a factory that builds a fresh instance,
 * and the colour table that instance should end with. Tests walk allLookKinds() and call make()
 * once per kind, so each test gets its own look with no state carried over from another test. The
 * name serves as message text and, in the gallery test, as the suffix of the golden image's name,
 * so renaming an entry means renaming its golden.
 */
#pragma once

// Every look of the editor, made by name, with the colour table it ends up with.
#include "gui/lookandfeel/ColourTables.h"
#include "gui/lookandfeel/LfBubbleTextEditor.h"
#include "gui/lookandfeel/LfTextEditor.h"
#include "gui/lookandfeel/LookAndFeelBigLabel.h"
#include "gui/lookandfeel/LookAndFeelBlue.h"
#include "gui/lookandfeel/LookAndFeelContextMenu.h"
#include "gui/lookandfeel/LookAndFeelCustom.h"
#include "gui/lookandfeel/LookAndFeelGold.h"
#include "gui/lookandfeel/LookAndFeelNakedButton.h"
#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/LookAndFeelOverlayButton.h"
#include "gui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "gui/lookandfeel/LookAndFeelOverlaySymbol.h"
#include "gui/lookandfeel/LookAndFeelSmallSlider.h"
#include "gui/lookandfeel/LookAndFeelTextNakedSlider.h"
#include "gui/lookandfeel/LookAndFeelTextSlider.h"
#include "gui/lookandfeel/LookAndFeelToolbar.h"
#include "gui/lookandfeel/LookAndFeelToolbarAB.h"
#include "gui/lookandfeel/LookAndFeelToolbarBA.h"
#include "gui/lookandfeel/LookAndFeelToolbarSymbol.h"

#include <functional>
#include <memory>
#include <optional>

struct LookKind
{
    const char* name;
    // Returns a new look on each call; the caller owns it through the base-class pointer.
    std::function<std::unique_ptr<juce::ScalableLookAndFeel>()> make;
    // std::nullopt marks a look with no expected table; only the LookAndFeelBigLabel entry uses
    // it.
    std::optional<ColourTable> table;   // the last table its constructors apply
};

template <typename Look>
LookKind lookKind (const char* name, std::optional<ColourTable> table)
{
    // The lambda captures nothing, so Look must be default-constructible and derive from
    // juce::ScalableLookAndFeel for the conversion to compile.
    return { name, [] { return std::unique_ptr<juce::ScalableLookAndFeel> (new Look()); }, table };
}

inline std::vector<LookKind> allLookKinds()
{
    // The list is built anew on each call, in a fixed order. Several looks expect the same table:
    // LookAndFeelBlue, LookAndFeelGold, and the slider and naked-button looks all expect custom,
    // while each toolbar variant expects toolbar.
    return {
        lookKind<LookAndFeelCustom>          ("LookAndFeelCustom",          ColourTable::custom),
        lookKind<LookAndFeelBlue>            ("LookAndFeelBlue",            ColourTable::custom),
        lookKind<LookAndFeelGold>            ("LookAndFeelGold",            ColourTable::custom),
        lookKind<LookAndFeelNakedButton>     ("LookAndFeelNakedButton",     ColourTable::custom),
        lookKind<LookAndFeelSmallSlider>     ("LookAndFeelSmallSlider",     ColourTable::custom),
        lookKind<LookAndFeelTextSlider>      ("LookAndFeelTextSlider",      ColourTable::custom),
        lookKind<LookAndFeelTextNakedSlider> ("LookAndFeelTextNakedSlider", ColourTable::custom),
        lookKind<LookAndFeelOverlay>         ("LookAndFeelOverlay",         ColourTable::overlay),
        lookKind<LfTextEditor>               ("LfTextEditor",               ColourTable::textEditor),
        lookKind<LfBubbleTextEditor>         ("LfBubbleTextEditor",         ColourTable::bubbleTextEditor),
        lookKind<LookAndFeelOverlayCheckbox> ("LookAndFeelOverlayCheckbox", ColourTable::overlayCheckbox),
        lookKind<LookAndFeelOverlaySymbol>   ("LookAndFeelOverlaySymbol",   ColourTable::overlay),
        lookKind<LookAndFeelContextMenu>     ("LookAndFeelContextMenu",     ColourTable::contextMenu),
        lookKind<LookAndFeelOverlayButton>   ("LookAndFeelOverlayButton",   ColourTable::overlayButton),
        lookKind<LookAndFeelBigLabel>        ("LookAndFeelBigLabel",        std::nullopt),
        lookKind<LookAndFeelToolbar>         ("LookAndFeelToolbar",         ColourTable::toolbar),
        lookKind<LookAndFeelToolbarSymbol>   ("LookAndFeelToolbarSymbol",   ColourTable::toolbar),
        lookKind<LookAndFeelToolbarAB>       ("LookAndFeelToolbarAB",       ColourTable::toolbar),
        lookKind<LookAndFeelToolbarBA>       ("LookAndFeelToolbarBA",       ColourTable::toolbar),
    };
}
