#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FixedField.h"
#include "devices/ModelDefaults.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/ProcessorSettings.h"
#include "devices/SettingsSetArchive.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxSections.h"
#include "panels/jux/CJuxControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t DOCUMENT_VERSION = 1;
constexpr int32_t METER_FLOOR = -6000;

constexpr std::array<uint32_t, JuxProcObjs::INPUT_EQ_BANDS> INPUT_EQ_FREQUENCIES = {3175,  6250,   12500,  25000,
                                                                                    50000, 100000, 200000, 400000};
constexpr std::array<uint32_t, JuxProcObjs::OUTPUT_EQ_BANDS> OUTPUT_EQ_FREQUENCIES = {
    3175, 4375, 6250, 8750, 12500, 17500, 25000, 35000, 50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};

// Inputs, outputs, network inputs and outputs of a model.
struct CJuxModel
{
    uint32_t m_ulInputs = 0;
    uint32_t m_ulOutputs = 0;
    uint32_t m_ulNetworkChannels = 0;
};

CJuxModel cModelOf(uint32_t ulDeviceType)
{
    if (eGetDeviceFamily(ulDeviceType) != EDeviceFamily::Jux)
        return {};
    if (ulDeviceType == 508)
        return {8, 8, 0};
    if (ulDeviceType == 501 || ulDeviceType == 506)
        return {8, 8, 8};
    return {4, 8, 8};
}

// What every device of a model starts from.
struct CJuxDefaults
{
    JuxProcObjs cImage;
    std::array<JuxDeviceMemoryInfo, CJuxDevice::NUM_PRESETS> acPresetInfo{};
};
} // namespace

template class CDSPFamilyDevice<CJuxDevice, CJuxControlPanel, JuxDeviceInfo>;

CJuxDevice::CJuxDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress),
      m_cLogo(bIsQovDevice()   ? "QovLogoSmall"
              : bIsNuvDevice() ? "NuvLogoRack"
                               : "KobLogoRack")
{
    // The current settings and every preset start from the model's default image.
    const std::shared_ptr<const CJuxDefaults> pcDefaults = pcModelDefaults<CJuxDefaults>(
        ulDeviceType,
        [this](CJuxDefaults& cDefaults)
        {
            vSetDefaultImage(cDefaults.cImage);
            vDefaultPresetMemoryInfo(cDefaults.acPresetInfo, NUM_PRESETS, &JuxDeviceMemoryInfo::ucName,
                                     [this](JuxDeviceMemoryInfo& cInfo, const std::string& strName)
                                     { vSetDefaultMemoryInfo(cInfo, strName); });
        });
    m_cProcObjs = pcDefaults->cImage;
    m_cPresetImages.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cImage), NUM_PRESETS);
    m_cPresetMemoryInfo.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acPresetInfo));
    vSetDefaultMemoryInfo(m_cMemoryInfo, "Current Settings");
    vSetDefaultNetworkChannelNames();
    m_pcWarningIcon = pcSharedWarningIcon();
}

CJuxDevice::~CJuxDevice() = default;

void CJuxDevice::vSetDefaultSettings(JuxProcObjs& cProcObjs, JuxDeviceMemoryInfo& cMemoryInfo,
                                     const std::string& strName) const
{
    vSetDefaultImage(cProcObjs);
    vSetDefaultMemoryInfo(cMemoryInfo, strName);
}

