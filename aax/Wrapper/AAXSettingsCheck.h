// The framework's settings check as the framework's AAX wrapper gets it: aax/Wrapper/CMakeLists.txt
// links this file into the folder the wrapper is compiled from, under the check's own name.
//
// Debian's copy of the check turns the AAX switch off. Here the check runs with the switch hidden
// (the Unity switch standing in for it in the check that some format is on), and the switch is the
// build's again afterwards. No include guard: the check itself refuses to run twice.

#pragma push_macro("JucePlugin_Build_AAX")
#pragma push_macro("JucePlugin_Build_Unity")
#undef JucePlugin_Build_AAX
#undef JucePlugin_Build_Unity
#define JucePlugin_Build_AAX 0
#define JucePlugin_Build_Unity 1

#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>

#pragma pop_macro("JucePlugin_Build_Unity")
#pragma pop_macro("JucePlugin_Build_AAX")

// The check asks for this only when it sees the AAX switch on.
#if JucePlugin_Build_AAX && ! defined(JucePlugin_AAXIdentifier)
    #error "The AAX build needs JucePlugin_AAXIdentifier"
#endif
