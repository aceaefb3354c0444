/*
 * Keeps a panel's pages in step between the document's archive, m_apcPages and the unit itself. A
 * page's slot is its index in m_apcPages and also the word that names it in the messages. Going
 * online queues either the settings and pages or a request for the information record, and in both
 * cases a request for the page list. The answer to that list then deletes surplus pages on the
 * panel or fetches each used slot, and every fetched page replaces the one in its slot. A picture
 * upload runs separately, each reply releasing the next block.
 */
#include "devices/wallpanels/CGirDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CCommsRecordReader.h"
#include "devices/DeviceModels.h"
#include "devices/RunAfterRelease.h"
#include "devices/UnitWords.h"
#include "devices/wallpanels/GirDeviceDialogs.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "devices/wallpanels/WallPanelRackTile.h"
#include "devices/wallpanels/WallPanelRecordIO.h"
#include "devices/wallpanels/WallPanelReplies.h"
#include "panels/wallpanels/CGirControlPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
using WallPanelRecordIO::vecWord;
} // namespace

CGirDevice::CGirDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress)
{
    // The editor receives this device while the constructor is still running. Creating it in the
    // body means that the base class and all members are initialised by then.
    m_pcControlPanel = std::make_unique<CGirControlPanel>(this, pcCore);
}

// Defined here because the header only forward-declares CGirControlPanel, and unique_ptr needs the
// complete type to delete it.
CGirDevice::~CGirDevice() = default;

CBaseControlPanel* CGirDevice::pcGetControlPanel()
{
    return m_pcControlPanel.get();
}

CControlBinding CGirDevice::cEditorBinding(int32_t lCode) const
{
    return CControlBinding(static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, lCode, 0, 0);
}

void CGirDevice::vUpdateEditor(bool bRefresh)
{
    vUpdateWallPanelEditor(*this, bRefresh);
}

void CGirDevice::vSerialise(CXPArchive& cArchive)
{
    // When the head is refused, nothing more is written or read, and the pages held so far stay as
    // they are.
    if (!bSerialiseWallPanelHead(*this, cArchive))
        return;
    if (cArchive.bIsStoring())
    {
        // Only used slots are counted and written, without their slot numbers, so gaps close on
        // loading: pages in slots 0, 2 and 5 are stored as three records and come back in slots 0,
        // 1 and 2.
        cArchive.bWrite(ulGetNumPages());
        for (const std::unique_ptr<CGirItemData>& pcPage : m_apcPages)
            if (pcPage != nullptr)
            {
                cArchive.bWrite(pcPage->ulGetItemType());
                pcPage->bSerialise(cArchive);
            }
        return;
    }
    uint32_t ulCount = 0;
    if (!cArchive.bRead(ulCount))
        return;
    // The count is used as the bound for indexing m_apcPages, so it has to be checked before the
    // loop.
    if (ulCount > MAX_PAGES)
    {
        cArchive.vSetFailed();
        return;
    }
    // A failed archive ends the loop at the next test, so the slots after the failing record are
    // not touched.
    for (uint32_t ulSlot = 0; ulSlot < ulCount && cArchive.bIsGood(); ++ulSlot)
    {
        uint32_t ulKind = 0;
        cArchive.bRead(ulKind);
        m_apcPages[ulSlot] = pcCreateGirItem(ulKind);
        if (m_apcPages[ulSlot] != nullptr)
            m_apcPages[ulSlot]->bSerialise(cArchive);
    }
}

bool CGirDevice::bIsConfigValid()
{
    // Empty slots are passed over, so a panel without pages counts as valid.
    for (const std::unique_ptr<CGirItemData>& pcPage : m_apcPages)
        if (pcPage != nullptr && !pcPage->bAllTargetsResolved())
            return false;
    return true;
}

void CGirDevice::vResolveDeviceReference(uint32_t ulDeviceID, const MACAddress& cMAC, uint32_t ulTypeCode)
{
    // Every page is told, since the same device can be a target on several of them.
    for (const std::unique_ptr<CGirItemData>& pcPage : m_apcPages)
        if (pcPage != nullptr)
            pcPage->vSetTargetTypeCode(ulDeviceID, cMAC, static_cast<int32_t>(ulTypeCode));
}

