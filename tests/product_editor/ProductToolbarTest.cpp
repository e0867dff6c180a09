// The product editor's toolbar: every control reachable at every panel layout and scale, and every
// text of the toolbar and of the editor's buttons inside its control.
#include "GuiTestSupport.h"
#include "ProductEditorFixture.h"

#include "product/processor/VantelParamIndex.h"

#include <vector>

namespace
{
    constexpr float scales[] = { 1.0f, 1.25f, 1.5f };

    /** The visibility parameters of the five panels that can be hidden. */
    constexpr int visibilityParameters[] = { compVisible, peakLimiterVisible, hfLimiterVisible, clippervisible,
                                             meterVisible };

    juce::String scaleName (float scale) { return juce::String (juce::roundToInt (scale * 100.0f)); }

    /** Every button of the component's tree that shows a text of its own. */
    void collectTextButtons (juce::Component& c, std::vector<juce::Button*>& found)
    {
        if (auto* button = dynamic_cast<juce::Button*> (&c); button != nullptr && button->getButtonText().isNotEmpty())
            found.push_back (button);

        for (auto* child : c.getChildren())
            collectTextButtons (*child, found);
    }
}

struct ProductToolbar : ProductEditor
{
    struct Control
    {
        juce::Component* component;
        const char* name;
        int twin;   ///< index of the control that shares its place (only one of them shows), or -1
    };

    std::vector<Control> toolbarControls()
    {
        auto& e = *editor;
        return { { &e.undoButton, "undo", -1 },
                 { &e.redoButton, "redo", -1 },
                 { &e.presetComboBox, "preset box", -1 },
                 { &e.previousPresetButton, "previous preset", -1 },
                 { &e.nextPresetButton, "next preset", -1 },
                 { &e.stateAButton, "state A", 6 },
                 { &e.stateBButton, "state B", 5 },
                 { &e.copyAToBButton, "A > B", 8 },
                 { &e.copyBToAButton, "A < B", 7 },
                 { &e.toolbarRow.modulesButton, "Modules", -1 },
                 { &e.toolbarRow.channelCombo, "channels", -1 },
                 { &e.toolbarRow.qualityCombo, "quality", -1 },
                 { &e.helpButton, "help", -1 },
                 { &e.settingsButton, "settings", -1 },
                 { &e.productPageButton, "product page", -1 } };
    }

    /** Shows the panels whose bits are set (bit k: the panel of visibilityParameters[k]). */
    void showPanels (int mask)
    {
        for (int k = 0; k < 5; ++k)
            hostSets (visibilityParameters[k], (mask >> k) & 1);

        frames (1);
    }
};

TEST_F (ProductToolbar, EveryControlIsReachableAtEveryLayoutAndScale)
{
    frames();   // past the opening curtain, which lies over everything
    editor->setVisible (true);   // a hidden component hides its children from a hit test
    const auto controls = toolbarControls();
    // The panels' widths at 1.0: compressor, peak limiter, HF limiter, clipper, meters; the output
    // section is always shown.
    constexpr int panelWidths[] = { 192, 192, 104, 192, 192 };
    constexpr int outputWidth = 104;

    for (int mask = 0; mask < 32; ++mask)
    {
        showPanels (mask);
        int shownWidth = 1 + outputWidth;

        for (int k = 0; k < 5; ++k)
            shownWidth += ((mask >> k) & 1) != 0 ? panelWidths[k] : 0;

        for (float scale : scales)
        {
            editor->setScale (scale);
            const auto u = [scale] (int n) { return (int) std::floor ((float) n * scale + 0.5f); };
            SCOPED_TRACE ("panels " + juce::String (mask) + " at " + scaleName (scale) + " %, "
                          + juce::String (editor->getWidth()) + " px");

            // Each layout has the width its panels take, so all of them are laid out here.
            ASSERT_EQ (editor->getWidth(), std::max (u (shownWidth - 1) + 1, u (610)));
            const auto area = editor->getLocalBounds();

            for (size_t i = 0; i < controls.size(); ++i)
            {
                const auto bounds = controls[i].component->getBounds();
                EXPECT_FALSE (bounds.isEmpty()) << controls[i].name;
                EXPECT_TRUE (area.contains (bounds)) << controls[i].name << " at " << bounds.toString();

                for (size_t j = i + 1; j < controls.size(); ++j)
                {
                    if (controls[i].twin != (int) j)
                    {
                        EXPECT_FALSE (bounds.intersects (controls[j].component->getBounds()))
                            << controls[i].name << " at " << bounds.toString() << " overlaps " << controls[j].name
                            << " at " << controls[j].component->getBounds().toString();
                    }
                }

                // A click on the control's middle reaches it, not something laid over it.
                if (controls[i].component->isVisible())
                {
                    auto* hit = editor->getComponentAt (bounds.getCentre());
                    EXPECT_TRUE (hit == controls[i].component || controls[i].component->isParentOf (hit))
                        << controls[i].name << " is covered by " << (hit != nullptr ? hit->getName() : "nothing");
                }
            }

            // The preset box gives up width first, and keeps enough to show a name.
            EXPECT_LE (editor->presetComboBox.getWidth(), u (170));
            EXPECT_GE (editor->presetComboBox.getWidth(), u (100));
        }
    }
}

