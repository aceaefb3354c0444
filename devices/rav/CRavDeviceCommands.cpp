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
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommands.h"
#include "devices/EditorCommands.h"
#include "devices/rav/RavDeviceCodes.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/CPlatformServices.h"

namespace
{
// Named because these two codes differ in the table: the EQ page runs PAGE like its neighbours,
// the DEQ page runs PAGE_RESELECTING.
constexpr int32_t SHOW_EQ_PAGE = 1;
constexpr int32_t SHOW_DEQ_PAGE = 2;
constexpr uint32_t AES_MODE_BITS = 6;
constexpr uint32_t FRONT_PANEL_RECALL_MODEL = 201;

bool bConfirm(const char* pchText)
{
    return bShowMessageBox(pchText, 1);
}

using enum EDeviceCommand;

// The command each code runs.
constexpr DeviceCommandCode RAV_CODES[] = {
    {0, PAGE},
    {SHOW_EQ_PAGE, PAGE},
    {SHOW_DEQ_PAGE, PAGE_RESELECTING},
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
    {15, BEGIN_RENAME},
    {16, PRESET_NAME},
    {17, SELECT_PRESET},
    {18, RECALL_OPTION},
    {19, SWITCH_SAMPLE_RATE,
     [](CDSPDevice& cDevice)
     {
         // The question comes first because the switch halts the unit; a refusal leaves the sample
         // rate alone. The cast to CRavDevice holds because this table is handed out by
         // CRavDevice::cGetCommandOptions, so it must not be given to another device class.
         if (bConfirm("This will halt the device and it will need rebooting for the sample rate change to take effect. "
                      "Continue?"))
             static_cast<CRavDevice&>(cDevice).vToggleSampleRate();
     }},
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
} // namespace

// Hands the dialog the path from the Rav firmware record and applies the folder's firmware version
// only after the dialog call has returned.
void CRavDevice::vRunFirmwareUpgrade()
{
    vShowRavFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_strPath);
    vApplyFolderFirmwareVersion();
}

// Describes to the shared command code what is particular to a Rav: its code table, limits, fields
// and handlers. The lambdas capture this device and pucAESSetup points into its m_cDeviceInfo, so
// the returned options must not outlive it. Codes 22, 30 and 33 have no entry in the table.
CDSPDevice::CCommandOptions CRavDevice::cGetCommandOptions()
{
    // Every name is cut to whole characters; a free slot takes a store at once.
    return {.cCodes = RAV_CODES,
            .ulLongestUncutName = 0,
            .lSelectionRow = RavDeviceCodes::PRESET_LIST_SELECTION,
            .ulUserPresets = NUM_USER_PRESETS,
            .bStoreFreeAtOnce = true,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .ulAESBits = AES_MODE_BITS,
            .pfnRunEditorCommand = &CRavDevice::bRunEditorCommand<CRavControlPanel>,
            .ulSelectableChannels = ulGetNumChannels(),
            .ulMainPage = CRavControlPanel::PAGE_MAIN,
            .fnChannelNameField = [this](uint32_t ulChannel)
            { return std::span<char>(m_cMemoryInfo.ucChannelNames[ulChannel]); },
            .fnSendChannelNames = [this] { vSendChannelNamesAndLinks(); },
            .lResetEQCommand = COMMAND_RESET_EQ,
            .lResetEQChannels = static_cast<int32_t>(ulGetNumChannels()),
            .fnRenamePreset =
                [this](uint32_t ulPreset, const CXPString& strName)
            {
                // The preset is renamed before the message goes out, so remote control panels that
                // refresh on it find the new name.
                vRenamePreset(ulPreset, strName);
                m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            },
            .fnSetRecallOption =
                [this](uint32_t ulRow, uint32_t ulKind, bool bTicked)
            {
                // The tick changes one kind of flag, but the row's whole flag word is returned,
                // read after the change.
                vSetPresetRecallFlag(ulRow, ulKind, bTicked ? 1 : 0);
                return m_acPresetMemoryInfo[ulRow].ulRecallFlags;
            },
            .pfnOpenPresetFile = vFileCommand<CRavDevice, vOpenRavPresetFile>,
            .pfnOpenLibraryFile = vFileCommand<CRavDevice, vOpenRavLibraryFile>,
            .pfnSaveLibraryFile = vFileCommand<CRavDevice, vSaveRavLibraryFile>,
            .cSavePresetFile =
                cPresetFileSave<CRavDevice, &CRavDevice::m_cProcObjs, vSaveRavPresetFile, vSaveRavLockedPresetFile>()};
}

// The options depend on the model: the front panel recall choice is offered for one device type
// only, and the window is told whether the outputs carry letters.
CDSPDevice::CLockOptions CRavDevice::cGetLockOptions() const
{
    return {.oWindow = CLockingOptionsRequest{ELockingOptionsDialog::RAV, 0, m_ulDeviceType, bHasLetteredOutputs()},
            .bShowFrontPanelRecall = m_ulDeviceType == FRONT_PANEL_RECALL_MODEL,
            .ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS};
}

// Packs the lock into one word, with the code in the low 16 bits and the mode in the high 16. Code
// 0x1234 with mode 2 gives 0x00021234. The mode is widened to unsigned before the shift, so its
// top bit cannot run into the sign of an int.
uint32_t CRavDevice::ulGetLockWord() const
{
    return m_cDeviceInfo.usLockCode | static_cast<uint32_t>(m_cDeviceInfo.usLockMode) << 16;
}

// Splits the word the way ulGetLockWord packs it; a change to one layout needs the same change in
// the other. The restriction flags are kept in a field of their own and are not part of the word.
void CRavDevice::vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_cDeviceInfo.usLockCode = static_cast<uint16_t>(ulLockWord);
    m_cDeviceInfo.usLockMode = static_cast<uint16_t>(ulLockWord >> 16);
    m_cDeviceInfo.ulLockFlags = ulRestrictionFlags;
}

// The panel is laid out again after unlocking as well as after locking; only the trace line is
// limited to locking.
void CRavDevice::vLockChanged(bool bLocked, uint32_t ulRestrictionFlags)
{
    if (bLocked)
        std::printf("CRavDevice::vLockDevice lock flags = %x\n", ulRestrictionFlags);
    vLayOutPanelAgain();
}
