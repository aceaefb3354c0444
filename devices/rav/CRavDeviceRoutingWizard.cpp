#include "devices/rav/CRavDevice.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/CDeviceMutex.h"
#include "devices/CrossoverLayout.h"
#include "devices/RoutingModes.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>

namespace
{
// Crossover values go through the dispatcher like any edit, so links and open panels follow; the whole
// settings are queued to the unit at the end.
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_TYPE = 4;
constexpr int32_t FILTER_BYPASS = 5;
constexpr int32_t LOW_PASS_TYPE_OFFSET = 100;
constexpr int32_t GAIN_LEVEL = 0;
constexpr int32_t GAIN_MUTE = 1;
constexpr uint32_t ROUTING_MIX_MATRIX = 0;
constexpr uint32_t ROUTING_FREE = 1;
} // namespace

void CRavDevice::vDispatchWizardEdit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                     int32_t lSubIndex, int32_t lKind, int32_t lValue, bool bSendNow)
{
    CControlMessage cMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    if (lKind == VALUE_GAIN)
        cMessage.m_lValue2 = lValue;
    else
        cMessage.m_lValue = lValue;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cMessage, cRects, m_pcControlPanel.get(), bSendNow, bSendNow, true);
}

void CRavDevice::vCopyToLinkedChannels()
{
    const auto fnCopyGroup = [this](uint32_t ulFirstChannel, uint32_t ulCount)
    {
        for (uint32_t ulMember = 0; ulMember < ulCount; ++ulMember)
        {
            const uint8_t ucMask = m_cMemoryInfo.ucLinkMasks[ulFirstChannel + ulMember];
            // Only the lowest member of a group hands its processing on.
            if ((ucMask & ((1u << ulMember) - 1)) != 0 || (ucMask >> (ulMember + 1)) == 0)
                continue;
            for (uint32_t ulOther = ulMember + 1; ulOther < ulCount; ++ulOther)
                if ((ucMask >> ulOther & 1u) != 0)
                    vCopyChannelProcessing(ulFirstChannel + ulMember, ulFirstChannel + ulOther);
        }
    };
    CDeviceLock cLock(m_cMutex);
    fnCopyGroup(0, ulGetNumInputs());
    fnCopyGroup(NUM_INPUTS, ulGetNumOutputs());
}

RoutingWizardSetup CRavDevice::cGetRoutingWizardSetup()
{
    constexpr uint32_t LETTERED_OUTPUTS = 6;
    CDeviceLock cLock(m_cMutex);
    RoutingWizardSetup cSetup;
    cSetup.ulRoutingMode = m_cMemoryInfo.ucRoutingMode;
    cSetup.cInputMasks.assign(m_cMemoryInfo.ucLinkMasks, m_cMemoryInfo.ucLinkMasks + NUM_INPUTS);
    cSetup.cOutputMasks.assign(m_cMemoryInfo.ucLinkMasks + NUM_INPUTS, m_cMemoryInfo.ucLinkMasks + MAX_CHANNELS);
    cSetup.ulInputsShown = NUM_INPUTS;
    cSetup.ulOutputsShown = bHasLetteredOutputs() ? LETTERED_OUTPUTS : MAX_OUTPUTS;
    cSetup.ulFirstOutputByte = NUM_INPUTS;
    cSetup.ulModesOffered = ulGetOfferedRoutingModes(bHasLetteredOutputs());
    cSetup.b48dBTypes = m_cDeviceInfo.ulSampleRate == 48000;
    return cSetup;
}

CRoutingWizardTarget::LinkBytes CRavDevice::aucGetLinkBytes()
{
    CDeviceLock cLock(m_cMutex);
    LinkBytes aucLinks{};
    std::copy(m_cMemoryInfo.ucLinkMasks, m_cMemoryInfo.ucLinkMasks + MAX_CHANNELS, aucLinks.begin());
    return aucLinks;
}

void CRavDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault)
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
    // Every output goes quiet first, at once, and stays so: the new routing may feed it something else.
    const uint32_t ulOutputs = ulGetNumOutputs();
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        vDispatchWizardEdit(static_cast<int32_t>(ulInputs + ulOutput), OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1,
                            true);
    const uint32_t ulWays = ulGetCrossoverWays(ulRoutingMode);
    if (bApplyXover && ulWays > 0)
    {
        auto fnOutput = [&](uint32_t ulWay, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind,
                            int32_t lValue) {
            vDispatchWizardEdit(static_cast<int32_t>(ulInputs + ulWay), lObject, lParameter, lIndex, 0, lKind, lValue,
                                false);
        };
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
    // The crosspoint edits keep the mode while the wizard is in charge of it.
    const bool bWasActive = m_bRoutingWizardActive;
    m_bRoutingWizardActive = true;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs && ulRoutingMode != ROUTING_MIX_MATRIX; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        {
            const auto lChannel = static_cast<int32_t>(ulInputs + ulOutput);
            const auto lInput = static_cast<int32_t>(ulInput);
            if (ulRoutingMode != ROUTING_FREE)
            {
                const bool bFed = bRoutingModeFeeds(ulRoutingMode, ulInput, ulOutput);
                vDispatchWizardEdit(lChannel, OBJECT_MATRIX, GAIN_MUTE, lDevice, lInput, VALUE_FLAG, bFed ? 0 : 1,
                                    false);
            }
            vDispatchWizardEdit(lChannel, OBJECT_MATRIX, GAIN_LEVEL, lDevice, lInput, VALUE_GAIN, 0, false);
        }
    m_bRoutingWizardActive = bWasActive;
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        for (uint32_t ulChannel = 0; ulChannel < RavDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
            m_cMemoryInfo.ucLinkMasks[ulChannel] = aucLinks[ulChannel];
    }
    vSendChannelNamesAndLinks();
    vCopyToLinkedChannels();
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