void CGirDevice::vAssignItemTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC)
{
    for (const std::unique_ptr<CGirItemData>& pcPage : m_apcPages)
        if (pcPage != nullptr)
            pcPage->vAssignTargetMAC(ulDeviceID, cMAC);
}

// Gaps are not counted, so this is no bound for slot numbers: pages in slots 0 and 5 give 2, while
// lGetLastUsedSlot() gives 5.
uint32_t CGirDevice::ulGetNumPages() const
{
    return static_cast<uint32_t>(
        std::count_if(m_apcPages.begin(), m_apcPages.end(), [](const auto& pcPage) { return pcPage != nullptr; }));
}

// The message keeps its default time-out and stays subject to the queue's repeat rule. Page
// messages need other settings and are built separately. No lock is taken here.
void CGirDevice::vQueue(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, bool bWaitForReply)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      bWaitForReply);
    vAddCommsMessage(std::move(pcMessage));
}

void CGirDevice::vSendControlPanelGainsMessage(uint32_t ulLength, const uint8_t* pchPayload)
{
    CDeviceLock cLock(m_cMutex);
    vQueue(CONTROL_PANEL_GET_GAINS, std::vector<uint8_t>(pchPayload, pchPayload + ulLength), false);
}

void CGirDevice::vSendPageUpdateMessage(uint32_t ulSlot)
{
    std::printf("vSendPageUpdateMessage() %d\n", static_cast<int>(ulSlot));
    // Callers may pass m_lSelectedPage cast to unsigned without testing it: -1 becomes 4294967295
    // and is turned away here.
    if (ulSlot >= MAX_PAGES || m_apcPages[ulSlot] == nullptr)
        return;
    const std::vector<uint8_t> vecPayload = GirPageRecord::vecBuild(*m_apcPages[ulSlot], ulSlot);
    if (vecPayload.empty())
        return;
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, STORE_PRESET, static_cast<uint32_t>(vecPayload.size()),
                      vecPayload.data(), true);
    pcMessage->m_ulTimeout = PAGE_TIMEOUT_MS;
    pcMessage->m_bNoRepeatCheck = true;
    vAddCommsMessage(std::move(pcMessage));
}

// Only queues the message and leaves m_apcPages alone; the callers have emptied or refilled the
// slot beforehand.
void CGirDevice::vQueueDeletePage(uint32_t ulSlot)
{
    const std::vector<uint8_t> vecSlot = vecWord(ulSlot);
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, DELETE_PRESET, 4, vecSlot.data(), true);
    pcMessage->m_ulTimeout = PAGE_TIMEOUT_MS;
    pcMessage->m_bNoRepeatCheck = true;
    vAddCommsMessage(std::move(pcMessage));
}

void CGirDevice::vQueueLockCode(uint32_t ulLockWord)
{
    vQueue(SET_LOCK_CODE, vecWord(ulLockWord));
}

void CGirDevice::vSendBitmapBlock(uint32_t ulBlock)
{
    if (ulBlock >= BITMAP_BLOCKS)
        return;
    // The payload is the block number followed by one word per pixel, 4 + 4 x 64 = 260 bytes.
    std::vector<uint8_t> vecPayload = vecWord(ulBlock);
    vecPayload.reserve(4 + 4 * BITMAP_BLOCK_PIXELS);
    // Rows counted from the bottom; the image names its rows by 128 minus the row from the top.
    const uint32_t ulRowFromBottom = ulBlock / 2;
    // Block 5 lies in row 5 / 2 = 2 and starts at column 1 x 64 = 64, so it carries columns 64 to
    // 127, read from the image as row 3.
    const uint32_t ulFirstColumn = (ulBlock % 2) * BITMAP_BLOCK_PIXELS;
    for (uint32_t ulColumn = ulFirstColumn; ulColumn < ulFirstColumn + BITMAP_BLOCK_PIXELS; ++ulColumn)
    {
        const std::vector<uint8_t> vecPixel = vecWord(m_cPageBitmap.ulGetPixel(ulColumn, ulRowFromBottom + 1));
        vecPayload.insert(vecPayload.end(), vecPixel.begin(), vecPixel.end());
    }
    vQueue(CONTROL_PANEL_SET_BITMAP, vecPayload);
}

