#include "product/processor/ResourceRegistry.h"

#include "BinaryData.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace
{
    struct Entry
    {
        unsigned int hash;
        const void* data;
        int size;
    };

    Entry entry (const char* name, const char* data, int size)
    {
        return { resourceNameHash (name), data, size };
    }

    /** The embedded files the registry holds: the text faces, the images and the documents.
        The icon font and the mouse outline path are embedded but looked up by nobody. */
    bool isRegisteredKind (const juce::String& fileName)
    {
        return fileName.endsWithIgnoreCase (".ttf") || fileName.endsWithIgnoreCase (".png")
            || fileName.endsWithIgnoreCase (".xml");
    }

    /** Every registered resource under its data symbol's name ("presets_xml"), sorted by hash. */
    const std::vector<Entry>& registry()
    {
        static const std::vector<Entry> entries = []
        {
            std::vector<Entry> list;

            for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            {
                if (! isRegisteredKind (BinaryData::originalFilenames[i]))
                    continue;

                int size = 0;
                const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
                list.push_back (entry (BinaryData::namedResourceList[i], data, size));
            }

            std::sort (list.begin(), list.end(), [] (const Entry& a, const Entry& b) { return a.hash < b.hash; });
            return list;
        }();

        return entries;
    }
}

const void* getNamedResource (const char* name, int& size)
{
    size = 0;

    if (name == nullptr || *name == 0)
        return nullptr;

    const auto h = resourceNameHash (name);
    const auto& entries = registry();
    const auto it = std::lower_bound (entries.begin(), entries.end(), h,
                                      [] (const Entry& e, unsigned int value) { return e.hash < value; });

    if (it == entries.end() || it->hash != h)
        return nullptr;

    size = it->size;
    return it->data;
}
