// Library files of a Wux device: all its stored presets in one file, and the libraries of the Rav family taken
// over. A library is read whole into copies and tested before any preset changes; what it holds is sent to the
// unit preset by preset, and the presets it does not hold are deleted there.
#include "devices/wux/CWuxDevice.h"

#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/ProcObjsArchive.h"
#include "devices/RavProcObjs.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "devices/wux/WuxDeviceDialogs.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace
{
// Written by the save below; the load also takes version 1, which differs in how many preset slots
// it reads.
constexpr int32_t LIBRARY_VERSION = 2;
// Libraries before the unit kept a hundred presets held thirty.
constexpr int32_t LIBRARY_VERSION_30_PRESETS = 1;
// Also the number of preset records read from a Rav library, so it bounds the loop and the copies
// there.
constexpr uint32_t PRESETS_IN_VERSION_1 = 30;
constexpr int32_t RAV_LIBRARY_VERSION = 1;
constexpr uint32_t DELETE_PRESET_TIMEOUT_MS = 100;
using SettingsFileAlerts::LIBRARY_CORRUPT;
} // namespace

// Stored and empty slots are handed over alike, together with the presence flags that let a later
// load tell them apart.
bool CWuxDevice::vSaveLibraryFile(const std::wstring& strPath)
{
    return bWriteLibraryFile(m_cMutex, strPath, LIBRARY_VERSION, m_abPresetPresent.data(), NUM_PRESETS, NUM_PRESETS,
                             m_acPresetMemoryInfo, m_pcPresets->m_cImages, vSerialiseWuxDeviceMemoryInfo);
}

// Queues one stored preset for the unit. Presets are numbered from 1 here, because set 0 means the
// current settings in the message builders. The messages are built at once from the preset's
// image, so the image has to be final before this is called, and the caller must hold the device
// mutex.
void CWuxDevice::vQueuePresetSet(uint32_t ulPreset)
{
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
        vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, ulPreset));
    // Limits are addressed by channel number and outputs are numbered behind the inputs, hence the
    // offset: output 0 is channel NUM_INPUTS.
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
        vAddCommsMessage(pcBuildChannelLimitsMessage(WuxProcObjs::NUM_INPUTS + ulOutput, ulPreset));
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, ulPreset));
    // A library's preset brings the failover sources of its module slots as well.
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        vAddCommsMessage(pcBuildModuleSourcesMessage(ulSlot, ulPreset));
    vQueueFIRConfig(ulPreset);
}

// Last step of both library loads, reached once the file has been read and tested. The callback
// copies one preset into the device and gets its index counted from 0. The result is false when
// there was nothing to take.
bool CWuxDevice::bTakeLibrary(const std::array<uint8_t, NUM_PRESETS>& abPresent, uint32_t ulPresets,
                              const std::function<void(uint32_t)>& fnTakePreset)
{
    // A library without a stored preset leaves the presets as they were.
    if (ulCountLibraryPresets(abPresent, ulPresets) == 0)
        return false;
    CDeviceLock cLock(m_cMutex);
    // Module information is built from one module table whichever preset it is sent for, so the
    // defaults must be in place before the first preset is queued.
    vSetDefaultModules();
    // The counters have to be reset before the first preset adds its steps.
    vBeginLibraryUpload();
    vTakeLibraryPresets(m_abPresetPresent, abPresent, ulPresets, DELETE_PRESET_TIMEOUT_MS,
                        [&](uint32_t ulPreset, bool bStored)
                        {
                            // The order matters: the preset is copied in, the limits are bound and
                            // the values are held to their ranges before anything is queued. A
                            // later correction would change the device's copy but not the messages
                            // already built from it.
                            fnTakePreset(ulPreset);
                            vBindOutputLimits();
                            cGetImage(ulPreset + 1).vHoldToRanges();
                            if (!bStored)
                                return;
                            // Library indexes count from 0 and settings sets from 1, so index 29
                            // is queued as set 30.
                            vQueuePresetSet(ulPreset + 1);
                            vCountLibraryUpload(ulPreset + 1, abPresent[ulPreset] == 1);
                        });
    return true;
}

