#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The process-wide store of the embedded pictures: each is decoded on its first request and
    shared by every editor and look-and-feel of the process until the last plug-in instance goes
    (the product releases the store with the shared fonts).

    It stands in for JUCE's ImageCache, whose store is a JUCE singleton with a timer of its own:
    JUCE deletes it as the library shuts down, on whatever thread lets the library go last (a
    host's thread as it unloads the plug-in), and a running timer deleted off the message thread
    is a fault JUCE asserts on. This store has no timer and lets its pictures go with the last
    instance, before JUCE shuts down.
*/
class SharedImages
{
public:
    /** The picture decoded from embedded image data (PNG); invalid for null or empty data. */
    static juce::Image get (const void* data, int size);

    /** Lets every picture go; a later request decodes it again. */
    static void release();

    /** How many pictures the store holds. */
    static int size();
};
