#include "gui/editor/UrlLauncher.h"

DesktopLauncher::DesktopLauncher (juce::String programToRun) : program (std::move (programToRun)) {}

// An opener still running when the launcher goes (a browser kept in the foreground) keeps
// running: ChildProcess neither waits for nor stops it.
DesktopLauncher::~DesktopLauncher() = default;

juce::StringArray DesktopLauncher::argumentsFor (const juce::String& target) const
{
    if (target.isEmpty() || target.startsWithChar ('-'))
        return {};

    return { program, target };
}

juce::ChildProcess* DesktopLauncher::start (const juce::String& target)
{
    // Asking an ended opener whether it runs collects its exit status.
    for (int i = started.size(); --i >= 0;)
        if (! started.getUnchecked (i)->isRunning())
            started.remove (i);

    const auto arguments = argumentsFor (target);

    if (arguments.isEmpty())
        return nullptr;

    auto process = std::make_unique<juce::ChildProcess>();

    // The opener's own output goes nowhere: nobody reads it, and a full pipe would stall it.
    if (! process->start (arguments, 0))
        return nullptr;

    return started.add (process.release());
}

bool DesktopLauncher::openLink (const juce::String& link)
{
    return start (link) != nullptr;
}

bool DesktopLauncher::showFolder (const juce::File& folder)
{
    return folder.isDirectory() && start (folder.getFullPathName()) != nullptr;
}
