/*
 * Owns one instance of each platform service and installs their addresses as one table. The two
 * accessors return the same folder and window objects under their Qt types.
 */
#include "platform/qt/CQtPlatform.h"

#include "platform/CNetworkServices.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtGraphicsServices.h"
#include "platform/qt/CQtMainThreadQueue.h"
#include "platform/qt/CQtWindowServices.h"

namespace
{
// Static storage keeps the addresses handed over in the table valid after
// vInstallQtPlatformServices returns.
CQtFolderServices g_cFolders;
CQtMainThreadQueue g_cMainThreadQueue;
CQtWindowServices g_cWindow;
CQtGraphicsServices g_cGraphics;
CSystemNetworkServices g_cNetwork;
} // namespace

void vInstallQtPlatformServices()
{
    CPlatformServices cServices;
    cServices.pcFolders = &g_cFolders;
    cServices.pcMainThreadQueue = &g_cMainThreadQueue;
    cServices.pcWindow = &g_cWindow;
    cServices.pcGraphics = &g_cGraphics;
    cServices.pcNetwork = &g_cNetwork;
    vInstallPlatformServices(cServices);
}

CQtFolderServices& cQtFolderServices()
{
    return g_cFolders;
}

CQtWindowServices& cQtWindowServices()
{
    return g_cWindow;
}
