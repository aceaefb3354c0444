/*
 * Turns the core's events into work on the views: the sidebar, the toolbar, the main view and the
 * control panel windows. Handlers that concern one panel or device take its id from ulData1 and
 * look the object up when the event is handled. Batches of parameter or meter values are applied
 * message by message between vBeginMultiUpdate and vEndBatch. A deleted device and a closed editor
 * both end in vControlPanelClosed.
 */
#include "shell/AppDelegate.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CXPRect.h"
#include "devices/CDevice.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemView.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"

#include <cstdio>

namespace
{
bool bShows(const MainView* pcView, const CBaseControlPanel* pcPanel)
{
    // The null test on the panel matters: without it, a view that shows nothing would match a
    // panel the core does not have.
    return pcView != nullptr && pcPanel != nullptr && pcView->pcGetPanel() == pcPanel;
}

const std::vector<CControlMessage>* pcGetMessages(const CUIEvent& cEvent)
{
    // The pointer form of any_cast answers null instead of throwing when the event carries another
    // type. The batch handlers then apply nothing, but still end the batch they began.
    return std::any_cast<std::vector<CControlMessage>>(&cEvent.cData);
}
} // namespace

void AppDelegate::OnHandleCoreMessageAddDevice(const CUIEvent& cEvent)
{
    if (cEvent.ulData1 == 0)
        return;
    if (MainView* pcMainView = pcGetMainView())
    {
        pcMainView->vRedrawView();
        pcMainView->vUpdateMeterLayers();
    }
    OnHandleCoreMessageRedrawRack(cEvent);
}

void AppDelegate::OnHandleCoreMessageDeleteDevice(const CUIEvent& cEvent)
{
    // The device's id is used as the panel id, so an editor window still open for the device
    // closes with it.
    if (cEvent.ulData1 != 0)
        vControlPanelClosed(cEvent.ulData1);
    if (MainView* pcMainView = pcGetMainView())
        pcMainView->vUpdateMeterLayers();
}

void AppDelegate::OnHandleCoreMessageShowDeviceControlPanel(const CUIEvent& cEvent)
{
    // The panel may have left the core's open panels by the time the event is handled; then no
    // window opens.
    if (CBaseControlPanel* pcPanel = m_pcCore->pcFindOpenPanel(cEvent.ulData1))
        createControlPanel(pcPanel);
}

void AppDelegate::OnHandleCoreMessageCloseProcObjControlPanel(const CUIEvent& cEvent)
{
    if (cEvent.ulData1 != 0)
        vControlPanelClosed(cEvent.ulData1);
}

void AppDelegate::vControlPanelClosed(uint64_t ulPanelID)
{
    ControlPanel* pcWindow = pcFindControlPanel(ulPanelID);
    if (pcWindow == nullptr)
        return;
    // The pointer is taken before removePanel detaches the panel from its window. It cannot be
    // null, since pcFindControlPanel passes over windows without a panel. The core is told last,
    // after the window has let go of the panel.
    CBaseControlPanel* pcPanel = pcWindow->getPanel();
    pcPanel->vCloseWindow();
    removePanel(pcWindow);
    m_pcCore->vRemoveOpenPanel(pcPanel);
}

void AppDelegate::OnHandleCoreMessageRedrawPanelAll(const CUIEvent& cEvent)
{
    if (cEvent.ulData1 != 0)
        CQtPanelView::bHandleRedrawEvent(cEvent);
}

void AppDelegate::OnHandleCoreMessageRedrawPanelRect(const CUIEvent& cEvent)
{
    // The rectangle belongs to the event and goes with it, whether or not a view shows the panel. A panel of
    // the main window redraws its rectangle too: its controls report their changes this way as well.
    if (cEvent.ulData1 != 0)
        CQtPanelView::bHandleRedrawEvent(cEvent);
}

void AppDelegate::OnHandleCoreMessageDeviceOffline(const CUIEvent& cEvent)
{
    OnHandleCoreMessageRedrawRack(cEvent);
    MainView* pcMainView = pcGetMainView();
    // The rack is redrawn for any event, but the main view only for a nonzero id and only while it
    // shows the system monitor panel.
    if (cEvent.ulData1 != 0 && bShows(pcMainView, m_pcCore->pcGetSysMonPanel()))
    {
        std::printf("Device Going Offline\n");
        pcMainView->vRedrawView();
    }
}

