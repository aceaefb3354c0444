// The settings files of a Tarsk device: a library of its presets, a preset, a locked preset and one output
// channel. Every reader reads the whole file into a copy first: a cut, damaged or unknown file is refused with a
// message and changes nothing. What a reader takes is queued to the unit.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LockedPresetLoad.h"
#include "devices/OutputChannelBlocks.h"
#include "devices/ProcObjsArchive.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <utility>

namespace
{
// Passed as both the lowest and the highest version when reading, so a library of any other
// version is refused.
constexpr int32_t LIBRARY_VERSION = 1;
constexpr int32_t LOCKED_PRESET_VERSION = 1;
// New files are written with this version, while the reader also takes the one before it. A
// further block in the file needs a new number here and a case in vReadOutputChannelFile.
constexpr int32_t OUTPUT_CHANNEL_VERSION = 2;
// Output channel files before the EQ gain joined them.
constexpr int32_t OUTPUT_CHANNEL_VERSION_WITHOUT_EQ_GAIN = 1;
constexpr uint32_t DELETE_PRESET_TIMEOUT_MS = 100;

bool bReadSettings(CXPArchive& cArchive, TarskDeviceMemoryInfo& cInfo, TarskProcObjs& cImage)
{
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseTarskDeviceMemoryInfo);
}

// Copies the seven blocks of one output out of an image. Besides filling a file to write, it gives
// the reader its starting values. The caller holds the device mutex when the image is the device's
// own, and ulOutput must be a valid output.
void vTakeOutput(OutputChannelBlocks& cBlocks, const TarskProcObjs& cImage, uint32_t ulOutput)
{
    cBlocks.cGain = cImage.m_acOutputGain[ulOutput];
    cBlocks.cDelay = cImage.m_acDelay[ulOutput];
    cBlocks.cLimiter = cImage.m_acLimiter[ulOutput];
    cBlocks.acEQ = cImage.m_acEQ[ulOutput];
    cBlocks.cHighPass = cImage.m_acHighPass[ulOutput];
    cBlocks.cLowPass = cImage.m_acLowPass[ulOutput];
    cBlocks.cSecondGain = cImage.m_acEQGain[ulOutput];
}

// The way back from vTakeOutput. Without bWithEQGain the target keeps its own EQ gain. That
// matters for linked outputs: cSecondGain then still holds the value taken from the output the
// file was loaded into, not one from the file.
void vGiveOutput(const OutputChannelBlocks& cBlocks, TarskProcObjs& cImage, uint32_t ulOutput, bool bWithEQGain)
{
    cImage.m_acOutputGain[ulOutput] = cBlocks.cGain;
    cImage.m_acDelay[ulOutput] = cBlocks.cDelay;
    cImage.m_acLimiter[ulOutput].vTakeRebased(cBlocks.cLimiter);
    cImage.m_acEQ[ulOutput] = cBlocks.acEQ;
    cImage.m_acHighPass[ulOutput] = cBlocks.cHighPass;
    cImage.m_acLowPass[ulOutput] = cBlocks.cLowPass;
    if (bWithEQGain)
        cImage.m_acEQGain[ulOutput] = cBlocks.cSecondGain;
}
} // namespace

bool CTarskDevice::vWriteLibraryFile(const std::wstring& strPath)
{
    return bWriteLibraryFile(m_cMutex, strPath, LIBRARY_VERSION, m_abPresetValid.data(), NUM_PRESETS, NUM_USER_PRESETS,
                             m_acPresetMemoryInfo, m_cPresetImages, vSerialiseTarskDeviceMemoryInfo);
}

