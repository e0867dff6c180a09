#include "gui/overlays/DynamicHelpTip.h"

#include "gui/overlays/DynamicHelpOverlay.h"
#include "gui/widgets/SharedFonts.h"

#include <cmath>

namespace
{
    // The bubble's body is drawn this far inside the window on every side, at every scale; the
    // arrow and the shadow use the margin.
    constexpr float bodyInset = 14.0f;

    juce::Array<juce::Rectangle<int>> usableDisplayAreas()
    {
        juce::Array<juce::Rectangle<int>> areas;

        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
            areas.add (display.userArea);

        return areas;
    }
}

DynamicHelpTip::DynamicHelpTip() : displayAreas (usableDisplayAreas)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setScrollbarsShown (false);
    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setFont (getRegularFont ((float) r (14.0f)));
    descriptionEditor.setLookAndFeel (&bubbleLookAndFeel);
    descriptionEditor.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (descriptionEditor);
}

DynamicHelpTip::~DynamicHelpTip()
{
    descriptionEditor.setLookAndFeel (nullptr);
}

int DynamicHelpTip::r (float v) const noexcept
{
    return (int) std::floor (v * scale + 0.5f);
}

int DynamicHelpTip::margin() const noexcept
{
    return (int) (14.5f * scale);
}

void DynamicHelpTip::setScale (float newScale)
{
    scale = newScale;
    descriptionEditor.applyFontToAllText (getRegularFont ((float) r (14.0f)));
    repaint();
}

juce::Point<int> DynamicHelpTip::toScreen (juce::Point<int> p) const
{
    return overlay != nullptr ? overlay->localPointToGlobal (p) : p;
}

juce::Rectangle<int> DynamicHelpTip::layoutText()
{
    const int teW = descriptionEditor.getWidth();
    const int teH = descriptionEditor.getHeight();
    const int pad = r (9);
    const int maxW = r ((float) maxWidth);

    // The body is as wide as the widest bubble the description was wrapped for, whatever its
    // length, so that tips of one editor share their width.
    const int W = juce::jmax (r (180), juce::jmin (maxW, teW + 2 * pad));
    const int H = teH + r (20) + 3 * pad;

    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setBounds (pad + r (14), r (20) + r (18) + r (14), teW, teH);

    const int m = r (14);
    const int rx = regionBounds.getX(), ry = regionBounds.getY();
    const int rw = regionBounds.getWidth(), rh = regionBounds.getHeight();
    const int cx = rx + rw / 2;
    const int cy = ry + rh / 2;

    auto positionOn = [&] (int side) -> juce::Point<int>
    {
        switch (side)
        {
            case HelpTipPlacement::left:  return { rx - W - m, cy - H / 2 };
            case HelpTipPlacement::above: return { cx - W / 2, ry - H - m + 1 };
            case HelpTipPlacement::right: return { rx + rw + m, cy - H / 2 };
            default:                      return { cx - W / 2, ry + rh + m };
        }
    };

    int side = placement;

    if (side == HelpTipPlacement::automatic)
    {
        // Regions near the window's left or right edge get their tip beside them, outside the
        // window where it hides no controls; the others above or below, towards the middle.
        const auto top = overlay != nullptr ? overlay->getTopLevelComponent()->getBounds() : juce::Rectangle<int>();
        const int tx = top.getX(), ty = top.getY(), tw = top.getWidth(), th = top.getHeight();

        if (rx < (int) (0.18 * tw) || rx > (int) (0.82 * tw))
            side = rx < tx + tw / 2 ? HelpTipPlacement::left : HelpTipPlacement::right;
        else
            side = ry < ty + th / 2 ? HelpTipPlacement::above : HelpTipPlacement::below;
    }

    auto position = positionOn (side);
    const juce::Rectangle<int> onScreen (toScreen (position), toScreen (position) + juce::Point<int> (W, H));
    const auto displays = displayAreas();

    juce::RectangleList<int> usable;
    for (const auto& d : displays)
        usable.add (d);

    if (usable.containsRectangle (onScreen))
    {
        arrowOffset = {};
        return { position.x, position.y, W, H };
    }

    // Whether the bubble fits is judged against the displays it lies on: on a row of screens it
    // can never lie within all of them across, which would flip it to the other side of its
    // region when it only had to move up or down.
    juce::Array<juce::Rectangle<int>> touched;
    for (const auto& d : displays)
        if (! d.isEmpty() && ! onScreen.isEmpty() && d.intersects (onScreen))
            touched.add (d);

    const auto& judged = touched.isEmpty() ? displays : touched;
    const int sx = onScreen.getX(), sy = onScreen.getY();
    bool fitsV = true, fitsH = true;

    for (const auto& d : judged)
    {
        fitsV = fitsV && sy >= d.getY() && sy + H <= d.getBottom();
        fitsH = fitsH && sx >= d.getX() && sx + W <= d.getRight();
    }

    int dx = 0, dy = 0;

    for (const auto& d : touched)
    {
        if (sy < d.getY())             dy = d.getY() - sy;
        if (sy + H > d.getBottom())    dy = d.getBottom() - sy - H;
        if (sx < d.getX())             dx = d.getX() - sx;
        if (sx + W > d.getRight())     dx = d.getRight() - sx - W;
    }

    arrowOffset = { dx, dy };

    if (! fitsH)
    {
        if (side == HelpTipPlacement::below || side == HelpTipPlacement::above)
            position.x = cx - W / 2 + dx;
        else
        {
            side = side == HelpTipPlacement::left ? HelpTipPlacement::right : HelpTipPlacement::left;
            position = positionOn (side);
        }
    }

    if (! fitsV)
    {
        // A tip flipped above or below its region keeps its distance from the region; only the
        // sideways shift follows the screen edge, so the arrow still meets the region.
        switch (side)
        {
            case HelpTipPlacement::below: position = positionOn (HelpTipPlacement::above) + juce::Point<int> (dx, 0); break;
            case HelpTipPlacement::above: position = positionOn (HelpTipPlacement::below) + juce::Point<int> (dx, 0); break;
            default:                      position = positionOn (side) + juce::Point<int> (dx, dy); break;
        }
    }

    return { position.x, position.y, W, H };
}

