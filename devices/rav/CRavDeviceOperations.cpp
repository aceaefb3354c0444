#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "panels/rav/CRavControlPanel.h"

#include <cstring>

namespace
{
constexpr int32_t CURRENT_PRESET_DISPLAY = 30;
constexpr uint32_t REQUEST_TIMEOUT_MS = 50;
constexpr uint32_t GAINS_REPORT_HEADER_WORD = 44;

constexpr std::array<uint32_t, 6> INPUT_EQ_FREQUENCIES = {6350, 12500, 25000, 50000, 100000, 200000};
constexpr std::array<uint32_t, 8> OUTPUT_EQ_FREQUENCIES = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};

void vAppendWord(std::vector<uint8_t>& vecBytes, uint32_t ulWord)
{
    const size_t ulOffset = vecBytes.size();
    vecBytes.resize(ulOffset + 4);
    std::memcpy(vecBytes.data() + ulOffset, &ulWord, 4);
}
} // namespace

void CRavDevice::vSetPresetModified(uint32_t ulModified)
{
    uint8_t& ucCurrentPreset = m_cDeviceInfo.ucCurrentPreset;
    if (ulModified == 0)
    {
        ucCurrentPreset &= static_cast<uint8_t>(~RavDeviceInfo::CURRENT_PRESET_MODIFIED);
        return;
    }
    if (m_bApplyingDeviceSettings || (ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_MODIFIED) != 0 ||
        (ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_NUMBER) == 0)
        return;
    ucCurrentPreset |= RavDeviceInfo::CURRENT_PRESET_MODIFIED;
    const CControlMessage cDisplay = cGetParameter(CControlMessage(CControlBinding(
        static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, CURRENT_PRESET_DISPLAY, 0, 0)));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cDisplay, cRects, nullptr);
}

void CRavDevice::vResetChannelPEQ(uint32_t ulChannel)
{
    if (ulChannel < MAX_CHANNELS)
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulSlot = 0; ulSlot < MAX_CHANNELS; ++ulSlot)
        {
            if (ulSlot != ulChannel && !bIsChannelLinked(ulChannel, ulSlot))
                continue;
            const bool bInput = bIsInput(ulSlot);
            const uint32_t ulBands = bInput ? RavProcObjs::INPUT_EQ_BANDS : RavProcObjs::OUTPUT_EQ_BANDS;
            for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
            {
                CFilterObj* pcBand = pcGetFilterObj(ulSlot, ulBand);
                if (pcBand->ucGetLockByte() == 0)
                    pcBand->vSetDefaultsAtFrequency(bInput ? INPUT_EQ_FREQUENCIES[ulBand]
                                                           : OUTPUT_EQ_FREQUENCIES[ulBand]);
            }
        }
        if (bIsInput(ulChannel))
            vQueueCurrentSections({SECTION_INPUTS});
        else
            vQueueCurrentSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8});
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CRavDevice::vSendChannelNamesAndLinks()
{
    std::vector<uint8_t> vecNames;
    vAppendWord(vecNames, sizeof(m_cMemoryInfo.ucChannelNames) + 1);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
    vecNames.insert(vecNames.end(), pchNames, pchNames + sizeof(m_cMemoryInfo.ucChannelNames));
    vecNames.push_back(m_cMemoryInfo.ucRoutingMode);
    auto pcNames = std::make_unique<CCommsMessage>();
    pcNames->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_CHANNEL_NAMES, static_cast<uint32_t>(vecNames.size()), vecNames.data(),
                    true);
    pcNames->m_ulTimeout = REQUEST_TIMEOUT_MS;
    auto pcLinks = std::make_unique<CCommsMessage>();
    pcLinks->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_LINKS, sizeof(m_cMemoryInfo.ucLinkMasks), m_cMemoryInfo.ucLinkMasks,
                    true);
    pcLinks->m_ulTimeout = REQUEST_TIMEOUT_MS;
    CDeviceLock cLock(m_cMutex);
    vAddCommsMessage(std::move(pcNames));
    vAddCommsMessage(std::move(pcLinks));
}

void CRavDevice::vReportGainsToWallPanels()
{
    const auto lDeviceID = static_cast<int32_t>(m_ulDeviceID);
    std::vector<uint8_t> vecReport;
    uint32_t ulMACLow = 0;
    uint32_t ulMACHigh = 0;
    std::memcpy(&ulMACLow, m_cMACAddress.data(), 4);
    std::memcpy(&ulMACHigh, m_cMACAddress.data() + 4, 2);
    vAppendWord(vecReport, m_ulDeviceType);
    vAppendWord(vecReport, ulMACLow);
    vAppendWord(vecReport, ulMACHigh);
    vAppendWord(vecReport, GAINS_REPORT_HEADER_WORD);
    for (int32_t lChannel = 0; lChannel < static_cast<int32_t>(MAX_CHANNELS); ++lChannel)
        vAppendWord(
            vecReport,
            static_cast<uint32_t>(
                cGetParameter(CControlMessage(CControlBinding(lDeviceID, lChannel, OBJECT_GAIN, 0, 0, 0))).m_lValue2));
    for (int32_t lOutput = 0; lOutput < static_cast<int32_t>(MAX_OUTPUTS); ++lOutput)
        for (int32_t lInput = 0; lInput < static_cast<int32_t>(NUM_INPUTS); ++lInput)
            vAppendWord(vecReport,
                        static_cast<uint32_t>(cGetParameter(CControlMessage(CControlBinding(
                                                                lDeviceID, static_cast<int32_t>(NUM_INPUTS) + lOutput,
                                                                OBJECT_MATRIX, 0, lDeviceID, lInput)))
                                                  .m_lValue2));
    m_pcCore->vSendGainsToWallPanels(static_cast<uint32_t>(vecReport.size()), vecReport.data());
}
