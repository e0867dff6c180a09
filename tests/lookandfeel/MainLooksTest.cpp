// The main look of the product editor and its variants: faces, captions, tick boxes, labels
// and knobs, probed at the three scales.
#include "LookTestHelpers.h"
#include "gui/lookandfeel/LookAndFeelBlue.h"
#include "gui/lookandfeel/LookAndFeelCustom.h"
#include "gui/lookandfeel/LookAndFeelGold.h"
#include "gui/lookandfeel/LookAndFeelNakedButton.h"
#include "gui/lookandfeel/LookAndFeelSmallSlider.h"
#include "gui/lookandfeel/LookAndFeelTextNakedSlider.h"
#include "gui/lookandfeel/LookAndFeelTextSlider.h"

using looktest::WithLook;

namespace
{
    /** The caption of a toggle button drawn alone (face left out by a transparent clip is not
        possible, so the text colour is made unique and found by colour). */
    juce::Rectangle<int> captionPixels (const juce::Image& image, juce::Colour colour)
    {
        return looktest::boundsOfColour (image, colour, 40);
    }
}

TEST (MainLooksTest, TextButtonFaceFollowsMouseStateNotScale)
{
    struct Case { bool highlighted; bool down; juce::uint32 fill; };
    const Case cases[] = {
        { false, false, 0xffffffff },
        { false, true,  0xffffffff },   // the down flag alone changes nothing
        { true,  false, 0xffe7e7e7 },   // white is bright: darkened by 0.1
        { true,  true,  0xffffffff },   // brightened by 0.4
    };

    for (float scale : looktest::scales)
        for (const auto& c : cases)
        {
            LookAndFeelCustom look;
            look.scale = scale;
            WithLook<juce::TextButton> button (look, 80, 30);
            const auto image = guitest::paintImage (80, 30, [&] (juce::Graphics& g)
            {
                look.drawButtonBackground (g, *button, button->findColour (juce::TextButton::buttonColourId), c.highlighted, c.down);
            });
            EXPECT_TRUE (guitest::pixelIs (image, 40, 15, juce::Colour (c.fill))) << scale;
            EXPECT_EQ (guitest::pixelAt (image, 0, 0).getAlpha(), 0);   // rounded at (2, 2): the corner stays empty
            // The outline is black over the light fill: darker at the top edge than inside.
            EXPECT_LT (guitest::pixelAt (image, 40, 2).getBrightness(), guitest::pixelAt (image, 40, 15).getBrightness());
        }
}

TEST (MainLooksTest, ToggleFacesCaptionsAndDimmingPerLookAndScale)
{
    struct Case { const char* look; float captionTop; bool colouredWhenOn; };
    const Case cases[] = { { "custom", 2.5f, false }, { "blue", 3.5f, true }, { "gold", 3.5f, true } };

    for (const auto& c : cases)
        for (float scale : looktest::scales)
        {
            std::unique_ptr<LookAndFeelCustom> look;
            if (std::string (c.look) == "custom") look = std::make_unique<LookAndFeelCustom>();
            if (std::string (c.look) == "blue")   look = std::make_unique<LookAndFeelBlue>();
            if (std::string (c.look) == "gold")   look = std::make_unique<LookAndFeelGold>();
            look->scale = scale;

            const int w = 100, h = 40;
            WithLook<juce::ToggleButton> button (*look, w, h, "GO");
            button->setColour (juce::ToggleButton::textColourId, juce::Colour (0xff00ff00));

            const auto off = looktest::paint (*button);
            button->setToggleState (true, juce::dontSendNotification);
            const auto on = looktest::paint (*button);

            // The caption sits in (int(5.5 s), int(top × s), W - int(10.5 s), H - int(8.5 s)), centred.
            const juce::Rectangle<int> textArea ((int) (5.5f * scale), (int) (c.captionTop * scale),
                                                 w - (int) (10.5f * scale), h - (int) (8.5f * scale));
            const auto caption = captionPixels (on, juce::Colour (0xff00ff00));
            EXPECT_TRUE (textArea.contains (caption)) << c.look << " " << scale << " " << caption.toString();
            EXPECT_NEAR (caption.getCentreX(), textArea.getCentreX(), 1) << c.look << " " << scale;
            EXPECT_NEAR (caption.getCentreY(), textArea.getCentreY(), 2) << c.look << " " << scale;

            // Off, the caption is faint (alpha 0x4c): no pure green pixel remains.
            EXPECT_TRUE (captionPixels (off, juce::Colour (0xff00ff00)).isEmpty()) << c.look;

            // The face at the left end: the same for both states in the plain look, coloured when on otherwise.
            const int faceY = (int) (12.0f * scale);
            const auto faceOff = guitest::pixelAt (off, 4, faceY);
            const auto faceOn = guitest::pixelAt (on, 4, faceY);
            if (c.colouredWhenOn)
                EXPECT_GT (faceOn.getSaturation(), 0.3f) << c.look << " " << scale;
            else
                EXPECT_EQ (faceOn.getARGB(), faceOff.getARGB()) << scale;

            // Disabled: the face at 30 %, the caption as before.
            button->setEnabled (false);
            const auto disabled = looktest::paint (*button);
            EXPECT_NEAR (guitest::pixelAt (disabled, 4, faceY).getAlpha(), faceOn.getAlpha() * 0.3f, 2) << c.look;
            EXPECT_EQ (captionPixels (disabled, juce::Colour (0xff00ff00)), caption) << c.look << " " << scale;
        }
}

