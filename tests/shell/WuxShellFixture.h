#pragma once

#include "UnitShellFixture.h"
#include "core/CoreMethods.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimWuxUnit.h"

#include <memory>
#include <string>
#include <vector>

// The program with one simulated Wux unit on loopback, which holds a fresh unit's limits, modules and module
// sources; a test starts it and brings the program online with it.
class CWuxShellFixture : public CFamilyShellFixture<CWuxDevice>
{
protected:
    static constexpr uint32_t WUX_TYPE = CWuxDevice::WUX_TYPE;

    CWuxShellFixture() : CFamilyShellFixture(WUX_TYPE) {}

    // Online with the unit read and nothing left to send.
    // The simulated unit reports every field of its channels as 0, outside the ranges a unit keeps, and a file
    // saved from such settings is refused: the family's defaults, sent to the unit, stand in for a unit's own.
    CWuxDevice& cOnlineWuxAtDefaults()
    {
        CWuxDevice& cDevice = cOnlineWux();
        cDevice.vResetSettings();
        EXPECT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
        return cDevice;
    }

    CWuxDevice& cOnlineWux()
    {
        std::string strError;
        EXPECT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcWux = std::make_unique<CSimWuxUnit>(m_cFleet.cUnit(0));
        m_pcWux->vSetImage(cFreshImage());
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        EXPECT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }));
        return *pcDevice();
    }
    // A fresh unit's current limits, modules and module sources, as a fresh device lays them out.
    CSimWuxUnit::CImage cFreshImage()
    {
        CWuxDevice cFresh(&cCore(), WUX_TYPE, 999, "Fresh", MACAddress{});
        const auto fnBody = [](const std::unique_ptr<CCommsMessage>& pcMessage)
        {
            const uint8_t* pchPayload = pcMessage->pchGetPayload();
            return std::vector<uint8_t>(pchPayload + 12, pchPayload + pcMessage->m_ulPayloadLength);
        };
        CSimWuxUnit::CImage cImage;
        for (uint32_t ulSlot = 0; ulSlot < 8; ++ulSlot)
        {
            cImage[0].m_cLimits[ulSlot] = fnBody(cFresh.pcBuildChannelLimitsMessage(8 + ulSlot, 0));
            cImage[0].m_cModules[ulSlot] = fnBody(cFresh.pcBuildModuleInfoMessage(ulSlot, 0));
            cImage[0].m_cModuleSources[ulSlot] = fnBody(cFresh.pcBuildModuleSourcesMessage(ulSlot, 0));
        }
        return cImage;
    }

    std::unique_ptr<CSimWuxUnit> m_pcWux;
};
