#include "gui/widgets/SharedFonts.h"

#if VANTEL_EMBEDDED_FONTS
 #include "BinaryData.h"
#endif

std::atomic<SharedFonts*> SharedFonts::instance { nullptr };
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
   #else
    regular = makeFace (nullptr, 0);
    semiBold = makeFace (nullptr, 0);
   #endif
}

juce::CriticalSection& SharedFonts::lock()
{
    static juce::CriticalSection holderLock;
    return holderLock;
}

SharedFonts* SharedFonts::getInstance()
{
    if (auto* existing = instance.load())
        return existing;

    const juce::ScopedLock sl (lock());

    if (instance.load() == nullptr && ! creating)
    {
        creating = true;
        instance.store (new SharedFonts());
        creating = false;
    }

    return instance.load();
}

void SharedFonts::deleteInstance()
{
    const juce::ScopedLock sl (lock());
    delete instance.exchange (nullptr);
}

bool SharedFonts::hasInstance() noexcept
{
    return instance.load() != nullptr;
}

juce::Font getRegularFont (float height)
{
    auto* fonts = SharedFonts::getInstance();
    return fontOn (fonts != nullptr ? fonts->regular : nullptr, height);
}

juce::Font getSemiBoldFont (float height)
{
    auto* fonts = SharedFonts::getInstance();
    return fontOn (fonts != nullptr ? fonts->semiBold : nullptr, height);
}
