#include "shell/QuilloApplication.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

// The shell's tests run under the application object itself, as the program does.
int main(int argc, char** argv)
{
    vPrepareTestEnvironment();
    testing::InitGoogleMock(&argc, argv);
    QuilloApplication cApp(argc, argv);
    return RUN_ALL_TESTS();
}
