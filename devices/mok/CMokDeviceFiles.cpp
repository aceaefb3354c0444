// The settings files of a Mok device: a library of its presets, a preset, a locked preset and one output channel.
// Every reader reads the whole file into a copy first: a cut, damaged or unknown file is refused with a message and
// changes nothing. What a reader takes is queued to the unit.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LockedPresetLoad.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"
#include "devices/mok/MokDeviceCodes.h"
#include "devices/mok/MokSettingsFiles.h"
#include "panels/mok/CMokControlPanel.h"

#include <bit>
#include <utility>

namespace
{
constexpr const char* LOCKED_REFUSED =
    "Cannot load locked settings into this firmware version - update firmware to latest version";
using MokDeviceCodes::DELETE_PRESET_TIMEOUT_MS;
using SettingsFileAlerts::SETTINGS_CORRUPT;
using SettingsFileAlerts::vAlert;
} // namespace

// The callers in this file run this after their CDeviceLock scope has closed, so the panel work is
// not done while the device state is held.
void CMokDevice::vRedrawWholePanel()
{
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

bool CMokDevice::vWriteLibraryFile(const std::wstring& strPath)
{
    return bWriteLibraryFile(m_cMutex, strPath, MokSettingsFiles::LIBRARY_VERSION, m_abPresetValid.data(), NUM_PRESETS,
                             NUM_PRESETS, m_acPresetMemoryInfo, m_cPresetImages, vSerialiseMokDeviceMemoryInfo);
}

// Returns true only once the presets are in place and queued. The live presets and step counters
// are first touched inside the locked block, so each earlier return leaves the device as it was.
bool CMokDevice::bReadLibraryFile(const std::wstring& strPath)
{
    auto pcLibrary = std::make_unique<MokSettingsFiles::Library>();
    // The scratch slots are filled before the read, so whatever the reader leaves untouched is a
    // complete default preset called "Name".
    vDefaultAll(pcLibrary->cImages, pcLibrary->acInfo,
                [this](MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo) { vResetToDefaults(cImage, cInfo, "Name"); });
    // A refused library queues nothing, so nothing could end a wait for the unit's replies.
    if (!MokSettingsFiles::bReadLibraryFile(strPath, *pcLibrary, MokSettingsFiles::ETellInvalid::ONCE))
        return false;
    const uint32_t ulSlots = pcLibrary->ulSlots();
    // One stored preset with locked parameters is enough to refuse the whole library on firmware
    // that does not accept them. Slots not marked as stored are skipped, and the test comes before
    // anything is queued, so a library is not left half loaded.
    for (uint32_t ulSlot = 0; ulSlot < ulSlots; ++ulSlot)
        if (pcLibrary->abStored[ulSlot] != 0 && std::as_const(pcLibrary->cImages)[ulSlot].bHasLockedParameters() &&
            !bFirmwareAcceptsLockedSettings())
        {
            bShowMessageBox(LOCKED_REFUSED, 0);
            return false;
        }
    // A library without a stored preset counts as not loaded. It has to leave before the step
    // counters are reset, because no step would follow.
    const uint32_t ulCount = ulCountLibraryPresets(pcLibrary->abStored, ulSlots);
    if (ulCount == 0)
        return false;
    {
        CDeviceLock cLock(m_cMutex);
        // Both counters are cleared before vTakeLibraryPresets, since its callback adds to
        // m_ulLoadSteps slot by slot; clearing them later would lose the total.
        m_ulLoadStepsDone = 0;
        m_ulLoadSteps = 0;
        vTakeLibraryPresets(m_abPresetValid, pcLibrary->abStored, ulSlots, DELETE_PRESET_TIMEOUT_MS,
                            [&](uint32_t ulSlot, bool bStored)
                            {
                                // Info and image are copied for slots that are not stored too, so
                                // such a slot does not keep its old content, but only stored slots
                                // are queued and counted.
                                m_acPresetMemoryInfo[ulSlot] = pcLibrary->acInfo[ulSlot];
                                m_cPresetImages[ulSlot] = std::as_const(pcLibrary->cImages)[ulSlot];
                                if (!bStored)
                                    return;
                                // Set 0 is the current settings, as vLoadCurrentSettings queues
                                // it, so preset slots are shifted by one: slot 0 goes out as set
                                // 1.
                                vQueueSettingsSet(ulSlot + 1);
                                // The unit answers each section, and with FIR each coefficient block and the names.
                                m_ulLoadSteps += NUM_SECTIONS;
                                // The FIR steps are the taps of the used channels together,
                                // divided into blocks, plus one for the names. With
                                // ucFIRUsedChannels 0x05 and a tap count of four blocks, that is 2
                                // * 4 + 1 = 9 steps on top of NUM_SECTIONS.
                                const MokDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulSlot];
                                if (cInfo.ucFIRMode != 0 && bFirmwareAtLeast100170())
                                    m_ulLoadSteps += static_cast<uint32_t>(std::popcount(cInfo.ucFIRUsedChannels)) *
                                                         ulGetFIRTapCount(cInfo.ucFIRMode) / FIR_BLOCK_TAPS +
                                                     1;
                            });
    }
    vRedrawWholePanel();
    return true;
}

