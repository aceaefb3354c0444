// Device commands: control messages with channel -1 that address a Mok unit as a whole (the editor's tabs, the
// presets page, the system page). They arrive through the dispatcher under the device mutex, so whatever waits for
// the user (a confirmation, a PIN, a window) or goes back through the dispatcher runs once the mutex is released.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CFIRConfiguration.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommands.h"
#include "devices/EditorCommands.h"
#include "devices/mok/MokDeviceCodes.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <memory>

namespace
{
using enum EDeviceCommand;

// The command each code runs.
constexpr DeviceCommandCode MOK_CODES[] = {
    {0, PAGE},
    {1, PAGE},
    {2, PAGE_RESELECTING},
    {3, PAGE_RESELECTING},
    {4, PAGE},
    {5, PAGE},
    {6, PAGE},
    {7, SELECT_CHANNEL},
    {8, DEVICE_NAME},
    {9, MAIN_VIEW},
    {10, MAIN_VIEW},
    {11, UPGRADE_FIRMWARE},
    {12, IDENTIFY},
    {13, STORE},
    {14, RECALL_SELECTED},
    {15, DELETE},
    {16, BEGIN_RENAME},
    {17, PRESET_NAME},
    {18, SELECT_PRESET},
    {19, RECALL_OPTION},
    {21, CHANNEL_NAME},
    {22, ROUTING_WIZARD},
    {24, OPEN_PRESET_FILE},
    {25, SAVE_PRESET_FILE},
    {26, RESET},
    {27, AES_BIT},
    {28, SAVE_LIBRARY_FILE},
    {29, OPEN_LIBRARY_FILE},
    {30, MAIN_VIEW},
    {32, LOCK},
    {33, SHOW_GLOBAL_EQ},
    {35, GEQ_FLAT},
    {36, RESET_PEQ},
    {37, FIR_CONFIGURATION, [](CDSPDevice& cDevice) { static_cast<CMokDevice&>(cDevice).vRunFIRConfiguration(); }},
    {39, MODULE_LIBRARY},
    {40, LIBRARY_ENTRY},
};
} // namespace

void CMokDevice::vFlashID()
{
    vQueueDeviceMessage(FLASH_ID, {0, 0, 0, 0}, CCommsMessage::DEFAULT_TIMEOUT_MS);
}

// The returned options point back into this device: the lambdas capture it, pucAESSetup aims at a
// field of m_cDeviceInfo, and the channel name span lies directly over the bytes in m_cMemoryInfo,
// so a write through it edits the name in place. They must therefore not outlive the device.
CDSPDevice::CCommandOptions CMokDevice::cGetCommandOptions()
{
    return {.cCodes = MOK_CODES,
            .lSelectionRow = MokDeviceCodes::PRESET_LIST_SELECTION,
            .ulUserPresets = NUM_PRESETS,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .lLibraryPage = CMokControlPanel::PAGE_MAIN,
            .pfnRunEditorCommand = &CMokDevice::bRunEditorCommand<CMokControlPanel>,
            .ulSelectableChannels = MAX_CHANNELS,
            .ulMainPage = CMokControlPanel::PAGE_MAIN,
            .fnChannelNameField = [this](uint32_t ulChannel)
            { return std::span<char>(m_cMemoryInfo.ucChannelNames[ulChannel]); },
            .fnSendChannelNames = [this] { vSendChannelNames(); },
            .lResetEQCommand = COMMAND_RESET_EQ,
            .fnRenamePreset = [this](uint32_t ulPreset, const CXPString& strName) { vRenamePreset(ulPreset, strName); },
            .fnSetRecallOption =
                [this](uint32_t ulPreset, uint32_t ulOption, bool bOn)
            {
                // The flag is changed first and the whole flag word read afterwards, so the caller
                // gets the state with this change in it. ulPreset indexes the array directly and
                // must be below NUM_PRESETS.
                vSetPresetRecallFlag(ulPreset, ulOption, bOn);
                return m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
            },
            .bWizardHoldsMode = true,
            .pfnOpenPresetFile = vFileCommand<CMokDevice, bLoadMokPresetFile>,
            .pfnOpenLibraryFile = vFileCommand<CMokDevice, bLoadMokLibraryFile>,
            .pfnSaveLibraryFile = vFileCommand<CMokDevice, bSaveMokLibraryFile>,
            .cSavePresetFile =
                cPresetFileSave<CMokDevice, &CMokDevice::m_cProcObjs, bSaveMokPresetFile, bSaveMokLockedPresetFile>()};
}

