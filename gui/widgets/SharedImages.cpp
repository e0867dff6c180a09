#include "gui/widgets/SharedImages.h"

#include <map>

namespace
{
    /** The pictures by the address of their embedded data, under one lock: editors paint on the
        message thread while the last instance may be destroyed on a host's thread. */
    struct Store
    {
        juce::CriticalSection lock;
        std::map<const void*, juce::Image> images;
    };

    Store& store()
    {
        static Store instance;
        return instance;
    }
}

juce::Image SharedImages::get (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    auto& image = s.images[data];

    if (! image.isValid())
        image = juce::ImageFileFormat::loadFrom (data, (size_t) size);

    return image;
}

void SharedImages::release()
{
    auto& s = store();
    std::map<const void*, juce::Image> released;
    {
        const juce::ScopedLock sl (s.lock);
        released.swap (s.images);
    }
}

int SharedImages::size()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return (int) s.images.size();
}
