#include <JuceHeader.h>

#if QUORVEL_ISOLATE_NETWORK
    #include <NetworkIsolation.h>
    #include <ProcessThreads.h>
#else
    #include <UpdateCheck.h>
#endif

#include <gtest/gtest.h>

#include <iostream>

int main (int argc, char** argv)
{
#if QUORVEL_ISOLATE_NETWORK
    const auto threadsAtStart = quorvel_test::countProcessThreads();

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
    // does not meet a thread still holding what it allocated. Where the threads can be counted,
    // waiting for them also covers the end of each worker thread after it has lowered its counter.
#if QUORVEL_ISOLATE_NETWORK
    quorvel_test::waitForProcessThreads (threadsAtStart, 10000);
#else
    waitForUpdateWorkers (10000);
#endif

    return result;
}
