#pragma once

#include "platform/CPlatformServices.h"

// Puts the graphics in place of the installed ones, the other services kept, until it goes.
class CScopedGraphics
{
public:
    explicit CScopedGraphics(CGraphicsServices& cGraphics) : m_cPrevious(cGetPlatformServices())
    {
        CPlatformServices cServices = m_cPrevious;
        cServices.pcGraphics = &cGraphics;
        vInstallPlatformServices(cServices);
    }
    ~CScopedGraphics() { vInstallPlatformServices(m_cPrevious); }
    CScopedGraphics(const CScopedGraphics&) = delete;
    CScopedGraphics& operator=(const CScopedGraphics&) = delete;

private:
    CPlatformServices m_cPrevious;
};
