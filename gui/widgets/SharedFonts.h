#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

/**
    The process-wide holder of the two embedded text faces. It is created by the first caller
    that needs a face, shared by every instance, editor and look-and-feel of the process, and
    deleted when the last plug-in instance of the process goes away.
*/
class SharedFonts
{
public:
    /** The holder, created on the first call. A call made while the holder is being built
        returns null. */
    static SharedFonts* getInstance();

    /** Deletes the holder; the next `getInstance` builds a new one. Called by the processor base
        when the last instance of the process is destroyed. */
    static void deleteInstance();

    /** True when a holder exists. */
    static bool hasInstance() noexcept;

    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr semiBold;

private:
    SharedFonts();

    static juce::CriticalSection& lock();
    static std::atomic<SharedFonts*> instance;
    static bool creating;

    JUCE_DECLARE_NON_COPYABLE (SharedFonts)
};

/** A font on the shared regular face at the given height. */
juce::Font getRegularFont (float height);

/** A font on the shared semi-bold face at the given height. */
juce::Font getSemiBoldFont (float height);
