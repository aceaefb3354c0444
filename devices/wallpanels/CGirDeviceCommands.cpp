// What the Gir editor's controls do to the device and read from it, page editing and the clipboard.
#include "devices/wallpanels/CGirDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/RunAfterRelease.h"
#include "devices/wallpanels/GirDeviceDialogs.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "panels/wallpanels/CGirControlPanel.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{
// Upper limit of both display time-outs set by codes 28 and 29.
constexpr uint32_t MAX_TIMEOUT_SECONDS = 120;
// Codes above this one name nothing.
constexpr int32_t LAST_CODE = 56;
} // namespace

// Gives null for a selection of -1, an empty slot and a page of another kind alike, because
// dynamic_cast passes a null pointer through. One null test is therefore enough for the callers.
CGirGainChangeItemData* CGirDevice::pcSelectedGainPage()
{
    if (m_lSelectedPage < 0 || m_lSelectedPage >= static_cast<int32_t>(MAX_PAGES))
        return nullptr;
    return dynamic_cast<CGirGainChangeItemData*>(m_apcPages[static_cast<uint32_t>(m_lSelectedPage)].get());
}

void CGirDevice::vSetParameter(const CControlMessage& cMessage, bool, bool)
{
    // The tests run left to right, so the shared network helper only sees messages for the whole
    // device with a known code. When it takes the message, nothing below runs.
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE || cMessage.m_lParameter > LAST_CODE ||
        bEditWallPanelNetwork(*this, NETWORK_CODES, cMessage))
        return;
    // A selection of -1 becomes 4294967295 here, which the comparisons with MAX_PAGES below and in
    // vSendPageUpdateMessage reject.
    const auto ulSelected = static_cast<uint32_t>(m_lSelectedPage);
    // This pointer is good only while the mutex is held. The deferred actions below do not capture
    // it; they look the page up again when they run.
    CGirGainChangeItemData* pcGains = pcSelectedGainPage();
    switch (cMessage.m_lParameter)
    {
    case 0:
        vRenameWallPanel(*this, cMessage.m_strText.strGetString());
        break;
    case 1:
        vRunAfterReleaseAs(*this, [](CGirDevice& cGir) { cGir.vRunFirmwareCommand(); });
        break;
    case 2:
        vSendFlashIdMessage();
        break;
    case 6:
        vDeleteSelectedPage();
        vUpdateEditor(true);
        break;
    case 7:
        vStartWallPanelPageRename(*this);
        break;
    case 8:
        if (ulSelected < MAX_PAGES && m_apcPages[ulSelected] != nullptr)
        {
            m_apcPages[ulSelected]->m_strName = cMessage.m_strText.strGetString();
            vUpdateEditor(false);
            vSendPageUpdateMessage(ulSelected);
        }
        break;
    case 9:
        // The cast also refuses negative values. An empty slot can be selected, since only the
        // range is tested.
        if (static_cast<uint32_t>(cMessage.m_lValue) < MAX_PAGES)
        {
            m_lSelectedPage = cMessage.m_lValue;
            // States belong to a single page, so the old state index means nothing on the newly
            // selected one.
            m_lSelectedState = 0;
            vUpdateEditor(true);
        }
        break;
    case 18:
        // Only a gain change page takes a gain; for another nothing happens, and nothing is sent.
        if (pcGains == nullptr)
            break;
        // With a gain change page selected, code 18 is handled like the other list operations.
        [[fallthrough]];
    case 14:
    case 15:
    case 19:
    case 24:
    case 25:
    case 38:
    case 39:
    case 42:
    case 43:
    case 45:
    case 46:
        // The code is captured by value because cMessage is only a reference and may be gone by
        // the time the operation runs.
        vRunAfterReleaseAs(*this, [lCode = cMessage.m_lParameter](CGirDevice& cGir) { cGir.vRunItemOperation(lCode); });
        break;
    case 20:
    case 21:
        // Code 20 sets the maximum and 21 the minimum, with the gain in m_lValue2. The page is
        // sent only if the helper returns true.
        if (pcGains != nullptr && bSetGainRangeEnd(*pcGains, cMessage.m_lParameter, cMessage.m_lValue2))
            vSendPageUpdateMessage(ulSelected);
        break;
    case 26:
        if (ulSelected < MAX_PAGES)
            if (auto* pcMutes = dynamic_cast<CGirRoutingChangeItemData*>(m_apcPages[ulSelected].get()))
                if (cMessage.m_lIndex >= 0 && static_cast<size_t>(cMessage.m_lIndex) < pcMutes->m_vMutes.size())
                {
                    // m_lIndex is the row of the mute target and m_lSubIndex its new state.
                    pcMutes->m_vMutes[static_cast<size_t>(cMessage.m_lIndex)].m_lState = cMessage.m_lSubIndex;
                    vSendPageUpdateMessage(ulSelected);
                }
        break;
    case 27:
        vRunAfterReleaseAs(*this, [](CGirDevice& cGir) { cGir.vChooseBitmap(); });
        break;
    case 28:
        // Zero is allowed here. The cast comes before the limit, so -1 turns into 4294967295 and
        // ends up as 120.
        m_cDeviceInfo.vSetWord(84, std::min(static_cast<uint32_t>(cMessage.m_lValue), MAX_TIMEOUT_SECONDS));
        vSendDisplaySettingsMessage();
        break;
    case 29:
        // Unlike code 28, this time-out cannot be 0: 0 becomes 1, while 500 and any negative value
        // become 120.
        m_cDeviceInfo.vSetWord(
            88, std::clamp(static_cast<uint32_t>(cMessage.m_lValue), static_cast<uint32_t>(1), MAX_TIMEOUT_SECONDS));
        vSendDisplaySettingsMessage();
        break;
    case 30:
        vRunAfterReleaseAs(*this, [](CGirDevice& cGir) { cGir.vRunLockCommand(); });
        break;
    case 31:
        if (pcGains != nullptr)
        {
            pcGains->m_cSettings.m_lDisplayOffset = cMessage.m_lValue2;
            vSendPageUpdateMessage(ulSelected);
        }
        break;
    case 32:
        if (pcGains != nullptr)
        {
            // A stored 0 is kept as it is, but cGetParameter reports it as 10.
            pcGains->m_cSettings.m_lIncrement = cMessage.m_lValue;
            vSendPageUpdateMessage(ulSelected);
        }
        break;
    case 33:
    case 34:
        if (pcGains != nullptr)
        {
            // cGetParameter reads code 33 back from bit 0 and code 34 from bit 1, so these two
            // constants have to keep matching those bits.
            const int32_t lBit = cMessage.m_lParameter == 33 ? CGainChangeSettings::DISPLAY_AS_PERCENTAGE
                                                             : CGainChangeSettings::MINIMUM_VALUE_MUTES;
            vSetDisplayFlag(pcGains->m_cSettings.m_lFlags, lBit, cMessage.m_lValue);
            vSendPageUpdateMessage(ulSelected);
        }
        break;
    case 44:
        // The row is stored as given; code 48 checks it against the page's states before using it
        // as an index.
        m_lSelectedState = cMessage.m_lValue;
        // The list refresh is put off until the mutex is free, while the page itself is queued
        // now.
        vRunAfterReleaseAs(*this, [](CGirDevice& cGir) { cGir.pcGetEditor()->vRefreshSourceSelectLists(); });
        vUpdateEditor(false);
        vSendPageUpdateMessage(ulSelected);
        break;
    case 48:
        if (ulSelected < MAX_PAGES)
            if (auto* pcSources = dynamic_cast<CGirSourceSelectItemData*>(m_apcPages[ulSelected].get()))
                if (m_lSelectedState >= 0 && static_cast<size_t>(m_lSelectedState) < pcSources->m_vStates.size())
                {
                    // The name goes to the state last chosen with code 44, and only if the
                    // selected page is a source select page that has such a state.
                    pcSources->m_vStates[static_cast<size_t>(m_lSelectedState)].m_strName =
                        cMessage.m_strText.strGetString();
                    vRunAfterReleaseAs(*this,
                                       [](CGirDevice& cGir) { cGir.pcGetEditor()->vRefreshSourceSelectLists(); });
                    vUpdateEditor(false);
                    vSendPageUpdateMessage(ulSelected);
                }
        break;
    case 49:
        // A negative value turns into a large slot number, which vSwapPages refuses without
        // changing anything.
        vSwapPages(static_cast<uint32_t>(cMessage.m_lValue));
        vUpdateEditor(true);
        break;
    case 50:
        // The gains list names itself in the index word; the row dragged is the one it has selected.
        if (cMessage.m_lIndex == 16)
            vMoveGain(m_pcControlPanel->ulGetSelectedGainRow(), cMessage.m_lValue);
        break;
    case 51:
        vRunAfterReleaseAs(*this, [](CGirDevice& cGir) { vShowGirAddPageMenu(cGir); });
        break;
    case 36:
    case 37:
    case 40:
    case 41:
    case 47:
        // These codes change no data here; the selected page is redrawn and sent as it stands.
        vUpdateEditor(false);
        vSendPageUpdateMessage(ulSelected);
        break;
    default:
        break;
    }
}

