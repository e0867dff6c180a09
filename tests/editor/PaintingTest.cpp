// What the editor base and the overlays paint themselves: probes of single pixels.
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "gui/overlays/PresetDialogs.h"

namespace
{
    /** Pixels of the area that are not opaque black. */
    int countNotBlack (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Each pixel is compared exactly with opaque black, so even a nearly black pixel counts.
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) != juce::Colour (0xff000000) ? 1 : 0;
        return n;
    }
}

TEST_F (EditorFixture, TheCurtainHidesTheToolbarUntilTheThirdTick)
{
    openEditor();
    const auto toolbar = juce::Rectangle<int> (0, 0, editor->getWidth(), editor->toolbarHeight);
    const auto below = juce::Rectangle<int> (0, editor->toolbarHeight, editor->getWidth(), 100);

    for (int tick = 0; tick <= 4; ++tick)
    {
        if (tick > 0)
            editor->tick();

        const auto image = guitest::snapshot (*editor);
        // Below the toolbar the base paints opaque black at every tick.
        EXPECT_EQ (countNotBlack (image, below), 0) << tick;
        // The toolbar band stays fully black for ticks 0 to 2. Some of it is drawn from tick 3 on.
        EXPECT_EQ (countNotBlack (image, toolbar) > 0, tick >= 3) << tick;
    }
}

TEST (InfoBannerPainting, BackgroundIsTheLightenedColour)
{
    const std::pair<juce::uint32, juce::uint32> cases[] = { { 0xffff4500, 0xffffc1aa }, { 0xff9acd32, 0xffddeeba } };

    for (const auto& [colour, background] : cases)
    {
        InfoBanner banner (juce::Colour (colour), "Banner text", {});
        banner.setBounds (0, 0, 400, 28);
        const auto image = guitest::snapshot (banner);
        // Two probes, near the top-left and the bottom-right corners, must both show the lightened
        // background.
        EXPECT_TRUE (guitest::pixelIs (image, 2, 1, juce::Colour (background))) << std::hex << colour;
        EXPECT_TRUE (guitest::pixelIs (image, 300, 26, juce::Colour (background))) << std::hex << colour;
    }
}

TEST (WindowOverlayPainting, TitleBarShadowLinesByScale)
{
    const juce::Colour face (0xffeeeeee);
    // Expected pixels are each translucent shadow line composited over the opaque face colour, as
    // the overlay paints it.
    const auto shaded = [&] (juce::uint32 line) { return face.overlaidWith (juce::Colour (line)); };

    struct Probe { int x, y; juce::Colour expected; };
    struct Case { float scale; std::vector<Probe> probes; };
    // At 1.0, rows 1 to 3 carry fading shadow lines and row 4 is plain face. At 1.5 the lines run
    // one row further, and column 0 of row 1 is plain face while column 1 is shaded.
    const Case cases[] =
    {
        { 1.0f,  { { 0, 1, shaded (0x55000000) }, { 5, 2, shaded (0x22000000) }, { 5, 3, shaded (0x11000000) },
                   { 5, 4, face }, { 5, 20, face } } },
        { 1.5f,  { { 0, 1, face }, { 1, 1, shaded (0x50000000) }, { 5, 3, shaded (0x10000000) },
                   { 5, 4, shaded (0x09000000) }, { 5, 20, face } } },
    };

    for (const auto& c : cases)
    {
        WindowOverlay overlay;
        overlay.setScale (c.scale);
        overlay.setSize (120, 60);
        const auto image = guitest::snapshot (overlay);

        for (const auto& p : c.probes)
            EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, p.expected, 2)) << c.scale << " at " << p.x << "," << p.y;
    }
}

TEST (WindowOverlayPainting, TopRowIsTheHighlightOverTheFirstShadowLine)
{
    WindowOverlay overlay;
    overlay.setSize (120, 60);
    const auto image = guitest::snapshot (overlay);
    // The top row stacks three layers: face, then the darkest shadow line, then a near-white
    // highlight.
    const auto expected = juce::Colour (0xffeeeeee).overlaidWith (juce::Colour (0x99000000)).overlaidWith (juce::Colour (0xeeffffff));
    EXPECT_TRUE (guitest::pixelIs (image, 50, 0, expected, 2));
}
