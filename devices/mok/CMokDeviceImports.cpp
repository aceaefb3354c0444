// Settings saved by a Rav device (library, preset, output channel) or a Jux device (preset, output channel) read
// into a Mok device. Each file is read whole into a copy at the foreign family's defaults, refused when it is cut or
// damaged, then converted block by block: what does not fit is dropped, what the file lacks keeps the Mok defaults.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokJuxChannels.h"
#include "devices/ProcObjsArchive.h"
#include "devices/RavProcObjs.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceCodes.h"
#include "devices/mok/MokSettingsFiles.h"
#include "devices/rav/RavDeviceMemoryInfo.h"

#include <cstring>

namespace
{
constexpr int32_t RAV_LIBRARY_VERSION = 1;
// Also used to index abStored and the device's preset arrays, which are sized by NUM_PRESETS, so
// it must not exceed that number.
constexpr uint32_t RAV_LIBRARY_SLOTS = 30;
constexpr int32_t RAV_OUTPUT_CHANNEL_VERSION = 1;
constexpr int32_t PELMO_OUTPUT_CHANNEL_VERSION_WITHOUT_EQ_GAIN = 1;
constexpr int32_t PELMO_OUTPUT_CHANNEL_VERSION = 2;
using MokDeviceCodes::DELETE_PRESET_TIMEOUT_MS;
using SettingsFileAlerts::LIBRARY_CORRUPT;
using SettingsFileAlerts::SETTINGS_CORRUPT;

// Hundredths of a Hz: a Rav input takes the first six.
constexpr std::array<uint32_t, RavProcObjs::OUTPUT_EQ_BANDS> RAV_EQ_FREQUENCIES = {6350,   12500,  25000,  50000,
                                                                                   100000, 200000, 400000, 800000};
// In hundredths of a Hz as well: 3175 is 31.75 Hz and 400000 is 4 kHz. The position is the band
// number, and a list with too few entries would still compile and leave its last bands at 0.
constexpr std::array<uint32_t, JuxProcObjs::INPUT_EQ_BANDS> JUX_INPUT_EQ_FREQUENCIES = {3175,  6250,   12500,  25000,
                                                                                        50000, 100000, 200000, 400000};
constexpr std::array<uint32_t, JuxProcObjs::OUTPUT_EQ_BANDS> JUX_OUTPUT_EQ_FREQUENCIES = {
    3175, 4375, 6250, 8750, 12500, 17500, 25000, 35000, 50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};

// The blocks both foreign images share, at their defaults; band frequencies by side.
template <typename TImage, typename TInputFrequencies, typename TOutputFrequencies>
void vSetScratchDefaults(TImage& cImage, const TInputFrequencies& aulInput, const TOutputFrequencies& aulOutput)
{
    for (auto& cGain : cImage.m_acChannelGain)
        cGain.vSetDefaults();
    for (auto& cDelay : cImage.m_acDelay)
        cDelay.vSetDefaults();
    for (auto& acBands : cImage.m_acDEQ)
        for (CDEQObj& cBand : acBands)
        {
            cBand.vSetDefaults();
            // Works on the defaults just set, so it has to follow vSetDefaults and run once for
            // each reset. The compressors and limiters below are treated the same way.
            cBand.vApplyLevelOffset(CMokDevice::MAX_LEVEL);
        }
    for (uint32_t ulInput = 0; ulInput < TImage::NUM_INPUTS; ++ulInput)
    {
        // The band count of the image sets the limit, not the length of the table, so a table may
        // be longer than needed but not shorter.
        for (uint32_t ulBand = 0; ulBand < TImage::INPUT_EQ_BANDS; ++ulBand)
            cImage.m_acInputEQ[ulInput][ulBand].vSetDefaultsAtFrequency(aulInput[ulBand]);
        cImage.m_acInputFilter[ulInput].vSetDefaults();
        // The general defaults go in first and the high-pass ones on top; in the other order the
        // general ones could overwrite them.
        cImage.m_acInputFilter[ulInput].vSetHighPassDefaults();
        cImage.m_acCompressor[ulInput].vSetDefaults();
        cImage.m_acCompressor[ulInput].vApplyLevelOffset(CMokDevice::MAX_LEVEL);
    }
    for (uint32_t ulOutput = 0; ulOutput < TImage::NUM_OUTPUTS; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < TImage::OUTPUT_EQ_BANDS; ++ulBand)
            cImage.m_acOutputEQ[ulOutput][ulBand].vSetDefaultsAtFrequency(aulOutput[ulBand]);
        cImage.m_acHighPass[ulOutput].vSetDefaults();
        cImage.m_acHighPass[ulOutput].vSetHighPassDefaults();
        cImage.m_acLowPass[ulOutput].vSetDefaults();
        cImage.m_acLowPass[ulOutput].vSetLowPassDefaults();
        cImage.m_acLimiter[ulOutput].vSetDefaults();
        cImage.m_acLimiter[ulOutput].vApplyLevelOffset(CMokDevice::MAX_LEVEL);
    }
    // Leaves all crossings alike. vSetJuxScratch mutes some of them afterwards, so it must call
    // this function first.
    for (auto& acRow : cImage.m_acMatrixGain)
        for (CGainObj& cGain : acRow)
            cGain.vSetDefaults();
}