// Saves the current settings, not one of the stored preset slots.
bool CMokDevice::vWritePresetFile(const std::wstring& strPath)
{
    return bWritePresetFile(m_cMutex, strPath, m_cMemoryInfo, m_cProcObjs, vSerialiseMokDeviceMemoryInfo);
}

void CMokDevice::vReadPresetFile(const std::wstring& strPath)
{
    MokDeviceMemoryInfo cInfo{};
    auto pcImage = std::make_unique<MokProcObjs>();
    vResetToDefaults(*pcImage, cInfo, "Name");
    if (!MokSettingsFiles::bReadPresetFile(strPath, cInfo, *pcImage))
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    vLoadCurrentSettings(cInfo, *pcImage);
}

// Unlike the other writers, this one is given no mutex and takes the image and info from its
// caller, who must keep both from changing during the call.
bool CMokDevice::vWriteLockedPresetFile(const std::wstring& strPath, MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo,
                                        const CXPString& strPassword)
{
    return bWriteLockedPresetFile(strPath, MokSettingsFiles::LOCKED_PRESET_VERSION, strPassword, cInfo, cImage,
                                  vSerialiseMokDeviceMemoryInfo);
}

// Both outputs are reset before the file is opened, so they are overwritten even when the result
// is false. Pass scratch objects and use them only after true.
bool CMokDevice::bReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword,
                                       MokDeviceMemoryInfo& cInfo, MokProcObjs& cImage) const
{
    vResetToDefaults(cImage, cInfo, "Name");
    // Only GOOD is meant to leave the switch. A result added to ELockedRead needs a case of its
    // own, because whatever falls out of the switch returns true.
    switch (MokSettingsFiles::eReadLockedPresetFile(strPath, strStoredPassword, cInfo, cImage))
    {
    case MokSettingsFiles::ELockedRead::UNKNOWN_VERSION:
        SettingsFileAlerts::vRefuseVersion();
        return false;
    case MokSettingsFiles::ELockedRead::CORRUPT:
        vAlert(SETTINGS_CORRUPT);
        return false;
    case MokSettingsFiles::ELockedRead::GOOD:
        break;
    }
    return true;
}

// Goes the same way as bLoadMokLockedPresetFile, with bReadLockedPresetFile as the reader and
// vLoadCurrentSettings as the taker, but passes false as the last argument and drops the result.
void CMokDevice::vReadLockedPresetFile(const std::wstring& strPath)
{
    bTakeLockedPresetFile(*this, &CMokDevice::bReadLockedPresetFile, &CMokDevice::vLoadCurrentSettings, strPath, false);
}

