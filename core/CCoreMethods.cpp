/*
 * Answers the three questions a control can put to the core: carry out a method, report its value,
 * and say whether it is enabled. Each has its own switch over m_lParameter, and methods not listed
 * there go first to the remote item functions, then to the remote file functions. The switches are
 * independent: running a method doesn't ask whether it is enabled, so rules that must hold are
 * tested again where the work is done. A new method usually needs an entry in all three.
 */
#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "core/RemoteFileItemMethods.h"
#include "devices/CDevice.h"
#include "drawing/InputCodes.h"
#include "panels/CLinkingPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemSnapshotPanel.h"
#include "panels/CSystemView.h"
#include "panels/CToolbarView.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

namespace
{
// Every answer of the core names the core and repeats the request's other binding words.
CControlMessage cCoreAnswer(const CControlMessage& cMessage, int32_t lKind, int32_t lValue)
{
    // Copying first keeps the index words, so the asker can match the answer to its request. The
    // text is cleared, or the request's own text would come back as if it were the value.
    CControlMessage cAnswer(cMessage);
    cAnswer.m_lTarget = CControlBinding::TARGET_CORE;
    cAnswer.m_lValueKind = lKind;
    cAnswer.m_lValue = lValue;
    cAnswer.m_lValue2 = 0;
    cAnswer.m_strText.vClear();
    return cAnswer;
}
} // namespace

// pcPanel isn't owned here; the callers pass panels that the core keeps. m_pcCurrentMainPanel is
// set first because vSetMainWindowPanel gets no argument, and other methods compare it to learn
// which panel is showing.
void CCore::vSwitchMainPanel(CBaseControlPanel* pcPanel)
{
    m_pcCurrentMainPanel = pcPanel;
    vSetMainWindowPanel();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

void CCore::vRefreshToolbarAfterDialog()
{
    std::vector<CXPRect> vecRects;
    // A made-up mouse move to the origin gives the toolbar a new pointer position after the
    // dialog. The rectangles aren't used, since the toolbar is redrawn as a whole.
    m_pcToolbarView->vMouseEvent(MOUSE_MOVE, CXPPoint{0, 0}, 0, vecRects, 0);
    vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CCore::vDeleteSelectedDevice()
{
    // The same rule as in bIsCoreMethodEnabled, repeated because a message can arrive without that
    // question. With no devices there would be nothing to index below.
    if (m_bOnline || m_cDevices.empty())
        return;
    // The sidebar selects by position, while removal goes by device ID.
    vRemoveDevice(m_cDevices[m_pcSidebarView->ulGetSelectedDeviceIndex()]->m_ulDeviceID, true);
    if (m_pcCurrentMainPanel == m_pcLinkingPanel.get())
        m_pcLinkingPanel->vUpdateLists();
    vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METERS, 0, 0);
}

void CCore::vToggleGlobalMute()
{
    // Flipped before the loop, so the devices receive the new state. Each device is locked just
    // for its own send, and no two device locks are held at once.
    m_bGlobalMute = !m_bGlobalMute;
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        pcDevice->vSendGlobalMute(m_bGlobalMute ? 1 : 0);
    }
    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW})
        vPostUIMessage(ulCode, 0, 0);
}

