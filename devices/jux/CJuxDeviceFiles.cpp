// The settings files of a Jux device. A reader reads the file into a copy and tests
// it first: a cut or damaged file is refused with a message and changes nothing. What a reader takes is queued to
// the unit.
#include "devices/jux/CJuxDevice.h"

#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/OutputChannelBlocks.h"
#include "devices/ProcObjsArchive.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"

#include <memory>
#include <vector>

namespace
{
// Saves and loads four kinds of settings file: a preset library, a single preset, a preset stored
// with a password, and the blocks of one output. Shared templates do much of the format work, and
// this code supplies the versions, the record serialiser and the members to fill. Loads parse into
// local objects first, then copy the result into the members and queue it to the unit under
// m_cMutex. Panels are redrawn after the lock is released.
constexpr int32_t LIBRARY_VERSION = 2;
// Libraries before the unit kept a hundred presets held thirty.
constexpr int32_t LIBRARY_VERSION_30_PRESETS = 1;
constexpr uint32_t PRESETS_IN_VERSION_1 = 30;
constexpr int32_t LOCKED_PRESET_VERSION = 1;
constexpr uint32_t DELETE_PRESET_TIMEOUT_MS = 100;
constexpr int32_t OUTPUT_CHANNEL_VERSION = 2;
// Output-channel files before the second output gain joined them.
constexpr int32_t OUTPUT_CHANNEL_VERSION_WITHOUT_SECOND_GAIN = 1;
using SettingsFileAlerts::LIBRARY_CORRUPT;
using SettingsFileAlerts::SETTINGS_CORRUPT;

// A memory information and an image, each whole and of a version this program reads.
bool bReadSettings(CXPArchive& cArchive, JuxDeviceMemoryInfo& cInfo, JuxProcObjs& cImage)
{
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseJuxDeviceMemoryInfo);
}

// The second gain is not part of the shared block copy, so it is added here. vGiveOutput is the
// counterpart, and a block added to one must be added to the other.
void vTakeOutput(OutputChannelBlocks& cBlocks, const JuxProcObjs& cImage, uint32_t ulOutput)
{
    cBlocks.vTakeOutput(cImage, JuxProcObjs::NUM_INPUTS + ulOutput, ulOutput);
    cBlocks.cSecondGain = cImage.m_acOutputGain2[ulOutput];
}

// Files without the second gain leave the output's own.
void vGiveOutput(const OutputChannelBlocks& cBlocks, JuxProcObjs& cImage, uint32_t ulOutput, bool bWithSecondGain)
{
    cBlocks.vGiveOutput(cImage, JuxProcObjs::NUM_INPUTS + ulOutput, ulOutput);
    if (bWithSecondGain)
        cImage.m_acOutputGain2[ulOutput] = cBlocks.cSecondGain;
}

// Guards the subtraction of NUM_INPUTS in both output-file methods, where an input's channel
// number would wrap to a huge output index.
bool bIsOutputChannel(uint32_t ulChannel)
{
    return ulChannel >= JuxProcObjs::NUM_INPUTS && ulChannel < CJuxDevice::MAX_CHANNELS;
}
} // namespace

bool CJuxDevice::vSaveLibraryFile(const std::wstring& strPath)
{
    // Written in the current version with all NUM_PRESETS slots; the 30-preset form is only ever
    // read.
    return bWriteLibraryFile(m_cMutex, strPath, LIBRARY_VERSION, m_bPresetPresent.data(), NUM_PRESETS, NUM_PRESETS,
                             m_cPresetMemoryInfo, m_cPresetImages, vSerialiseJuxDeviceMemoryInfo);
}