// Gives the reader a complete image to write over, so a value that the file does not supply is a
// default and not leftover memory.
void vSetRavScratch(RavProcObjs& cImage, RavDeviceMemoryInfo& cInfo)
{
    vSetScratchDefaults(cImage, RAV_EQ_FREQUENCIES, RAV_EQ_FREQUENCIES);
    cInfo = RavDeviceMemoryInfo{};
    vCopyTextField(cInfo.ucName, RavDeviceMemoryInfo::NAME_BYTES, "Name");
}

// bLettered changes the names of inputs and outputs alike, although its caller passes
// bHasLetteredOutputs.
void vSetJuxScratch(JuxProcObjs& cImage, JuxDeviceMemoryInfo& cInfo, bool bLettered)
{
    vSetScratchDefaults(cImage, JUX_INPUT_EQ_FREQUENCIES, JUX_OUTPUT_EQ_FREQUENCIES);
    for (CGainObj& cGain : cImage.m_acOutputGain2)
        cGain.vSetDefaults();
    // Only input n feeds output n.
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            if (ulInput != ulOutput)
                cImage.m_acMatrixGain[ulInput][ulOutput].pcSetParameter(cMute, false);
    // No crossing is spared here, unlike in the matrix above: each network feed starts muted.
    for (auto& acRow : cImage.m_acNetworkMatrixGain)
        for (CGainObj& cGain : acRow)
        {
            cGain.vSetDefaults();
            cGain.pcSetParameter(cMute, false);
        }
    cInfo = JuxDeviceMemoryInfo{};
    cInfo.ulSampleRate = 96000;
    for (uint32_t ulChannel = 0; ulChannel < JuxDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
    {
        // Channels list the inputs first and the numbering starts again at the outputs. For number
        // 2 the link mask is 0x04, the channel's own bit, and the name ends in "3", or in "C" when
        // lettered. An eight-bit mask has room for eight channels a side.
        const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - JuxProcObjs::NUM_INPUTS;
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << ulNumber);
        const std::string strNumber =
            bLettered ? std::string(1, static_cast<char>('A' + ulNumber)) : std::to_string(ulNumber + 1);
        vCopyTextField(cInfo.ucChannelNames[ulChannel], JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                       (bInput ? "Input " : "Output ") + strNumber);
    }
    vCopyTextField(cInfo.ucName, JuxDeviceMemoryInfo::NAME_BYTES, "Name");
}

// Shared by the preset and library imports, so both read a preset's records in the same way.
bool bReadRavSettings(CXPArchive& cArchive, RavDeviceMemoryInfo& cInfo, RavProcObjs& cImage)
{
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseRavDeviceMemoryInfo);
}
} // namespace

