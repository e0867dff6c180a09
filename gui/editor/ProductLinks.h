#pragma once

#include <juce_core/juce_core.h>

/**
    The addresses the editor framework opens or asks on behalf of the product it shows: the
    product's pages, the maker's pages and support address, and the version service. The product
    editor hands them to the base at construction; the framework holds none of its own.
*/
struct ProductLinks
{
    /** The product's page on the maker's website: the toolbar's link, "Download latest version"
        and the update banner. */
    juce::String productPage;
    /** The product's online manual. */
    juce::String manual;
    /** The product's video tutorial. */
    juce::String videoTutorial;
    /** The maker's bug-report page. */
    juce::String bugReport;
    /** The maker's pages on Facebook and Twitter. */
    juce::String facebookPage;
    juce::String twitterPage;
    /** The maker's support e-mail address (without "mailto:"). */
    juce::String supportAddress;
    /** The maker's version service when the product file names none. */
    juce::String versionService;
};
