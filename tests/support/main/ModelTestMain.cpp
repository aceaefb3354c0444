/*
 * Prepares the test environment before GoogleMock starts, then runs the tests.
 */
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    vPrepareTestEnvironment();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