void CJuxDevice::vSetDefaultImage(JuxProcObjs& cProcObjs) const
{
    CControlMessage cMeterFloor;
    cMeterFloor.m_lValue2 = METER_FLOOR;
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        cProcObjs.m_acChannelGain[ulChannel].vSetDefaults();
        cProcObjs.m_acDelay[ulChannel].vSetDefaults();
        cProcObjs.m_acLevelMeter[ulChannel].pcSetParameter(cMeterFloor, false);
    }
    for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < JuxProcObjs::INPUT_EQ_BANDS; ++ulBand)
            cProcObjs.m_acInputEQ[ulInput][ulBand].vSetDefaultsAtFrequency(INPUT_EQ_FREQUENCIES[ulBand]);
        // The whole block first, so that a reset leaves no lock of the old settings behind.
        cProcObjs.m_acInputFilter[ulInput].vSetDefaults();
        cProcObjs.m_acInputFilter[ulInput].vSetHighPassDefaults();
        for (CDEQObj& cBand : cProcObjs.m_acDEQ[ulInput])
        {
            cBand.vSetDefaults();
            cBand.vApplyLevelOffset(JuxCodes::LEVEL_OFFSET);
        }
        cProcObjs.m_acCompressor[ulInput].vSetDefaults();
        cProcObjs.m_acCompressorMeter[ulInput].pcSetParameter(cMeterFloor, false);
        cProcObjs.m_acCompressor[ulInput].vApplyLevelOffset(JuxCodes::LEVEL_OFFSET);
    }
    for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < JuxProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
            cProcObjs.m_acOutputEQ[ulOutput][ulBand].vSetDefaultsAtFrequency(OUTPUT_EQ_FREQUENCIES[ulBand]);
        cProcObjs.m_acHighPass[ulOutput].vSetDefaults();
        cProcObjs.m_acHighPass[ulOutput].vSetHighPassDefaults();
        cProcObjs.m_acLowPass[ulOutput].vSetDefaults();
        cProcObjs.m_acLowPass[ulOutput].vSetLowPassDefaults();
        cProcObjs.m_acLimiter[ulOutput].vSetDefaults();
        cProcObjs.m_acLimiter[ulOutput].vApplyLevelOffset(
            ulOutput < 4 && bHasLetteredOutputs() ? JuxCodes::LETTERED_LIMITER_OFFSET : JuxCodes::LEVEL_OFFSET);
        cProcObjs.m_acOutputGain2[ulOutput].vSetDefaults();
        for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
        {
            for (CGainObj* pcCrosspoint :
                 {&cProcObjs.m_acMatrixGain[ulInput][ulOutput], &cProcObjs.m_acNetworkMatrixGain[ulInput][ulOutput]})
            {
                pcCrosspoint->vSetDefaults();
                if (ulInput != ulOutput)
                    pcCrosspoint->pcSetParameter(cMute, false);
            }
        }
    }
}

void CJuxDevice::vSetDefaultMemoryInfo(JuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const
{
    cMemoryInfo.ucRoutingMode = 0;
    cMemoryInfo.ulSampleRate = JuxDeviceInfo::DEFAULT_SAMPLE_RATE;
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        const auto ucMask = static_cast<uint8_t>(1u << (ulChannel % 8));
        cMemoryInfo.ucLinkMasks[ulChannel] = ucMask;
        cMemoryInfo.ucMasks2[ulChannel] = ucMask;
        cMemoryInfo.ucMasks3[ulChannel] = ucMask;
        const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - JuxProcObjs::NUM_INPUTS;
        const std::string strChannel =
            std::string(bInput ? "Input " : "Output ") +
            (bHasLetteredOutputs() ? std::string(1, static_cast<char>('A' + ulNumber)) : std::to_string(ulNumber + 1));
        vCopyField(cMemoryInfo.ucChannelNames[ulChannel], JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES, strChannel);
    }
    vCopyField(cMemoryInfo.ucName, JuxDeviceMemoryInfo::NAME_BYTES, strName);
}

void CJuxDevice::vSetDefaultNetworkChannelNames()
{
    for (uint32_t ulName = 0; ulName < NUM_NETWORK_NAMES; ++ulName)
    {
        m_strNetworkInputNames[ulName] = "Dante In " + std::to_string(ulName + 1);
        m_strNetworkOutputNames[ulName] = "Dante Out " + std::to_string(ulName + 1);
    }
}

uint32_t CJuxDevice::ulGetInputBandFrequency(uint32_t ulBand)
{
    return INPUT_EQ_FREQUENCIES.at(ulBand);
}

uint32_t CJuxDevice::ulGetOutputBandFrequency(uint32_t ulBand)
{
    return OUTPUT_EQ_FREQUENCIES.at(ulBand);
}

