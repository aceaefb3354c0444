// Hul files: the library of presets, the preset, the locked preset and the output channel file.
#include "devices/hul/CHulDevice.h"

#include "core/Base64.h"
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/OutputChannelBlocks.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"

#include <cstring>
#include <memory>
#include <utility>

namespace
{
// The library, locked preset and output channel loaders test the file's version word against this
// number. The plain preset loader reads no version word and starts straight at the memory
// information.
constexpr int32_t FILE_VERSION = 1;
constexpr uint32_t DELETE_TIMEOUT_ONLINE_MS = 2000;
constexpr uint32_t DELETE_TIMEOUT_OFFLINE_MS = 100;

// The blocks of one output in an output channel file, in file order.
using OutputChannel = OutputBlocks<HulProcObjs::OUTPUT_EQ_BANDS>;

// A memory information and image read from a file, over the model's defaults.
struct LoadedSettings
{
    // Callers fill both members with default settings before reading, and hand them on only when
    // bRead returns true.
    HulDeviceMemoryInfo cInfo;
    std::unique_ptr<HulProcObjs> pcImage = std::make_unique<HulProcObjs>();

    // The memory information, then the image: true when the file held both whole and the image is valid.
    bool bRead(CXPArchive& cArchive)
    {
        // Both parts are read before anything is tested, so a short file can leave the members
        // partly overwritten. After false the struct must be dropped, which costs nothing because
        // the device's own settings have not been touched.
        vSerialiseHulDeviceMemoryInfo(cInfo, cArchive);
        pcImage->vSerialise(cArchive);
        return cArchive.bIsGood() && pcImage->bIsValid();
    }
};

// The file's version word, when it is the one these files carry; a file too short for it is cut, one of another
// version is refused with its alert.
enum class EVersionRead
{
    KNOWN,
    CUT,
    OTHER
};

// Callers stop only on OTHER, for which the alert has already been shown. CUT lets them read on
// until their own bIsGood test fails and raises the corrupt-file alert, so each caller needs that
// test before it uses what was read.
EVersionRead eReadVersion(CXPArchive& cArchive)
{
    int32_t lVersion = 0;
    if (!cArchive.bSerialise(lVersion))
        return EVersionRead::CUT;
    return SettingsFileAlerts::bReadsVersion(lVersion, FILE_VERSION, FILE_VERSION) ? EVersionRead::KNOWN
                                                                                   : EVersionRead::OTHER;
}
} // namespace

void CHulDevice::vQueueCurrentSettings()
{
    for (uint32_t ulSection : {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS})
        vQueueSection(0, ulSection);
}

void CHulDevice::vTakeLoadedSettings(const HulDeviceMemoryInfo& cInfo, const HulProcObjs& cImage, bool bClearLocks)
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo = cInfo;
        m_cProcObjs = cImage;
        // Locks are cleared on the device's copy, as the caller's image is const, and before the
        // sections are queued, since the messages are built from m_cProcObjs.
        if (bClearLocks)
            m_cProcObjs.vClearLocks();
        vQueueCurrentSettings();
        // Settings from a file are no preset's: 0 would name the first slot.
        m_cDeviceInfo.ucCurrentPreset = HulDeviceInfo::NO_CURRENT_PRESET;
    }
    // The panel work waits until the inner block has released the mutex.
    vRedrawPanel();
    vSettingsReplaced();
}

bool CHulDevice::vSaveLibraryFile(const std::wstring& strPath)
{
    // What is written has to match what bLoadLibraryFile reads: the version, NUM_PRESET_SLOTS
    // presence bytes, then memory information and image for NUM_DEVICE_PRESETS slots.
    return bWriteLibraryFile(m_cMutex, strPath, FILE_VERSION, m_abPresetStored.data(), NUM_PRESET_SLOTS,
                             NUM_DEVICE_PRESETS, m_acPresetMemoryInfo, m_cPresetImages, vSerialiseHulDeviceMemoryInfo);
}

