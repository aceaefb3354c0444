#include "shell/ApplicationMain.h"

#include "shell/AppDelegate.h"
#include "shell/QuilloApplication.h"

int iApplicationMain(int argc, char** argv)
{
    QuilloApplication cApp(argc, argv);
    AppDelegate cDelegate;
    if (!cDelegate.bFinishLaunching())
        return 1;
    const int iResult = QuilloApplication::exec();
    cDelegate.vApplicationWillTerminate();
    return iResult;
}
