#include "devices/rav/CRavDevice.h"

#include "core/CControlMessage.h"
#include "devices/CDeviceMutex.h"
#include "devices/CrossoverLayout.h"
#include "platform/CPlatformServices.h"

namespace
{
// Crossover values go through the dispatcher like any edit, so links and open panels follow; the whole
// settings are queued to the unit at the end.
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_TYPE = 4;
constexpr int32_t FILTER_BYPASS = 5;
constexpr int32_t LOW_PASS_TYPE_OFFSET = 100;
} // namespace

void CRavDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const std::array<uint8_t, 16>& aucLinks,
                                             const XoverInfo& cXover, bool bApplyXover, bool bResetToDefault)
{
    const uint32_t ulInputs = ulGetNumInputs();
    if (bResetToDefault)
    {
        // The crosspoints keep their values; every processing block returns to its defaults.
        CDeviceLock cLock(m_cMutex);
        RavProcObjs cDefaults = m_cProcObjs;
        RavDeviceMemoryInfo cInfo = m_cMemoryInfo;
        vSetDefaultSettings(cDefaults, cInfo, m_strName.m_strString.c_str());
        cDefaults.m_acMatrixGain = m_cProcObjs.m_acMatrixGain;
        m_cProcObjs = cDefaults;
    }
    const uint32_t ulWays = ulGetCrossoverWays(ulRoutingMode);
    if (bApplyXover && ulWays > 0)
    {
        auto fnOutput = [&](uint32_t ulWay, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind,
                            int32_t lValue)
        { vApplyFromUnit(static_cast<int32_t>(ulInputs + ulWay), lObject, lParameter, lIndex, 0, lKind, lValue); };
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnOutput(ulWay, OBJECT_FILTER, FILTER_FREQUENCY, FILTER_CROSSOVER_HIGH_PASS, VALUE_FREQUENCY,
                     static_cast<int32_t>(cXover.ulFreqs[ulWay]));
            fnOutput(ulWay, OBJECT_FILTER, FILTER_FREQUENCY, FILTER_CROSSOVER_LOW_PASS, VALUE_FREQUENCY,
                     static_cast<int32_t>(cXover.ulFreqs[ulWay + 1]));
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnOutput(ulWay, OBJECT_FILTER, FILTER_TYPE, FILTER_CROSSOVER_HIGH_PASS, VALUE_MULTIPLE,
                     static_cast<int32_t>(cXover.ulXoverTypes[ulWay]));
            fnOutput(ulWay, OBJECT_FILTER, FILTER_TYPE, FILTER_CROSSOVER_LOW_PASS, VALUE_MULTIPLE,
                     static_cast<int32_t>(cXover.ulXoverTypes[ulWay + 1]) + LOW_PASS_TYPE_OFFSET);
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnOutput(ulWay, OBJECT_FILTER, FILTER_BYPASS, FILTER_CROSSOVER_LOW_PASS, VALUE_FLAG, 0);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnOutput(ulWay, OBJECT_DELAY, 0, 0, VALUE_DELAY, static_cast<int32_t>(cXover.ulDelays[ulWay]));
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnOutput(ulWay, OBJECT_GAIN, 0, 0, VALUE_GAIN, cXover.lGains[ulWay]);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnOutput(ulWay, OBJECT_LIMITER, 0, 0, VALUE_GAIN, cXover.lLimiters[ulWay]);
    }
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        for (uint32_t ulChannel = 0; ulChannel < RavDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
            m_cMemoryInfo.ucLinkMasks[ulChannel] = aucLinks[ulChannel];
    }
    vSendChannelNamesAndLinks();
    vQueueCurrentSections({SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    if (m_pcControlPanel != nullptr)
        vRefreshPanel();
}

void CRavDevice::vRunRoutingWizard()
{
    m_bRoutingWizardActive = true;
    cWindowServices().ulRunRoutingWizard(m_ulDeviceID);
    m_bRoutingWizardActive = false;
}
