#include "product/processor/ResourceRegistry.h"

#include "BinaryData.h"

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

    /** Every registered resource, sorted by hash. */
    const std::vector<Entry>& registry()
    {
        static const std::vector<Entry> entries = []
        {
            std::vector<Entry> list {
                entry ("presets_xml", BinaryData::presets_xml, BinaryData::presets_xmlSize),
               #if VANTEL_EMBEDDED_FONTS
                entry ("OpenSansRegular_ttf", BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize),
                entry ("OpenSansSemiBold_ttf", BinaryData::OpenSansSemiBold_ttf, BinaryData::OpenSansSemiBold_ttfSize),
               #endif
            };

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
