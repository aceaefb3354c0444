// Device commands: control messages with channel -1 that address a Rav unit as a whole (the panel's tabs and
// views, the presets page, the system page). They arrive through the dispatcher under the device mutex, so
// whatever waits for the user (a confirmation, a PIN, a dialog) or reaches other devices runs once the mutex is
// released, from the main-thread queue.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommands.h"
#include "devices/RunAfterRelease.h"
#include "devices/rav/RavDeviceCodes.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/CPlatformServices.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int32_t SHOW_EQ_PAGE = 1;
constexpr int32_t SHOW_DEQ_PAGE = 2;
constexpr uint32_t AES_MODE_BITS = 6;
constexpr uint32_t FRONT_PANEL_RECALL_MODEL = 201;

bool bConfirm(const char* pchText)
{
    return bShowMessageBox(pchText, 1);
}

// The command each code runs.
std::span<const DeviceCommandCode> cRavCodes()
{
    using enum EDeviceCommand;
    static constexpr DeviceCommandCode TABLE[] = {
        {0, PAGE},
        {SHOW_EQ_PAGE, PAGE},
        {SHOW_DEQ_PAGE, PAGE},
        {3, PAGE},
        {4, PAGE},
        {5, PAGE},
        {6, SELECT_CHANNEL},
        {7, DEVICE_NAME},
        {8, MAIN_VIEW},
        {9, MAIN_VIEW},
        {10, UPGRADE_FIRMWARE},
        {11, IDENTIFY},
        {12, STORE},
        {13, RECALL_SELECTED},
        {14, DELETE},
        {16, PRESET_NAME},
        {17, SELECT_PRESET},
        {18, RECALL_OPTION},
        {19, SWITCH_SAMPLE_RATE},
        {20, CHANNEL_NAME},
        {21, ROUTING_WIZARD},
        {23, OPEN_PRESET_FILE},
        {24, SAVE_PRESET_FILE},
        {25, RESET},
        {26, AES_BIT},
        {27, SAVE_LIBRARY_FILE},
        {28, OPEN_LIBRARY_FILE},
        {29, MAIN_VIEW},
        {31, LOCK},
        {32, SHOW_GLOBAL_EQ},
        {34, RESET_PEQ},
    };
    return TABLE;
}
} // namespace

