/*
 * Keeps one process-wide table of service pointers and hands out references through it. Installing
 * copies the pointers but not the services, so those must outlive their use. The table has no
 * lock.
 */
#include "platform/CPlatformServices.h"

#include <cassert>

namespace
{
CPlatformServices g_cServices;
}

void vInstallPlatformServices(const CPlatformServices& cServices)
{
    g_cServices = cServices;
}

const CPlatformServices& cGetPlatformServices()
{
    return g_cServices;
}

CFolderServices& cFolders()
{
    assert(g_cServices.pcFolders != nullptr);
    return *g_cServices.pcFolders;
}

CMainThreadQueue& cMainThreadQueue()
{
    assert(g_cServices.pcMainThreadQueue != nullptr);
    return *g_cServices.pcMainThreadQueue;
}

CWindowServices& cWindowServices()
{
    assert(g_cServices.pcWindow != nullptr);
    return *g_cServices.pcWindow;
}

CGraphicsServices& cGraphics()
{
    assert(g_cServices.pcGraphics != nullptr);
    return *g_cServices.pcGraphics;
}

CNetworkServices& cNetwork()
{
    // Built on the first call even when a network is installed; the installed one is looked up
    // afresh each time.
    static CSystemNetworkServices s_cSystemNetwork;
    return g_cServices.pcNetwork != nullptr ? *g_cServices.pcNetwork : s_cSystemNetwork;
}
