#include "shell/ApplicationMain.h"

#include "platform/CPlatformServices.h"
#include "platform/ProcessHeap.h"
#include "shell/AppDelegate.h"
#include "shell/InstanceChannel.h"
#include "shell/QuilloApplication.h"
#include "shell/SystemLog.h"

#include <cstdio>

int iApplicationMain(int argc, char** argv)
{
    vKeepFreedHeapForReuse();
    // Each line goes out whole as it is printed, also into a pipe or a file that keeps a log of the run.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QuilloApplication cApp(argc, argv);
    const QStringList cDocuments = InstanceChannel::cDocumentArguments(QCoreApplication::arguments());
    InstanceChannel cChannel(InstanceChannel::strSessionName());
    if (cChannel.bHandToRunningProgram(cDocuments))
        return 0;
    // Where images, firmware and module libraries come from: a build tree or an installation.
    std::printf("Resources: %s\n", cFolders().strGetResourcesFolder().c_str());
    AppDelegate cDelegate;
    if (!cDelegate.bFinishLaunching())
        return 1;
    if (!cChannel.bListen([&cDelegate](const QString& strPath) { cDelegate.vOpenHandedDocument(strPath); },
                          [&cDelegate] { cDelegate.vBringForward(); }))
        vWriteSystemLog("Documents from later starts cannot reach this program: " +
                        InstanceChannel::strSessionName().toStdString());
    for (const QString& strPath : cDocuments)
        cDelegate.vOpenHandedDocument(strPath);
    const int iResult = QuilloApplication::exec();
    cDelegate.vApplicationWillTerminate();
    return iResult;
}