// Everything is read into local copies first and reaches the members only under the lock at the
// end, so each path that returns false leaves the preset memory as it was.
bool CHulDevice::bLoadLibraryFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
        !SettingsFileAlerts::bReadsVersion(lVersion, FILE_VERSION, FILE_VERSION))
        return false;
    std::array<uint8_t, NUM_PRESET_SLOTS> abPresent{};
    if (!cArchive.bEnsureRemaining(NUM_PRESET_SLOTS) || !cArchive.bReadBytes(abPresent.data(), NUM_PRESET_SLOTS))
    {
        bShowMessageBox(SettingsFileAlerts::LIBRARY_CORRUPT, 0);
        return false;
    }
    const uint32_t ulPresent = ulCountLibraryPresets(abPresent, NUM_DEVICE_PRESETS);
    std::array<HulDeviceMemoryInfo, NUM_DEVICE_PRESETS> acInfo{};
    std::vector<HulProcObjs> vecImages(NUM_DEVICE_PRESETS);
    for (uint32_t ulSlot = 0; ulSlot < NUM_DEVICE_PRESETS; ++ulSlot)
    {
        // Each slot starts from what the device holds now, so anything the serialisers do not
        // touch keeps its present value. Slots are read whether or not they are marked present:
        // the file is positional, and skipping one would shift all that follow.
        acInfo[ulSlot] = m_acPresetMemoryInfo[ulSlot];
        vecImages[ulSlot] = std::as_const(m_cPresetImages)[ulSlot];
        vSerialiseHulDeviceMemoryInfo(acInfo[ulSlot], cArchive);
        vecImages[ulSlot].vSerialise(cArchive);
        // An earlier build saved what units reported as it came.
        vecImages[ulSlot].vHoldToRanges();
    }
    // A library that does not read whole is refused as every family's is; one without presets leaves the preset
    // memory as it was, silently.
    if (!cArchive.bIsGood())
    {
        bShowMessageBox(SettingsFileAlerts::LIBRARY_CORRUPT, 0);
        return false;
    }
    if (ulPresent == 0)
        return false;
    {
        CDeviceLock cLock(m_cMutex);
        // The upload's progress: one step per section the unit takes.
        m_ulLoadStepsDone = 0;
        // Three presets in the file give 6 steps. Both counters are set before the sections are
        // queued, so the progress starts from zero.
        m_ulLoadSteps = 2 * ulPresent;
        // The lambda captures the local arrays by reference, so it may run only during this call.
        // The delete timeout is the longer one when there is a socket to a unit.
        vTakeLibraryPresets(m_abPresetStored, abPresent, NUM_DEVICE_PRESETS,
                            m_pcSocket ? DELETE_TIMEOUT_ONLINE_MS : DELETE_TIMEOUT_OFFLINE_MS,
                            [&](uint32_t ulSlot, bool bStored)
                            {
                                m_acPresetMemoryInfo[ulSlot] = acInfo[ulSlot];
                                m_cPresetImages[ulSlot] = vecImages[ulSlot];
                                // A slot that is not stored takes the file's content but sends
                                // nothing. Set 0 means the current settings, so slot 0 is queued
                                // as set 1.
                                if (bStored)
                                    for (uint32_t ulSection : {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS})
                                        vQueueSection(ulSlot + 1, ulSection);
                            });
    }
    vRedrawPanel();
    return true;
}

bool CHulDevice::vSavePresetFile(const std::wstring& strPath)
{
    return bWritePresetFile(m_cMutex, strPath, m_cMemoryInfo, m_cProcObjs, vSerialiseHulDeviceMemoryInfo);
}

void CHulDevice::vLoadPresetFile(const std::wstring& strPath)
{
    LoadedSettings cLoaded;
    // The defaults go in first and the file is read over them. A file that is cut or holds an
    // invalid image is refused whole, and the current settings stay.
    vSetDefaultSettings(*cLoaded.pcImage, cLoaded.cInfo, "Name");
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (!cLoaded.bRead(cArchive))
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    vTakeLoadedSettings(cLoaded.cInfo, *cLoaded.pcImage, false);
}

bool CHulDevice::vSaveLockedPresetFile(const std::wstring& strPath, HulProcObjs& cImage, HulDeviceMemoryInfo& cInfo,
                                       const std::string& strPassword)
{
    return bWriteSettingsFile(m_cMutex, strPath,
                              [&](CXPArchive& cArchive)
                              {
                                  // An invalid image is refused before the first word is written.
                                  // The image and memory information are the caller's, not the
                                  // device's current ones, and the order below is the order both
                                  // locked preset loaders read.
                                  if (!cImage.bIsValid())
                                      return false;
                                  int32_t lVersion = FILE_VERSION;
                                  cArchive.bSerialise(lVersion);
                                  // The file format keeps the password as Base64 text.
                                  CXPString strStored = strBase64Encode(CXPString(strPassword));
                                  strStored.bSerialise(cArchive);
                                  vSerialiseHulDeviceMemoryInfo(cInfo, cArchive);
                                  cImage.vSerialise(cArchive);
                                  return true;
                              });
}

