// The routing wizard's result applied to a Mok device: routing mode, links, crossover, matrix routing and names.
#include "devices/mok/CMokDevice.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CrossoverLayout.h"
#include "devices/RoutingModes.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Crossover values go through the dispatcher like any edit, so links and open panels follow; the whole settings
// are queued to the unit at the end.
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_TYPE = 4;
constexpr int32_t FILTER_BYPASS = 5;
constexpr int32_t LOW_PASS_TYPE_OFFSET = 100;
constexpr int32_t GAIN_LEVEL = 0;
constexpr int32_t GAIN_MUTE = 1;
constexpr uint32_t ROUTING_MIX_MATRIX = 0;
constexpr uint32_t ROUTING_FREE = 1;
} // namespace

RoutingWizardSetup CMokDevice::cGetRoutingWizardSetup()
{
    CDeviceLock cLock(m_cMutex);
    const uint8_t* pucMasks = m_cCurrentMemoryInfo.ucLinkMasks;
    RoutingWizardSetup cSetup;
    cSetup.ulRoutingMode = m_cCurrentMemoryInfo.ucRoutingMode;
    cSetup.cInputMasks.assign(pucMasks, pucMasks + NUM_INPUTS);
    cSetup.cOutputMasks.assign(pucMasks + NUM_INPUTS, pucMasks + NUM_CHANNELS);
    cSetup.ulInputsShown = NUM_INPUTS;
    cSetup.ulOutputsShown = NUM_OUTPUTS;
    cSetup.ulFirstOutputByte = NUM_INPUTS;
    cSetup.ulModesOffered = ulGetOfferedRoutingModes(bHasLetteredOutputs());
    cSetup.b48dBTypes = m_cDeviceInfo.ulSampleRate == 48000;
    return cSetup;
}

CRoutingWizardTarget::LinkBytes CMokDevice::aucGetLinkBytes()
{
    CDeviceLock cLock(m_cMutex);
    LinkBytes aucLinks{};
    std::copy(std::begin(m_cCurrentMemoryInfo.ucLinkMasks), std::end(m_cCurrentMemoryInfo.ucLinkMasks),
              aucLinks.begin());
    return aucLinks;
}

void CMokDevice::vRunRoutingWizard()
{
    m_bRoutingWizardActive = true;
    cWindowServices().ulRunRoutingWizard(m_ulDeviceID);
    vEndRoutingWizard();
}

void CMokDevice::vDispatchWizardEdit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                     int32_t lSubIndex, int32_t lKind, int32_t lValue, bool bSendNow)
{
    CControlMessage cMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cMessage, cRects, m_pcControlPanel.get(), bSendNow, bSendNow, true);
}

void CMokDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault)
{
    if (bResetToDefault)
    {
        // Every processing block returns to its defaults; the matrix, the FIR data and the names stay.
        CDeviceLock cLock(m_cMutex);
        auto pcDefaults = std::make_unique<MokProcObjs>(m_cCurrentProcObjs);
        MokDeviceMemoryInfo cInfo = m_cCurrentMemoryInfo;
        vResetToDefaults(*pcDefaults, cInfo, "");
        pcDefaults->m_acMatrixGain = m_cCurrentProcObjs.m_acMatrixGain;
        pcDefaults->m_alFIRCoefficients = m_cCurrentProcObjs.m_alFIRCoefficients;
        pcDefaults->m_astrFIRNames = m_cCurrentProcObjs.m_astrFIRNames;
        m_cCurrentProcObjs = *pcDefaults;
    }
    // Every output goes quiet first, at once, and stays so: the new routing may feed it something else.
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        vDispatchWizardEdit(static_cast<int32_t>(NUM_INPUTS + ulOutput), OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1,
                            true);
    const uint32_t ulWays = ulGetCrossoverWays(ulRoutingMode);
    if (bApplyXover && ulWays > 0)
    {
        const auto fnWay =
            [&](uint32_t ulWay, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind, int32_t lValue)
        {
            vDispatchWizardEdit(static_cast<int32_t>(NUM_INPUTS + ulWay), lObject, lParameter, lIndex, 0, lKind, lValue,
                                false);
        };
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnWay(ulWay, OBJECT_FILTER, FILTER_FREQUENCY, FILTER_HIGH_PASS, VALUE_FREQUENCY,
                  static_cast<int32_t>(cXover.ulFreqs[ulWay]));
            fnWay(ulWay, OBJECT_FILTER, FILTER_FREQUENCY, FILTER_LOW_PASS, VALUE_FREQUENCY,
                  static_cast<int32_t>(cXover.ulFreqs[ulWay + 1]));
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnWay(ulWay, OBJECT_FILTER, FILTER_TYPE, FILTER_HIGH_PASS, VALUE_MULTIPLE,
                  static_cast<int32_t>(cXover.ulXoverTypes[ulWay]));
            fnWay(ulWay, OBJECT_FILTER, FILTER_TYPE, FILTER_LOW_PASS, VALUE_MULTIPLE,
                  static_cast<int32_t>(cXover.ulXoverTypes[ulWay + 1]) + LOW_PASS_TYPE_OFFSET);
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_FILTER, FILTER_BYPASS, FILTER_LOW_PASS, VALUE_FLAG, 0);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_DELAY, 0, 0, VALUE_DELAY, static_cast<int32_t>(cXover.ulDelays[ulWay]));
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_GAIN, GAIN_LEVEL, 0, VALUE_GAIN, cXover.lGains[ulWay]);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_LIMITER, 0, 0, VALUE_GAIN, cXover.lLimiters[ulWay]);
    }
    // The crosspoint edits keep the mode while the wizard is in charge of it.
    const bool bWasActive = m_bRoutingWizardActive;
    m_bRoutingWizardActive = true;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS && ulRoutingMode != ROUTING_MIX_MATRIX; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        {
            const auto lChannel = static_cast<int32_t>(NUM_INPUTS + ulOutput);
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
        m_cCurrentMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        std::copy(aucLinks.begin(), aucLinks.begin() + NUM_CHANNELS, std::begin(m_cCurrentMemoryInfo.ucLinkMasks));
    }
    vSendChannelNames();
    {
        CDeviceLock cLock(m_cMutex);
        const auto fnCopyGroup = [this](uint32_t ulFirst, uint32_t ulCount)
        {
            for (uint32_t ulMember = 0; ulMember < ulCount; ++ulMember)
            {
                const uint8_t ucMask = m_cCurrentMemoryInfo.ucLinkMasks[ulFirst + ulMember];
                // Only the lowest member of a group hands its processing on.
                if ((ucMask & ((1u << ulMember) - 1)) != 0 || (ucMask >> (ulMember + 1)) == 0)
                    continue;
                for (uint32_t ulOther = ulMember + 1; ulOther < ulCount; ++ulOther)
                    if ((ucMask >> ulOther & 1u) != 0)
                        vCopyChannelProcessing(ulFirst + ulMember, ulFirst + ulOther);
            }
        };
        fnCopyGroup(0, NUM_INPUTS);
        fnCopyGroup(NUM_INPUTS, NUM_OUTPUTS);
        vQueueCurrentSections({0, 1, 3, 4, 2});
    }
    vRefreshPanel();
}

void CMokDevice::vAutoRenameChannels()
{
    {
        CDeviceLock cLock(m_cMutex);
        const std::optional<std::vector<std::string>> oNames = oGetRoutingModeChannelNames(
            m_cCurrentMemoryInfo.ucRoutingMode, NUM_INPUTS, NUM_OUTPUTS, true, bHasLetteredOutputs());
        if (!oNames)
            return;
        for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
            vCopyTextField(m_cCurrentMemoryInfo.cChannelNames[ulChannel], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           (*oNames)[ulChannel]);
        vQueueCurrentSections({SECTION_MEMORY_INFO});
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}
