#pragma once

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CDSPDevice.h"

// The device commands the families run alike on their editor, a TPanel; each redraws the editor after its work.
template <class TPanel> bool CDSPDevice::bRunEditorCommand(EDeviceCommand eCommand, const CControlMessage& cMessage)
{
    const CCommandOptions cOptions = cGetCommandOptions();
    std::function<void(TPanel&)> fnWork;
    const auto ulPage = static_cast<uint32_t>(cMessage.m_lParameter);
    switch (eCommand)
    {
    case EDeviceCommand::PAGE:
    {
        // The EQ page may be asked for with a channel to show there (index 1, the channel as sub-index).
        const int32_t lChannel = cMessage.m_lIndex == 1 ? cMessage.m_lSubIndex : -1;
        fnWork = [ulPage, lChannel, ulChannels = cOptions.ulSelectableChannels](TPanel& cPanel)
        {
            if (ulPage == TPanel::PAGE_EQ && lChannel >= 0 && static_cast<uint32_t>(lChannel) < ulChannels)
                cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
            cPanel.vSetPage(ulPage);
        };
        break;
    }
    case EDeviceCommand::PAGE_RESELECTING:
        // The page's controls take the selected channel only once the page shows.
        fnWork = [ulPage](TPanel& cPanel)
        {
            cPanel.vSetPage(ulPage);
            cPanel.vSelectChannel(cPanel.ulGetSelectedChannel());
        };
        break;
    case EDeviceCommand::SELECT_CHANNEL:
        if (cMessage.m_lObject < 0 || static_cast<uint32_t>(cMessage.m_lObject) >= cOptions.ulSelectableChannels)
            return true;
        fnWork = [ulChannel = static_cast<uint32_t>(cMessage.m_lObject)](TPanel& cPanel)
        {
            cPanel.vSelectChannel(ulChannel);
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        };
        break;
    case EDeviceCommand::MAIN_VIEW:
        // Only an editor whose main page has views takes them.
        if constexpr (requires(TPanel & cPanel) { cPanel.vSetMainPageView(0u); })
        {
            fnWork = [ulView = ulPage, ulMainPage = cOptions.ulMainPage](TPanel& cPanel)
            {
                cPanel.vSetMainPageView(ulView);
                cPanel.vSetPage(ulMainPage);
            };
            break;
        }
        else
            return false;
    case EDeviceCommand::SHOW_GLOBAL_EQ:
        m_bShowGlobalEQ = !m_bShowGlobalEQ;
        fnWork = [bShow = m_bShowGlobalEQ](TPanel& cPanel) { cPanel.vSetShowGlobalEQ(bShow); };
        break;
    case EDeviceCommand::BEGIN_RENAME:
        vBeginSelectedPresetRename<TPanel>();
        return true;
    default:
        return false;
    }
    vRunOnPanelAs<TPanel>(std::move(fnWork));
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    return true;
}