bool CJuxDevice::vLoadLibraryFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    // The version has to be known before anything else is read, because it decides how many
    // presets follow.
    if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
        !SettingsFileAlerts::bReadsVersion(lVersion, LIBRARY_VERSION_30_PRESETS, LIBRARY_VERSION))
        return false;
    // Version 2 holds NUM_PRESETS presets and version 1 holds 30. The arrays below are full size
    // either way, and ulPresets tells the readers how far the file goes.
    const uint32_t ulPresets = lVersion == LIBRARY_VERSION ? NUM_PRESETS : PRESETS_IN_VERSION_1;
    // Starts as all zeros, so slots beyond those in a version 1 file count as absent.
    std::array<uint8_t, NUM_PRESETS> abPresent{};
    auto pcInfo = std::make_unique<std::array<JuxDeviceMemoryInfo, NUM_PRESETS>>();
    CPresetImages<JuxProcObjs, NUM_PRESETS> cImages;
    // Every slot gets default settings first, so a slot the file does not fill still holds a
    // complete image.
    vDefaultAll(cImages, *pcInfo,
                [this](JuxProcObjs& cImage, JuxDeviceMemoryInfo& cInfo)
                { vSetDefaultSettings(cImage, cInfo, "Name"); });
    // Only local objects have been written so far, so a failed read leaves the library as it was.
    if (!bReadLibraryPresets(cArchive, abPresent, ulPresets, *pcInfo, cImages, vSerialiseJuxDeviceMemoryInfo))
    {
        bShowMessageBox(LIBRARY_CORRUPT, 0);
        return false;
    }
    return bTakeLibrary(abPresent, ulPresets, *pcInfo, cImages);
}

// Replaces the library with one already read and queues its presets to the unit. A library with no
// preset present returns false before anything is touched.
bool CJuxDevice::bTakeLibrary(const std::array<uint8_t, NUM_PRESETS>& abPresent, uint32_t ulPresets,
                              const std::array<JuxDeviceMemoryInfo, NUM_PRESETS>& acInfo,
                              const CPresetImages<JuxProcObjs, NUM_PRESETS>& cImages)
{
    const uint32_t ulCount = ulCountLibraryPresets(abPresent, ulPresets);
    if (ulCount == 0)
        return false;
    {
        CDeviceLock cLock(m_cMutex);
        // The unit answers each section of each preset sent.
        m_ulLoadStepsDone = 0;
        // Three presets give 3 * NUM_SECTIONS steps. Both counters are set before anything is
        // queued, so the new answers count against the new total.
        m_ulLoadSteps = NUM_SECTIONS * ulCount;
        vTakeLibraryPresets(m_bPresetPresent, abPresent, ulPresets, DELETE_PRESET_TIMEOUT_MS,
                            [&](uint32_t ulPreset, bool bStored)
                            {
                                m_cPresetMemoryInfo[ulPreset] = acInfo[ulPreset];
                                m_cPresetImages[ulPreset] = cImages[ulPreset];
                                // Information and image are copied for each slot handed in, but
                                // only stored ones are sent. The queue counts presets from one
                                // because 0 stands for the current settings, as in
                                // vLoadCurrentSettings: slot 0 is queued as 1.
                                if (bStored)
                                    vQueueSettingsSet(ulPreset + 1);
                            });
    }
    vRedrawPanel();
    return true;
}

bool CJuxDevice::vSavePresetFile(const std::wstring& strPath)
{
    // Saves the current settings, not a slot of the library.
    return bWritePresetFile(m_cMutex, strPath, m_cMemoryInfo, m_cProcObjs, vSerialiseJuxDeviceMemoryInfo);
}

void CJuxDevice::vLoadPresetFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    JuxDeviceMemoryInfo cInfo{};
    auto pcImage = std::make_unique<JuxProcObjs>();
    vSetDefaultSettings(*pcImage, cInfo, "Name");
    // The image is tested for validity only after it has been read whole. Both failures end in the
    // same message, with the members untouched.
    if (!bReadSettings(cArchive, cInfo, *pcImage) || !pcImage->bIsValid())
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    vLoadCurrentSettings(cInfo, *pcImage);
}

// Works on the image and information handed in, not on the members, and so takes no device lock.
bool CJuxDevice::vSaveLockedPresetFile(const std::wstring& strPath, JuxProcObjs& cImage, JuxDeviceMemoryInfo& cInfo,
                                       const CXPString& strPassword)
{
    return bWriteLockedPresetFile(strPath, LOCKED_PRESET_VERSION, strPassword, cInfo, cImage,
                                  vSerialiseJuxDeviceMemoryInfo);
}

ELockedPresetRead CJuxDevice::eReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword,
                                                    JuxDeviceMemoryInfo& cInfo, JuxProcObjs& cImage) const
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    // A version that cannot be read is not reported as another version; the tests below deal with
    // it.
    if (cArchive.bRead(lVersion) && lVersion != LOCKED_PRESET_VERSION)
        return ELockedPresetRead::OTHER_VERSION;
    vSetDefaultSettings(cImage, cInfo, "Name");
    // The order follows the file: the password record comes before the settings. On CORRUPT the
    // caller's image, information and password may already be overwritten, so they are fit for use
    // only after READ.
    if (!cArchive.bIsGood() || !bReadKnownRecord(cArchive, [&] { strStoredPassword.bSerialise(cArchive); }) ||
        !bReadSettings(cArchive, cInfo, cImage) || !cImage.bIsValid())
        return ELockedPresetRead::CORRUPT;
    return ELockedPresetRead::READ;
}