void DynamicHelpTip::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const float w = (float) juce::jmax (W - 28, 0);
    const float h = (float) juce::jmax (H - 28, 0);
    const float dx = (float) arrowOffset.x, dy = (float) arrowOffset.y;
    const float halfW = (float) W * 0.5f, halfH = (float) H * 0.5f;

    // The arrow sits on the side that faces the region's centre.
    const auto centre = toScreen ({ regionBounds.getX() + regionBounds.getWidth() / 2,
                                    regionBounds.getY() + regionBounds.getHeight() / 2 });
    const auto window = getScreenBounds();
    const float a = (float) (r (8.0f) / 2);

    juce::Path path;

    if (window.getX() <= centre.x && centre.x <= window.getX() + W)
    {
        if (centre.y < window.getY() + H / 2)
            path.addTriangle (halfW - a - dx, bodyInset, halfW + a - dx, bodyInset, halfW - dx, 0.0f);
        else
            path.addTriangle (halfW - a - dx, h + bodyInset, halfW + a - dx, h + bodyInset, halfW - dx, (float) H);
    }
    else if (centre.x < window.getX() + W / 2)
        path.addTriangle (bodyInset, halfH - a - dy, bodyInset, halfH + a - dy, 0.0f, halfH - dy);
    else
        path.addTriangle (w + bodyInset, halfH - a - dy, w + bodyInset, halfH + a - dy, (float) W, halfH - dy);

    const float corner = (float) r (4.0f);
    path.addRoundedRectangle (bodyInset, bodyInset, w, h, corner, corner, true, true, true, true);

    const int minus1 = r (-1.0f), plus1 = r (1.0f), plus2 = r (2.0f);
    const std::pair<juce::Point<int>, juce::uint32> shadows[] =
    {
        { { 0, minus1 }, 0x30000000 }, { { minus1, 0 }, 0x30000000 }, { { plus1, 0 }, 0x30000000 },
        { { 0, plus1 }, 0x15000000 }, { { plus1, plus1 }, 0x15000000 }, { { plus2, plus2 }, 0x15000000 },
    };

    for (const auto& [offset, colour] : shadows)
    {
        g.setColour (juce::Colour (colour));
        g.fillPath (path, juce::AffineTransform::translation ((float) offset.x, (float) offset.y));
    }

    g.setColour (juce::Colour (0xffffffff));
    g.fillPath (path);

    g.setColour (juce::Colour (0xff000000));
    g.setFont (getSemiBoldFont ((float) r (16.0f)));
    g.drawText (title, juce::Rectangle<int> (r (24.0f), r (22.0f), W - 2 * r (23.0f), r (20.0f)),
                juce::Justification::centredLeft, true);
}