void CHulDevice::vLoadLockedPresetFile(const std::wstring& strPath)
{
    LoadedSettings cLoaded;
    vSetDefaultSettings(*cLoaded.pcImage, cLoaded.cInfo, "Name");
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (eReadVersion(cArchive) == EVersionRead::OTHER)
        return;
    // The stored text is read only to bring the archive to the memory information that follows it.
    // Passing false below keeps the image's locks as the file has them.
    CXPString strStored;
    strStored.bSerialise(cArchive);
    if (!cLoaded.bRead(cArchive))
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    vTakeLoadedSettings(cLoaded.cInfo, *cLoaded.pcImage, false);
}

// Returns 1 when the settings were taken and 0 when the version is refused, the file does not read
// whole or the password is not confirmed. Unlike vLoadLockedPresetFile, it clears the locks of the
// image it hands over.
int32_t lLoadHulLockedPresetWithPassword(CHulDevice& cDevice, const std::wstring& strPath)
{
    LoadedSettings cLoaded;
    cDevice.vSetDefaultSettings(*cLoaded.pcImage, cLoaded.cInfo, "Name");
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (eReadVersion(cArchive) == EVersionRead::OTHER)
        return 0;
    CXPString strStored;
    strStored.bSerialise(cArchive);
    if (!cLoaded.bRead(cArchive))
    {
        SettingsFileAlerts::vAlert(SettingsFileAlerts::SETTINGS_CORRUPT);
        return 0;
    }
    // The question comes after the whole file has been read and checked, so a corrupt file raises
    // its alert without asking for a password.
    if (!SettingsFileAlerts::bConfirmLockedPresetPassword(strStored))
        return 0;
    cDevice.vTakeLoadedSettings(cLoaded.cInfo, *cLoaded.pcImage, true);
    return 1;
}

bool CHulDevice::vSaveOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS || bIsInput(ulChannel))
        return false;
    // Side positions give the inputs NUM_INPUTS places whatever the model has, so position
    // NUM_INPUTS + 2 is output 2. Gain and delay are indexed by the channel number, the other
    // blocks by this output index.
    const uint32_t ulOutput = ulSide - HulDeviceMemoryInfo::NUM_INPUTS;
    return bWriteSettingsFile(m_cMutex, strPath,
                              [&](CXPArchive& cArchive)
                              {
                                  // Matrix gains and DEQ bands are not among the blocks handed
                                  // over here.
                                  OutputChannel cChannel{
                                      m_cProcObjs.m_acChannelGain[ulChannel], m_cProcObjs.m_acDelay[ulChannel],
                                      m_cProcObjs.m_acLimiter[ulOutput],      m_cProcObjs.m_acOutputEQ[ulOutput],
                                      m_cProcObjs.m_acHighPass[ulOutput],     m_cProcObjs.m_acLowPass[ulOutput]};
                                  if (!cChannel.bIsValid())
                                      return false;
                                  int32_t lVersion = FILE_VERSION;
                                  cArchive.bSerialise(lVersion);
                                  cChannel.vSerialiseBlocks(cArchive);
                                  return true;
                              });
}

void CHulDevice::vLoadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS || bIsInput(ulChannel))
        return;
    const uint32_t ulOutput = ulSide - HulDeviceMemoryInfo::NUM_INPUTS;
    OutputChannel cChannel{m_cProcObjs.m_acChannelGain[ulChannel], m_cProcObjs.m_acDelay[ulChannel],
                           m_cProcObjs.m_acLimiter[ulOutput],      m_cProcObjs.m_acOutputEQ[ulOutput],
                           m_cProcObjs.m_acHighPass[ulOutput],     m_cProcObjs.m_acLowPass[ulOutput]};
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (eReadVersion(cArchive) == EVersionRead::OTHER)
        return;
    cChannel.vSerialiseBlocks(cArchive);
    if (!cArchive.bIsGood())
    {
        bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return;
    }
    // Values outside their ranges are corrected here, where the preset loaders refuse an image
    // that is not valid.
    cChannel.vHoldToRanges();
    {
        CDeviceLock cLock(m_cMutex);
        // One file feeds the whole link group: with mask 0b0110 on output 1, outputs 1 and 2 both
        // take the blocks. vGiveOutput gets the channel number and the output index because the
        // image uses both.
        const uint8_t ucMask = m_cMemoryInfo.ucLinkMasks[ulSide];
        const uint32_t ulInputs = ulGetInputCount();
        for (uint32_t ulSlot = 0; ulSlot < HulProcObjs::NUM_OUTPUTS; ++ulSlot)
            if (bIsInLinkGroup(ucMask, ulOutput, ulSlot))
                cChannel.vGiveOutput(m_cProcObjs, ulInputs + ulSlot, ulSlot);
        // One outputs section carries all the outputs, so a single message covers the group.
        vQueueSection(0, SECTION_OUTPUTS);
    }
    vRedrawPanel();
    vSettingsReplaced();
}
