#include <JuceHeader.h>

#include <UpdateCheck.h>

#if QUORVEL_ISOLATE_NETWORK
    #include <NetworkIsolation.h>
#endif

#include <gtest/gtest.h>

#include <iostream>

int main (int argc, char** argv)
{
#if QUORVEL_ISOLATE_NETWORK
    // Every editor asks the maker's server for a newer version: the tests keep that on this machine.
    const auto error = quorvel_test::isolateNetwork();

    if (! error.empty())
    {
        std::cerr << "editor tests: " << error << std::endl;
        return 1;
    }
#endif

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI framework;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    // The editors' update checks end before the process does, so that the leak check at exit
    // does not meet a thread still holding what it allocated.
    waitForUpdateWorkers (10000);

    return result;
}