// Everything is read into local copies first. A wrong version, a damaged file or locked settings
// the firmware cannot take end the load before bTakeLibrary, with the device's presets untouched.
bool CWuxDevice::vLoadLibraryFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
        !SettingsFileAlerts::bReadsVersion(lVersion, LIBRARY_VERSION_30_PRESETS, LIBRARY_VERSION))
        return false;
    // Version 1 gives 30 slots, version 2 gives NUM_PRESETS. The same count limits the reading,
    // the lock test and the taking over.
    const uint32_t ulPresets = lVersion == LIBRARY_VERSION ? NUM_PRESETS : PRESETS_IN_VERSION_1;
    // Starts as all absent, so the slots behind the thirtieth of a version 1 library are not
    // mistaken for stored ones.
    std::array<uint8_t, NUM_PRESETS> abPresent{};
    auto pcInfo = std::make_unique<std::array<WuxDeviceMemoryInfo, NUM_PRESETS>>();
    CPresetImages<WuxProcObjs, NUM_PRESETS> cImages;
    // Slots the file does not fill keep these defaults rather than undefined values.
    vDefaultAll(cImages, *pcInfo,
                [this](WuxProcObjs& cImage, WuxDeviceMemoryInfo& cInfo) { vSetDefaultImage(cImage, cInfo, "Name"); });
    if (!bReadLibraryPresets(cArchive, abPresent, ulPresets, *pcInfo, cImages, vSerialiseWuxDeviceMemoryInfo))
    {
        bShowMessageBox(LIBRARY_CORRUPT, 0);
        return false;
    }
    bool bLocked = false;
    // Locks count for stored presets alone; what an empty slot holds cannot block the load.
    for (uint32_t ulPreset = 0; ulPreset < ulPresets; ++ulPreset)
        bLocked = bLocked || (abPresent[ulPreset] != 0 && std::as_const(cImages)[ulPreset].bHasLockedParameters());
    if (bLocked && !bSupportsLockedSettings())
    {
        bShowMessageBox("Cannot load locked settings into this firmware version - update firmware to latest version",
                        0);
        return false;
    }
    // Two numberings meet in the callback: the memory information array counts from 0, while
    // cGetImage counts from 1 because 0 is the current settings.
    const bool bTaken = bTakeLibrary(abPresent, ulPresets,
                                     [&](uint32_t ulPreset)
                                     {
                                         m_acPresetMemoryInfo[ulPreset] = (*pcInfo)[ulPreset];
                                         cGetImage(ulPreset + 1) = std::as_const(cImages)[ulPreset];
                                     });
    // The lock taken in bTakeLibrary is released by its return, so the panel is refreshed without
    // it.
    vRefreshPanel();
    return bTaken;
}

