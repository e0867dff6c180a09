#include "gui/widgets/BetterTextEditor.h"
#include "gui/widgets/DrawingHelpers.h"
#include "gui/widgets/LEDComponent.h"
#include "gui/widgets/MenuMarker.h"
#include "gui/widgets/MouseToggleButton.h"
#include "gui/widgets/SharedFonts.h"

#include "BinaryData.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image ledStripAt100()
    {
        return juce::ImageFileFormat::loadFrom (BinaryData::ledStrip_100_png, (size_t) BinaryData::ledStrip_100_pngSize)
            .convertedToFormat (juce::Image::ARGB);
    }

    /** Frame `lit` of the 26 px strip drawn at the opacity over frame 0, as a reference. */
    juce::Image framesOver (int lit, float opacity)
    {
        const auto strip = ledStripAt100();
        return guitest::paintImage (26, 26, [&] (juce::Graphics& g)
        {
            g.drawImage (strip, 0, 0, 26, 26, 0, 0, 26, 26);
            g.setOpacity (opacity);
            g.drawImage (strip, 0, 0, 26, 26, 0, lit * 26, 26, 26);
        });
    }

    juce::Image snapshotLed (float scale, int state, float level)
    {
        LEDComponent led ("overLED");
        led.setBounds (0, 0, 26, 26);
        led.setVisible (true);
        led.scale = scale;
        led.ledState = state;
        led.level = level;
        return guitest::snapshot (led);
    }

    /** The rows and columns holding pixels of exactly this colour. */
    juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> within)
    {
        int left = within.getRight(), top = within.getBottom(), right = -1, bottom = -1;

        for (int y = within.getY(); y < within.getBottom(); ++y)
            for (int x = within.getX(); x < within.getRight(); ++x)
                if (image.getPixelAt (x, y) == colour)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }

        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
    }

    template <typename ComponentType>
    ComponentType* findChildOfType (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<ComponentType*> (child))
                return found;

            if (auto* deeper = findChildOfType<ComponentType> (*child))
                return deeper;
        }

        return nullptr;
    }
}

TEST (SmallWidgetsTest, LedShowsTheLitFrameOverTheUnlitOneByLevel)
{
    struct Case { int state; float level; int litFrame; float opacity; };

    // ledState 1 lights frame 2; a level at or below 0.01 shows the unlit frame alone.
    for (const auto& c : { Case { 1, 1.0f, 2, 1.0f }, Case { 0, 1.0f, 1, 1.0f }, Case { 4, 1.0f, 5, 1.0f },
                           Case { 1, 0.5f, 2, 0.5f }, Case { 1, 0.005f, 2, 0.0f }, Case { 1, 0.0f, 2, 0.0f } })
    {
        const auto expected = framesOver (c.litFrame, c.opacity);
        EXPECT_LE (guitest::maxChannelDifference (snapshotLed (1.0f, c.state, c.level), expected), 1)
            << "ledState " << c.state << ", level " << c.level;
    }
}

TEST (SmallWidgetsTest, LedDrawsTheFrameOfItsScaleAndNothingAtOtherScales)
{
    struct Case { float scale; int frame; };

    for (const auto& c : { Case { 1.0f, 26 }, Case { 1.25f, 32 }, Case { 1.5f, 39 }, Case { 1.1f, 0 },
                           Case { 1.2f, 0 }, Case { 2.0f, 0 }, Case { 0.0f, 0 } })
    {
        LEDComponent led;
        led.setBounds (0, 0, 50, 50);
        led.setVisible (true);
        led.scale = c.scale;
        led.level = 1.0f;
        const auto image = guitest::snapshot (led);
        const auto bounds = guitest::paintedBounds (image);

        if (c.frame == 0)
            EXPECT_EQ (guitest::countPaintedPixels (image), 0) << c.scale;
        else
            EXPECT_TRUE (juce::Rectangle<int> (0, 0, c.frame, c.frame).contains (bounds) && bounds.getWidth() > c.frame / 2)
                << c.scale << ": drawn in " << bounds.toString();
    }

    LEDComponent hidden;
    hidden.setBounds (0, 0, 26, 26);
    hidden.level = 1.0f;
    hidden.setVisible (false);
    EXPECT_EQ (guitest::countPaintedPixels (guitest::snapshot (hidden)), 0) << "nothing while not visible";
}

