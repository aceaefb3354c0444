#include "core/CCore.h"

#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "platform/CPlatformServices.h"

#include <vector>

namespace
{
void vQueueGainsReport(const std::vector<std::unique_ptr<CDevice>>& cDevices, const std::vector<uint8_t>& vecReport)
{
    const auto ulLength = static_cast<uint32_t>(vecReport.size());
    for (const std::unique_ptr<CDevice>& pcDevice : cDevices)
    {
        if (auto* pcGir = dynamic_cast<CGirDevice*>(pcDevice.get()))
            pcGir->vSendControlPanelGainsMessage(ulLength, vecReport.data());
        else if (auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get()))
            pcVyb->vSendControlPanelGainsMessage(ulLength, vecReport.data());
    }
}
} // namespace

void CCore::vSendGainsToWallPanels(uint32_t ulLength, const uint8_t* pchPayload)
{
    std::vector<uint8_t> vecReport(pchPayload, pchPayload + ulLength);
    if (cGetPlatformServices().pcMainThreadQueue == nullptr)
    {
        vQueueGainsReport(m_cDevices, vecReport);
        return;
    }
    // Taking a wall panel's mutex while a processor's is held could deadlock against a wall panel's handler
    // that passes an item on to that processor.
    cMainThreadQueue().vPost(
        [vecReport = std::move(vecReport)]
        {
            if (g_pcCore != nullptr)
                vQueueGainsReport(g_pcCore->cGetDevices(), vecReport);
        });
}