bool CWuxDevice::vImportRavLibraryFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
        !SettingsFileAlerts::bReadsVersion(lVersion, RAV_LIBRARY_VERSION, RAV_LIBRARY_VERSION))
        return false;
    std::array<uint8_t, NUM_PRESETS> abPresent{};
    auto pcInfo = std::make_unique<std::array<WuxDeviceMemoryInfo, PRESETS_IN_VERSION_1>>();
    CPresetImages<WuxProcObjs, PRESETS_IN_VERSION_1> cImages;
    vDefaultAll(cImages, *pcInfo,
                [this](WuxProcObjs& cImage, WuxDeviceMemoryInfo& cInfo) { vSetDefaultImage(cImage, cInfo, "Name"); });
    // The flags fill the whole NUM_PRESETS array although just 30 records follow; the flags behind
    // the thirtieth are ignored later, since bTakeLibrary is given 30 as its count.
    bool bCut = !cArchive.bReadBytes(abPresent.data(), abPresent.size());
    // Every stored preset that fails is told once; all of them are read first.
    uint32_t ulBad = 0;
    // The records lie one behind the other, so those of empty slots are read too to reach the next
    // one. A short read ends the loop.
    for (uint32_t ulPreset = 0; !bCut && ulPreset < PRESETS_IN_VERSION_1; ++ulPreset)
    {
        RavDeviceMemoryInfo cRavInfo;
        auto pcRavImage = std::make_unique<RavProcObjs>();
        bCut = !bReadRavSettings(cArchive, cRavInfo, *pcRavImage);
        // An empty slot may hold invalid settings without spoiling the library.
        if (!bCut && abPresent[ulPreset] != 0 && !pcRavImage->bIsValid())
            ++ulBad;
        // Converting a bad record does no harm: it goes into the local copies, which are dropped
        // when the import is refused below.
        vConvertRavSettings(cRavInfo, *pcRavImage, (*pcInfo)[ulPreset], cImages[ulPreset]);
    }
    // A cut file is told once, whatever was counted before; three invalid presets in a complete
    // file give three boxes.
    for (uint32_t ulTold = 0; ulTold < (bCut ? 1 : ulBad); ++ulTold)
        bShowMessageBox(LIBRARY_CORRUPT, 0);
    if (bCut || ulBad != 0)
        return false;
    const bool bTaken = bTakeLibrary(abPresent, PRESETS_IN_VERSION_1,
                                     [&](uint32_t ulPreset)
                                     {
                                         m_acPresetMemoryInfo[ulPreset] = (*pcInfo)[ulPreset];
                                         cGetImage(ulPreset + 1) = std::as_const(cImages)[ulPreset];
                                     });
    vRefreshPanel();
    return bTaken;
}

void CWuxDevice::vBeginLibraryUpload()
{
    // While settings are read the counters belong to the read, so no progress is shown.
    if (m_bLoadingSettings)
    {
        vEndWuxLibraryProgress(*this);
        return;
    }
    m_ulLoadStepsDone = 0;
    m_ulLoadSteps = 0;
}

// Adds the steps expected for one queued preset, against which vLibraryUploadStep measures
// progress. With FIR mode 1, an output mask of 5 and the channels counted, a preset adds
// MAX_CHANNELS + 1 + 2 * FIR_BLOCKS.
void CWuxDevice::vCountLibraryUpload(uint32_t ulPreset, bool bCounted)
{
    if (m_bLoadingSettings)
        return;
    if (bCounted)
        m_ulLoadSteps += MAX_CHANNELS;
    const WuxDeviceMemoryInfo& cInfo = cGetMemoryInfo(ulPreset);
    // Firmware without FIR filters is sent no FIR data, so it answers none.
    if (cInfo.ucFIRMode == 0 || !bFirmwareAtLeast100170())
        return;
    m_ulLoadSteps += 1;
    if (cInfo.ucFIRMode == 1)
        for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            if ((cInfo.ucFIROutputMask >> ulOutput & 1) != 0)
                m_ulLoadSteps += FIR_BLOCKS;
}

void CWuxDevice::vLibraryUploadStep(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (m_bLoadingSettings)
        return;
    // Counted even while no progress window is shown, so the percentage is right if one appears
    // later.
    ++m_ulLoadStepsDone;
    if (!bIsWuxLibraryProgressShown(*this))
        return;
    // Multiplied before dividing, in 64 bits so the product cannot overflow: 33 of 200 steps give
    // 16. Without expected steps the result is 0 instead of a division by zero.
    const auto ulPercent =
        m_ulLoadSteps == 0 ? 0 : static_cast<uint32_t>(uint64_t{m_ulLoadStepsDone} * 100 / m_ulLoadSteps);
    uint32_t ulFirst = 0;
    // The first payload word is used for the log line alone; a payload shorter than four bytes
    // leaves it 0 rather than being read past its end.
    if (ulPayloadLength >= sizeof(ulFirst))
        std::memcpy(&ulFirst, pchPayload, sizeof(ulFirst));
    std::printf("Set preset data block %u (%u) - %u\n", ulFirst, ulMessageID, ulPercent);
    bSetWuxLibraryProgress(*this, ulPercent);
}
