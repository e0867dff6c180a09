#pragma once

/**
    The registry of embedded resources by name. Code that uses a resource refers to its bytes
    directly; only the dynamic help looks resources up by name.

    The registry holds the embedded text faces, images and documents under the names of their
    data symbols ("presets_xml", "OpenSansRegular_ttf"); the icon font and the mouse outline path
    are embedded but not registered. A name is matched through its hash (31 × h + byte, bytes taken as signed 8-bit values, 32-bit wrap-around), so a different
    name with an equal hash finds the same entry.
*/

/** The resource's first byte and its size; null and size 0 for a null, empty or unknown name.
    The bytes are constant and live as long as the plug-in is loaded. */
const void* getNamedResource (const char* name, int& size);

/** The hash a registry name is matched by. */
constexpr unsigned int resourceNameHash (const char* name)
{
    unsigned int h = 0;

    for (; name != nullptr && *name != 0; ++name)
        h = 31u * h + (unsigned int) (int) (signed char) *name;

    return h;
}
