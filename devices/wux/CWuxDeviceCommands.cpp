// Device-level commands of a Wux device (channel -1): the commands every family runs alike (presets, files, names,
// lock, firmware) by the family's codes, and the EQ band commands of the panel and its graphs.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/DeviceCommands.h"
#include "devices/wux/WuxCodes.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstdio>
#include <span>

namespace
{
constexpr int32_t COMMAND_BEGIN_RENAME = 17;
// Like code 17 above it, this code has no entry in WUX_CODES; vRunCommand runs it in its own
// switch.
constexpr int32_t COMMAND_ACTIVE_DEQ_BAND = 1001;
// The index word of a selection from the preset list.
constexpr int32_t PRESET_LIST = 100;
constexpr uint32_t AES_INPUT_BITS = 8;

using enum EDeviceCommand;

// The shared command each code runs; the family runs the others.
constexpr DeviceCommandCode WUX_CODES[] = {
    {WuxCodes::COMMAND_RENAME_UNIT, DEVICE_NAME},
    {12, UPGRADE_FIRMWARE},
    {13, IDENTIFY},
    {14, STORE},
    {15, RECALL_SELECTED},
    {16, DELETE},
    {18, PRESET_NAME},
    {19, SELECT_PRESET},
    {20, RECALL_OPTION},
    {WuxCodes::COMMAND_RENAME_CHANNEL, CHANNEL_NAME},
    {23, ROUTING_WIZARD},
    {25, OPEN_PRESET_FILE},
    {26, SAVE_PRESET_FILE},
    {27, RESET},
    {29, SAVE_LIBRARY_FILE},
    {30, OPEN_LIBRARY_FILE},
    {32, LOCK},
    {CWuxDevice::COMMAND_RESET_PEQ, RESET_PEQ},
    {53, LIBRARY_ENTRY},
    {54, MODULE_LIBRARY},
};
} // namespace

// Describes the family to the shared command code. The callbacks capture this device and the AES
// pointer leads into its info, so the result must not outlive the device. A span from
// fnChannelNameField covers the name field itself, so writing to it changes the device's names.
// Designated initializers must keep the order in which the members are declared.
CDSPDevice::CCommandOptions CWuxDevice::cGetCommandOptions()
{
    // Every name is cut to whole characters within the unit's field; a store always asks over a stored preset.
    return {.cCodes = WUX_CODES,
            .ulLongestUncutName = 0,
            .lSelectionRow = PRESET_LIST,
            .ulUserPresets = NUM_PRESETS,
            .pucAESSetup = &m_cDeviceInfo.ucAESInputFlags,
            .ulAESBits = AES_INPUT_BITS,
            .lLibraryPage = static_cast<int32_t>(CWuxControlPanel::PAGE_MODULES),
            .ulSelectableChannels = MAX_CHANNELS,
            .fnChannelNameField = [this](uint32_t ulChannel)
            { return std::span<char>(m_cMemoryInfo.ucChannelNames[ulChannel]); },
            .fnSendChannelNames = [this] { vSendChannelNames(); },
            .lResetEQCommand = COMMAND_RESET_PEQ,
            .lResetEQChannels = static_cast<int32_t>(MAX_CHANNELS),
            .fnRenamePreset = [this](uint32_t ulPreset, const CXPString& strName)
            { vRenamePreset(ulPreset, strName.strGetString()); },
            .fnSetRecallOption = [this](uint32_t ulPreset, uint32_t ulOption, bool bTicked)
            { return ulSetPresetRecallFlag(ulPreset, ulOption, bTicked); },
            .bWizardHoldsMode = true,
            .pfnOpenPresetFile = vFileCommand<CWuxDevice, bOpenWuxPresetFile>,
            .pfnOpenLibraryFile = vFileCommand<CWuxDevice, bOpenWuxLibraryFile>,
            .pfnSaveLibraryFile = vFileCommand<CWuxDevice, bSaveWuxLibraryFile>,
            // The family writes no locked presets: with Shift only a preset that is locked already is told.
            .cSavePresetFile = cPresetFileSave<CWuxDevice, &CWuxDevice::m_cProcObjs, bSaveWuxPresetFile>()};
}

