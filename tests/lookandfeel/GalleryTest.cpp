// One picture per look: its widgets in the states normal, under the mouse, pressed, on and
// disabled, so a person can look at every look at once. Each is compared with its golden.
#include "LookAndFeelFactories.h"
#include "LookTestHelpers.h"

namespace
{
    constexpr int cellW = 110, cellH = 36, columns = 5;

    /** The widgets of one look in a grid: a column per state, a row per kind of widget, and a
        row of popup-menu items (plain, highlighted, ticked, inactive, separator). */
    class Gallery : public juce::Component
    {
    public:
        Gallery (juce::ScalableLookAndFeel& lookToShow, const juce::String& caption)
            : look (lookToShow)
        {
            setLookAndFeel (&look);
            for (int state = 0; state < columns; ++state)
            {
                addButton (textButtons[state], caption, state);
                addButton (toggles[state], caption, state);
            }

            for (int i = 0; i < 2; ++i)
            {
                labels[i].setText ("Label " + juce::String (i == 0 ? "on" : "off"), juce::dontSendNotification);
                labels[i].setEnabled (i == 0);
                addAndMakeVisible (labels[i]);

                combos[i].addItem ("Combo", 1);
                combos[i].setSelectedId (1, juce::dontSendNotification);
                combos[i].setEnabled (i == 0);
                addAndMakeVisible (combos[i]);
            }

            rotary.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            linear.setSliderStyle (juce::Slider::LinearHorizontal);
            for (auto* slider : { &rotary, &linear })
            {
                slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                slider->setRange (0.0, 1.0);
                slider->setValue (0.7, juce::dontSendNotification);
                addAndMakeVisible (*slider);
            }

            setSize (cellW * columns, cellH * 5);
        }

        ~Gallery() override    { setLookAndFeel (nullptr); }

        void resized() override
        {
            for (int state = 0; state < columns; ++state)
            {
                textButtons[state].setBounds (cell (state, 0).reduced (4));
                toggles[state].setBounds (cell (state, 1).reduced (4));
            }
            labels[0].setBounds (cell (0, 2).reduced (4));
            labels[1].setBounds (cell (4, 2).reduced (4));
            combos[0].setBounds (cell (1, 2).reduced (4));
            combos[1].setBounds (cell (3, 2).reduced (4));
            rotary.setBounds (cell (2, 2).reduced (2));
            linear.setBounds (cell (0, 3).getUnion (cell (1, 3)).reduced (4));
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff7f7f7f));

            // Menu rows painted as a menu window would: background, then each row.
            const auto menuArea = cell (0, 4).getUnion (cell (4, 4));
            {
                juce::Graphics::ScopedSaveState save (g);
                g.reduceClipRegion (menuArea);   // a menu window is exactly its size: some looks fill all
                g.setOrigin (menuArea.getPosition());
                look.drawPopupMenuBackground (g, menuArea.getWidth(), menuArea.getHeight());
            }
            struct Row { bool separator, active, highlighted, ticked; const char* text; };
            const Row rows[] = { { false, true, false, false, "Item" }, { false, true, true, false, "Hover" },
                                 { false, true, false, true, "Ticked" }, { false, false, false, false, "Off" },
                                 { true, true, false, false, "" } };
            for (int i = 0; i < columns; ++i)
                look.drawPopupMenuItem (g, cell (i, 4).withTrimmedTop (8).withHeight (21), rows[i].separator, rows[i].active,
                                        rows[i].highlighted, rows[i].ticked, false, rows[i].text, {}, nullptr, nullptr);
        }

    private:
        static juce::Rectangle<int> cell (int column, int row)    { return { column * cellW, row * cellH, cellW, cellH }; }

        void addButton (juce::Button& button, const juce::String& caption, int state)
        {
            button.setButtonText (caption);
            addAndMakeVisible (button);
            if (state == 1) button.setState (juce::Button::buttonOver);
            if (state == 2) button.setState (juce::Button::buttonDown);
            if (state == 3) button.setToggleState (true, juce::dontSendNotification);
            if (state == 4) button.setEnabled (false);
        }

        juce::ScalableLookAndFeel& look;
        juce::TextButton textButtons[columns];
        juce::ToggleButton toggles[columns];
        juce::Label labels[2];
        juce::ComboBox combos[2];
        juce::Slider rotary, linear;
    };
}

TEST (GalleryTest, EveryLookMatchesItsGallery)
{
    for (const auto& kind : allLookKinds())
    {
        const auto look = kind.make();
        const std::string name = kind.name;
        // Icon looks show a glyph (the cog) as their caption.
        const bool icons = name == "LookAndFeelOverlaySymbol" || name == "LookAndFeelToolbarSymbol";
        Gallery gallery (*look, icons ? juce::String::charToString (0xf013) : juce::String ("Caption"));
        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (gallery), juce::String ("gallery_") + kind.name)) << name;
    }
}