// The count moves on before sending, so this sends blocks 1 to 255 only; whoever starts an upload
// has to send block 0 itself and set the count to 0.
void CGirDevice::vHandleBitmapReply()
{
    // Outside an upload the count already stands past the last block: nothing is sent.
    if (m_ulBitmapBlock < BITMAP_BLOCKS)
        ++m_ulBitmapBlock;
    if (m_ulBitmapBlock >= BITMAP_BLOCKS)
        std::printf("Finished sending bitmap\n");
    else
    {
        std::printf("Sending bitmap block %u\n", m_ulBitmapBlock);
        vSendBitmapBlock(m_ulBitmapBlock);
    }
    // The count is also the number of blocks answered: 64 of 256 shows 25 percent, and 256 shows
    // 100.
    if (bIsGirProgressSheetOpen(*this))
        bSetGirBitmapProgress(*this, m_ulBitmapBlock * 100 / BITMAP_BLOCKS);
}

CXPString CGirDevice::cGetDeviceInfoText()
{
    const uint32_t ulVersion = m_cDeviceInfo.ulGetFirmwareVersion();
    const MACAddress cMAC = m_cDeviceInfo.cGetMAC();
    char achText[160];
    // The version unpacks by division and remainder: 10203004 gives 1, then 203004 / 100000 = 2,
    // then 3004 / 1000 = 3, then 4, printed as 1.2.3.4. The MAC follows twice, in decimal and in
    // hexadecimal.
    std::snprintf(achText, sizeof(achText),
                  "Firmware Version : %d.%d.%d.%d\nMAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\n",
                  static_cast<int>(ulVersion / 10000000), static_cast<int>(ulVersion % 10000000 / 100000),
                  static_cast<int>(ulVersion % 100000 / 1000), static_cast<int>(ulVersion % 1000), cMAC[0], cMAC[1],
                  cMAC[2], cMAC[3], cMAC[4], cMAC[5], cMAC[0], cMAC[1], cMAC[2], cMAC[3], cMAC[4], cMAC[5]);
    return CXPString(achText);
}

void CGirDevice::vSendDisplaySettingsMessage()
{
    vQueue(SET_DISPLAY_SETTINGS, m_cDeviceInfo.vecDisplaySettings());
}

void CGirDevice::vSendDeviceNameMessage()
{
    std::vector<uint8_t> vecPayload = vecWord(GirDeviceInfo::NAME_SIZE);
    // Resizing keeps the length word and fills the name field with zeros. At most NAME_SIZE - 1
    // characters are copied over them, so a longer name is cut and the field still ends in a zero.
    vecPayload.resize(4 + GirDeviceInfo::NAME_SIZE, 0);
    const std::string strName = m_strName.strGetString();
    std::copy_n(strName.begin(), std::min<size_t>(strName.size(), GirDeviceInfo::NAME_SIZE - 1),
                vecPayload.begin() + 4);
    vQueue(SET_DEVICE_NAME, vecPayload);
}

void CGirDevice::vSendFlashIdMessage()
{
    vQueue(FLASH_ID, vecWord(0));
}

void CGirDevice::vSendIPConfigMessage()
{
    vQueue(SET_IP_CONFIG, m_cDeviceInfo.vecIPConfig());
}

// A mode other than 0 makes this document's settings win; mode 0 takes over what the panel holds.
void CGirDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    if (ulGoOnlineMode != 0)
    {
        vSendDisplaySettingsMessage();
        vSendDeviceNameMessage();
        // All slots are tried, but the empty ones queue nothing. Pages the panel still has in
        // those slots are deleted later, when vHandlePageList gets the list.
        for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
            vSendPageUpdateMessage(ulSlot);
    }
    else
        vQueue(GET_DEVICE_INFO, vecWord(0));
    // Both modes need the list, and vHandlePageList reads it according to m_ulGoOnlineMode. It is
    // queued behind the page updates above.
    vQueue(GET_PRESET_DIRECTORY, vecWord(0));
}