// With pages in slots 0 to 4 and slot 1 selected, pages 2 to 4 move to slots 1 to 3, the panel is
// told to delete slot 4, and slots 1 to 3 are sent again. The selection stays at 1, now showing
// the former page 2.
void CGirDevice::vDeleteSelectedPage()
{
    const auto ulSelected = static_cast<uint32_t>(m_lSelectedPage);
    if (ulSelected >= MAX_PAGES || m_apcPages[ulSelected] == nullptr)
        return;
    // Pages read from a panel keep its slots, gaps included: the pages above the selected one move down a slot,
    // gaps with them, and the panel loses its highest page.
    const auto ulLast = static_cast<uint32_t>(lGetLastUsedSlot());
    // ulLast was taken while the selected page still existed, so it is at least ulSelected and
    // cannot be the -1 of a panel without pages.
    m_apcPages[ulSelected].reset();
    std::printf("Deleting page %u\n", ulSelected);
    // Each move leaves its source empty, so slot ulLast ends up free. The bound also keeps ulSlot
    // + 1 inside the array when the last page is in slot 39.
    for (uint32_t ulSlot = ulSelected; ulSlot < ulLast; ++ulSlot)
        m_apcPages[ulSlot] = std::move(m_apcPages[ulSlot + 1]);
    vQueueDeletePage(ulLast);
    std::printf("Page delete message %u\n", ulLast);
    // Happens when the highest page was deleted or a gap moved into the selected slot; the
    // selection then goes to a slot that holds a page, if there is one.
    if (m_apcPages[ulSelected] == nullptr)
        m_lSelectedPage = lNearestUsedSlot(ulSelected);
    // Each of these slots now holds what was one slot higher, so the panel's copies have to be
    // rewritten. Slots that are empty send nothing.
    for (uint32_t ulSlot = ulSelected; ulSlot < ulLast; ++ulSlot)
        vSendPageUpdateMessage(ulSlot);
}