uint32_t CJuxDevice::ulGetNumNetworkInputs()
{
    return cModelOf(m_ulDeviceType).m_ulNetworkChannels;
}

uint32_t CJuxDevice::ulGetNumNetworkOutputs()
{
    return cModelOf(m_ulDeviceType).m_ulNetworkChannels;
}

uint32_t CJuxDevice::ulGetNumInputs()
{
    return cModelOf(m_ulDeviceType).m_ulInputs;
}

uint32_t CJuxDevice::ulGetNumOutputs()
{
    return cModelOf(m_ulDeviceType).m_ulOutputs;
}

void CJuxDevice::vReflectOnNewPanel(CJuxControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
}

bool CJuxDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_PELMO);
}

const JuxProcObjs& CJuxDevice::cGetImage(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cProcObjs : m_cPresetImages.at(ulPreset - 1);
}

const JuxDeviceMemoryInfo& CJuxDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cMemoryInfo : m_cPresetMemoryInfo.at(ulPreset - 1);
}

void CJuxDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    uint32_t ulVersion = DOCUMENT_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsStoring() || ulVersion == DOCUMENT_VERSION)
    {
        vSerialiseJuxDeviceInfo(m_cDeviceInfo, cArchive);
        if (cArchive.bIsLoading() && cArchive.bIsGood())
            std::memcpy(m_cMACAddress.data(), m_cDeviceInfo.ucMAC, m_cMACAddress.size());
        m_cProcObjs.vSerialise(cArchive);
        vSerialiseJuxDeviceMemoryInfo(m_cMemoryInfo, cArchive);
        SettingsSetArchive::vSerialiseStoredPresets(cArchive, m_cPresetImages, m_cPresetMemoryInfo, m_bPresetPresent,
                                                    NUM_PRESETS, vSerialiseJuxDeviceMemoryInfo);
    }
    if (!cArchive.bIsLoading())
        return;
    const uint32_t ulPage = bHasLetteredOutputs() ? CJuxControlPanel::PAGE_MIXER : CJuxControlPanel::PAGE_INPUTS;
    vRunOnBuiltPanel([ulPage](CJuxControlPanel& cPanel) { cPanel.vSetPage(ulPage); });
}

std::unique_ptr<CSnapshotEntry> CJuxDevice::pcCreateSnapshot()
{
    return SettingsSetArchive::pcCreateSnapshot(m_ulDeviceID, m_cProcObjs, m_cMemoryInfo,
                                                vSerialiseJuxDeviceMemoryInfo);
}

void CJuxDevice::vRecallSnapshot(const CSnapshotEntry& cEntry)
{
    {
        // Read whole into a copy first, under the mutex the unit's reports take: a damaged entry changes nothing
        // and sends nothing.
        CDeviceLock cLock(m_cMutex);
        JuxDeviceMemoryInfo cMemoryInfo = m_cMemoryInfo;
        auto pcProcObjs = std::make_unique<JuxProcObjs>(m_cProcObjs);
        if (!SettingsSetArchive::bReadSnapshot(cEntry, *pcProcObjs, cMemoryInfo, vSerialiseJuxDeviceMemoryInfo))
            return;
        m_cMemoryInfo = cMemoryInfo;
        m_cProcObjs = *pcProcObjs;
        m_bEQBypassAll.fill(0);
        m_ulEQBypassSaved.fill(0);
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CJuxDevice::vQueueSettingsSet(uint32_t ulPreset)
{
    vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, SECTION_MEMORY_INFO));
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, ulSection));
}

std::unique_ptr<CCommsMessage> CJuxDevice::pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const
{
    if (ulPreset > NUM_PRESETS || (ulSection >= NUM_SECTIONS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const JuxProcObjs& cImage = cGetImage(ulPreset);
    return pcBuildSettingsSetMessage(
        ulPreset, ulSection, SECTION_MEMORY_INFO, cGetMemoryInfo(ulPreset), ulJuxSectionBytes(ulSection),
        [&cImage, ulSection](auto fnBlock) { vWalkJuxSection(cImage, ulSection, fnBlock); }, SECTION_TIMEOUT_MS);
}