bool CGirDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    // The page list queues a read or a deletion per used slot: a repeated or late list would queue them again.
    return cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL &&
           (cRecord.m_ulMessageID == GET_PRESET_DIRECTORY || cRecord.m_ulMessageID == GET_PRESET_DATA);
}

void CGirDevice::vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // With the length at 0, the length tests in vHandlePageList and vHandlePage return before the
    // null pointer is read.
    if (pchPayload == nullptr)
        ulPayloadLength = 0;
    // The firmware handler is asked first; a reply it takes reaches neither the shared wall panel
    // handler nor the switch below.
    if (bHandleFirmwareReply(ulMessageID, ulPayloadLength, pchPayload) ||
        bTakeWallPanelReply(*this, "Jeb", ulMessageID, ulPayloadLength, pchPayload))
        return;
    switch (ulMessageID)
    {
    case CONTROL_PANEL_SET_BITMAP:
        vHandleBitmapReply();
        break;
    case GET_PRESET_DIRECTORY:
        vHandlePageList(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_DATA:
        vHandlePage(ulPayloadLength, pchPayload);
        break;
    default:
        break;
    }
}

void CGirDevice::vHandlePageList(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // This test has to come first: the subtraction below is unsigned, so a 3-byte payload would
    // wrap to 4294967295 slots.
    if (ulPayloadLength < 4)
        return;
    // Slots beyond the page slots, or beyond the payload, name nothing.
    const uint32_t ulCount = std::min({ulWord(pchPayload, 0), ulPayloadLength - 4, MAX_PAGES});
    // One byte follows per slot, and non-zero means used. A list claiming 50 slots in a 24-byte
    // payload is read as min(50, 20, 40) = 20 slots.
    const uint8_t* pchUsed = pchPayload + 4;
    if (m_ulGoOnlineMode != 0)
    {
        // The panel keeps only the slots that hold one of the application's pages.
        for (uint32_t ulSlot = 0; ulSlot < ulCount; ++ulSlot)
            if (pchUsed[ulSlot] != 0 && m_apcPages[ulSlot] == nullptr)
            {
                auto pcMessage = std::make_unique<CCommsMessage>();
                const std::vector<uint8_t> vecSlot = vecWord(ulSlot);
                pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, DELETE_PRESET, 4, vecSlot.data(), true);
                pcMessage->m_bNoRepeatCheck = true;
                vAddCommsMessage(std::move(pcMessage));
            }
        return;
    }
    // Tracks the highest used slot as the limit for the selection. With slots 0, 2 and 5 used, a
    // selection of 7 becomes 5, and so does -1, which compares as 4294967295; a selection of 3
    // stays.
    int32_t lLastRequested = -1;
    for (uint32_t ulSlot = 0; ulSlot < ulCount; ++ulSlot)
    {
        if (pchUsed[ulSlot] == 0)
        {
            // The panel is the master in this mode, so a page held here for a slot it reports
            // empty is dropped.
            m_apcPages[ulSlot].reset();
            continue;
        }
        // The page held in this slot stays until vHandlePage receives a readable replacement.
        auto pcMessage = std::make_unique<CCommsMessage>();
        const std::vector<uint8_t> vecSlot = vecWord(ulSlot);
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_DATA, 4, vecSlot.data(), true);
        pcMessage->m_bNoRepeatCheck = true;
        // The page comes back behind its slot, so a late answer for another slot completes nothing.
        pcMessage->m_ulEchoWords = 1;
        pcMessage->m_ulLeastReplyBytes = 4 + GirPageRecord::HEAD_SIZE;
        vAddCommsMessage(std::move(pcMessage));
        lLastRequested = static_cast<int32_t>(ulSlot);
    }
    // The selection stays within the slots the panel fills.
    if (ulCount < 1)
        m_lSelectedPage = -1;
    else if (lLastRequested < 0 || static_cast<uint32_t>(m_lSelectedPage) > static_cast<uint32_t>(lLastRequested))
        m_lSelectedPage = lLastRequested;
    // The selection is -1 here only when the list named no used slot. No page answer will follow
    // to redraw the editor, so it is redrawn now.
    if (m_lSelectedPage == -1)
    {
        std::printf("Jeb has %d pages\n", 0);
        vUpdateEditor(false);
    }
}