int32_t CGirDevice::lGetLastUsedSlot() const
{
    // The test compares before it decrements, so the body sees 39 down to 0 and the unsigned
    // counter never indexes out of range.
    for (uint32_t ulSlot = MAX_PAGES; ulSlot-- > 0;)
        if (m_apcPages[ulSlot] != nullptr)
            return static_cast<int32_t>(ulSlot);
    return -1;
}

int32_t CGirDevice::lNearestUsedSlot(uint32_t ulSlot) const
{
    // Searches strictly below the given slot: with pages in slots 1, 4 and 6, slot 4 gives 1. From
    // slot 0 nothing lies below, so the search that follows gives the first used slot, again 1.
    for (uint32_t ulBelow = std::min(ulSlot, MAX_PAGES); ulBelow-- > 0;)
        if (m_apcPages[ulBelow] != nullptr)
            return static_cast<int32_t>(ulBelow);
    const auto itFirst =
        std::find_if(m_apcPages.begin(), m_apcPages.end(), [](const auto& pcPage) { return pcPage != nullptr; });
    // Returns 0 rather than -1 without pages, so the result is in range but may name an empty
    // slot.
    return itFirst != m_apcPages.end() ? static_cast<int32_t>(itFirst - m_apcPages.begin()) : 0;
}

