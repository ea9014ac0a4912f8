#include <gtest/gtest.h>

#if QUORVEL_ISOLATE_NETWORK
    #include <IsolatedRun.h>
#endif

#if QUORVEL_VST2_EDITOR_TEST
    #include <WindowManagerAtoms.h>
#endif

int main (int argc, char** argv)
{
#if QUORVEL_VST2_EDITOR_TEST
    // The display may be a bare one.
    nameWindowManagerAtoms();
#endif

    ::testing::InitGoogleTest (&argc, argv);

#if QUORVEL_ISOLATE_NETWORK
    // The editor asks the maker's server for a newer version: the tests keep that on this machine.
    return quorvel_test::runIsolated ("VST2 tests", []
                                      { return RUN_ALL_TESTS(); });
#else
    return RUN_ALL_TESTS();
#endif
}