TEST (SmallWidgetsTest, MouseToggleButtonSetsItsWordsAQuarterHighOnEngravedBaselines)
{
    MouseToggleButton button;
    ASSERT_FALSE (button.iconPath.isEmpty());
    EXPECT_TRUE (button.iconPath.isUsingNonZeroWinding());
    EXPECT_NEAR (button.iconPath.getBounds().getAspectRatio(), 254.0f / 475.0f, 0.02f);

    // 100 px high: a 25 px font, black text on baseline 33 and a white copy on 32; the left
    // word ends at 30 % of the width, the right one starts at 70 %.
    button.setBounds (0, 0, 400, 100);

    // The words as they should be: white on baseline b - 1, then black on baseline b, in the
    // regular face at the font height, ending at x = 120 and starting at x = 280.
    const auto words = [] (bool on, float fontHeight, int baseline)
    {
        return guitest::paintImage (400, 100, [=] (juce::Graphics& g)
        {
            g.setFont (getRegularFont (fontHeight));

            for (const auto& [colour, y] : { std::pair<juce::Colour, int> { juce::Colours::white, baseline - 1 },
                                             std::pair<juce::Colour, int> { juce::Colours::black, baseline } })
            {
                g.setColour (colour);
                g.drawSingleLineText (on ? "Continuous" : "Stepped", 120, y, juce::Justification::right);
                g.drawSingleLineText (on ? "Stepped" : "Continuous", 280, y, juce::Justification::left);
            }
        });
    };

    // Compares the sides of the button, left and right of the mouse.
    const auto sidesDiffer = [] (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (const auto side : { juce::Rectangle<int> (0, 0, 150, 100), juce::Rectangle<int> (250, 0, 150, 100) })
            largest = std::max (largest, guitest::maxChannelDifference (a.getClippedImage (side).createCopy(),
                                                                        b.getClippedImage (side).createCopy()));
        return largest;
    };

    for (const bool on : { true, false })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = guitest::snapshot (button);

        EXPECT_EQ (sidesDiffer (image, words (on, 25.0f, 33)), 0) << (on ? "on" : "off");
        EXPECT_GT (sidesDiffer (image, words (on, 24.0f, 33)), 64) << "not a 24 px font";
        EXPECT_GT (sidesDiffer (image, words (on, 25.0f, 32)), 64) << "not on baseline 32";
        EXPECT_GT (sidesDiffer (image, words (! on, 25.0f, 33)), 64) << "the words swap sides";

        // The mouse fills the middle from top to bottom, centred, in its dark grey.
        const auto mouse = boundsOfColour (image, juce::Colour (0xff202020), { 150, 0, 100, 100 });
        EXPECT_NEAR (mouse.getCentreX(), 200, 2);
        EXPECT_LE (mouse.getY(), 2);
        EXPECT_GE (mouse.getBottom(), 98);
    }
}

TEST (SmallWidgetsTest, MenuMarkerIsABlueDiscWithTheExclamationMarkAtItsHeight)
{
    MenuMarker marker;
    marker.setBounds (0, 0, 20, 20);
    const auto image = guitest::snapshot (marker);

    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colours::transparentBlack, 8)) << "round, not square";
    EXPECT_TRUE (guitest::pixelIs (image, 3, 10, juce::Colour (0xff0084f2), 2));

    const auto glyphAt = [] (float height)
    {
        const auto glyph = guitest::paintImage (20, 20, [height] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            drawIconGlyph (g, 0xf12a, height, { 0.0f, 0.0f, 20.0f, 20.0f });
        });
        return guitest::paintedBounds (glyph, 128);
    };

    const auto whiteInMarker = boundsOfColour (image, juce::Colours::white, image.getBounds());
    EXPECT_FALSE (whiteInMarker.isEmpty());
    EXPECT_EQ (whiteInMarker.getHeight(), glyphAt (20.0f).getHeight()) << "the glyph at font height 20";
    EXPECT_NE (glyphAt (20.0f).getHeight(), glyphAt (15.0f).getHeight());
}

TEST (SmallWidgetsTest, BetterTextEditorShowsItsCaretWhenItGainsTheFocus)
{
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "needs a display with a window manager";

    struct FocusListener : juce::TextEditor::Listener
    {
        void textEditorFocusLost (juce::TextEditor&) override { ++focusLost; }
        int focusLost = 0;
    };

    juce::Component window;
    window.setBounds (100, 100, 320, 60);
    BetterTextEditor field ("name");
    field.setText ("Preset name", false);
    field.setBounds (10, 10, 220, 24);
    window.addAndMakeVisible (field);
    FocusListener listener;
    field.addListener (&listener);

    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    // The window takes the focus through the X server once the manager has shown it, however
    // slowly a loaded machine gets there (the manager's own focus rules play no part).
    ASSERT_TRUE (guitest::waitUntil ([&] {
        if (! guitest::takeWindowFocus (window))
            return false;

        field.grabKeyboardFocus();
        return field.hasKeyboardFocus (false);
    }));

    // Gaining the focus runs the focus-loss handling, as the field has always done: its
    // listeners hear of a loss...
    EXPECT_TRUE (guitest::waitUntil ([&] { return listener.focusLost > 0; }));

    // ...but under JUCE 7 the caret still shows (it blinks, so wait for a visible phase). The case
    // runs on a display of its own (tests/CMakeLists.txt); should the focus still move, the field
    // takes it back, which runs the same focus handling again.
    auto* caret = findChildOfType<juce::CaretComponent> (field);
    ASSERT_NE (caret, nullptr);
    EXPECT_TRUE (guitest::waitUntil ([&] {
        if (! field.hasKeyboardFocus (false) && guitest::takeWindowFocus (window))
            field.grabKeyboardFocus();

        return field.hasKeyboardFocus (false) && caret->isVisible();
    }));

    field.removeListener (&listener);
    window.removeFromDesktop();
}
