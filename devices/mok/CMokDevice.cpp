#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/ModelDefaults.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/ProcessorSettings.h"
#include "devices/ProcessorSysMonTile.h"
#include "devices/RackLogos.h"
#include "panels/mok/CMokControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t METER_FLOOR = -6000;

constexpr std::array<uint32_t, MokProcObjs::INPUT_EQ_BANDS> INPUT_EQ_FREQUENCIES = {3175,  6250,   12500,  25000,
                                                                                    50000, 100000, 200000, 400000};
constexpr std::array<uint32_t, MokProcObjs::OUTPUT_EQ_BANDS> OUTPUT_EQ_FREQUENCIES = {
    3175, 4375, 6250, 8750, 12500, 17500, 25000, 35000, 50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};

const char* pchLogoName(const CDevice& cDevice)
{
    using enum ERackBrand;
    const char* pchLogo = pchBrandLogo(cDevice, {QOV, BRELLIN, OSKER, NUV, TANDREL, FUM, DRU, PILSK, GRAVEN, OSSIN});
    return pchLogo != nullptr ? pchLogo : "KobLogoRack";
}

// What every device of a model starts from.
struct CMokDefaults
{
    MokProcObjs cImage;
    std::array<MokDeviceMemoryInfo, CMokDevice::NUM_PRESETS> acPresetInfo{};
};
} // namespace

template class CDSPFamilyDevice<CMokDevice, CMokControlPanel, MokDeviceInfo>;

CMokDevice::CMokDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress), m_cLogo(pchLogoName(*this))
{
    // The current settings and every preset start from the model's default image.
    const std::shared_ptr<const CMokDefaults> pcDefaults = pcModelDefaults<CMokDefaults>(
        ulDeviceType,
        [this](CMokDefaults& cDefaults)
        {
            vResetImage(cDefaults.cImage);
            vDefaultPresetMemoryInfo(cDefaults.acPresetInfo, NUM_PRESETS, &MokDeviceMemoryInfo::cName,
                                     [this](MokDeviceMemoryInfo& cInfo, const std::string& strName)
                                     { vResetMemoryInfo(cInfo, strName); });
        });
    m_cCurrentProcObjs = pcDefaults->cImage;
    m_cPresetImages.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cImage), NUM_PRESETS);
    m_acPresetMemoryInfo.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acPresetInfo));
    vResetMemoryInfo(m_cCurrentMemoryInfo, "Current Settings");
    m_pcWarningIcon = pcSharedWarningIcon();
}

CMokDevice::~CMokDevice() = default;

void CMokDevice::vResetToDefaults(MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo, const std::string& strName) const
{
    vResetImage(cImage);
    vResetMemoryInfo(cInfo, strName);
}

void CMokDevice::vResetImage(MokProcObjs& cImage) const
{
    CControlMessage cMeterFloor;
    cMeterFloor.m_lValue2 = METER_FLOOR;
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        cImage.m_acChannelGain[ulChannel].vSetDefaults();
        cImage.m_acDelay[ulChannel].vSetDefaults();
        cImage.m_acLevelMeter[ulChannel].pcSetParameter(cMeterFloor, false);
    }
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < MokProcObjs::INPUT_EQ_BANDS; ++ulBand)
            cImage.m_acInputEQ[ulInput][ulBand].vSetDefaultsAtFrequency(ulGetDefaultBandFrequency(true, ulBand));
        // The whole block first, so that a reset leaves no lock or gain of the old settings behind.
        cImage.m_acInputFilter[ulInput].vSetDefaults();
        cImage.m_acInputFilter[ulInput].vSetHighPassDefaults();
        for (CDEQObj& cBand : cImage.m_acDEQ[ulInput])
        {
            cBand.vSetDefaults();
            cBand.vApplyLevelOffset(MAX_LEVEL);
        }
        cImage.m_acGEQ[ulInput].vSetDefaults();
        cImage.m_acCompressor[ulInput].vSetDefaults();
        cImage.m_acCompressorMeter[ulInput].pcSetParameter(cMeterFloor, false);
        cImage.m_acCompressor[ulInput].vApplyLevelOffset(MAX_LEVEL);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < MokProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
            cImage.m_acOutputEQ[ulOutput][ulBand].vSetDefaultsAtFrequency(ulGetDefaultBandFrequency(false, ulBand));
        cImage.m_acHighPass[ulOutput].vSetDefaults();
        cImage.m_acHighPass[ulOutput].vSetHighPassDefaults();
        cImage.m_acLowPass[ulOutput].vSetDefaults();
        cImage.m_acLowPass[ulOutput].vSetLowPassDefaults();
        cImage.m_acLimiter[ulOutput].vSetDefaults();
        cImage.m_acLimiter[ulOutput].vApplyLevelOffset(MAX_LEVEL);
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        {
            CGainObj& cCrosspoint = cImage.m_acMatrixGain[ulInput][ulOutput];
            cCrosspoint.vSetDefaults();
            if ((ulInput + ulOutput) % 2 == 1)
                cCrosspoint.pcSetParameter(cMute, false);
        }
        cImage.m_alFIRCoefficients[ulOutput].fill(0);
        cImage.m_astrFIRNames[ulOutput] = CXPString();
    }
}