TEST (MainLooksTest, TickBoxShapesScaleWithTheBoxNotTheLook)
{
    LookAndFeelCustom look;
    look.scale = 1.5f;   // not used by the tick box
    juce::Component any;

    struct Case { bool ticked; bool enabled; };
    for (const auto& c : { Case { false, true }, Case { true, true }, Case { true, false } })
    {
        const auto image = guitest::paintImage (40, 40, [&] (juce::Graphics& g)
        {
            look.drawTickBox (g, any, 2.0f, 2.0f, 36.0f, 36.0f, c.ticked, c.enabled, false, false);
        });
        // 4 px per unit: the box (0, 2, 6, 6) covers (2, 10)-(26, 34); its inside at unit (1, 7) is (6, 30).
        const auto inside = guitest::pixelAt (image, 6, 30);
        if (c.enabled)
            EXPECT_TRUE (guitest::pixelIs (image, 6, 30, juce::Colour (0xff555555), 2));
        else
            EXPECT_LT (inside.getAlpha(), 0x40);
        EXPECT_EQ (guitest::pixelAt (image, 34, 34).getAlpha(), 0);   // right of the box, below the tick

        // The tick's last stroke ends at unit (6, 0): pixel (26, 2) region.
        const auto tickPixel = guitest::pixelAt (image, 24, 6);
        if (! c.ticked)
            EXPECT_EQ (tickPixel.getAlpha(), 0);
        else
            EXPECT_TRUE (guitest::pixelIs (image, 24, 6, c.enabled ? juce::Colours::white : juce::Colour (0xff808080), 8));
    }
}

TEST (MainLooksTest, LabelsDrawTheirFaceAtItsOwnHeightAndTextWhereEachLookPutsIt)
{
    // A label 100 × 40 with a border of 5 left and right and 1 top and bottom.
    struct Case { const char* look; bool face; juce::Rectangle<int> textArea; };
    LookAndFeelCustom custom;
    LookAndFeelTextSlider textSlider;
    LookAndFeelNakedButton naked;
    const std::pair<juce::ScalableLookAndFeel*, Case> cases[] = {
        { &custom,     { "custom",     true,  { 0, 0, 100, 40 } } },
        { &textSlider, { "textSlider", true,  { 5, 1, 90, 38 } } },
        { &naked,      { "naked",      false, { 5, 1, 90, 38 } } },
    };

    for (const auto& [look, c] : cases)
    {
        WithLook<juce::Label> label (*look, 100, 40, "l", "Wg");
        label->setBorderSize ({ 1, 5, 1, 5 });
        label->setJustificationType (juce::Justification::centredLeft);
        label->setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));

        label->setText ({}, juce::dontSendNotification);
        const auto empty = looktest::paint (*label);
        EXPECT_EQ (guitest::paintedBounds (empty), c.face ? juce::Rectangle<int> (0, 0, 100, 21) : juce::Rectangle<int>()) << c.look;

        label->setText ("Wg", juce::dontSendNotification);
        const auto text = looktest::boundsOfColour (looktest::paint (*label), juce::Colour (0xff00ff00), 40);
        EXPECT_TRUE (c.textArea.contains (text)) << c.look << " " << text.toString();
        if (c.face)   // left-justified; the caption look centres its text whatever the label asks
            EXPECT_LE (text.getX() - c.textArea.getX(), 3) << c.look;
        else
            EXPECT_NEAR (text.getCentreX(), c.textArea.getCentreX(), 2) << c.look;
    }
}