// Hands work that needs the panel to the main thread and runs it there under the device lock. The
// work may run after the caller has returned, so the lambdas passed in must capture by value.
void CWuxDevice::vRunWithPanel(std::function<void(CWuxDevice&, CWuxControlPanel&)> fnWork)
{
    vRunOnMainThread(
        [fnWork = std::move(fnWork)](CDevice& cDevice)
        {
            // The cast holds because the work was queued by a CWuxDevice.
            auto& cWux = static_cast<CWuxDevice&>(cDevice);
            // The lock is taken before the panel is fetched and held until the work is done, so
            // device and panel stay in step throughout it.
            CDeviceLock cLock(cWux.m_cMutex);
            fnWork(cWux, cWux.cGetPanel());
        });
}

// Queues a message for a change made by the user while online. Otherwise the message is destroyed
// here, so a change that came from the unit isn't sent back to it.
void CWuxDevice::vQueueUserMessage(std::unique_ptr<CCommsMessage> pcMessage, bool bUser)
{
    // The null test lets callers pass a builder's result straight in.
    if (pcMessage && bUser && m_pcCore->bIsOnline())
        vAddCommsMessage(std::move(pcMessage));
}

// Offers the command to the shared and family handlers in turn; what none of them takes comes to
// the switch, where an unknown code does nothing.
void CWuxDevice::vRunCommand(const CControlMessage& cMessage, bool bUser)
{
    // The chain stops at the first handler that returns true, so an earlier one wins if two know
    // the same code. The table turns a code into a shared command, such as 12 into
    // UPGRADE_FIRMWARE.
    if (bRunSharedCommand(cFindDeviceCommand(WUX_CODES, cMessage.m_lParameter).eCommand, cMessage) ||
        bRunNavigationCommand(cMessage) || bRunSourceCommand(cMessage, bUser) || bRunSystemCommand(cMessage) ||
        bRunModuleCommand(cMessage, bUser))
        return;
    const int32_t lChannel = cMessage.m_lObject;
    switch (cMessage.m_lParameter)
    {
    case COMMAND_BEGIN_RENAME:
        vBeginSelectedPresetRename<CWuxControlPanel>();
        return;
    case WuxCodes::COMMAND_ADD_BAND:
        // A negative channel, such as the device's own -1, would turn into a huge number in the
        // cast below.
        if (lChannel >= 0)
            vAddBand(static_cast<uint32_t>(lChannel), cMessage, bUser);
        return;
    case WuxCodes::COMMAND_REMOVE_BAND:
        // The message is captured as a copy, since the reference may no longer be valid when the
        // lambda runs.
        vRunWithPanel([lChannel, cMessage, bUser](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
                      { cDevice.vRemoveSelectedBand(lChannel, cMessage, bUser, cPanel); });
        return;
    case WuxCodes::COMMAND_NEXT_BAND:
    case WuxCodes::COMMAND_PREVIOUS_BAND:
    {
        // The two codes differ in direction alone, so the lambda carries one bool.
        const bool bNext = cMessage.m_lParameter == WuxCodes::COMMAND_NEXT_BAND;
        vRunWithPanel([lChannel, bNext](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
                      { cDevice.vStepSelectedBand(lChannel, bNext, cPanel); });
        return;
    }
    // Takes just the position from the message. The channel is the one selected in the panel when
    // the work runs, not when the command arrived.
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
    // In both commands the index is the channel and the value is the band.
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
                    // For dynamic EQ the channel is printed but not passed to the panel; the band
                    // is selected and the input page brought up to show it.
                    cPanel.vSelectDEQBand(lValue);
                    cPanel.vSetPage(CWuxControlPanel::PAGE_INPUT_PROC);
                }
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
            });
        return;
    }
    default:
        return;
    }
}
