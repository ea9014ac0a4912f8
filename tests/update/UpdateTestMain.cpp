#include "TestEnvironment.h"

#include <UpdateCheck.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

int main (int argc, char** argv)
{
    bool listingOnly = false;

    for (int i = 1; i < argc; ++i)
        listingOnly = listingOnly || std::strcmp (argv[i], "--gtest_list_tests") == 0;

    // Namespaces hold for the threads started after them, so this comes before the framework.
    if (! listingOnly)
    {
        const auto error = quorvel_test::enterTestEnvironment();

        if (error.isNotEmpty())
        {
            std::cerr << "update tests: " << error << std::endl;
            quorvel_test::leaveTestEnvironment();
            return 1;
        }
    }

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI framework;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    // No update check may still run when the leak check at exit looks.
    waitForUpdateWorkers (10000);

    quorvel_test::leaveTestEnvironment();
    return result;
}
