#pragma once

#include <JuceHeader.h>

/** The console host's snapshot command: opens the plug-in's editor with a test
    signal playing through it and runs the steps given, in order. Arguments: the plug-in file,
    then the options of QUORVEL_SNAPSHOT_USAGE. */
int runSnapshot (const juce::StringArray& args);

// The command's line in the console host's usage text.
#define QUORVEL_SNAPSHOT_USAGE                                                                               \
    "  snapshot                  [--set Name=value]... [--signal amplitude] step...: opens the editor\n"     \
    "                            on the display, plays a test signal (default peak 0.5) and runs\n"          \
    "                            the steps in order: --wait ms, --click x,y (editor coordinates),\n"         \
    "                            --capture file.png (the editor), --capture-screen file.png (the screen),\n" \
    "                            --capture-top-window file.png (the window opened last, such as the About box)\n"