// The reset must come first: it provides whatever the Rav settings do not, and run later it would
// wipe out what was converted. The targets may be scratch objects, as in the preset import, or
// live slots, for which the library import holds the lock.
void CMokDevice::vTakeRavPreset(MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo, const RavProcObjs& cRav,
                                const RavDeviceMemoryInfo& cRavInfo) const
{
    vResetToDefaults(cImage, cInfo, "Name");
    vTakeRavImage(cImage, cRav);
    vTakeRavHeader(cInfo, cRavInfo);
    cInfo.ulSampleRate = cRavInfo.ulSampleRate;
    cInfo.ucRoutingMode = cRavInfo.ucRoutingMode;
}

void CMokDevice::vImportRavPresetFile(const std::wstring& strPath)
{
    auto pcRav = std::make_unique<RavProcObjs>();
    RavDeviceMemoryInfo cRavInfo{};
    vSetRavScratch(*pcRav, cRavInfo);
    {
        CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
        // The tests run from left to right and stop at the first failure, so bIsValid judges only
        // an image that was read completely. The block around them closes the archive before the
        // conversion begins.
        if (!cArchive.bIsGood() || !bReadRavSettings(cArchive, cRavInfo, *pcRav) || !pcRav->bIsValid())
        {
            bShowMessageBox(SETTINGS_CORRUPT, 0);
            return;
        }
    }
    auto pcImage = std::make_unique<MokProcObjs>();
    // Starts from the current info, so a field that neither the reset nor the conversion sets
    // keeps its present value.
    MokDeviceMemoryInfo cInfo = m_cMemoryInfo;
    vTakeRavPreset(*pcImage, cInfo, *pcRav, cRavInfo);
    vLoadCurrentSettings(cInfo, *pcImage);
}

void CMokDevice::vImportPelmoPresetFile(const std::wstring& strPath)
{
    auto pcJux = std::make_unique<JuxProcObjs>();
    JuxDeviceMemoryInfo cJuxInfo{};
    vSetJuxScratch(*pcJux, cJuxInfo, bHasLetteredOutputs());
    {
        CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
        // The info record comes before the image record in the file, and the second is not tried
        // when the first fails.
        if (!cArchive.bIsGood() ||
            !bReadKnownRecord(cArchive, [&] { vSerialiseJuxDeviceMemoryInfo(cJuxInfo, cArchive); }) ||
            !bReadKnownRecord(cArchive, [&] { pcJux->vSerialise(cArchive); }) || !pcJux->bIsValid())
        {
            bShowMessageBox(SETTINGS_CORRUPT, 0);
            return;
        }
    }
    auto pcImage = std::make_unique<MokProcObjs>();
    MokDeviceMemoryInfo cInfo = m_cMemoryInfo;
    vResetToDefaults(*pcImage, cInfo, "Name");
    // Blocks that only a Mok image has are not visited, so they stay at the defaults set just
    // above.
    MokJuxChannels::vForEachSharedBlock(*pcImage, *pcJux, [](auto& cTo, const auto& cFrom) { cTo = cFrom; });
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        // The channel numbers of the two families differ, so names and link masks must be fetched
        // through this mapping and not by the Mok number.
        const uint32_t ulJux = MokJuxChannels::ulJuxChannel(ulChannel);
        // The length is that of the Mok field, so the Jux field must be at least as long. The same
        // holds for the preset name below.
        std::memcpy(cInfo.ucChannelNames[ulChannel], cJuxInfo.ucChannelNames[ulJux],
                    MokDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        // Taken over whole at first. Input masks are then cut to the inputs that exist here: if
        // NUM_INPUTS were 2, a mask of 0x0B would become 0x03. Output masks stay as they were
        // read.
        cInfo.ucLinkMasks[ulChannel] = cJuxInfo.ucLinkMasks[ulJux];
    }
    // A Jux input may be linked with inputs a Mok unit does not have.
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        cInfo.ucLinkMasks[ulInput] = static_cast<uint8_t>(cInfo.ucLinkMasks[ulInput] & ((1u << NUM_INPUTS) - 1));
    std::memcpy(cInfo.cName, cJuxInfo.ucName, MokDeviceMemoryInfo::NAME_BYTES);
    vLoadCurrentSettings(cInfo, *pcImage);
}