void CGirDevice::vHandlePage(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    const uint32_t ulSlot = ulWord(pchPayload, 0);
    std::printf("Got Jeb page %u\n", ulSlot);
    if (ulSlot >= MAX_PAGES)
        return;
    std::unique_ptr<CGirItemData> pcPage = GirPageRecord::pcRead(pchPayload + 4, ulPayloadLength - 4);
    // A record that cannot be read leaves the slot's present page in place.
    if (pcPage == nullptr)
        return;
    // Only the arrival of the selected page asks for a full refresh; other pages just cause a
    // redraw.
    m_apcPages[ulSlot] = std::move(pcPage);
    // The refresh waits for the main thread, where the editor is drawn.
    vUpdateEditor(static_cast<int32_t>(ulSlot) == m_lSelectedPage);
}

bool CGirDevice::bIsFirmwareUpdateAvailable()
{
    const uint32_t ulVersion = m_cDeviceInfo.ulGetFirmwareVersion();
    // Version 0 means that the panel has not reported one, so it never counts as outdated. The
    // 64-bit cast keeps large unsigned versions positive in the comparison.
    return m_ulDeviceType == 401 && ulVersion != 0 &&
           static_cast<int64_t>(ulVersion) < m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_GIR).m_lVersion;
}

bool CGirDevice::bAreItemTargetsAvailable(uint32_t ulSlot)
{
    // A slot without a page has no targets to miss, which lets bAllItemTargetsAvailable ask for
    // every slot.
    if (ulSlot >= MAX_PAGES || m_apcPages[ulSlot] == nullptr)
        return true;
    const auto fnPresent = [this](const MACAddress& cMAC)
    {
        // A target without a MAC is not looked up and raises no warning.
        if (bIsMACZero(cMAC))
            return true;
        for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
            if (!bIsMACZero(pcDevice->m_cMACAddress) && bMACAddressesEqual(pcDevice->m_cMACAddress, cMAC))
                return true;
        return false;
    };
    const auto fnAll = [&fnPresent](const auto& vTargets)
    {
        return std::all_of(vTargets.begin(), vTargets.end(),
                           [&](const auto& cTarget) { return fnPresent(cTarget.m_cMAC); });
    };
    const CGirItemData* pcPage = m_apcPages[ulSlot].get();
    if (const auto* pcPresets = dynamic_cast<const CGirPresetRecallItemData*>(pcPage))
        return fnAll(pcPresets->m_vPresets);
    if (const auto* pcGains = dynamic_cast<const CGirGainChangeItemData*>(pcPage))
        return fnAll(pcGains->m_vGains);
    if (const auto* pcMutes = dynamic_cast<const CGirRoutingChangeItemData*>(pcPage))
        return fnAll(pcMutes->m_vMutes);
    // The reference form of dynamic_cast throws std::bad_cast for any other page kind, so a new
    // kind needs its own branch above this line.
    return fnAll(dynamic_cast<const CGirSourceSelectItemData&>(*pcPage).m_vOutputs);
}

bool CGirDevice::bAllItemTargetsAvailable()
{
    for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
        if (!bAreItemTargetsAvailable(ulSlot))
            return false;
    return true;
}

uint32_t CGirDevice::vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cTile)
{
    // Without a context the call only answers the tile's height.
    if (pcContext == nullptr)
        return RACK_TILE_HEIGHT;
    // Read once, so that the lamp and the warning icon are drawn from the same state.
    const bool bOnline = m_bOnline;
    const bool bUpdate = bOnline && bIsFirmwareUpdateAvailable();
    // The lamp value is 0 offline, 1 online and 2 online with newer firmware known. The search
    // through all page targets runs only when online and no update already calls for the icon.
    vDrawWallPanelRackTile(*pcContext, cTile, m_cLogo, m_strName, pchGetModelLine(m_ulDeviceType), 3,
                           !bOnline  ? 0
                           : bUpdate ? 2
                                     : 1,
                           bOnline && (bUpdate || !bAllItemTargetsAvailable()), m_cWarningIcon);
    return RACK_TILE_HEIGHT;
}