// Started through vRunAfterReleaseAs, so the editor's operation runs without the device mutex,
// which is taken only afterwards to adjust and send the page.
void CGirDevice::vRunItemOperation(int32_t lCode)
{
    using COperation = void (CGirControlPanel::*)();
    // The keys must match the codes that vSetParameter hands to this method, because at() throws
    // std::out_of_range for a code missing here.
    static const std::map<int32_t, COperation> OPERATIONS = {
        {14, &CGirControlPanel::vAddPresetToItem},  {15, &CGirControlPanel::vRemovePresetFromItem},
        {18, &CGirControlPanel::vAddGainToItem},    {19, &CGirControlPanel::vRemoveGainFromItem},
        {24, &CGirControlPanel::vAddMuteToItem},    {25, &CGirControlPanel::vRemoveMuteFromItem},
        {38, &CGirControlPanel::vAddOutputToItem},  {39, &CGirControlPanel::vRemoveOutputFromItem},
        {42, &CGirControlPanel::vAddSourceToState}, {43, &CGirControlPanel::vRemoveSourceFromState},
        {45, &CGirControlPanel::vAddStateToItem},   {46, &CGirControlPanel::vRemoveStateFromItem},
    };
    (m_pcControlPanel.get()->*OPERATIONS.at(lCode))();
    {
        CDeviceLock cLock(m_cMutex);
        // Looked up only now, under the mutex, since the page or the selection may have changed
        // while the operation ran.
        CGirGainChangeItemData* pcGains = pcSelectedGainPage();
        // The limit has to be applied before the page is sent, or the panel would get the old
        // maximum.
        if (lCode == 18 && pcGains != nullptr)
            vHoldMatrixGainMaximum(*pcGains);
        vSendPageUpdateMessage(static_cast<uint32_t>(m_lSelectedPage));
    }
    // Sent after the inner block has released the mutex.
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CGirDevice::vMoveGain(uint32_t ulRow, int32_t lPosition)
{
    CGirGainChangeItemData* pcGains = pcSelectedGainPage();
    if (pcGains == nullptr || ulRow >= pcGains->m_vGains.size() || lPosition < 0 ||
        static_cast<size_t>(lPosition) >= pcGains->m_vGains.size())
        return;
    // Copied first, because erasing the row destroys it and shifts the later ones.
    const CGainTarget cMoved = pcGains->m_vGains[ulRow];
    pcGains->m_vGains.erase(pcGains->m_vGains.begin() + ulRow);
    // The position counts in the list without the moved row. Moving row 0 of A, B, C, D to 2
    // leaves B, C, D and gives B, C, A, D. The last allowed position is then the end of the
    // shortened list, where inserting is still valid.
    pcGains->m_vGains.insert(pcGains->m_vGains.begin() + lPosition, cMoved);
    vSendPageUpdateMessage(static_cast<uint32_t>(m_lSelectedPage));
    vUpdateEditor(true);
}

void CGirDevice::vSwapPages(uint32_t ulSlot)
{
    const auto ulSelected = static_cast<uint32_t>(m_lSelectedPage);
    // Covers the selection of -1 as well, which is a large number after the cast.
    if (ulSlot >= MAX_PAGES || ulSelected >= MAX_PAGES)
        return;
    std::swap(m_apcPages[ulSelected], m_apcPages[ulSlot]);
    // A page moved into a gap leaves its old slot empty: the panel deletes its copy there, or would show it twice.
    for (const uint32_t ulChanged : {ulSelected, ulSlot})
        if (m_apcPages[ulChanged] != nullptr)
            vSendPageUpdateMessage(ulChanged);
        else
            vQueueDeletePage(ulChanged);
    // The selection follows the moved page to its new slot.
    m_lSelectedPage = static_cast<int32_t>(ulSlot);
}

void CGirDevice::vApplyNetworkSettings()
{
    vApplyWallPanelNetwork(*this, [](uint8_t ucMode) { return ucMode; });
}

// The page is made before the mutex is taken, and an unknown tag returns without touching the
// device.
void CGirDevice::vAddPage(uint32_t ulTag)
{
    std::unique_ptr<CGirItemData> pcPage;
    switch (ulTag)
    {
    case 3:
        pcPage = std::make_unique<CGirPresetRecallItemData>("Preset Recall");
        break;
    case 4:
        pcPage = std::make_unique<CGirGainChangeItemData>("Gain Change");
        break;
    case 5:
        pcPage = std::make_unique<CGirRoutingChangeItemData>("Routing Change");
        break;
    case 35:
        pcPage = std::make_unique<CGirSourceSelectItemData>("Source Select");
        break;
    default:
        return;
    }
    {
        CDeviceLock cLock(m_cMutex);
        // A gap left by the panel's own pages is filled first: no page is ever written over.
        const auto itFree =
            std::find_if(m_apcPages.begin(), m_apcPages.end(), [](const auto& pcSlot) { return pcSlot == nullptr; });
        if (itFree != m_apcPages.end())
        {
            const auto ulSlot = static_cast<uint32_t>(itFree - m_apcPages.begin());
            *itFree = std::move(pcPage);
            // The new page becomes the selected one, and the full refresh makes the editor show
            // it.
            m_lSelectedPage = static_cast<int32_t>(ulSlot);
            vUpdateEditor(true);
            vSendPageUpdateMessage(ulSlot);
            return;
        }
    }
    // Reached only when all slots are taken. The inner block has ended, so the mutex is not held
    // while the box is shown, and the unused page is freed on return.
    bShowMessageBox((boost::format("Maximum number of Jeb pages is %d") % MAX_PAGES).str(), 0);
}

void CGirDevice::vPasteSettings(uint32_t ulTag, uint32_t)
{
    CGirClipboard& cClipboard = m_pcCore->m_cGirClipboard;
    if (ulTag == 1)
    {
        m_pcCore->vClearClipboardKinds();
        CDeviceLock cLock(m_cMutex);
        cClipboard.m_lKind = CLIPBOARD_DEVICE;
        cClipboard.m_cDeviceInfo = m_cDeviceInfo;
        // The clipboard gets clones of its own, so later edits on this panel do not change them.
        // Empty slots are copied as empty, which keeps the gaps.
        for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
            cClipboard.m_apcPages[ulSlot] = m_apcPages[ulSlot] != nullptr ? m_apcPages[ulSlot]->pcClone() : nullptr;
        return;
    }
    // Pasting needs a copied Gir device in the clipboard; any other tag or content changes
    // nothing. Only the pages are taken over, so the panel keeps its own information record.
    if (ulTag != 2 || cClipboard.m_lKind != CLIPBOARD_DEVICE)
        return;
    CDeviceLock cLock(m_cMutex);
    // Remembers which slots were used before they are overwritten. If this panel has pages in
    // slots 0 to 3 and the clipboard in 0 and 1, slots 0 and 1 are sent, 2 and 3 are deleted, and
    // the rest need no message.
    std::array<bool, MAX_PAGES> abHadPage{};
    for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
    {
        abHadPage[ulSlot] = m_apcPages[ulSlot] != nullptr;
        const std::unique_ptr<CGirItemData>& pcCopy = cClipboard.m_apcPages[ulSlot];
        // Cloned again rather than moved, so the same clipboard can be pasted more than once.
        m_apcPages[ulSlot] = pcCopy != nullptr ? pcCopy->pcClone() : nullptr;
    }
    for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
        if (m_apcPages[ulSlot] != nullptr)
            vSendPageUpdateMessage(ulSlot);
        else if (abHadPage[ulSlot])
            vQueueDeletePage(ulSlot);
    // Selects the highest pasted page, or -1 when the clipboard held none.
    m_lSelectedPage = lGetLastUsedSlot();
    vUpdateEditor(true);
    if (m_lSelectedPage != -1)
        vSendPageUpdateMessage(static_cast<uint32_t>(m_lSelectedPage));
}

CControlMessage CGirDevice::cGetParameter(const CControlMessage& cQuery)
{
    // Returned as constructed when nothing answers: another channel, a code without a value, or a
    // selected page of the wrong kind.
    CControlMessage cResult;
    if (cQuery.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return cResult;
    if (std::optional<CControlMessage> oNetwork = oWallPanelNetworkValue(*this, NETWORK_CODES, cQuery))
        return *oNetwork;
    // Starts from a copy of the query, so the answer keeps its addressing, then replaces kind and
    // values and clears the text.
    const auto fnAnswer = [&cResult, &cQuery](int32_t lKind, int32_t lValue, int32_t lValue2 = 0)
    {
        cResult = CControlMessage(cQuery);
        cResult.m_lValueKind = lKind;
        cResult.m_lValue = lValue;
        cResult.m_lValue2 = lValue2;
        cResult.m_strText = CXPString();
    };
    const CGirGainChangeItemData* pcGains = pcSelectedGainPage();
    const auto ulSelected = static_cast<uint32_t>(m_lSelectedPage);
    switch (cQuery.m_lParameter)
    {
    case 0:
        cResult.vSetText(cQuery, m_strName);
        break;
    case 1:
        fnAnswer(VALUE_FLAG, 0);
        break;
    case 9:
        fnAnswer(VALUE_MULTIPLE, m_lSelectedPage);
        break;
    case 10:
        // The page list has a row per slot up to the last page, so a page behind a gap can still be chosen.
        fnAnswer(VALUE_MULTIPLE, lGetLastUsedSlot() + 1);
        break;
    case 11:
        // An index outside the slots and an empty slot both answer with an empty text, so a gap
        // still has its row in the page list.
        if (cQuery.m_lIndex >= 0 && cQuery.m_lIndex < static_cast<int32_t>(MAX_PAGES) &&
            m_apcPages[static_cast<uint32_t>(cQuery.m_lIndex)] != nullptr)
            cResult.vSetText(cQuery, CXPString(m_apcPages[static_cast<uint32_t>(cQuery.m_lIndex)]->m_strName));
        else
            cResult.vSetText(cQuery, CXPString());
        break;
    case 20:
    case 21:
        // Gains are answered in m_lValue2 with m_lValue at 0, the same field from which
        // vSetParameter takes them.
        if (pcGains != nullptr)
            fnAnswer(VALUE_GAIN, 0,
                     cQuery.m_lParameter == 20 ? pcGains->m_cSettings.m_lMaximum : pcGains->m_cSettings.m_lMinimum);
        break;
    case 26:
        // Answers only for a row that exists on a selected routing change page.
        if (ulSelected < MAX_PAGES)
            if (const auto* pcMutes = dynamic_cast<const CGirRoutingChangeItemData*>(m_apcPages[ulSelected].get()))
                if (cQuery.m_lIndex >= 0 && static_cast<size_t>(cQuery.m_lIndex) < pcMutes->m_vMutes.size())
                    fnAnswer(VALUE_FLAG, pcMutes->m_vMutes[static_cast<size_t>(cQuery.m_lIndex)].m_lState);
        break;
    case 28:
        fnAnswer(VALUE_INTEGER, static_cast<int32_t>(m_cDeviceInfo.ulGetScreensaverTimeout()));
        break;
    case 29:
        fnAnswer(VALUE_INTEGER, static_cast<int32_t>(m_cDeviceInfo.ulGetDisplayOffTimeout()));
        break;
    case 31:
        if (pcGains != nullptr)
            fnAnswer(VALUE_GAIN, 0, pcGains->m_cSettings.m_lDisplayOffset);
        break;
    case 32:
        // An increment of 0 stands for the default and is shown as 10; the stored value is not
        // changed.
        if (pcGains != nullptr)
            fnAnswer(VALUE_MULTIPLE, pcGains->m_cSettings.m_lIncrement == 0 ? 10 : pcGains->m_cSettings.m_lIncrement);
        break;
    case 33:
    case 34:
        // The code picks the bit: with flags of 2, code 33 gives 0 and code 34 gives (2 >> 1) & 1
        // = 1.
        if (pcGains != nullptr)
            fnAnswer(VALUE_FLAG, (pcGains->m_cSettings.m_lFlags >> (cQuery.m_lParameter - 33)) & 1);
        break;
    case 44:
        fnAnswer(VALUE_MULTIPLE, m_lSelectedState);
        break;
    default:
        break;
    }
    return cResult;
}

bool CGirDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return false;
    // The network helper gives no value for codes that are not its own, and those count as
    // enabled.
    return oWallPanelNetworkEnabled(*this, NETWORK_CODES, cQuery.m_lParameter).value_or(true);
}

// Changes only the pages held here and queues nothing for the panel; the return value tells the
// caller whether any page changed.
bool CGirDevice::bRemoveDeviceFromItems(uint32_t ulDeviceID)
{
    bool bRemoved = false;
    CDeviceLock cLock(m_cMutex);
    // Empty slots need no test, because dynamic_cast turns a null pointer into null in every
    // branch.
    for (const std::unique_ptr<CGirItemData>& pcPage : m_apcPages)
    {
        // The compound assignment always calls the helper, so the search goes on through the
        // remaining pages after a first removal. On source select pages the states are cleaned
        // together with the outputs.
        if (auto* pcPresets = dynamic_cast<CGirPresetRecallItemData*>(pcPage.get()))
            bRemoved |= bRemoveTargetsNamingOnlyID(pcPresets->m_vPresets, ulDeviceID);
        else if (auto* pcGains = dynamic_cast<CGirGainChangeItemData*>(pcPage.get()))
            bRemoved |= bRemoveTargetsNamingOnlyID(pcGains->m_vGains, ulDeviceID);
        else if (auto* pcMutes = dynamic_cast<CGirRoutingChangeItemData*>(pcPage.get()))
            bRemoved |= bRemoveTargetsNamingOnlyID(pcMutes->m_vMutes, ulDeviceID);
        else if (auto* pcSources = dynamic_cast<CGirSourceSelectItemData*>(pcPage.get()))
            bRemoved |= bRemoveSourceTargetsNamingOnlyID(pcSources->m_vOutputs, pcSources->m_vStates, ulDeviceID);
    }
    return bRemoved;
}