// Works in two stages: the whole file is read and checked in scratch memory, then the slots are
// converted under the lock. Each false return happens in the first stage, before any preset or
// counter of the device is changed.
bool CMokDevice::bImportRavLibraryFile(const std::wstring& strPath)
{
    std::array<uint8_t, NUM_PRESETS> abStored{};
    std::array<RavDeviceMemoryInfo, RAV_LIBRARY_SLOTS> acRavInfo{};
    // One image for each slot, because no preset may reach the device until the last one has been
    // read. They are kept on the heap, as a full set would be a heavy load for the stack.
    auto pcRav = std::make_unique<std::array<RavProcObjs, RAV_LIBRARY_SLOTS>>();
    {
        CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
        int32_t lVersion = 0;
        // First and last accepted version are the same, so version 1 alone is read.
        if (!SettingsFileAlerts::bReadLibraryVersion(cArchive, lVersion) ||
            !SettingsFileAlerts::bReadsVersion(lVersion, RAV_LIBRARY_VERSION, RAV_LIBRARY_VERSION))
            return false;
        // One byte for each slot, nonzero when a preset is stored there. They are needed before
        // the presets because they decide which of them must pass bIsValid.
        if (!cArchive.bReadBytes(abStored.data(), abStored.size()))
        {
            bShowMessageBox(LIBRARY_CORRUPT, 0);
            return false;
        }
        // The two flags differ on purpose. A failed read clears bGood and ends the loop, since the
        // place of the next slot is then unknown. A preset that reads well but holds invalid
        // values only sets bBroken, so the loop goes on and reports later ones too.
        bool bGood = true;
        bool bBroken = false;
        // Each slot starts where the one before it left off, as a single scratch read through would.
        RavProcObjs* pcPrevious = nullptr;
        RavDeviceMemoryInfo* pcPreviousInfo = nullptr;
        for (uint32_t ulSlot = 0; bGood && ulSlot < RAV_LIBRARY_SLOTS; ++ulSlot)
        {
            RavProcObjs& cSlot = (*pcRav)[ulSlot];
            // Only the first slot starts from the defaults. A value missing in slot 5 therefore
            // takes what slot 4 ended up with, whether or not slot 4 is stored.
            if (pcPrevious == nullptr)
                vSetRavScratch(cSlot, acRavInfo[ulSlot]);
            else
            {
                cSlot = *pcPrevious;
                acRavInfo[ulSlot] = *pcPreviousInfo;
            }
            bGood = bReadRavSettings(cArchive, acRavInfo[ulSlot], cSlot);
            // Every broken preset is named once.
            if (!bGood || (abStored[ulSlot] != 0 && !cSlot.bIsValid()))
            {
                bShowMessageBox(LIBRARY_CORRUPT, 0);
                bBroken = true;
            }
            pcPrevious = &cSlot;
            pcPreviousInfo = &acRavInfo[ulSlot];
        }
        // No message here, because the loop has already shown one for each broken slot.
        if (bBroken)
            return false;
    }
    const uint32_t ulCount = ulCountLibraryPresets(abStored, RAV_LIBRARY_SLOTS);
    if (ulCount == 0)
        return false;
    {
        CDeviceLock cLock(m_cMutex);
        // Reset before the callback below starts adding its steps.
        m_ulLoadStepsDone = 0;
        m_ulLoadSteps = 0;
        vTakeLibraryPresets(m_abPresetValid, abStored, RAV_LIBRARY_SLOTS, DELETE_PRESET_TIMEOUT_MS,
                            [&](uint32_t ulSlot, bool bStored)
                            {
                                // A preset not stored was read unchecked.
                                (*pcRav)[ulSlot].vHoldToRanges();
                                // Writes straight into the live slots, which the lock held here
                                // allows. Slots that are not stored are converted as well, but
                                // they are neither queued nor counted.
                                vTakeRavPreset(m_cPresetImages[ulSlot], m_acPresetMemoryInfo[ulSlot], (*pcRav)[ulSlot],
                                               acRavInfo[ulSlot]);
                                if (!bStored)
                                    return;
                                // Slot 0 goes out as set 1, because set 0 is the current settings.
                                vQueueSettingsSet(ulSlot + 1);
                                // Only the sections are counted, without the FIR steps that
                                // bReadLibraryFile adds.
                                m_ulLoadSteps += NUM_SECTIONS;
                            });
    }
    vRedrawWholePanel();
    return true;
}

