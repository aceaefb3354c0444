/*
 * Saves and loads a device's settings as preset libraries, single presets, password-carrying
 * locked presets and single output channels. The loaders read into scratch objects first, and the
 * device's own state is replaced under the mutex after the file has been accepted. What was taken
 * over is then queued section by section for the communications side, and the panel is asked to
 * redraw once the mutex is released. Whole presets with invalid values are refused, while an
 * output channel's values are held to their ranges and copied to every output in its link group.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDeviceMutex.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LockedPresetLoad.h"
#include "devices/OutputChannelBlocks.h"
#include "devices/PresetImages.h"
#include "devices/ProcObjsArchive.h"
#include "devices/SettingsCopy.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"
#include "devices/rav/RavDeviceCodes.h"
#include "panels/rav/CRavControlPanel.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
using RavDeviceCodes::LAST_FIRMWARE_WITHOUT_LOCKS;
using SettingsFileAlerts::LIBRARY_CORRUPT;
using SettingsFileAlerts::SETTINGS_CORRUPT;
using SettingsFileAlerts::vAlert;

constexpr int32_t FILE_VERSION = 1;
// The stored flags cover NUM_PRESETS entries, while images and memory info exist for just
// NUM_USER_PRESETS, so the two counts are passed separately.
constexpr uint32_t LIBRARY_FLAGS = CRavDevice::NUM_PRESETS;
constexpr uint32_t DELETE_PRESET_TIMEOUT_MS = 100;
constexpr uint32_t HIGH_SAMPLE_RATE = 96000;
constexpr uint32_t STEEPEST_HIGH_PASS_AT_96K = 108;
constexpr uint32_t STEEPEST_LOW_PASS_AT_96K = 208;

bool bReadSettings(CXPArchive& cArchive, RavDeviceMemoryInfo& cInfo, RavProcObjs& cImage)
{
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseRavDeviceMemoryInfo);
}

// The blocks of output channel ulChannel (inputs first) and back; TBlocks is the device's output channel record.
template <typename TBlocks> void vTakeOutput(TBlocks& cBlocks, const RavProcObjs& cImage, uint32_t ulChannel)
{
    cBlocks.vTakeOutput(cImage, ulChannel, ulChannel - RavProcObjs::NUM_INPUTS);
    cBlocks.acDEQ = cImage.m_acDEQ[ulChannel];
}

// Each dynamic band, as the limiter, keeps the output's own level offset.
template <typename TBlocks> void vGiveOutput(const TBlocks& cBlocks, RavProcObjs& cImage, uint32_t ulChannel)
{
    cBlocks.vGiveOutput(cImage, ulChannel, ulChannel - RavProcObjs::NUM_INPUTS);
    vCopyBlock(cImage.m_acDEQ[ulChannel], cBlocks.acDEQ);
}
} // namespace

// The blocks of one output channel as its file holds them.
struct CRavDevice::OutputChannelBlocks : ::OutputBlocks<RavProcObjs::OUTPUT_EQ_BANDS>
{
    std::array<CDEQObj, RavProcObjs::DEQ_BANDS> acDEQ;

    void vSerialise(CXPArchive& cArchive)
    {
        // The shared blocks come first and the dynamic bands follow in index order. This sequence
        // is the file's layout, so changing it would make existing channel files read back into
        // the wrong blocks.
        vSerialiseBlocks(cArchive);
        for (CDEQObj& cBand : acDEQ)
            cBand.vSerialise(cArchive);
    }
    bool bIsValid() const
    {
        return OutputBlocks::bIsValid() &&
               std::all_of(acDEQ.begin(), acDEQ.end(), [](const CDEQObj& cBand) { return cBand.bIsValid(); });
    }
    void vHoldToRanges()
    {
        OutputBlocks::vHoldToRanges();
        bHoldBlocksToRanges(acDEQ);
    }
};

// Fills a read target with definite values before a library, preset or locked preset is read into
// it. The channel reader starts from the device's current settings instead.
void CRavDevice::vPrepareScratch(RavProcObjs& cImage, RavDeviceMemoryInfo& cInfo) const
{
    vSetDefaultSettings(cImage, cInfo, "Name");
    cInfo.ulSampleRate = HIGH_SAMPLE_RATE;
}

bool CRavDevice::vWriteLibraryFile(const std::wstring& strPath)
{
    // The offered presets as the library writer indexes them, each read as its image or its default.
    struct PresetImages
    {
        const CRavDevice& cDevice;
        const RavProcObjs& operator[](size_t ulPreset) const
        {
            return cDevice.cGetPresetImage(static_cast<uint32_t>(ulPreset));
        }
    } cImages{*this};
    return bWriteLibraryFile(m_cMutex, strPath, FILE_VERSION, m_abPresetStored.data(), LIBRARY_FLAGS, NUM_USER_PRESETS,
                             m_acPresetMemoryInfo, cImages, vSerialiseRavDeviceMemoryInfo);
}

// Returns true only if at least one preset was taken over. Each earlier return leaves the device
// as it was, because the file is read into local arrays up to that point.
bool CRavDevice::bReadLibraryFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    // The lowest and highest accepted version are the same constant, so exactly version 1 is read.
    if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
        !SettingsFileAlerts::bReadsVersion(lVersion, FILE_VERSION, FILE_VERSION))
        return false;
    std::array<uint8_t, LIBRARY_FLAGS> abStored{};
    std::array<RavDeviceMemoryInfo, NUM_USER_PRESETS> acInfo{};
    CPresetImages<RavProcObjs, NUM_USER_PRESETS> cImages;
    vDefaultAll(cImages, acInfo,
                [this](RavProcObjs& cImage, RavDeviceMemoryInfo& cInfo) { vPrepareScratch(cImage, cInfo); });
    if (!bReadLibraryPresets(cArchive, abStored, NUM_USER_PRESETS, acInfo, cImages, vSerialiseRavDeviceMemoryInfo))
    {
        bShowMessageBox(LIBRARY_CORRUPT, 0);
        return false;
    }
    const uint32_t ulFirmware = m_cDeviceInfo.ulFirmwareVersion;
    // One stored preset with locked parameters is enough to refuse the whole library on firmware
    // from 1 up to the last version without locks. A firmware version of 0 passes this test, and
    // presets not marked as stored are ignored.
    for (uint32_t ulPreset = 0; ulPreset < NUM_USER_PRESETS; ++ulPreset)
        if (abStored[ulPreset] != 0 && std::as_const(cImages)[ulPreset].bHasLockedParameters() && ulFirmware >= 1 &&
            ulFirmware <= LAST_FIRMWARE_WITHOUT_LOCKS)
        {
            bShowMessageBox("Cannot load locked settings into this firmware version - update firmware to latest "
                            "version",
                            0);
            return false;
        }
    const uint32_t ulCount = ulCountLibraryPresets(abStored, NUM_USER_PRESETS);
    // A library with no stored preset is not taken over, so it can't wipe the presets in the
    // device.
    if (ulCount == 0)
        return false;
    {
        // Step counters, preset data and queued messages change under one lock, so another thread
        // that takes the mutex sees either the old library or the new one.
        CDeviceLock cLock(m_cMutex);
        m_ulLoadStepsDone = 0;
        m_ulLoadSteps = 4 * ulCount;
        vTakeLibraryPresets(m_abPresetStored, abStored, NUM_USER_PRESETS, DELETE_PRESET_TIMEOUT_MS,
                            [&](uint32_t ulPreset, bool bStored)
                            {
                                // Info and image are copied for unstored presets too, which
                                // replaces what the device held there. Just the stored ones have
                                // their data queued.
                                m_acPresetMemoryInfo[ulPreset] = acInfo[ulPreset];
                                cEditPresetImage(ulPreset) = std::as_const(cImages)[ulPreset];
                                if (bStored)
                                    for (uint32_t ulSection :
                                         {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4,
                                          SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS})
                                        vAddCommsMessage(pcBuildPresetDataMessage(ulPreset + 1, ulSection));
                            });
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    return true;
}

// Unlike the other three formats, this one is written without passing FILE_VERSION.
bool CRavDevice::vWritePresetFile(const std::wstring& strPath)
{
    return bWritePresetFile(m_cMutex, strPath, m_cMemoryInfo, m_cProcObjs, vSerialiseRavDeviceMemoryInfo);
}

void CRavDevice::vReadPresetFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    RavDeviceMemoryInfo cInfo{};
    auto pcImage = std::make_unique<RavProcObjs>();
    vPrepareScratch(*pcImage, cInfo);
    // Reading without error is not enough; the values must be valid as well. On either failure the
    // current settings stay untouched.
    if (!bReadSettings(cArchive, cInfo, *pcImage) || !pcImage->bIsValid())
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    vLoadCurrentSettings(cInfo, *pcImage);
}

bool CRavDevice::vWriteLockedPresetFile(const std::wstring& strPath, const RavProcObjs& cImage,
                                        const RavDeviceMemoryInfo& cInfo, const CXPString& strPassword)
{
    // The writer is handed copies, so the caller's image and info can't be altered by it. No lock
    // is taken here.
    RavDeviceMemoryInfo cInfoCopy = cInfo;
    auto pcImage = std::make_unique<RavProcObjs>(cImage);
    return bWriteLockedPresetFile(strPath, FILE_VERSION, strPassword, cInfoCopy, *pcImage,
                                  vSerialiseRavDeviceMemoryInfo);
}

// Reads version, password and settings in that order. The stored password is handed back without
// being checked here. The output parameters are overwritten before the file is known to be good,
// so they may be used only when the result is true.
bool CRavDevice::bReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword,
                                       RavDeviceMemoryInfo& cInfo, RavProcObjs& cImage) const
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    // A version that can't be read at all skips this return and is reported as a corrupt file by
    // the bIsGood test below.
    if (cArchive.bRead(lVersion) && !SettingsFileAlerts::bReadsVersion(lVersion, FILE_VERSION, FILE_VERSION))
        return false;
    vPrepareScratch(cImage, cInfo);
    if (!cArchive.bIsGood() || !bReadKnownRecord(cArchive, [&] { strStoredPassword.bSerialise(cArchive); }) ||
        !bReadSettings(cArchive, cInfo, cImage) || !cImage.bIsValid())
    {
        vAlert(SETTINGS_CORRUPT);
        return false;
    }
    return true;
}

void CRavDevice::vReadLockedPresetFile(const std::wstring& strPath)
{
    // Shares the whole path with bLoadRavLockedPresetFile; the two differ in the last flag and in
    // whether the caller learns the result.
    bTakeLockedPresetFile(*this, &CRavDevice::bReadLockedPresetFile, &CRavDevice::vLoadCurrentSettings, strPath, false);
}

bool CRavDevice::bLoadRavLockedPresetFile(const std::wstring& strPath)
{
    return bTakeLockedPresetFile(*this, &CRavDevice::bReadLockedPresetFile, &CRavDevice::vLoadCurrentSettings, strPath,
                                 true);
}

// Makes the given settings the device's current ones. The members are assigned before the messages
// are built, since those are requested by preset number and section alone.
void CRavDevice::vLoadCurrentSettings(const RavDeviceMemoryInfo& cInfo, const RavProcObjs& cImage)
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo = cInfo;
        m_cProcObjs = cImage;
        vEndOldSettings();
        for (uint32_t ulSection : {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8,
                                   SECTION_OUTPUT_LEVELS})
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    // Preset 0 marks the current settings, as in the messages above, so the device no longer
    // counts as being on a numbered preset.
    m_cDeviceInfo.ucCurrentPreset = 0;
    vRedrawWholePanel();
    vSettingsReplaced();
}

bool CRavDevice::vWriteOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    // Inputs are refused here because vTakeOutput would wrap around when it subtracts NUM_INPUTS.
    if (ulChannel < NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return false;
    return bWriteOutputChannelFile<OutputChannelBlocks>(m_cMutex, strPath, FILE_VERSION,
                                                        [&](OutputChannelBlocks& cBlocks)
                                                        { vTakeOutput(cBlocks, m_cProcObjs, ulChannel); });
}

void CRavDevice::vReadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (ulChannel < NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return;
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (cArchive.bRead(lVersion) && !SettingsFileAlerts::bReadsVersion(lVersion, FILE_VERSION, FILE_VERSION))
        return;
    // The blocks start as a copy of the channel's present settings. The lock is released again
    // before the file is read and retaken to apply the result.
    auto pcBlocks = std::make_unique<OutputChannelBlocks>();
    {
        CDeviceLock cLock(m_cMutex);
        vTakeOutput(*pcBlocks, m_cProcObjs, ulChannel);
    }
    if (cArchive.bIsGood())
        pcBlocks->vSerialise(cArchive);
    if (!cArchive.bIsGood())
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    // Values out of range are pulled back instead of rejecting the file, in contrast to the preset
    // readers.
    pcBlocks->vHoldToRanges();
    std::vector<uint32_t> vecCopies;
    {
        CDeviceLock cLock(m_cMutex);
        const uint8_t ucMask = m_cMemoryInfo.ucLinkMasks[ulChannel];
        bool bFirst = true;
        // Gives the blocks to each output that shares a link group with this channel. Members
        // after the first are noted for the slope check: a group of outputs 0, 2 and 3 notes 2 and
        // 3.
        for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
        {
            if (!bIsInLinkGroup(ucMask, ulChannel - NUM_INPUTS, ulOutput))
                continue;
            vGiveOutput(*pcBlocks, m_cProcObjs, NUM_INPUTS + ulOutput);
            if (!bFirst)
                vecCopies.push_back(ulOutput);
            bFirst = false;
        }
    }
    // Runs after the lock is released, because vLimitSlopesAt96k dispatches messages that must not
    // be sent with the mutex held.
    for (uint32_t ulOutput : vecCopies)
        vLimitSlopesAt96k(ulOutput);
    // Queued after the slope check, so that the sections are requested once its changes have been
    // dispatched. The link group may span both halves of the outputs, hence both output sections.
    vQueueCurrentSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    vRedrawWholePanel();
    vSettingsReplaced();
}

// Lowers the crossover slopes of one output to the largest values allowed at 96000; at other
// sample rates it does nothing.
void CRavDevice::vLimitSlopesAt96k(uint32_t ulOutput)
{
    if (ulOutput >= MAX_OUTPUTS)
        return;
    // The slopes are read under the mutex, and the changes dispatched once it is released: the dispatch takes
    // the linked devices one at a time.
    std::vector<CControlMessage> cChanges;
    {
        CDeviceLock cLock(m_cMutex);
        if (m_cMemoryInfo.ulSampleRate != HIGH_SAMPLE_RATE)
            return;
        const auto fnLimit = [&](const CFilterObj& cFilter, int32_t lIndex, uint32_t ulSteepest)
        {
            // The binding addresses the output by its overall channel number, while the filter
            // arrays below are indexed by output alone.
            const CControlBinding cBinding(static_cast<int32_t>(m_ulDeviceID),
                                           static_cast<int32_t>(NUM_INPUTS + ulOutput), OBJECT_FILTER, 4, lIndex, 0);
            // A value equal to the limit is left alone. For the high pass 108 stays and 112
            // becomes 108; the low pass has its own limit of 208.
            if (cFilter.cGetParameter(CControlMessage(cBinding)).m_lValue <= static_cast<int32_t>(ulSteepest))
                return;
            CControlMessage cMessage(cBinding);
            cMessage.m_lValueKind = VALUE_MULTIPLE;
            cMessage.m_lValue = static_cast<int32_t>(ulSteepest);
            cChanges.push_back(cMessage);
        };
        fnLimit(m_cProcObjs.m_acHighPass[ulOutput], FILTER_CROSSOVER_HIGH_PASS, STEEPEST_HIGH_PASS_AT_96K);
        fnLimit(m_cProcObjs.m_acLowPass[ulOutput], FILTER_CROSSOVER_LOW_PASS, STEEPEST_LOW_PASS_AT_96K);
    }
    for (const CControlMessage& cMessage : cChanges)
    {
        // The rectangles collected by the core are dropped. The caller in this file redraws the
        // whole panel afterwards.
        std::vector<CXPRect> cRects;
        m_pcCore->vHandleControlMessage(cMessage, cRects, nullptr, false, false, true);
    }
}

// Sets the panel to the page it already shows, so that its page setup runs again, and then posts
// the redraw. Both callers here have released the mutex by this point.
void CRavDevice::vRedrawWholePanel()
{
    vRefreshEditorGraphs();
    vRunOnBuiltPanel([](CRavControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
