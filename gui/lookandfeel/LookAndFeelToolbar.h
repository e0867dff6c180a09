#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The look of the editor's toolbar and tooltips: bevelled button faces, the preset box and its
    list, tooltips below and right of the mouse. */
class LookAndFeelToolbar : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelToolbar();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    /** The caption font of text buttons. */
    virtual juce::Font getButtonFont();

    /** The bevelled face of every toolbar button: a rim, a highlight and a face, each a vertical
        gradient derived from `baseColour`, darker when pressed and dimmed when disabled. */
    void drawToolbarButton (juce::Graphics&, bool pressed, bool enabled, juce::Colour baseColour, float width, float height);

    /** Tooltip text centred in lines of balanced length, at most int(360.5 × scale) px wide. */
    juce::TextLayout layoutTextCentred (const juce::String& text, juce::Colour colour);

protected:
    /** A toolbar caption in the graphics context's font, on one line fitted inside the button's
        face: a 0x55000000 copy one pixel right of and below the text, the text in the on or off
        text colour, at half alpha when disabled. */
    static void drawCaption (juce::Graphics&, juce::Button&);

    /** The A/B switch: the toolbar face, pressed only while the mouse is down, with the letters
        A and B side by side; `brightA` picks which of them names the current state. */
    void drawABSwitch (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsDown, bool brightA);

    /** The caption's vertical inset: 0.3 × the button height, at most 4. */
    static int captionInset (int buttonHeight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelToolbar)
};
