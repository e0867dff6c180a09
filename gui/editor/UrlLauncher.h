#pragma once

#include <juce_core/juce_core.h>

/**
    Opens a web page, a new e-mail (a mailto: link) or a folder in the user's own programs.
    Behind this small interface so that tests can see what would have been opened.
*/
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    /** Asks the desktop to open a link; false when nothing could be started. */
    virtual bool openLink (const juce::String& link) = 0;

    /** Shows a folder in the user's file browser; false when nothing could be started. */
    virtual bool showFolder (const juce::File& folder) = 0;
};

/**
    The desktop's opener (xdg-open) started with the link or folder as its one argument. No
    shell ever reads the text, so quotes, "$(...)", ";" or spaces in a link or a folder name are
    only characters of that one argument.

    The opener usually hands the link to a running browser and ends at once; the launcher keeps
    every started opener and collects the ended ones on its next start, so that none lingers as
    a zombie for long.
*/
class DesktopLauncher : public UrlLauncher
{
public:
    /** program: the opener to run, found on PATH when it holds no slash. */
    explicit DesktopLauncher (juce::String program = "xdg-open");
    ~DesktopLauncher() override;

    /** The argument vector the opener is started with: the program and the target. Empty for a
        target that must not be passed: an empty one (the child would drop it) or one that the
        opener would read as an option ("-..."). */
    juce::StringArray argumentsFor (const juce::String& target) const;

    bool openLink (const juce::String& link) override;
    bool showFolder (const juce::File& folder) override;

    /** Starts the opener; the started process, or null when it could not be started. */
    juce::ChildProcess* start (const juce::String& target);

private:
    juce::String program;
    juce::OwnedArray<juce::ChildProcess> started;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopLauncher)
};