// Carries out one request and returns nothing, so a refused or unknown method is silent for the
// sender.
void CCore::vRunCoreMethod(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_GO_ONLINE:
        vGoOnline(cMessage.m_lValue != 0);
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_SAVE_FILE:
        vOnFileSave();
        vRefreshToolbarAfterDialog();
        break;
    case CORE_METHOD_OPEN_FILE:
        // A document can't be replaced while online; the enabled state follows the same rule.
        if (m_bOnline)
            break;
        vOnFileOpen();
        vRefreshToolbarAfterDialog();
        break;
    case CORE_METHOD_SHOW_PREFERENCES:
        vShowPreferences();
        vRefreshToolbarAfterDialog();
        break;
    case CORE_METHOD_ADD_DEVICE:
        vShowDeviceMenu();
        break;
    case CORE_METHOD_DELETE_DEVICE:
        vDeleteSelectedDevice();
        break;
    case CORE_METHOD_GLOBAL_MUTE:
        vToggleGlobalMute();
        break;
    case CORE_METHOD_UNDO:
        // Tested again here, since the history may have changed after the control was drawn.
        if (bCanUndo())
            vUndo(1);
        break;
    case CORE_METHOD_REDO:
        if (bCanRedo())
            vRedo(1);
        break;
    case CORE_METHOD_SHOW_SYSTEM_MONITOR:
        // The panel methods differ just in the pointer they hand to vSwitchMainPanel, which does
        // the redraw.
        vSwitchMainPanel(m_pcSysMonPanel.get());
        break;
    case CORE_METHOD_SHOW_LINKING_PANEL:
        vSwitchMainPanel(m_pcLinkingPanel.get());
        break;
    case CORE_METHOD_SHOW_SNAPSHOT_PANEL:
        vSwitchMainPanel(m_pcSnapshotPanel.get());
        break;
    case CORE_METHOD_SHOW_REMOTE_FILE_PANEL:
        vSwitchMainPanel(m_pcRemoteFileConfigPanel.get());
        break;
    case CORE_METHOD_SHOW_SYSTEM_VIEW:
        vSwitchMainPanel(m_pcSystemView.get());
        break;
    case CORE_METHOD_ADD_DEVICE_LINK:
        vAddNewLink(CLink::KIND_DEVICE);
        break;
    case CORE_METHOD_ADD_CHANNEL_LINK:
        vAddNewLink(CLink::KIND_CHANNEL);
        break;
    case CORE_METHOD_ADD_OBJECT_LINK:
        vAddNewLink(CLink::KIND_OBJECT);
        break;
    case CORE_METHOD_ADD_PARAMETER_LINK:
        vAddNewLink(CLink::KIND_PARAMETER);
        break;
    case CORE_METHOD_SELECT_LINK:
        // The cast rejects negatives along with indices past the end. With 3 links, 2 is accepted,
        // while 3 and -1 keep the old selection; the panel is refreshed either way.
        if (static_cast<uint32_t>(cMessage.m_lValue) < m_cLinks.size())
            m_lSelectedLink = cMessage.m_lValue;
        m_pcLinkingPanel->vUpdateLists();
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_DELETE_LINK:
        vDeleteSelectedLink();
        break;
    case CORE_METHOD_SET_LINK_OPTION:
        // For this method m_lIndex carries the option bits and m_lValue the on or off state.
        vSetSelectedLinkOption(cMessage.m_lIndex, cMessage.m_lValue);
        break;
    case CORE_METHOD_ADD_DEVICE_TO_LINK:
        // Membership is edited by the linking panel, which gets the message itself when adding;
        // removing passes no argument.
        m_pcLinkingPanel->vAddDeviceLink(cMessage);
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_REMOVE_DEVICE_FROM_LINK:
        m_pcLinkingPanel->vDeleteDeviceLink();
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_ADD_CHANNEL_TO_LINK:
        m_pcLinkingPanel->vAddChannelLink(cMessage);
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_REMOVE_CHANNEL_FROM_LINK:
        m_pcLinkingPanel->vDeleteChannelLink();
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        break;
    case CORE_METHOD_ADD_RACK:
        vAddRack();
        break;
    case CORE_METHOD_DELETE_RACK:
        // The selection may be null or the first rack; vDeleteRack turns both away.
        vDeleteRack(m_pcSidebarView->pcGetSelectedRack());
        break;
    case CORE_METHOD_STORE_SNAPSHOT:
        vRequestStoreSnapshot();
        break;
    case CORE_METHOD_DELETE_SNAPSHOT:
        vRequestDeleteSnapshot();
        break;
    case CORE_METHOD_SET_SNAPSHOT_NAME:
        vRenameSelectedSnapshot(cMessage.m_strText);
        break;
    case CORE_METHOD_RECALL_SNAPSHOT:
        vRequestRecallSnapshot();
        break;
    case CORE_METHOD_SELECT_SNAPSHOT:
        // The same unsigned range test as for links, but without a redraw.
        if (static_cast<uint32_t>(cMessage.m_lValue) < m_cSnapshots.size())
            m_lSelectedSnapshot = cMessage.m_lValue;
        break;
    case CORE_METHOD_GLOBAL_PRESET:
        vShowGlobalPresetDialog();
        break;
    default:
        // The file methods are tried just when the item methods don't claim the message. The last
        // result is dropped, so a method neither knows has no effect.
        if (!bHandleRemoteItemMethod(*this, cMessage))
            bHandleRemoteFileMethod(cMessage);
        break;
    }
}

