// A window manager on the test display, for the cases that need real windows and keyboard focus.
// Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace guitest
{
    namespace
    {
        /** X errors are logged and otherwise ignored, as a JUCE application treats them. Many test
            processes share one display: a window another process (or the window manager) just
            destroyed can be named in a request, and Xlib's default handler would end this test
            process in the middle of a case for it. */
        int forgiveXError (Display*, XErrorEvent*) { return 0; }

        // Installed before main, so before JUCE opens the display.
        const bool forgivingHandlerInstalled = (XSetErrorHandler (forgiveXError), true);

        bool managed (Display* display)
        {
            // An ICCCM window manager owns the selection WM_S<screen> while it runs.
            const auto selection = XInternAtom (display, "WM_S0", False);
            return XGetSelectionOwner (display, selection) != None;
        }
    }

    bool ensureWindowManager()
    {
        const char* name = std::getenv ("DISPLAY");

        if (name == nullptr || *name == 0)
            return false;

        Display* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        bool running = managed (display);

        if (! running)
        {
            // It lives as long as the display: Xvfb takes it down at the end of the run. It gets
            // none of this process's descriptors, so a test runner waiting for the test's output
            // to close never waits for the window manager.
            pid_t pid = 0;
            char program[] = "openbox";
            char option[] = "--sm-disable";
            char* arguments[] = { program, option, nullptr };
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init (&files);

            for (int fd : { 0, 1, 2 })
                posix_spawn_file_actions_addopen (&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);

            posix_spawnattr_t attributes;
            posix_spawnattr_init (&attributes);
            posix_spawnattr_setpgroup (&attributes, 0);
            posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);

            const auto spawned = posix_spawnp (&pid, program, &files, &attributes, arguments, environ) == 0;
            posix_spawnattr_destroy (&attributes);
            posix_spawn_file_actions_destroy (&files);

            if (spawned)
            {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

                while (! (running = managed (display)) && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        }

        XCloseDisplay (display);
        return running;
    }

    bool focusViewableWindow (unsigned long window)
    {
        // A connection of its own, kept for the process: JUCE's is not ours to use from here.
        static Display* const display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        XWindowAttributes attributes;

        if (XGetWindowAttributes (display, (Window) window, &attributes) == 0 || attributes.map_state != IsViewable)
            return false;

        // CurrentTime, not the window's last user time as JUCE's own request sends: the server
        // ignores a focus request older than the last focus change, and the window manager may
        // have changed the focus since.
        XSetInputFocus (display, (Window) window, RevertToParent, CurrentTime);
        XSync (display, False);
        return true;
    }
}