TEST_F (ProductToolbar, TheNarrowestLayoutAtEachScale)
{
    // The longest factory preset name and the longest quality, with every panel but the output
    // section hidden: the editor at its least width.
    processor->stateController.selectPreset (5);
    ASSERT_EQ (processor->stateController.getPresetName (5), "Old School Maximizer");
    hostSets (quality, 3);
    frames();
    showPanels (0);

    for (float scale : scales)
    {
        editor->setScale (scale);
        frames (1);
        const auto picture = guitest::snapshot (*editor).getClippedImage ({ 0, 0, editor->getWidth(), editor->toolbarHeight });
        EXPECT_TRUE (guitest::matchesGolden (picture, "toolbar_narrowest_" + scaleName (scale)));
    }
}

TEST_F (ProductToolbar, EveryTextFitsItsControlAtEveryScale)
{
    frames();
    auto& e = *editor;
    std::vector<juce::Button*> buttons;
    collectTextButtons (e, buttons);
    ASSERT_GT (buttons.size(), 20u);

    // Inside the control and clear of its two outer pixel columns on either side, where the
    // toolbar's buttons draw their rim: a text that reaches them looks run over the edge.
    auto expectInside = [] (juce::Component& c, const juce::String& what)
    {
        const auto text = guitest::textBounds (c);
        const auto room = c.getLocalBounds().toFloat().reduced (2.0f, 0.0f);
        EXPECT_FALSE (text.isEmpty()) << what << ": no text drawn";
        EXPECT_TRUE (room.contains (text)) << what << ": text at " << text.toString() << " in " << room.toString();
    };

    for (float scale : scales)
    {
        e.setScale (scale);
        SCOPED_TRACE (scaleName (scale) + " %");

        for (auto* button : buttons)
            expectInside (*button, button->getButtonText() + " (" + button->getName() + ")");

        // Every text the quality button, the channel selector and the preset box can show.
        for (int q = 0; q < 4; ++q)
        {
            hostSets (quality, q);
            frames (1);
            expectInside (e.toolbarRow.qualityCombo, e.toolbarRow.qualityCombo.getButtonText());
        }

        for (int i = 0; i < e.toolbarRow.channelCombo.getNumItems(); ++i)
        {
            e.toolbarRow.channelCombo.setSelectedItemIndex (i, juce::dontSendNotification);
            expectInside (e.toolbarRow.channelCombo, e.toolbarRow.channelCombo.getText());
        }

        for (int slot = 0; slot < 11; ++slot)
        {
            e.presetComboBox.setSelectedId (slot + 1, juce::dontSendNotification);
            expectInside (e.presetComboBox, e.presetComboBox.getText());
        }
    }
}