TEST (MainLooksTest, CaptionLabelsDimToHalfOrThirtyPercent)
{
    LookAndFeelNakedButton naked;
    LookAndFeelTextNakedSlider nakedSlider;
    const std::pair<juce::ScalableLookAndFeel*, int> cases[] = { { &naked, 128 }, { &nakedSlider, 76 } };

    for (const auto& [look, alpha] : cases)
    {
        WithLook<juce::Label> label (*look, 100, 20, "l", "MMMMMMMMMMMMMMMMMMMMM");
        // A see-through text leaves the black shadow alone to measure; both take the same factor.
        label->setColour (juce::Label::textColourId, juce::Colours::transparentWhite);
        label->setEnabled (false);
        const auto image = looktest::paint (*label);
        int maxAlpha = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                maxAlpha = juce::jmax (maxAlpha, (int) guitest::pixelAt (image, x, y).getAlpha());
        EXPECT_NEAR (maxAlpha, alpha, 1);
    }
}

TEST (MainLooksTest, NakedButtonsDrawOnlyTheirCaptionInOneColour)
{
    LookAndFeelNakedButton look;
    WithLook<juce::TextButton> button (look, 120, 20, "RESET");
    button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff00ff00));

    const auto normal = looktest::paint (*button);
    const auto caption = looktest::boundsOfColour (normal, juce::Colour (0xff00ff00), 40);
    EXPECT_FALSE (caption.isEmpty());
    EXPECT_GE (caption.getRight(), 112);   // right-justified into (1, 4, W - 2, 12)
    EXPECT_GE (caption.getY(), 4);
    EXPECT_LE (caption.getBottom(), 16);

    for (auto change : { 0, 1, 2 })
    {
        if (change == 0) button->setToggleState (true, juce::dontSendNotification);
        if (change == 1) button->setState (juce::Button::buttonDown);
        if (change == 2) button->setEnabled (false);
        EXPECT_EQ (guitest::maxChannelDifference (looktest::paint (*button), normal), 0) << change;
    }
}

TEST (MainLooksTest, RotaryKnobsAreTheSharedKnobWhateverThePositionArguments)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelCustom custom;
        LookAndFeelSmallSlider small;
        custom.scale = small.scale = scale;

        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (0.0, 10.0);
        slider.setValue (7.0);
        slider.setSize (60, 60);

        auto knob = [&] (juce::LookAndFeel& look, float pos, float start, float end)
        {
            return guitest::paintImage (60, 60, [&] (juce::Graphics& g)
            {
                look.drawRotarySlider (g, 0, 0, 60, 60, pos, start, end, slider);
            });
        };

        const auto reference = knob (custom, 0.7f, -2.0f, 2.0f);
        EXPECT_GT (guitest::countPaintedPixels (reference), 100);
        EXPECT_EQ (guitest::maxChannelDifference (knob (custom, 0.1f, 0.0f, 1.0f), reference), 0) << scale;
        EXPECT_EQ (guitest::maxChannelDifference (knob (small, 0.7f, -2.0f, 2.0f), reference), 0) << scale;
    }
}

TEST (MainLooksTest, SliderBoxesComboTextAndMenuFontsFollowTheScale)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelCustom look;
        look.scale = scale;

        juce::Slider slider (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
        std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
        EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (0, 0, 60, 21));   // not scaled
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), 14.0f * scale);
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId).getAlpha(), 0);
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId).getAlpha(), 179);

        WithLook<juce::ComboBox> combo (look, 90, 24);
        EXPECT_EQ (combo->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 90, 24));
        EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 14.0f * scale);
        EXPECT_EQ (look.getSliderThumbRadius (slider), 8);
    }
}