void CMokDevice::vResetMemoryInfo(MokDeviceMemoryInfo& cInfo, const std::string& strName) const
{
    cInfo.ulSampleRate = MokDeviceInfo::DEFAULT_SAMPLE_RATE;
    cInfo.ulFIRConfigFlags = 0;
    cInfo.ucRoutingMode = 0;
    cInfo.ucFIRMode = 0;
    cInfo.ucFIRUsedChannels = 0;
    std::fill(std::begin(cInfo.sFIRDelayCompensation), std::end(cInfo.sFIRDelayCompensation), 0);
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < NUM_INPUTS;
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - NUM_INPUTS;
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << ulNumber);
        std::string strChannel;
        if (bInput)
            strChannel = std::string("Input ") + static_cast<char>('A' + ulNumber);
        else if (bHasLetteredOutputs())
            strChannel = std::string("Output ") + static_cast<char>('A' + ulNumber);
        else
            strChannel = "Output " + std::to_string(ulNumber + 1);
        vCopyTextField(cInfo.cChannelNames[ulChannel], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES, strChannel);
    }
    vCopyTextField(cInfo.cName, MokDeviceMemoryInfo::NAME_BYTES, strName);
}

uint32_t CMokDevice::ulGetDefaultBandFrequency(bool bInput, uint32_t ulBand)
{
    return bInput ? INPUT_EQ_FREQUENCIES.at(ulBand) : OUTPUT_EQ_FREQUENCIES.at(ulBand);
}

void CMokDevice::vClearBypassAllEQ()
{
    m_aucBypassAllEQ.fill(0);
    m_aulBypassAllEQMasks.fill(0);
}

uint32_t CMokDevice::ulGetNumInputs()
{
    return eGetDeviceFamily(m_ulDeviceType) == EDeviceFamily::Mok ? NUM_INPUTS : 0;
}

uint32_t CMokDevice::ulGetNumOutputs()
{
    return eGetDeviceFamily(m_ulDeviceType) == EDeviceFamily::Mok ? NUM_OUTPUTS : 0;
}

void CMokDevice::vReflectOnNewPanel(CMokControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
}

bool CMokDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_MOK);
}

uint32_t CMokDevice::ulGetCurrentPreset()
{
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

const MokProcObjs& CMokDevice::cGetImage(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cCurrentProcObjs : m_cPresetImages.at(ulPreset - 1);
}

const MokDeviceMemoryInfo& CMokDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cCurrentMemoryInfo : m_acPresetMemoryInfo.at(ulPreset - 1);
}

void CMokDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    vSerialiseProcessorDocument(*this, cArchive, NUM_PRESETS, vSerialiseMokDeviceInfo, vSerialiseMokDeviceMemoryInfo);
    vRefreshEditorGraphs();
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vSetPage(CMokControlPanel::PAGE_MAIN); });
}

std::unique_ptr<CSnapshotEntry> CMokDevice::pcCreateSnapshot()
{
    return pcCreateProcessorSnapshot(*this, vSerialiseMokDeviceMemoryInfo);
}

void CMokDevice::vRecallSnapshot(const CSnapshotEntry& cEntry)
{
    {
        // Read whole into a copy first, under the mutex the unit's reports take: a damaged entry changes nothing
        // and sends nothing.
        CDeviceLock cLock(m_cMutex);
        MokDeviceMemoryInfo cMemoryInfo;
        auto pcImage = std::make_unique<MokProcObjs>();
        if (!bReadProcessorSnapshot(*this, cEntry, vSerialiseMokDeviceMemoryInfo, cMemoryInfo, *pcImage))
            return;
        m_cCurrentMemoryInfo = cMemoryInfo;
        m_cCurrentProcObjs = *pcImage;
        vClearBypassAllEQ();
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
