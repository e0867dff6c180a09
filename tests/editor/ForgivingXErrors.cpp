// X errors treated as a JUCE application treats them. A bare Xvfb display (no window manager ever
// ran on it) lacks atoms such as WM_PROTOCOLS, which JUCE names when it creates a dialog window;
// only a standalone JUCE application installs JUCE's forgiving error handler, so without this the
// default handler would end the test process. Installed before main, before JUCE opens the display.
#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    const bool installed = (XSetErrorHandler (ignoreXError), true);
}
