// The routing wizard's result applied to a Jux device: its routing mode, links and crossover, and the channel
// names that fit the mode.
#include "devices/jux/CJuxDevice.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CrossoverLayout.h"
#include "devices/RoutingModes.h"
#include "panels/jux/CJuxControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t INPUTS = JuxProcObjs::NUM_INPUTS;
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_TYPE = 4;
constexpr int32_t FILTER_BYPASS = 5;
constexpr int32_t LOW_PASS_TYPE_OFFSET = 100;
constexpr int32_t GAIN_LEVEL = 0;
constexpr int32_t GAIN_MUTE = 1;
constexpr uint32_t ROUTING_MIX_MATRIX = 0;
constexpr uint32_t ROUTING_FREE = 1;
constexpr uint32_t LAST_ROUTING_MODE = 7;
constexpr uint32_t EVERY_MODE = 0xFF;
} // namespace

RoutingWizardSetup CJuxDevice::cGetRoutingWizardSetup()
{
    CDeviceLock cLock(m_cMutex);
    RoutingWizardSetup cSetup;
    cSetup.ulRoutingMode = m_cMemoryInfo.ucRoutingMode;
    cSetup.cInputMasks.assign(m_cMemoryInfo.ucLinkMasks, m_cMemoryInfo.ucLinkMasks + INPUTS);
    cSetup.cOutputMasks.assign(m_cMemoryInfo.ucLinkMasks + INPUTS, m_cMemoryInfo.ucLinkMasks + MAX_CHANNELS);
    cSetup.ulInputsShown = ulGetNumInputs();
    cSetup.ulOutputsShown = ulGetNumOutputs();
    cSetup.ulFirstOutputByte = INPUTS;
    cSetup.ulModesOffered = EVERY_MODE;
    cSetup.b48dBTypes = m_cMemoryInfo.ulSampleRate == 48000;
    return cSetup;
}

CRoutingWizardTarget::LinkBytes CJuxDevice::aucGetLinkBytes()
{
    CDeviceLock cLock(m_cMutex);
    LinkBytes aucLinks{};
    std::copy(m_cMemoryInfo.ucLinkMasks, m_cMemoryInfo.ucLinkMasks + MAX_CHANNELS, aucLinks.begin());
    return aucLinks;
}

void CJuxDevice::vRunRoutingWizard()
{
    m_bRoutingWizardActive = true;
    cWindowServices().ulRunRoutingWizard(m_ulDeviceID);
    m_bRoutingWizardActive = false;
}

void CJuxDevice::vDispatchWizardEdit(uint32_t ulChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                     int32_t lSubIndex, int32_t lKind, int32_t lValue, bool bSendNow)
{
    CControlMessage cMessage(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                             lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    if (lKind == VALUE_GAIN)
        cMessage.m_lValue2 = lValue;
    else
        cMessage.m_lValue = lValue;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cMessage, cRects, m_pcControlPanel.get(), bSendNow, bSendNow, true);
}

void CJuxDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault)
{
    if (bResetToDefault)
    {
        // The matrices, names and memory information stay; every processing block returns to its defaults.
        CDeviceLock cLock(m_cMutex);
        auto pcDefaults = std::make_unique<JuxProcObjs>(m_cProcObjs);
        JuxDeviceMemoryInfo cScratch = m_cMemoryInfo;
        vSetDefaultSettings(*pcDefaults, cScratch, "Name");
        pcDefaults->m_acMatrixGain = m_cProcObjs.m_acMatrixGain;
        pcDefaults->m_acNetworkMatrixGain = m_cProcObjs.m_acNetworkMatrixGain;
        m_cProcObjs = *pcDefaults;
    }
    // Every output goes quiet first, at once, and stays so: the new routing may feed it something else.
    const uint32_t ulInputs = ulGetNumInputs();
    const uint32_t ulOutputs = ulGetNumOutputs();
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        vDispatchWizardEdit(INPUTS + ulOutput, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, true);
    const uint32_t ulWays = ulGetCrossoverWays(ulRoutingMode);
    if (bApplyXover && ulWays > 0)
    {
        const auto fnWay =
            [this](uint32_t ulWay, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind, int32_t lValue)
        { vDispatchWizardEdit(INPUTS + ulWay, lObject, lParameter, lIndex, 0, lKind, lValue, false); };
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnWay(ulWay, OBJECT_FILTER, FILTER_FREQUENCY, OUTPUT_HIGH_PASS, VALUE_FREQUENCY,
                  static_cast<int32_t>(cXover.ulFreqs[ulWay]));
            fnWay(ulWay, OBJECT_FILTER, FILTER_FREQUENCY, OUTPUT_LOW_PASS, VALUE_FREQUENCY,
                  static_cast<int32_t>(cXover.ulFreqs[ulWay + 1]));
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnWay(ulWay, OBJECT_FILTER, FILTER_TYPE, OUTPUT_HIGH_PASS, VALUE_MULTIPLE,
                  static_cast<int32_t>(cXover.ulXoverTypes[ulWay]));
            fnWay(ulWay, OBJECT_FILTER, FILTER_TYPE, OUTPUT_LOW_PASS, VALUE_MULTIPLE,
                  static_cast<int32_t>(cXover.ulXoverTypes[ulWay + 1]) + LOW_PASS_TYPE_OFFSET);
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_FILTER, FILTER_BYPASS, OUTPUT_LOW_PASS, VALUE_FLAG, 0);
        // The delay travels in microseconds as a plain word.
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_DELAY, 0, 0, VALUE_FLAG, static_cast<int32_t>(cXover.ulDelays[ulWay]));
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_GAIN, GAIN_LEVEL, 0, VALUE_GAIN, cXover.lGains[ulWay]);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, OBJECT_LIMITER, 0, 0, VALUE_GAIN, cXover.lLimiters[ulWay]);
    }
    // The crosspoint edits keep the mode while the wizard is in charge of it.
    const bool bWasActive = m_bRoutingWizardActive;
    m_bRoutingWizardActive = true;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs && ulRoutingMode != ROUTING_MIX_MATRIX; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        {
            const auto lInput = static_cast<int32_t>(ulInput);
            if (ulRoutingMode != ROUTING_FREE)
            {
                const bool bFed =
                    ulRoutingMode <= LAST_ROUTING_MODE && bRoutingModeFeeds(ulRoutingMode, ulInput, ulOutput);
                vDispatchWizardEdit(INPUTS + ulOutput, OBJECT_LOCAL_MATRIX, GAIN_MUTE, lDevice, lInput, VALUE_FLAG,
                                    bFed ? 0 : 1, false);
            }
            vDispatchWizardEdit(INPUTS + ulOutput, OBJECT_LOCAL_MATRIX, GAIN_LEVEL, lDevice, lInput, VALUE_GAIN, 0,
                                false);
        }
    m_bRoutingWizardActive = bWasActive;
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        std::copy(aucLinks.begin(), aucLinks.begin() + MAX_CHANNELS, m_cMemoryInfo.ucLinkMasks);
        vSendChannelNamesAndLinks();
        // Each group takes the processing of its first channel, the crossover just set included.
        for (const auto& [ulFirst, ulCount] : {std::pair{0u, ulInputs}, std::pair{INPUTS, ulOutputs}})
            for (uint32_t ulMember = 0; ulMember < ulCount; ++ulMember)
            {
                const uint8_t ucMask = aucLinks[ulFirst + ulMember];
                if ((ucMask & ((1u << ulMember) - 1)) != 0 || (ucMask >> (ulMember + 1)) == 0)
                    continue;
                for (uint32_t ulOther = ulMember + 1; ulOther < ulCount; ++ulOther)
                    if ((ucMask >> ulOther & 1u) != 0)
                        vCopyChannel(ulFirst + ulMember, ulFirst + ulOther);
            }
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    vRefreshPanel();
}

void CJuxDevice::vAutoRenameChannels()
{
    const bool bLettered = bHasLetteredOutputs();
    {
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulMode = m_cMemoryInfo.ucRoutingMode;
        if (const std::optional<std::vector<std::string>> oNames =
                oGetRoutingModeChannelNames(ulMode, INPUTS, JuxProcObjs::NUM_OUTPUTS, bLettered, bLettered))
            for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
                vCopyTextField(m_cMemoryInfo.ucChannelNames[ulChannel], JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                               (*oNames)[ulChannel]);
        vAddCommsMessage(pcBuildPresetDataMessage(0, SECTION_MEMORY_INFO));
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}
