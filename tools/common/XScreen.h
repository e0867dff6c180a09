#pragma once
// The X display as a user sees and drives it: what the screen shows in a rectangle, and mouse and
// key input sent through the server (the XTEST extension), so it reaches whichever window is under
// the pointer or holds the focus, as a user's input does. Kept free of Xlib's headers: their
// macros clash with JUCE's names. Everything runs on one connection, opened on first use from
// DISPLAY; call it from one thread.
#include <cstdint>
#include <vector>

namespace vantel::xscreen
{
/** A picture of part of the screen: opaque ARGB pixels, row by row. */
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool empty() const noexcept { return argb.empty(); }
    std::uint32_t at (int x, int y) const noexcept { return argb[(std::size_t) (y * width + x)]; }
};

/** True when DISPLAY names a display this process can open. */
bool available();

/** What the screen shows in the rectangle (root coordinates), clipped to the screen; empty
    without a display. Windows on top are in the picture, as the user sees them. */
Pixels grab (int x, int y, int width, int height);

/** The on-screen rectangle of a window, by its X id: x, y, width, height in root coordinates;
    false when there is no such window. */
bool windowBounds (unsigned long window, int& x, int& y, int& width, int& height);

/** The windows below `top` (its descendants, by X id) that hold other windows yet are narrower or
    lower than width x height: an embedding window that clips the view inside it. */
std::vector<unsigned long> clippingWindows (unsigned long top, int width, int height);

/** Gives a window a new size, its position kept. */
void resizeWindow (unsigned long window, int width, int height);

/** A top-level window of a host's own, shown on the screen (the window manager places it), into
    which a plug-in's view is embedded; 0 without a display. */
unsigned long createWindow (int width, int height);

/** Destroys a window made by createWindow. */
void destroyWindow (unsigned long window);

/** Moves the pointer to a root position. */
void moveMouse (int x, int y);

/** Presses (down true) or releases a mouse button: 1 left, 2 middle, 3 right. */
void mouseButton (int button, bool down);

/** Presses and releases the key of an X key name ("Down", "Return", "Escape"). */
void tapKey (const char* keyName);

/** The number of distinct colours in the picture: a blank or uniform picture has one. */
int countColours (const Pixels& pixels);
} // namespace vantel::xscreen