// Acts on GEQ_FLAT only; any other command passes through without effect. The reset goes through a
// question to the user, with the channel taken from the message's index.
void CMokDevice::vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage)
{
    if (eCommand == GEQ_FLAT)
        vAskResetChannelEQ(cMessage.m_lIndex, COMMAND_GEQ_FLAT,
                           "This will force all faders to 0dB. Are you sure you want to continue?");
}

// Works in three stages: a snapshot under the lock, the window with the lock released, and a write
// back under a new lock when the window applies an edit. Holding the mutex across the window would
// block the device's other work for as long as the user edits.
void CMokDevice::vRunFIRConfiguration()
{
    auto pcCurrent = std::make_unique<CFIRConfiguration>();
    CFIRConfigRequest cRequest;
    {
        // One lock covers the whole snapshot, so mode, coefficients, file names and link masks
        // belong to the same moment.
        CDeviceLock cLock(m_cMutex);
        const MokDeviceMemoryInfo& cInfo = m_cMemoryInfo;
        pcCurrent->m_ucMode = cInfo.ucFIRMode;
        pcCurrent->m_ucUsedChannels = cInfo.ucFIRUsedChannels;
        pcCurrent->m_ucLoadedChannels = cInfo.ucFIRUsedChannels;
        pcCurrent->m_ulFlags = cInfo.ulFIRConfigFlags;
        pcCurrent->m_cCoefficients = m_cProcObjs.m_alFIRCoefficients;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            pcCurrent->m_cFileNames[ulOutput] = m_cProcObjs.m_astrFIRNames[ulOutput].strGetString();
            // The window links whole output groups; each output is in its own.
            pcCurrent->m_ucLinkMasks[ulOutput] =
                static_cast<uint8_t>(cInfo.ucLinkMasks[NUM_INPUTS + ulOutput] | 1u << ulOutput);
            // Names are looked up by channel number, where outputs follow the inputs; the request
            // itself counts outputs from 0.
            cRequest.cOutputNames[ulOutput] = strGetChannelName(NUM_INPUTS + ulOutput).strGetString();
        }
    }
    // The request only borrows the snapshot. pcCurrent keeps ownership and has to stay alive until
    // the window call below has returned.
    cRequest.pcCurrent = pcCurrent.get();
    cRequest.fnApply = [this](const CFIRConfiguration& cEdited, const std::array<uint16_t, NUM_OUTPUTS>& aCompensation)
    {
        // The coefficient set is copied to the heap and the names are converted before the lock is
        // taken, which leaves only the handover to vSetFIRData inside it.
        auto pcCoefficients = std::make_unique<FIRCoefficientSet>(cEdited.m_cCoefficients);
        FIRNames cNames;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cNames[ulOutput] = CXPString(cEdited.m_cFileNames[ulOutput]);
        CDeviceLock cLock(m_cMutex);
        vSetFIRData(cEdited.m_ucMode, cEdited.m_ucUsedChannels, *pcCoefficients, cEdited.m_ulFlags, aCompensation,
                    cNames, 0);
    };
    cWindowServices().ulRunFIRConfig(cRequest);
    // The window's result is discarded, so the page is set again and the panel redrawn whether or
    // not an edit was applied.
    cGetPanel().vSetPage(cGetPanel().ulGetCurrentPage());
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
