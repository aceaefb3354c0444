// Device-level commands of a Wux device (channel -1): the EQ band commands of the panel and its graphs.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstdio>

namespace
{
constexpr int32_t COMMAND_ACTIVE_DEQ_BAND = 1001;
} // namespace

void CWuxDevice::vRunWithPanel(std::function<void(CWuxDevice&, CWuxControlPanel&)> fnWork)
{
    vRunOnMainThread(
        [fnWork = std::move(fnWork)](CDevice& cDevice)
        {
            auto& cWux = static_cast<CWuxDevice&>(cDevice);
            CDeviceLock cLock(cWux.m_cMutex);
            fnWork(cWux, cWux.cGetPanel());
        });
}

void CWuxDevice::vQueueUserMessage(std::unique_ptr<CCommsMessage> pcMessage, bool bUser)
{
    if (pcMessage && bUser && m_pcCore->bIsOnline())
        vAddCommsMessage(std::move(pcMessage));
}

void CWuxDevice::vRunCommand(const CControlMessage& cMessage, bool bUser)
{
    if (bRunNavigationCommand(cMessage) || bRunSourceCommand(cMessage, bUser) || bRunSystemCommand(cMessage) ||
        bRunPresetCommand(cMessage) || bRunModuleCommand(cMessage, bUser) || bRunFileCommand(cMessage))
        return;
    const int32_t lChannel = cMessage.m_lObject;
    switch (cMessage.m_lParameter)
    {
    case WuxCodes::COMMAND_ADD_BAND:
        if (lChannel >= 0)
            vAddBand(static_cast<uint32_t>(lChannel), cMessage, bUser);
        return;
    case WuxCodes::COMMAND_REMOVE_BAND:
        vRunWithPanel([lChannel, cMessage, bUser](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
                      { cDevice.vRemoveSelectedBand(lChannel, cMessage, bUser, cPanel); });
        return;
    case WuxCodes::COMMAND_NEXT_BAND:
    case WuxCodes::COMMAND_PREVIOUS_BAND:
    {
        const bool bNext = cMessage.m_lParameter == WuxCodes::COMMAND_NEXT_BAND;
        vRunWithPanel([lChannel, bNext](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
                      { cDevice.vStepSelectedBand(lChannel, bNext, cPanel); });
        return;
    }
    case WuxCodes::COMMAND_SELECT_POSITION:
    {
        const int32_t lPosition = cMessage.m_lIndex;
        vRunWithPanel(
            [lPosition](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
            {
                cPanel.vSelectEQBand(static_cast<int32_t>(cPanel.ulGetSelectedChannel()), lPosition);
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
            });
        return;
    }
    case WuxCodes::COMMAND_ACTIVE_EQ_BAND:
    case COMMAND_ACTIVE_DEQ_BAND:
    {
        const bool bEQ = cMessage.m_lParameter == WuxCodes::COMMAND_ACTIVE_EQ_BAND;
        std::printf(bEQ ? "Wux Device:: Active Channel: %u, Active PEQ Band: %u.\n"
                        : "Wux Device:: Active Channel: %u, Active DEQ Band: %u.\n",
                    static_cast<uint32_t>(cMessage.m_lIndex), static_cast<uint32_t>(cMessage.m_lValue));
        const int32_t lIndex = cMessage.m_lIndex;
        const int32_t lValue = cMessage.m_lValue;
        vRunWithPanel(
            [bEQ, lIndex, lValue](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
            {
                if (bEQ)
                    cPanel.vSelectEQBand(lIndex, lValue);
                else
                {
                    cPanel.vSelectDEQBand(lValue);
                    cPanel.vSetPage(CWuxControlPanel::PAGE_INPUT_PROC);
                }
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
            });
        return;
    }
    case COMMAND_RESET_PEQ:
        vAskResetChannelEQ(cMessage.m_lIndex, COMMAND_RESET_PEQ);
        return;
    default:
        return;
    }
}