bool CMokDevice::bLoadMokLockedPresetFile(const std::wstring& strPath)
{
    return bTakeLockedPresetFile(*this, &CMokDevice::bReadLockedPresetFile, &CMokDevice::vLoadCurrentSettings, strPath,
                                 true);
}

// The common end of the preset readers and preset imports. It takes the lock itself and replaces
// info and image under one hold, so no other holder of the lock sees the new info beside the old
// image.
void CMokDevice::vLoadCurrentSettings(const MokDeviceMemoryInfo& cInfo, const MokProcObjs& cImage)
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo = cInfo;
        m_cProcObjs = cImage;
        vClearBypassAllEQ();
        // Queued after both copies are made, so the new settings are already in place when the set
        // is queued.
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    vRedrawWholePanel();
    vSettingsReplaced();
}

// Channels count the inputs first, so channel NUM_INPUTS is output 0. The range test also protects
// the unsigned subtraction below, which would wrap to a huge index for an input.
bool CMokDevice::vWriteOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (ulChannel < NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return false;
    return bWriteOutputChannelFile<MokSettingsFiles::OutputChannel>(
        m_cMutex, strPath, MokSettingsFiles::OUTPUT_CHANNEL_VERSION,
        [&](MokSettingsFiles::OutputChannel& cBlocks) { cBlocks.vTake(m_cProcObjs, ulChannel - NUM_INPUTS); },
        MokSettingsFiles::OUTPUT_CHANNEL_VERSION);
}

void CMokDevice::vReadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    // Starts from a copy of the channel's present blocks, so a failed read spoils only the copy.
    const auto pcBlocks = pcTakeOutputBlocks(ulChannel);
    if (!pcBlocks)
        return;
    int32_t lVersion = 0;
    if (!MokSettingsFiles::bReadOutputChannelFile(strPath, *pcBlocks, lVersion))
    {
        // lVersion starts at 0 and the accepted range does too, so a file cut before its version
        // is still reported as corrupt. A version outside the range does not get this message.
        if (SettingsFileAlerts::bReadsVersion(lVersion, 0, MokSettingsFiles::OUTPUT_CHANNEL_VERSION))
            bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    vGiveOutputToLinked(ulChannel, *pcBlocks);
    // FIR coefficients only come in through the FIR set-up, whatever the file holds.
    if (lVersion >= MokSettingsFiles::OUTPUT_CHANNEL_VERSION_WITH_FIR && !pcBlocks->strFIRName.bIsEmpty())
        bShowMessageBox("FIR coefficients not loaded from file", 0);
    vRedrawWholePanel();
}

// Returns a copy that the caller owns, or null when the channel is not an output, on which the
// callers return without opening the file. The lock is held only while copying, not while the file
// is read.
std::unique_ptr<MokSettingsFiles::OutputChannel> CMokDevice::pcTakeOutputBlocks(uint32_t ulChannel)
{
    if (ulChannel < NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return nullptr;
    auto pcBlocks = std::make_unique<MokSettingsFiles::OutputChannel>();
    CDeviceLock cLock(m_cMutex);
    pcBlocks->vTake(m_cProcObjs, ulChannel - NUM_INPUTS);
    return pcBlocks;
}

// Writes the same blocks to each output that bIsEditedWith ties to ulChannel. It takes the lock
// itself.
void CMokDevice::vGiveOutputToLinked(uint32_t ulChannel, const MokSettingsFiles::OutputChannel& cBlocks)
{
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulMember = NUM_INPUTS; ulMember < MAX_CHANNELS; ++ulMember)
            if (bIsEditedWith(ulChannel, ulMember))
                cBlocks.vGiveBlocks(m_cProcObjs, ulMember - NUM_INPUTS);
        // The three sections are queued once, after the loop, so the messages are built when all
        // linked outputs hold their new blocks.
        for (const uint32_t ulSection : {3u, 4u, 2u})
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    vSettingsReplaced();
}
