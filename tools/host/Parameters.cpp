// parameters: everything a host reads of each parameter, one "key=value" line per property, for
// comparing builds with each other.

#include "Command.h"

#include <iostream>

namespace
{
// Around the ends, the step and the switches' threshold.
const float textValues[] = { 0.0f, 0.0004f, 0.0005f, 0.004f, 0.005f, 0.25f, 0.4999f, 0.5f, 0.75f, 0.9949f, 0.995f, 1.0f };
// Words in mixed case, numbers inside and outside 0 to 1, and text that is no number, so the
// printed values show how the plug-in parses each kind.
const char* const typedTexts[] = { "On", "off", "YES", "no", "true", "0", "1", "0.5", "0.25", "0.1234", "-1", "2", "abc", "", "nan", "inf" };

// Prints one "parameter N key=value" line per property for every parameter, in the instance's
// order.
int run (const Arguments& args)
{
    auto session = openPlugin (args);

    if (session.instance == nullptr)
        return fail (session.error);

    int index = 0;

    for (auto* parameter : session.instance->getParameters())
    {
        // N counts every parameter from 0, so the third parameter's lines begin "parameter 2 ",
        // whether or not it has an ID.
        const auto prefix = "parameter " + juce::String (index++) + " ";
        const auto print = [&prefix] (const juce::String& key, const juce::String& value)
        {
            std::cout << prefix << key << "=" << value << std::endl;
        };

        // Only hosted parameters have an ID. Others print no id line, and their remaining lines
        // still line up by index.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            print ("id", hosted->getParameterID());

        print ("name", parameter->getName (256));
        // A four-character limit, to show how the plug-in shortens its name.
        print ("short name", parameter->getName (4));
        print ("label", parameter->getLabel());
        // Nine decimals, so that small differences between builds show up.
        print ("default", juce::String (parameter->getDefaultValue(), 9));
        print ("value", juce::String (parameter->getValue(), 9));
        print ("steps", juce::String (parameter->getNumSteps()));
        print ("discrete", juce::String ((int) parameter->isDiscrete()));
        print ("boolean", juce::String ((int) parameter->isBoolean()));
        print ("automatable", juce::String ((int) parameter->isAutomatable()));
        print ("meta", juce::String ((int) parameter->isMetaParameter()));
        print ("inverted", juce::String ((int) parameter->isOrientationInverted()));
        print ("category", juce::String ((int) parameter->getCategory()));
        print ("value strings", parameter->getAllValueStrings().joinIntoString (","));
        print ("current text", parameter->getCurrentValueAsText());

        // The key shows each value with four decimals, e.g. "text 0.9949".
        for (const auto value : textValues)
            print ("text " + juce::String (value, 4), parameter->getText (value, 256));

        // Text limited to two characters, to show how the plug-in shortens a value's text.
        print ("text 0.75 of 2", parameter->getText (0.75f, 2));

        for (const auto* text : typedTexts)
            print ("value of \"" + juce::String (text) + "\"", juce::String (parameter->getValueForText (text), 9));
    }

    return 0;
}
} // namespace

// Main finds this entry by its name, "parameters".
const Command Commands::parameters {
    "parameters",
    "  parameters                every property a host reads of each parameter, one per line\n",
    run
};
