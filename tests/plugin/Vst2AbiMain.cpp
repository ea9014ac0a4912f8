#include <gtest/gtest.h>

#if QUORVEL_ISOLATE_NETWORK
    #include <NetworkIsolation.h>
    #include <ProcessThreads.h>

    #include <iostream>
#endif

#if QUORVEL_VST2_EDITOR_TEST
    #include <WindowManagerAtoms.h>
#endif

int main (int argc, char** argv)
{
#if QUORVEL_ISOLATE_NETWORK
    const auto threadsAtStart = quorvel_test::countProcessThreads();

    // The editor asks the maker's server for a newer version: the tests keep that on this machine.
    const auto error = quorvel_test::isolateNetwork();

    if (! error.empty())
    {
        std::cerr << "VST2 tests: " << error << std::endl;
        return 1;
    }
#endif

#if QUORVEL_VST2_EDITOR_TEST
    // The display may be a bare one.
    nameWindowManagerAtoms();
#endif

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

#if QUORVEL_ISOLATE_NETWORK
    quorvel_test::waitForProcessThreads (threadsAtStart, 10000);
#endif

    return result;
}