// Builds the value that a control shows. Known methods get an answer addressed to the core, and an
// unknown one gets a default-constructed message.
CControlMessage CCore::cGetCoreMethodValue(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_GO_ONLINE:
        return cCoreAnswer(cMessage, VALUE_FLAG, m_bOnline ? 1 : 0);
    case CORE_METHOD_GLOBAL_MUTE:
        return cCoreAnswer(cMessage, VALUE_FLAG, m_bGlobalMute ? 1 : 0);
    case CORE_METHOD_SHOW_LINKING_PANEL:
        // Tells whether there are any links, not whether the linking panel is showing; the
        // snapshot panel's flag works the same way.
        return cCoreAnswer(cMessage, VALUE_FLAG, m_cLinks.empty() ? 0 : 1);
    case CORE_METHOD_SHOW_SNAPSHOT_PANEL:
        return cCoreAnswer(cMessage, VALUE_FLAG, m_cSnapshots.empty() ? 0 : 1);
    case CORE_METHOD_SELECT_LINK:
        // An index, sent as it is stored; it can lie outside the list after a deletion.
        return cCoreAnswer(cMessage, VALUE_MULTIPLE, m_lSelectedLink);
    case CORE_METHOD_SELECT_SNAPSHOT:
        return cCoreAnswer(cMessage, VALUE_MULTIPLE, m_lSelectedSnapshot);
    case CORE_METHOD_SET_LINK_OPTION:
    {
        const CLink* pcLink = pcGetLink(static_cast<uint32_t>(m_lSelectedLink));
        // One shared bit is enough, and the comparison turns it into 1 or 0. Without a selected
        // link the answer is 0, because the null test comes first.
        return cCoreAnswer(cMessage, VALUE_FLAG, pcLink != nullptr && (cMessage.m_lIndex & pcLink->m_lOptions) != 0);
    }
    case CORE_METHOD_SAVE_FILE:
    case CORE_METHOD_OPEN_FILE:
    case CORE_METHOD_ADD_DEVICE:
    case CORE_METHOD_DELETE_DEVICE:
    case CORE_METHOD_UNDO:
    case CORE_METHOD_REDO:
    case CORE_METHOD_SHOW_SYSTEM_MONITOR:
    case CORE_METHOD_ADD_DEVICE_LINK:
    case CORE_METHOD_ADD_CHANNEL_LINK:
    case CORE_METHOD_ADD_OBJECT_LINK:
    case CORE_METHOD_ADD_PARAMETER_LINK:
    case CORE_METHOD_DELETE_LINK:
    case CORE_METHOD_DEVICE_LIST:
    case CORE_METHOD_ADD_DEVICE_TO_LINK:
    case CORE_METHOD_REMOVE_DEVICE_FROM_LINK:
    case CORE_METHOD_ADD_RACK:
    case CORE_METHOD_DELETE_RACK:
    case CORE_METHOD_STORE_SNAPSHOT:
    case CORE_METHOD_DELETE_SNAPSHOT:
    case CORE_METHOD_SET_SNAPSHOT_NAME:
    case CORE_METHOD_RECALL_SNAPSHOT:
    case CORE_METHOD_SNAPSHOT_LIST:
    case CORE_METHOD_SHOW_PREFERENCES:
    case CORE_METHOD_OFFLINE_ONLY:
    case CORE_METHOD_CHANNEL_LIST:
    case CORE_METHOD_ADD_CHANNEL_TO_LINK:
    case CORE_METHOD_REMOVE_CHANNEL_FROM_LINK:
    case CORE_METHOD_GLOBAL_PRESET:
    case CORE_METHOD_SHOW_REMOTE_FILE_PANEL:
    case CORE_METHOD_SHOW_SYSTEM_VIEW:
        // Actions have no state to show. They still get a proper flag answer, which sets them
        // apart from unknown methods.
        return cCoreAnswer(cMessage, VALUE_FLAG, 0);
    default:
    {
        // The item function fills in a whole message, so it is returned as it is. The file
        // function supplies just kind, value and text, which are put into a core answer below.
        CControlMessage cItemAnswer;
        if (bGetRemoteItemMethodValue(*this, cMessage, cItemAnswer))
            return cItemAnswer;
        int32_t lKind = 0;
        int32_t lValue = 0;
        CXPString strText;
        if (!bGetRemoteFileMethodValue(cMessage, lKind, lValue, strText))
            return CControlMessage();
        CControlMessage cAnswer = cCoreAnswer(cMessage, lKind, lValue);
        // Has to follow cCoreAnswer, which clears the text.
        cAnswer.m_strText = strText;
        return cAnswer;
    }
    }
}

