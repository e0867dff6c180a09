#include "gui/widgets/SharedFonts.h"

#if VANTEL_EMBEDDED_FONTS
 #include "BinaryData.h"
#endif

#include <utility>

SharedFonts* SharedFonts::instance = nullptr;
bool SharedFonts::creating = false;

namespace
{
    juce::Typeface::Ptr makeFace (const char* data, int size)
    {
        if (data == nullptr || size <= 0)
            return {};

        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    juce::Font fontOn (const juce::Typeface::Ptr& face, float height)
    {
        juce::Font font = face != nullptr ? juce::Font (face) : juce::Font();
        font.setHeight (height);
        return font;
    }
}

SharedFonts::SharedFonts()
{
   #if VANTEL_EMBEDDED_FONTS
    regular = makeFace (BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize);
    semiBold = makeFace (BinaryData::OpenSansSemiBold_ttf, BinaryData::OpenSansSemiBold_ttfSize);
    icons = makeFace (BinaryData::FontAwesome_otf, BinaryData::FontAwesome_otfSize);
   #else
    regular = makeFace (nullptr, 0);
    semiBold = makeFace (nullptr, 0);
    icons = makeFace (nullptr, 0);
   #endif
}

juce::CriticalSection& SharedFonts::lock()
{
    static juce::CriticalSection holderLock;
    return holderLock;
}

SharedFonts* SharedFonts::getInstance()
{
    // Always under the lock: an unlocked first look could see a holder that another thread is
    // deleting. The lock is recursive, so a call made while the faces are built finds the
    // creation flag set and returns null instead of building a second holder.
    const juce::ScopedLock sl (lock());

    if (instance == nullptr && ! creating)
    {
        creating = true;
        instance = new SharedFonts();
        creating = false;
    }

    return instance;
}

void SharedFonts::deleteInstance()
{
    const juce::ScopedLock sl (lock());
    delete std::exchange (instance, nullptr);
}

bool SharedFonts::hasInstance() noexcept
{
    const juce::ScopedLock sl (lock());
    return instance != nullptr;
}

juce::Typeface::Ptr SharedFonts::face (juce::Typeface::Ptr SharedFonts::* which)
{
    const juce::ScopedLock sl (lock());
    auto* fonts = getInstance();
    return fonts != nullptr ? fonts->*which : nullptr;
}

juce::Font getRegularFont (float height)
{
    return fontOn (SharedFonts::face (&SharedFonts::regular), height);
}

juce::Font getSemiBoldFont (float height)
{
    return fontOn (SharedFonts::face (&SharedFonts::semiBold), height);
}
