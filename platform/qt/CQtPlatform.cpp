#include "platform/qt/CQtPlatform.h"

#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtMainThreadQueue.h"

namespace
{
CQtFolderServices g_cFolders;
CQtMainThreadQueue g_cMainThreadQueue;
}

void vInstallQtPlatformServices()
{
    CPlatformServices cServices;
    cServices.pcFolders = &g_cFolders;
    cServices.pcMainThreadQueue = &g_cMainThreadQueue;
    vInstallPlatformServices(cServices);
}

CQtFolderServices& cQtFolderServices()
{
    return g_cFolders;
}