// Decides from the current state alone and changes nothing. Methods that need a selection, a
// device or the offline state are tested one by one; those in the first group are always
// available.
bool CCore::bIsCoreMethodEnabled(const CControlMessage& cMessage)
{
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_GO_ONLINE:
    case CORE_METHOD_SAVE_FILE:
    case CORE_METHOD_ADD_DEVICE:
    case CORE_METHOD_GLOBAL_MUTE:
    case CORE_METHOD_SHOW_SYSTEM_MONITOR:
    case CORE_METHOD_SHOW_LINKING_PANEL:
    case CORE_METHOD_ADD_DEVICE_LINK:
    case CORE_METHOD_ADD_CHANNEL_LINK:
    case CORE_METHOD_ADD_OBJECT_LINK:
    case CORE_METHOD_ADD_PARAMETER_LINK:
    case CORE_METHOD_SELECT_LINK:
    case CORE_METHOD_ADD_RACK:
    case CORE_METHOD_SET_SNAPSHOT_NAME:
    case CORE_METHOD_SELECT_SNAPSHOT:
    case CORE_METHOD_SHOW_SNAPSHOT_PANEL:
    case CORE_METHOD_SHOW_PREFERENCES:
    case CORE_METHOD_SHOW_REMOTE_FILE_PANEL:
    case CORE_METHOD_SHOW_SYSTEM_VIEW:
        return true;
    case CORE_METHOD_OPEN_FILE:
    case CORE_METHOD_OFFLINE_ONLY:
        return !m_bOnline;
    case CORE_METHOD_DELETE_DEVICE:
        return !m_bOnline && !m_cDevices.empty();
    case CORE_METHOD_STORE_SNAPSHOT:
    case CORE_METHOD_GLOBAL_PRESET:
        return !m_cDevices.empty();
    case CORE_METHOD_UNDO:
        return bCanUndo();
    case CORE_METHOD_REDO:
        return bCanRedo();
    case CORE_METHOD_DELETE_LINK:
        // Null isn't looked up here: the range test alone says whether there is a link to delete,
        // with a negative selection counting as out of range.
        return static_cast<uint32_t>(m_lSelectedLink) < m_cLinks.size();
    case CORE_METHOD_SET_LINK_OPTION:
        return bIsLinkOptionEnabled(cMessage.m_lIndex);
    case CORE_METHOD_ADD_DEVICE_TO_LINK:
    case CORE_METHOD_REMOVE_DEVICE_FROM_LINK:
    case CORE_METHOD_ADD_CHANNEL_TO_LINK:
    case CORE_METHOD_REMOVE_CHANNEL_FROM_LINK:
    {
        const CLink* pcLink = pcGetLink(static_cast<uint32_t>(m_lSelectedLink));
        const bool bDeviceMethod = cMessage.m_lParameter == CORE_METHOD_ADD_DEVICE_TO_LINK ||
                                   cMessage.m_lParameter == CORE_METHOD_REMOVE_DEVICE_FROM_LINK;
        // The selected link must be of the method's own kind. An object or parameter link
        // therefore disables all four methods.
        return pcLink != nullptr && pcLink->m_lKind == (bDeviceMethod ? CLink::KIND_DEVICE : CLink::KIND_CHANNEL);
    }
    case CORE_METHOD_DELETE_RACK:
    {
        const CRack* pcRack = m_pcSidebarView->pcGetSelectedRack();
        // No count is needed as in vDeleteRack: a sole rack is also the first one. The null test
        // comes first, so front is read just when a rack is selected.
        return pcRack != nullptr && pcRack != m_cRacks.front().get();
    }
    case CORE_METHOD_DELETE_SNAPSHOT:
    case CORE_METHOD_RECALL_SNAPSHOT:
        return bIsSnapshotSelected();
    default:
    {
        // Two results are in play: the return value says whether the function knows the method,
        // bEnabled holds its verdict. A method that neither function knows ends up disabled.
        bool bEnabled = false;
        if (bIsRemoteItemMethodEnabled(*this, cMessage, bEnabled))
            return bEnabled;
        return bIsRemoteFileMethodEnabled(cMessage, bEnabled) && bEnabled;
    }
    }
}