bool CTarskDevice::bReadLibraryFile(const std::wstring& strPath)
{
    // The file is read into local arrays without the mutex, and message boxes are shown before it
    // is taken. The device changes only once the whole library has been read and holds at least
    // one preset.
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
        !SettingsFileAlerts::bReadsVersion(lVersion, LIBRARY_VERSION, LIBRARY_VERSION))
        return false;
    std::array<uint8_t, NUM_PRESETS> abValid{};
    std::array<TarskDeviceMemoryInfo, NUM_USER_PRESETS> acInfo{};
    CPresetImages<TarskProcObjs, NUM_USER_PRESETS> cImages;
    // Each slot starts from default settings, so what the file does not fill in holds defaults
    // rather than uninitialised values.
    vDefaultAll(cImages, acInfo,
                [this](TarskProcObjs& cImage, TarskDeviceMemoryInfo& cInfo) { vInitSettings(cImage, cInfo, "Name"); });
    if (!bReadLibraryPresets(cArchive, abValid, NUM_USER_PRESETS, acInfo, cImages, vSerialiseTarskDeviceMemoryInfo))
    {
        bShowMessageBox(SettingsFileAlerts::LIBRARY_CORRUPT, 0);
        return false;
    }
    // A readable library without a stored preset ends here: the answer is false, no message is
    // shown, and the device's own presets stay.
    const uint32_t ulCount = ulCountLibraryPresets(abValid, NUM_USER_PRESETS);
    if (ulCount == 0)
        return false;
    {
        CDeviceLock cLock(m_cMutex);
        // Every preset sent is ten sections, each answered by the unit.
        m_ulLoadStepsDone = 0;
        // The total that progress is measured against, so it must agree with what is queued below:
        // three stored presets make 30 steps.
        m_ulLoadSteps = NUM_SECTIONS * ulCount;
        vTakeLibraryPresets(m_abPresetValid, abValid, NUM_USER_PRESETS, DELETE_PRESET_TIMEOUT_MS,
                            [&](uint32_t ulPreset, bool bStored)
                            {
                                // The slot takes its memory information and image before its
                                // settings are queued. Sets are numbered from 1 for presets
                                // because set 0 is the current settings, so slot 4 is queued as
                                // set 5.
                                m_acPresetMemoryInfo[ulPreset] = acInfo[ulPreset];
                                m_cPresetImages[ulPreset] = std::as_const(cImages)[ulPreset];
                                if (bStored)
                                    vQueueSettingsSet(ulPreset + 1);
                            });
    }
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
    return true;
}

bool CTarskDevice::vWritePresetFile(const std::wstring& strPath)
{
    return bWritePresetFile(m_cMutex, strPath, m_cMemoryInfo, m_cProcObjs, vSerialiseTarskDeviceMemoryInfo);
}

void CTarskDevice::vReadPresetFile(const std::wstring& strPath)
{
    // The file goes into a local image that starts from defaults. The device is touched only by
    // vLoadCurrentSettings at the end, so each refusal before it leaves the current settings as
    // they were.
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    TarskDeviceMemoryInfo cInfo{};
    auto pcImage = std::make_unique<TarskProcObjs>();
    vInitSettings(*pcImage, cInfo, "Name");
    // The image is checked for validity only after a complete read; a file that reads to its end
    // but holds unacceptable settings is refused with the same message.
    if (!bReadSettings(cArchive, cInfo, *pcImage) || !pcImage->bIsValid())
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    vLoadCurrentSettings(cInfo, *pcImage);
}

// Fills the caller's objects and changes nothing in the device. After a false answer they may be
// partly filled and must be thrown away. The file holds the version, the stored password, then the
// memory information and settings, and has to be read in that order.
bool CTarskDevice::bReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword,
                                         TarskDeviceMemoryInfo& cInfo, TarskProcObjs& cImage) const
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    // Only a version that was read but is not supported returns here. A version that could not be
    // read falls through to the bIsGood test below, which reports a damaged file.
    if (cArchive.bRead(lVersion) &&
        !SettingsFileAlerts::bReadsVersion(lVersion, LOCKED_PRESET_VERSION, LOCKED_PRESET_VERSION))
        return false;
    vInitSettings(cImage, cInfo, "Name");
    if (!cArchive.bIsGood() || !bReadKnownRecord(cArchive, [&] { strStoredPassword.bSerialise(cArchive); }) ||
        !bReadSettings(cArchive, cInfo, cImage) || !cImage.bIsValid())
    {
        SettingsFileAlerts::vAlert(SettingsFileAlerts::SETTINGS_CORRUPT);
        return false;
    }
    return true;
}

