// Adding panes, copying and pasting a whole panel, the display flash file check, the information text and the
// colours the colour panel sets.
#include "devices/wallpanels/CVybDevice.h"

#include "controls/CBaseControl.h"
#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CPlatformServices.h"

#include <boost/format.hpp>

#include <array>
#include <cstring>

namespace
{
// The first shown control of the panel carrying the code: where the colour panel opens.
CPopupAnchor cSwatchAnchor(const CBaseControlPanel* pcPanel, int32_t lCode)
{
    // With no panel, or a panel without a view, the caller gets a default anchor and still opens
    // the colour panel with it.
    if (pcPanel == nullptr || pcPanel->pcGetView() == nullptr)
        return CPopupAnchor{};
    for (CBaseControl* pcControl : pcPanel->cGetControls())
        if (pcControl->m_cBinding.m_lParameter == lCode && pcControl->bIsVisible())
            return CPopupAnchor{pcPanel->pcGetView(), cToDrawRect(pcControl->m_cRect)};
    return CPopupAnchor{};
}

// Copies pane by pane, so the two arrays never share an item. Slot numbers are kept because the
// page words refer to panes by slot, and an empty source slot empties the target slot too.
void vCopyPanes(const std::array<std::unique_ptr<CVybItemData>, CVybDevice::MAX_PAGES>& apcFrom,
                std::array<std::unique_ptr<CVybItemData>, CVybDevice::MAX_PAGES>& apcTo)
{
    for (uint32_t ulSlot = 0; ulSlot < CVybDevice::MAX_PAGES; ++ulSlot)
        apcTo[ulSlot] = apcFrom[ulSlot] != nullptr ? pcCopyVybItem(*apcFrom[ulSlot]) : nullptr;
}

// Links the tag given to vAddPage with the kind stored in the page word and the name a new pane
// starts with.
struct CPaneTag
{
    uint32_t ulTag;
    uint32_t ulKind;
    const char* pchName;
};

// Names repeat, kinds do not: tags 4 and 103 both start as "Gain Change" but make kinds 2 and 6.
constexpr std::array<CPaneTag, 7> PANE_TAGS = {{{3, 1, "Preset Recall"},
                                                {4, 2, "Gain Change"},
                                                {5, 3, "Routing Change"},
                                                {35, 4, "Source Select"},
                                                {63, 5, "IP Command"},
                                                {103, 6, "Gain Change"},
                                                {104, 7, "Source Select"}}};

// The section template every display flash data file carries at byte 16.
constexpr std::array<uint8_t, 64> EVE_TEMPLATE = {
    0xfe, 0xfe, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xfd, 0xfd, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xf4, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
} // namespace

// A page word of 0 marks an unused entry. Other methods take this count as the end of the used
// entries, so the used words must stay packed at the front of the table, without gaps.
uint32_t CVybDevice::ulGetNumPages() const
{
    return static_cast<uint32_t>(std::count_if(m_aulPageTable.begin(), m_aulPageTable.end(),
                                               [](uint32_t ulPageWord) { return ulPageWord != 0; }));
}

// The selection is a position in the page table, not a pane slot. A non-null result also tells
// callers that m_lSelectedPage is a valid index into m_aulPageTable.
CVybItemData* CVybDevice::pcGetSelectedPane() const
{
    if (m_lSelectedPage < 0 || static_cast<uint32_t>(m_lSelectedPage) >= ulGetNumPages())
        return nullptr;
    return pcGetPane(static_cast<uint32_t>(m_lSelectedPage));
}

void CVybDevice::vAddPage(uint32_t ulTag)
{
    const auto itTag =
        std::find_if(PANE_TAGS.begin(), PANE_TAGS.end(), [ulTag](const CPaneTag& cTag) { return cTag.ulTag == ulTag; });
    if (itTag == PANE_TAGS.end())
        return;
    const uint32_t ulPages = ulGetNumPages();
    if (ulPages >= MAX_PAGES)
    {
        bShowMessageBox((boost::format("Maximum number of Vyb pages is %d") % MAX_PAGES).str(), 0);
        return;
    }
    uint32_t ulSlot = 0;
    {
        CDeviceLock cLock(m_cMutex);
        // Takes the first empty slot, which may be one that a deleted page gave back. Slot and
        // page position can therefore differ, and the page word has to record the slot.
        const auto itFree =
            std::find_if(m_apcPanes.begin(), m_apcPanes.end(), [](const auto& pcPane) { return pcPane == nullptr; });
        if (itFree == m_apcPanes.end())
            return;
        ulSlot = static_cast<uint32_t>(itFree - m_apcPanes.begin());
        *itFree = pcCreateVybItem(itTag->ulKind);
        (*itFree)->m_strName = itTag->pchName;
        (*itFree)->m_cColour = CXPColour::cFromARGB(NEW_PANE_COLOUR);
        // The slot goes in the top byte, the kind in the low byte and one access bit per user from
        // bit 8 up. Slot 2, kind 1 and two users give 0x02000301: every present user may see the
        // new page.
        uint32_t ulPageWord = (ulSlot << 24) | itTag->ulKind;
        for (uint32_t ulUser = 0; ulUser < ulGetNumUsers(); ++ulUser)
            ulPageWord |= 1u << (8 + ulUser);
        m_aulPageTable[ulPages] = ulPageWord;
        m_lSelectedPage = static_cast<int32_t>(ulPages);
    }
    // The pane goes out before the page table that refers to its slot.
    vSendPaneUpdateMessage(ulSlot);
    vSendPageInfoUpdateMessage();
    vUpdateEditor(true);
}

// Serves both directions: copying fills the clipboard in the core from this panel, and pasting
// overwrites this panel from it. A paste does nothing unless the clipboard holds a whole device.
void CVybDevice::vPasteSettings(uint32_t ulCommand, uint32_t)
{
    CVybClipboard& cClipboard = m_pcCore->m_cVybClipboard;
    if (ulCommand == COPY_DEVICE)
    {
        m_pcCore->vClearClipboardKinds();
        cClipboard.m_lKind = CLIPBOARD_DEVICE;
        CDeviceLock cLock(m_cMutex);
        cClipboard.m_cDeviceInfo = m_cDeviceInfo;
        cClipboard.m_aulPageTable = m_aulPageTable;
        // The clipboard gets its own panes, so later edits to this panel do not reach it.
        vCopyPanes(m_apcPanes, cClipboard.m_apcPanes);
        cClipboard.m_acUsers = m_acUsers;
        cClipboard.m_acTimedPresets = m_acTimedPresets;
        return;
    }
    if (ulCommand != PASTE_DEVICE || cClipboard.m_lKind != CLIPBOARD_DEVICE)
        return;
    CDeviceLock cLock(m_cMutex);
    // Of the copied record only the display settings go to the panel. What the panel itself reports, its MAC,
    // firmware, lock and network settings, stays its own: a copied lock word would show the panel locked with a PIN
    // it never took.
    for (size_t ulByte = VybDeviceInfo::DISPLAY_SETTINGS_OFFSET;
         ulByte < VybDeviceInfo::DISPLAY_SETTINGS_OFFSET + VybDeviceInfo::DISPLAY_SETTINGS_SIZE; ++ulByte)
        m_cDeviceInfo.vSetByte(ulByte, cClipboard.m_cDeviceInfo.pchGetBytes()[ulByte]);
    vSendDisplaySettingsMessage();
    m_aulPageTable = cClipboard.m_aulPageTable;
    // The panes are copied again rather than moved out, so the same clipboard can be pasted into
    // several panels.
    vCopyPanes(cClipboard.m_apcPanes, m_apcPanes);
    for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
        if (m_apcPanes[ulSlot] != nullptr)
            vSendPaneUpdateMessage(ulSlot);
    vSendPageInfoUpdateMessage();
    m_acUsers = cClipboard.m_acUsers;
    vSendUserInfoUpdateMessage();
    for (uint32_t ulIndex = 0; ulIndex < NUM_TIMED_PRESETS; ++ulIndex)
    {
        m_acTimedPresets[ulIndex] = cClipboard.m_acTimedPresets[ulIndex];
        vSendTimedPresetUpdateMessage(ulIndex);
    }
    vSendTimedPresetHeaderUpdateMessage();
    // The old selections may point past the pasted pages or users, so all three go back to the
    // first entry.
    m_lSelectedPage = 0;
    m_ulSelectedUser = 0;
    m_ulSelectedTimedPreset = 0;
    vSendPageInfoUpdateMessage();
    vUpdateEditor(true);
}

// Reads the first 80 bytes, sums the rest of the file from byte 16, then judges header and
// checksum. Once the file is open, the stream is back at its start on return, whatever the
// verdict.
bool CVybDevice::bCheckEveFlashFile(std::istream& cFile)
{
    if (!cFile)
    {
        bShowMessageBox("Error opening EVE flash data file. Aborting.", 0);
        return false;
    }
    cFile.seekg(0);
    // Fields that cannot be read count as 0.
    std::array<uint8_t, 80> achHead{};
    cFile.read(reinterpret_cast<char*>(achHead.data()), achHead.size());
    // A file too short for its section template has none.
    const bool bWholeHead = cFile.gcount() == static_cast<std::streamsize>(achHead.size());
    uint32_t ulSum = 0;
    // A short read sets the stream's fail state, and seekg does nothing until that is cleared.
    cFile.clear();
    cFile.seekg(16);
    std::array<uint8_t, 4> achWord{};
    // A read of fewer than 4 bytes fails, but gcount still reports the 1 to 3 bytes it got, so the
    // second test lets them into the sum.
    while (cFile.read(reinterpret_cast<char*>(achWord.data()), 4) || cFile.gcount() > 0)
    {
        // A last group of 1 to 3 bytes counts padded with zeros.
        std::fill(achWord.begin() + cFile.gcount(), achWord.end(), 0);
        uint32_t ulWord = 0;
        // The words are summed in the machine's own byte order, while the header fields are read
        // as big-endian. The sum wraps at 32 bits.
        std::memcpy(&ulWord, achWord.data(), 4);
        ulSum += ulWord;
        if (cFile.gcount() < 4)
            break;
    }
    cFile.clear();
    cFile.seekg(0);
    // Bytes 00 00 01 2C give 300.
    const auto ulBigEndian = [&achHead](size_t ulOffset)
    {
        return (uint32_t{achHead[ulOffset]} << 24) | (uint32_t{achHead[ulOffset + 1]} << 16) |
               (uint32_t{achHead[ulOffset + 2]} << 8) | achHead[ulOffset + 3];
    };
    const bool bFormat = achHead[2] == 0x00 && achHead[3] == 0x07;
    if (!bWholeHead || !bFormat || !std::equal(EVE_TEMPLATE.begin(), EVE_TEMPLATE.end(), achHead.begin() + 16) ||
        ulBigEndian(4) <= 4)
    {
        bShowMessageBox("EVE flash data file header invalid. Aborting.", 0);
        return false;
    }
    // The expected sum stands at byte 12, ahead of the summed range, so it does not count itself.
    if (ulBigEndian(12) != ulSum)
    {
        bShowMessageBox("EVE flash data file checksum mismatch. Aborting.", 0);
        return false;
    }
    return true;
}

CXPString CVybDevice::cGetDeviceInfoText()
{
    const uint32_t ulVersion = m_cDeviceInfo.ulGetFirmwareVersion();
    const MACAddress cMAC = m_cDeviceInfo.cGetMAC();
    boost::format cText("Firmware Version : %d.%d.%d.%d\nMAC : %d:%d:%d:%d:%d:%d / "
                        "%02X:%02X:%02X:%02X:%02X:%02X\n");
    // The version is one decimal number, split as 1, 2, 2 and 3 digits from the right end:
    // 10203004 reads 1.2.3.4.
    cText % (ulVersion / 10000000) % (ulVersion % 10000000 / 100000) % (ulVersion % 100000 / 1000) % (ulVersion % 1000);
    // The MAC is fed in twice, for the decimal and the hex form. Without the cast each byte would
    // print as a character.
    for (const uint8_t ucByte : cMAC)
        cText % static_cast<int>(ucByte);
    for (const uint8_t ucByte : cMAC)
        cText % static_cast<int>(ucByte);
    return CXPString(cText.str());
}

// Without a selected pane the colour is dropped and nothing is sent.
void CVybDevice::vSetSelectedPaneColour(uint32_t ulARGB)
{
    CDeviceLock cLock(m_cMutex);
    if (CVybItemData* pcPane = pcGetSelectedPane())
    {
        pcPane->m_cColour = CXPColour::cFromARGB(ulARGB);
        vUpdateEditor(true);
        vSendPaneUpdateMessage(ulPaneSlot(m_aulPageTable[static_cast<uint32_t>(m_lSelectedPage)]));
    }
}

void CVybDevice::vSetBezelColour(uint32_t ulARGB)
{
    CDeviceLock cLock(m_cMutex);
    m_cDeviceInfo.vSetWord(VybDeviceInfo::BEZEL_COLOUR, ulARGB);
    vUpdateEditor(true);
    vSendDisplaySettingsMessage();
}

// The two flags exclude each other, and both are set before the colour panel opens.
// vOpenBezelColourPicker does the reverse.
void CVybDevice::vOpenPaneColourPicker()
{
    m_bPickingPaneColour = true;
    m_bPickingBezelColour = false;
    cWindowServices().vShowColourPanel(cSwatchAnchor(pcGetControlPanel(), PANE_COLOUR_CODE));
}

void CVybDevice::vOpenBezelColourPicker()
{
    m_bPickingPaneColour = false;
    m_bPickingBezelColour = true;
    cWindowServices().vShowColourPanel(cSwatchAnchor(pcGetControlPanel(), BEZEL_COLOUR_CODE));
}