void AppDelegate::OnHandleCoreMessageMultiUpdateParameter(const CUIEvent& cEvent)
{
    // There is no test for a batch under way here, unlike in the meter handler: a parameter
    // message is a change to apply, whereas a dropped meter value is replaced by the next reading.
    m_pcCore->vBeginMultiUpdate(false);
    if (const std::vector<CControlMessage>* pcMessages = pcGetMessages(cEvent))
        for (const CControlMessage& cMessage : *pcMessages)
        {
            std::vector<CXPRect> cRects;
            m_pcCore->vHandleControlMessage(cMessage, cRects, nullptr, false, false, false);
        }
    vEndBatch();
}

void AppDelegate::OnHandleCoreMessageMeterUpdateParameter(const CUIEvent& cEvent)
{
    // A batch that arrives while another is applied is dropped with its values.
    if (m_pcCore->bIsMultiUpdate() || m_pcCore->bIsMeterUpdate())
        return;
    m_pcCore->vBeginMultiUpdate(true);
    if (const std::vector<CControlMessage>* pcMessages = pcGetMessages(cEvent))
        for (const CControlMessage& cMessage : *pcMessages)
        {
            std::vector<CXPRect> cRects;
            m_pcCore->vUpdateOpenPanelsMeters(cMessage, cRects, nullptr, false);
        }
    vEndBatch();
}

void AppDelegate::vEndBatch()
{
    // The main view and the windows finish their part before the core is told that the batch is
    // over. Each handler that begins a batch must come through here, because the meter handler
    // drops its values for as long as the core reports one under way.
    if (MainView* pcMainView = pcGetMainView())
        pcMainView->vEndMultiUpdate();
    for (ControlPanel* pcWindow : m_cControlPanels)
        pcWindow->endMultiUpdate();
    m_pcCore->vEndMultiUpdate();
}

void AppDelegate::OnHandleCoreMessageUpdateSysMonMeters(const CUIEvent& cEvent)
{
    MainView* pcMainView = pcGetMainView();
    if (!bShows(pcMainView, m_pcCore->pcGetSysMonPanel()))
        return;
    // An id of 0 names no single device, so the whole panel is redrawn; any other id updates only
    // that device's meters.
    if (cEvent.ulData1 == 0)
        pcMainView->vRedrawView();
    else
        pcMainView->handleSysMonMeterUpdate(m_pcCore->pcFindDevice(static_cast<uint32_t>(cEvent.ulData1)));
}

void AppDelegate::OnHandleCoreMessageRedrawRack(const CUIEvent&)
{
    if (m_pcMainWindow)
        m_pcMainWindow->pcGetSideBarView()->vRedrawView();
    // The rack shows the devices' names: a rename redraws it, and the editors' windows take the new name.
    for (ControlPanel* pcWindow : m_cControlPanels)
        pcWindow->vRefreshTitle();
}

void AppDelegate::OnHandleCoreMessageRedrawToolbar(const CUIEvent&)
{
    if (m_pcMainWindow)
        m_pcMainWindow->pcGetToolBarView()->vRedrawView();
    // The toolbar shows the same states as the menus: keep the items' shortcuts in step with them.
    validateMenuItems();
}

void AppDelegate::OnHandleCoreMessageRedrawMainView(const CUIEvent&)
{
    if (MainView* pcMainView = pcGetMainView())
        pcMainView->vRedrawView();
}

void AppDelegate::OnHandleCoreMessageUpdateRemoteControlPanels(const CUIEvent&)
{
    m_pcCore->vUpdateWallPanelItems();
}

void AppDelegate::OnHandleCoreMessageUpdateSysMonMeterLayers(const CUIEvent&)
{
    if (MainView* pcMainView = pcGetMainView())
        pcMainView->vUpdateMeterLayers();
}

void AppDelegate::OnHandleCoreMessageUpdateSysViewMeters(const CUIEvent& cEvent)
{
    MainView* pcMainView = pcGetMainView();
    // The system view updates the one device's meters, the system monitor panel is redrawn whole,
    // and with any other panel in the main view the event has no effect.
    if (bShows(pcMainView, m_pcCore->pcGetSystemView()))
        pcMainView->handleSysViewMeterUpdate(m_pcCore->pcFindDevice(static_cast<uint32_t>(cEvent.ulData1)));
    else if (bShows(pcMainView, m_pcCore->pcGetSysMonPanel()))
        pcMainView->vRedrawView();
}

void AppDelegate::OnHandleCoreMessageUpdateSysViewMeterLayers(const CUIEvent&)
{
    if (MainView* pcMainView = pcGetMainView())
        pcMainView->vUpdateMeterLayers();
}
