#include "shell/ApplicationMain.h"

#include "platform/CPlatformServices.h"
#include "shell/AppDelegate.h"
#include "shell/QuilloApplication.h"

#include <cstdio>

int iApplicationMain(int argc, char** argv)
{
    QuilloApplication cApp(argc, argv);
    // Where images, firmware and module libraries come from: a build tree or an installation.
    std::printf("Resources: %s\n", cFolders().strGetResourcesFolder().c_str());
    std::fflush(stdout);
    AppDelegate cDelegate;
    if (!cDelegate.bFinishLaunching())
        return 1;
    const int iResult = QuilloApplication::exec();
    cDelegate.vApplicationWillTerminate();
    return iResult;
}