void CJuxDevice::vLoadLockedPresetFile(const std::wstring& strPath)
{
    // Differs from bLoadLockedPresetWithPassword in the last argument and in dropping the result.
    bTakeLockedPresetRead(*this, &CJuxDevice::eReadLockedPresetFile, &CJuxDevice::vLoadCurrentSettings, strPath, false);
}

bool CJuxDevice::bLoadLockedPresetWithPassword(const std::wstring& strPath)
{
    return bTakeLockedPresetRead(*this, &CJuxDevice::eReadLockedPresetFile, &CJuxDevice::vLoadCurrentSettings, strPath,
                                 true);
}

void CJuxDevice::vLoadCurrentSettings(const JuxDeviceMemoryInfo& cInfo, const JuxProcObjs& cImage)
{
    {
        // One lock covers the copies, the queueing and the preset byte, so another thread that
        // takes it cannot see the new image beside the old information.
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo = cInfo;
        m_cProcObjs = cImage;
        vEndOldSettings();
        vQueueSettingsSet(0);
        // The settings now come from a file, so the number of the preset last recalled no longer
        // applies.
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    vRefreshEditorGraphs();
    vRedrawPanel();
    vSettingsReplaced();
}

bool CJuxDevice::vSaveOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (!bIsOutputChannel(ulChannel))
        return false;
    // Written in the current version, with the blocks copied inside the callback. Channel
    // NUM_INPUTS + 2 is taken as output 2.
    return bWriteOutputChannelFile<OutputChannelBlocks>(
        m_cMutex, strPath, OUTPUT_CHANNEL_VERSION,
        [&](OutputChannelBlocks& cBlocks) { vTakeOutput(cBlocks, m_cProcObjs, ulChannel - JuxProcObjs::NUM_INPUTS); },
        true);
}

void CJuxDevice::vLoadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (!bIsOutputChannel(ulChannel))
        return;
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (!cArchive.bRead(lVersion))
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    if (!SettingsFileAlerts::bReadsVersion(lVersion, OUTPUT_CHANNEL_VERSION_WITHOUT_SECOND_GAIN,
                                           OUTPUT_CHANNEL_VERSION))
        return;
    {
        // The file is read as the chosen output's own; each linked output takes the levels it carries under its
        // own level offset.
        auto pcBlocks = std::make_unique<OutputChannelBlocks>();
        {
            // Held just for the copy, so the device is not locked while the file is read.
            CDeviceLock cLock(m_cMutex);
            vTakeOutput(*pcBlocks, m_cProcObjs, ulChannel - JuxProcObjs::NUM_INPUTS);
        }
        const bool bWithSecondGain = lVersion == OUTPUT_CHANNEL_VERSION;
        // For a version 1 file the second gain is not read, and the blocks keep the one copied
        // from the output above.
        pcBlocks->vSerialise(cArchive, bWithSecondGain);
        // One test after the last read covers the whole file, and nothing has reached the settings
        // yet.
        if (!cArchive.bIsGood())
        {
            bShowMessageBox(SETTINGS_CORRUPT, 0);
            return;
        }
        // Has to run before the blocks are given to any output. A preset image that fails bIsValid
        // is refused instead.
        pcBlocks->vHoldToRanges();
        {
            CDeviceLock cLock(m_cMutex);
            // The subtraction needs each target to be an output. bIsChannelLinked fits that, as it
            // refuses to pair an input with an output.
            for (const uint32_t ulTarget : vecLinkedChannels(ulChannel))
                vGiveOutput(*pcBlocks, m_cProcObjs, ulTarget - JuxProcObjs::NUM_INPUTS, bWithSecondGain);
            // Both output groups are sent because linked outputs may lie in either. Delays travel
            // in a section of their own, so that one is needed too.
            vQueueSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_DELAYS});
        }
        vSettingsReplaced();
    }
    vRefreshEditorGraphs();
    vRedrawPanel();
}
