/*
 * Runs the linked tests under one QApplication, which widgets need to exist.
 */
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    vPrepareTestEnvironment();
    // Removes the test flags from argv before Qt parses it.
    testing::InitGoogleMock(&argc, argv);
    QApplication cApp(argc, argv);
    QApplication::setApplicationName("Qov");
    vInstallQtPlatformServices();
    return RUN_ALL_TESTS();
}