void CTarskDevice::vReadLockedPresetFile(const std::wstring& strPath)
{
    bTakeLockedPresetFile(*this, &CTarskDevice::bReadLockedPresetFile, &CTarskDevice::vLoadCurrentSettings, strPath,
                          false);
}

// Uses the same reader and loader as vReadLockedPresetFile, but passes true as the last argument
// and hands the result to the caller.
bool CTarskDevice::bLoadTarskLockedPresetFile(const std::wstring& strPath)
{
    return bTakeLockedPresetFile(*this, &CTarskDevice::bReadLockedPresetFile, &CTarskDevice::vLoadCurrentSettings,
                                 strPath, true);
}

// The common end of loading a preset file and a locked preset file. The caller passes settings
// that were read and checked completely, and must not hold the mutex for the panel work after the
// inner block.
void CTarskDevice::vLoadCurrentSettings(const TarskDeviceMemoryInfo& cInfo, const TarskProcObjs& cImage)
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo = cInfo;
        m_cProcObjs = cImage;
        // Comes after the new settings are in place and before they are queued, in the same order
        // as in vResetSettings.
        vEndOldSettings();
        vQueueSettingsSet(0);
        // Preset numbers start at 1 here, so 0 means that no preset is current: the settings now
        // come from a file.
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
    vSettingsReplaced();
}

bool CTarskDevice::vWriteOutputChannelFile(uint32_t ulOutput, const std::wstring& strPath)
{
    // ulOutput indexes the block arrays directly in vTakeOutput, so the range has to be checked
    // before the writer calls back.
    if (ulOutput >= NUM_OUTPUTS)
        return false;
    return bWriteOutputChannelFile<OutputChannelBlocks>(
        m_cMutex, strPath, OUTPUT_CHANNEL_VERSION,
        [&](OutputChannelBlocks& cBlocks) { vTakeOutput(cBlocks, m_cProcObjs, ulOutput); }, true);
}

void CTarskDevice::vReadOutputChannelFile(uint32_t ulOutput, const std::wstring& strPath)
{
    if (ulOutput >= NUM_OUTPUTS)
        return;
    // The blocks pass through three stages: the output's current values are taken under the mutex,
    // the file is read over them without it, and the result is given to the output and those
    // linked with it under the mutex again. A refused file stops before the third stage.
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (cArchive.bRead(lVersion) &&
        !SettingsFileAlerts::bReadsVersion(lVersion, OUTPUT_CHANNEL_VERSION_WITHOUT_EQ_GAIN, OUTPUT_CHANNEL_VERSION))
        return;
    // A version that could not be read leaves lVersion at 0 and this false; the bIsGood tests
    // below then skip the reading and show the message.
    const bool bWithEQGain = lVersion == OUTPUT_CHANNEL_VERSION;
    auto pcBlocks = std::make_unique<OutputChannelBlocks>();
    {
        // Taking the current blocks first gives the EQ gain a defined value when an older file has
        // none.
        CDeviceLock cLock(m_cMutex);
        vTakeOutput(*pcBlocks, m_cProcObjs, ulOutput);
    }
    if (cArchive.bIsGood())
        pcBlocks->vSerialise(cArchive, bWithEQGain);
    if (!cArchive.bIsGood())
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    // Values from the file are held to their ranges before an output takes them, as the checks
    // above only tell that the file could be read.
    pcBlocks->vHoldToRanges();
    {
        CDeviceLock cLock(m_cMutex);
        // The output named by the caller gets its blocks through this same test, so
        // bIsOutputLinked has to answer true for an output paired with itself.
        for (uint32_t ulMember = 0; ulMember < NUM_OUTPUTS; ++ulMember)
            if (bIsOutputLinked(ulOutput, ulMember))
                vGiveOutput(*pcBlocks, m_cProcObjs, ulMember, bWithEQGain);
        // Queued under the same lock as the change, so no other holder of the mutex comes between
        // the two. vLoadModule sends the same sections plus the memory information; that is not
        // needed here because a channel file carries no names.
        for (const uint32_t ulSection : {6u, 7u, 8u, 9u, 0u})
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
    vSettingsReplaced();
}
