// Runs JUCE's LV2 description writer with a home of its own. The writer loads the built plug-in,
// which lists the user presets stored in its configuration folder among its programs; under the
// builder's home the bundle's preset list would carry the builder's presets, and the plug-in would
// write its configuration files there.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

int main (int argc, char** argv)
{
    setenv ("HOME", VANTEL_LV2_HELPER_HOME, 1);
    setenv ("XDG_CONFIG_HOME", VANTEL_LV2_HELPER_HOME "/.config", 1);

    std::vector<char*> arguments (argv, argv + argc);
    arguments[0] = const_cast<char*> (VANTEL_LV2_DESCRIPTION_WRITER);
    arguments.push_back (nullptr);
    execv (VANTEL_LV2_DESCRIPTION_WRITER, arguments.data());

    std::perror (VANTEL_LV2_DESCRIPTION_WRITER);
    return 1;
}