// Holds what the output channel imports have in common, while fnRead knows the layout of one
// format. fnRead returns nothing: it works on a copy of the channel's blocks, and the state of the
// archive afterwards decides whether that copy is used.
void CMokDevice::vImportOutputChannelFile(
    uint32_t ulChannel, const std::wstring& strPath, int32_t lFirstVersion, int32_t lLastVersion,
    const std::function<void(CXPArchive&, MokSettingsFiles::OutputChannel&)>& fnRead)
{
    const auto pcBlocks = pcTakeOutputBlocks(ulChannel);
    if (!pcBlocks)
        return;
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    const bool bVersion = cArchive.bRead(lVersion);
    // The version is judged only if it could be read. Otherwise the file counts as corrupt below,
    // not as one of an unknown version.
    if (bVersion && !SettingsFileAlerts::bReadsVersion(lVersion, lFirstVersion, lLastVersion))
        return;
    fnRead(cArchive, *pcBlocks);
    // Tested after fnRead, so this one check covers all the reads made in it. The partly filled
    // copy is then dropped and the channel keeps its blocks.
    if (!bVersion || !cArchive.bIsGood())
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        vRedrawWholePanel();
        return;
    }
    // Values out of range are pulled back here, where the preset imports refuse the file. It must
    // happen before the blocks are given to the linked outputs.
    pcBlocks->vHoldToRanges();
    vGiveOutputToLinked(ulChannel, *pcBlocks);
    vRedrawWholePanel();
}

void CMokDevice::vImportRavOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    vImportOutputChannelFile(ulChannel, strPath, RAV_OUTPUT_CHANNEL_VERSION, RAV_OUTPUT_CHANNEL_VERSION,
                             [](CXPArchive& cArchive, MokSettingsFiles::OutputChannel& cBlocks)
                             {
                                 // The calls follow the order of the blocks in the file. Nothing
                                 // in the data marks a block, so moving a call would fill the
                                 // wrong one.
                                 cBlocks.cGain.vSerialise(cArchive);
                                 cBlocks.cDelay.vSerialise(cArchive);
                                 cBlocks.cLimiter.vSerialise(cArchive);
                                 // Bands beyond the Rav count take nothing from the file and are
                                 // set to defaults, so they do not keep the channel's former EQ.
                                 for (uint32_t ulBand = 0; ulBand < MokProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
                                     if (ulBand < RavProcObjs::OUTPUT_EQ_BANDS)
                                         cBlocks.acEQ[ulBand].vSerialise(cArchive);
                                     else
                                         cBlocks.acEQ[ulBand].vSetDefaults();
                                 cBlocks.cHighPass.vSerialise(cArchive);
                                 cBlocks.cLowPass.vSerialise(cArchive);
                             });
}

// Both versions go through the same reader; the number in the file serves only for the range
// check, and the blocks are read with 0 as their version in either case.
void CMokDevice::vImportPelmoOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    // The blocks lie as in a Mok file without FIR data; the EQ gain of version 2 that follows is not read.
    vImportOutputChannelFile(
        ulChannel, strPath, PELMO_OUTPUT_CHANNEL_VERSION_WITHOUT_EQ_GAIN, PELMO_OUTPUT_CHANNEL_VERSION,
        [](CXPArchive& cArchive, MokSettingsFiles::OutputChannel& cBlocks) { cBlocks.vSerialise(cArchive, 0); });
}
