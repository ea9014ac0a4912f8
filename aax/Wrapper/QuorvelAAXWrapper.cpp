// The framework's AAX wrapper, compiled unmodified against our AAX library.
//
// Debian's framework forces JucePlugin_Build_AAX to 0 in juce_CheckSettingMacros.h, which the wrapper
// includes before testing the macro. Where the build finds that patch it defines
// QUORVEL_JUCE_FORCES_AAX_OFF: the macro then reads 0 while that header runs (it does not yet
// exist as JUCE_CHECKSETTINGMACROS_H) and 1 afterwards, when the wrapper asks; the Unity format
// stands in for AAX during the header's check that some format is being built.

#undef JucePlugin_Build_AAX
#undef JucePlugin_Build_Unity

#if QUORVEL_JUCE_FORCES_AAX_OFF
    #define JucePlugin_Build_AAX defined (JUCE_CHECKSETTINGMACROS_H)
    #define JucePlugin_Build_Unity (! defined (JUCE_CHECKSETTINGMACROS_H))
#else
    #define JucePlugin_Build_AAX 1
    #define JucePlugin_Build_Unity 0
#endif

#include <juce_audio_plugin_client/AAX/juce_AAX_Wrapper.cpp>
