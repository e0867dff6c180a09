#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The process-wide holder of the embedded faces: the two text faces and the icon face. It is
    created by the first caller that needs a face, shared by every instance, editor and
    look-and-feel of the process, and deleted when the last plug-in instance of the process goes
    away (the product's editor library installs `deleteInstance` as that release).

    The pointer is only read and changed under the holder's lock, so creation and deletion from
    different threads never meet half-way; the font factories copy the face under the lock, so a
    font keeps its face even when the holder is deleted just after.
*/
class SharedFonts
{
public:
    /** The holder, created on the first call. A call made while the holder is being built
        returns null. The pointer stays valid until `deleteInstance`, that is while a plug-in
        instance lives: editors and look-and-feels, which never outlive their processor, may keep
        it for a paint. */
    static SharedFonts* getInstance();

    /** Deletes the holder; the next `getInstance` builds a new one. Run by the processor base
        when the last instance of the process is destroyed. */
    static void deleteInstance();

    /** True when a holder exists. */
    static bool hasInstance() noexcept;

    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr semiBold;
    juce::Typeface::Ptr icons;

private:
    friend juce::Font getRegularFont (float);
    friend juce::Font getSemiBoldFont (float);
    friend juce::Typeface::Ptr getIconTypeface();

    SharedFonts();

    /** One of the holder's faces, taken under the lock (null without a holder). */
    static juce::Typeface::Ptr face (juce::Typeface::Ptr SharedFonts::* which);

    static juce::CriticalSection& lock();
    static SharedFonts* instance;
    static bool creating;

    JUCE_DECLARE_NON_COPYABLE (SharedFonts)
};

/** A font on the shared regular face at the given height. */
juce::Font getRegularFont (float height);

/** A font on the shared semi-bold face at the given height. */
juce::Font getSemiBoldFont (float height);
