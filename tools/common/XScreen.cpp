#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace vantel::xscreen
{
namespace
{
/** X errors are ignored, as a JUCE application treats them: a window that another client (the
    window manager, the plug-in) destroyed a moment ago may be named in a request, and Xlib's
    default handler would end the process for it. Installed before main, so before JUCE opens
    its own connection. */
int forgiveXError (Display*, XErrorEvent*) { return 0; }
const bool forgivingHandlerInstalled = (XSetErrorHandler (forgiveXError), true);

Display* display()
{
    // One connection for the life of the process; the server drops it when the process ends.
    static Display* const connection = [] {
        const char* name = std::getenv ("DISPLAY");
        return (name != nullptr && *name != 0) ? XOpenDisplay (nullptr) : nullptr;
    }();
    return connection;
}

/** The position of a channel within a pixel value, from its mask (0x00ff0000 gives 16). */
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

/** A channel scaled to eight bits, whatever depth the visual gives it. */
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const auto value = (pixel & mask) >> shiftOf (mask);
    const auto top = mask >> shiftOf (mask);
    return (std::uint32_t) ((value * 255 + top / 2) / top);
}

void sync()
{
    // The server has acted on the input before the caller looks at the screen again.
    XSync (display(), False);
}
} // namespace

bool available()
{
    return display() != nullptr;
}

Pixels grab (int x, int y, int width, int height)
{
    Pixels pixels;
    auto* d = display();
    if (d == nullptr)
        return pixels;

    const auto root = DefaultRootWindow (d);
    XWindowAttributes screen;
    XGetWindowAttributes (d, root, &screen);
    const int left = std::max (0, x), top = std::max (0, y);
    const int right = std::min (screen.width, x + width), bottom = std::min (screen.height, y + height);
    if (right <= left || bottom <= top)
        return pixels;

    XImage* image = XGetImage (d, root, left, top, (unsigned) (right - left), (unsigned) (bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;

    pixels.width = right - left;
    pixels.height = bottom - top;
    pixels.argb.resize ((std::size_t) (pixels.width * pixels.height));
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column)
        {
            const auto p = XGetPixel (image, column, row);
            pixels.argb[(std::size_t) (row * pixels.width + column)] =
                0xff000000u | (channel (p, image->red_mask) << 16) | (channel (p, image->green_mask) << 8)
                | channel (p, image->blue_mask);
        }
    XDestroyImage (image);
    return pixels;
}

bool windowBounds (unsigned long window, int& x, int& y, int& width, int& height)
{
    auto* d = display();
    if (d == nullptr)
        return false;

    XWindowAttributes attributes;
    if (XGetWindowAttributes (d, (Window) window, &attributes) == 0)
        return false;

    Window child = 0;
    XTranslateCoordinates (d, (Window) window, DefaultRootWindow (d), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::vector<unsigned long> clippingWindows (unsigned long top, int width, int height)
{
    std::vector<unsigned long> found;
    auto* d = display();
    if (d == nullptr)
        return found;

    std::vector<Window> pending { (Window) top };
    while (! pending.empty())
    {
        const Window w = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, w, &root, &parent, &children, &count) == 0)
            continue;
        for (unsigned int i = 0; i < count; ++i)
            pending.push_back (children[i]);
        if (children != nullptr)
            XFree (children);

        XWindowAttributes attributes;
        if (w != (Window) top && count > 0 && XGetWindowAttributes (d, w, &attributes) != 0
            && (attributes.width < width || attributes.height < height))
            found.push_back ((unsigned long) w);
    }
    return found;
}

void resizeWindow (unsigned long window, int width, int height)
{
    if (auto* d = display())
    {
        XResizeWindow (d, (Window) window, (unsigned int) width, (unsigned int) height);
        XSync (d, False);
    }
}

unsigned long createWindow (int width, int height)
{
    auto* d = display();
    if (d == nullptr)
        return 0;

    const auto screen = DefaultScreen (d);
    const Window window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, (unsigned int) width, (unsigned int) height,
                                               0, BlackPixel (d, screen), BlackPixel (d, screen));
    XMapRaised (d, window);
    XSync (d, False);
    return (unsigned long) window;
}

void destroyWindow (unsigned long window)
{
    if (auto* d = display())
    {
        XDestroyWindow (d, (Window) window);
        XSync (d, False);
    }
}

void moveMouse (int x, int y)
{
    if (auto* d = display())
    {
        XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
        sync();
    }
}

void mouseButton (int button, bool down)
{
    if (auto* d = display())
    {
        XTestFakeButtonEvent (d, (unsigned) button, down ? True : False, CurrentTime);
        sync();
    }
}

void tapKey (const char* keyName)
{
    auto* d = display();
    if (d == nullptr)
        return;
    const auto code = XKeysymToKeycode (d, XStringToKeysym (keyName));
    if (code == 0)
        return;
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    sync();
}

int countColours (const Pixels& pixels)
{
    std::unordered_set<std::uint32_t> colours (pixels.argb.begin(), pixels.argb.end());
    return (int) colours.size();
}
} // namespace vantel::xscreen