void CRavDevice::vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    auto fnPanel = [this](std::function<void(CRavControlPanel&)> fnWork)
    {
        vRunOnPanel(std::move(fnWork));
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    };
    using enum EDeviceCommand;
    switch (eCommand)
    {
    case PAGE:
    {
        const auto ulPage = static_cast<uint32_t>(lCode);
        const int32_t lChannel = cMessage.m_lIndex == 1 ? cMessage.m_lSubIndex : -1;
        fnPanel(
            [ulPage, lChannel, this](CRavControlPanel& cPanel)
            {
                if (ulPage == SHOW_EQ_PAGE && lChannel >= 0 && static_cast<uint32_t>(lChannel) < ulGetNumChannels())
                    cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                cPanel.vSetPage(ulPage);
                if (ulPage == SHOW_DEQ_PAGE)
                    cPanel.vSelectChannel(cPanel.ulGetSelectedChannel());
            });
        return;
    }
    case SELECT_CHANNEL:
    {
        const int32_t lChannel = cMessage.m_lObject;
        if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
            return;
        fnPanel(
            [lChannel](CRavControlPanel& cPanel)
            {
                cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                cPanel.vSetPage(cPanel.ulGetCurrentPage());
            });
        return;
    }
    case MAIN_VIEW:
        fnPanel(
            [lCode](CRavControlPanel& cPanel)
            {
                cPanel.vSetMainPageView(static_cast<uint32_t>(lCode));
                cPanel.vSetPage(CRavControlPanel::PAGE_MAIN);
            });
        return;
    case SHOW_GLOBAL_EQ:
    {
        m_bShowGlobalEQ = !m_bShowGlobalEQ;
        const bool bShow = m_bShowGlobalEQ;
        fnPanel([bShow](CRavControlPanel& cPanel) { cPanel.vSetShowGlobalEQ(bShow); });
        return;
    }
    case PRESET_NAME:
        if (cMessage.m_lIndex < 0 || static_cast<uint32_t>(cMessage.m_lIndex) >= NUM_USER_PRESETS)
            return;
        vRenamePreset(static_cast<uint32_t>(cMessage.m_lIndex), cMessage.m_strText);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
        return;
    case RECALL_OPTION:
    {
        if (cMessage.m_lIndex < 0 || static_cast<uint32_t>(cMessage.m_lIndex) >= NUM_USER_PRESETS ||
            m_abPresetStored[static_cast<size_t>(cMessage.m_lIndex)] == 0)
            return;
        const auto ulRow = static_cast<uint32_t>(cMessage.m_lIndex);
        vSetPresetRecallFlag(ulRow, static_cast<uint32_t>(cMessage.m_lSubIndex), cMessage.m_lValue == 1 ? 1 : 0);
        const uint32_t aulPayload[2] = {ulRow, m_acPresetMemoryInfo[ulRow].ulRecallFlags};
        std::vector<uint8_t> vecPayload(sizeof(aulPayload));
        std::memcpy(vecPayload.data(), aulPayload, sizeof(aulPayload));
        vQueueDeviceMessage(SET_PRESET_RECALL_FLAGS, vecPayload);
        return;
    }
    case SWITCH_SAMPLE_RATE:
        vRunAfterReleaseAs(
            *this,
            [](CRavDevice& cDevice)
            {
                if (bConfirm("This will halt the device and it will need rebooting for the sample rate change to "
                             "take effect. Continue?"))
                    cDevice.vToggleSampleRate();
            });
        return;
    case CHANNEL_NAME:
    {
        const int32_t lChannel = cMessage.m_lObject;
        if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
            return;
        vCopyTextField(m_cMemoryInfo.ucChannelNames[lChannel], RavDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                       cMessage.m_strText.strGetString());
        vSendChannelNamesAndLinks();
        return;
    }
    case ROUTING_WIZARD:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { cDevice.vRunRoutingWizard(); });
        return;
    // Shift counts as the user held it on the button, not when the file panel opens.
    case OPEN_PRESET_FILE:
    {
        const bool bShift = cWindowServices().bIsShiftKeyDown();
        vRunAfterReleaseAs(*this, [bShift](CRavDevice& cDevice) { vOpenRavPresetFile(cDevice, bShift); });
        return;
    }
    case SAVE_PRESET_FILE:
        vSavePresetFileAfterRelease(
            {.pfnHasLockedParameters = [](CDSPDevice& cDevice)
             { return static_cast<CRavDevice&>(cDevice).m_cProcObjs.bHasLockedParameters(); },
             .pfnSave = [](CDSPDevice& cDevice) { vSaveRavPresetFile(static_cast<CRavDevice&>(cDevice)); },
             .pfnSaveLocked = [](CDSPDevice& cDevice) { vSaveRavLockedPresetFile(static_cast<CRavDevice&>(cDevice)); }},
            cWindowServices().bIsShiftKeyDown());
        return;
    case SAVE_LIBRARY_FILE:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { vSaveRavLibraryFile(cDevice); });
        return;
    case OPEN_LIBRARY_FILE:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { vOpenRavLibraryFile(cDevice); });
        return;
    case RESET_PEQ:
    {
        const int32_t lChannel = cMessage.m_lIndex;
        if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
            return;
        vRunAfterReleaseAs(
            *this,
            [lChannel](CRavDevice& cDevice)
            {
                if (!bConfirm("This will reset all PEQ to default settings. Are you sure you want to continue?"))
                    return;
                CControlMessage cReset(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel,
                                                       OBJECT_CHANNEL_COMMAND, COMMAND_RESET_EQ, 0, 0));
                cReset.m_lValueKind = VALUE_FLAG;
                cReset.m_lValue = 1;
                std::vector<CXPRect> cRects;
                cDevice.m_pcCore->vHandleControlMessage(cReset, cRects, nullptr, true, false, true);
            });
        return;
    }
    default:
        return;
    }
}

void CRavDevice::vRunFirmwareUpgrade()
{
    vShowRavFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_strPath);
    vApplyFolderFirmwareVersion();
}

CDSPDevice::CCommandOptions CRavDevice::cGetCommandOptions()
{
    // Every name is cut to whole characters; a free slot takes a store at once.
    return {.cCodes = cRavCodes(),
            .ulLongestUncutName = 0,
            .lSelectionRow = RavDeviceCodes::PRESET_LIST_SELECTION,
            .ulUserPresets = NUM_USER_PRESETS,
            .bStoreFreeAtOnce = true,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .ulAESBits = AES_MODE_BITS};
}

CDSPDevice::CLockOptions CRavDevice::cGetLockOptions() const
{
    return {.cWindow = {ELockingOptionsDialog::RAV, 0, m_ulDeviceType, bHasLetteredOutputs()},
            .bShowFrontPanelRecall = m_ulDeviceType == FRONT_PANEL_RECALL_MODEL,
            .ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS};
}

uint32_t CRavDevice::ulGetLockWord() const
{
    return m_cDeviceInfo.usLockCode | static_cast<uint32_t>(m_cDeviceInfo.usLockMode) << 16;
}

void CRavDevice::vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_cDeviceInfo.usLockCode = static_cast<uint16_t>(ulLockWord);
    m_cDeviceInfo.usLockMode = static_cast<uint16_t>(ulLockWord >> 16);
    m_cDeviceInfo.ulLockFlags = ulRestrictionFlags;
}

void CRavDevice::vLockChanged(bool bLocked, uint32_t ulRestrictionFlags)
{
    if (bLocked)
        std::printf("CRavDevice::vLockDevice lock flags = %x\n", ulRestrictionFlags);
    vLayOutPanelAgain();
}
