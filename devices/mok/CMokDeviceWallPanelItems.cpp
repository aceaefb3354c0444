// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Mok unit: preset recalls, gain changes, routing
// changes and source selections. The wall panel has told the unit itself, so the actions change only the copy,
// through the dispatcher with sending off. An item whose counts do not fit its payload changes nothing, and so
// does a target naming a channel or matrix input the unit does not have.
#include "devices/mok/CMokDevice.h"

#include "devices/WallPanelItemTargets.h"
#include "devices/mok/MokDeviceCodes.h"

#include <algorithm>
#include <cstdio>

namespace
{
using MokDeviceCodes::GAIN_LEVEL;
using MokDeviceCodes::GAIN_MUTE;
} // namespace

void CMokDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    WallPanelItemTargets cItem;
    if (!bReadWallPanelItemTargets(ulPayloadLength, pchPayload, cItem))
        return;
    const auto bIsMine = [this](const WallPanelItemTarget& cTarget)
    { return std::equal(cTarget.aucMACAddress.begin(), cTarget.aucMACAddress.end(), m_cMACAddress.begin()); };
    const auto bIsOutput = [](uint32_t ulChannel) { return ulChannel >= NUM_INPUTS && ulChannel < NUM_CHANNELS; };
    const auto bFits = [&bIsOutput](const WallPanelItemTarget& cTarget)
    {
        if (cTarget.ulKind == WallPanelItemTargets::KIND_CHANNEL)
            return cTarget.ulChannel < NUM_CHANNELS;
        return cTarget.ulKind == WallPanelItemTargets::KIND_LOCAL_MATRIX && bIsOutput(cTarget.ulChannel) &&
               cTarget.ulInput < NUM_INPUTS;
    };
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    switch (cItem.ulType)
    {
    case WallPanelItemTargets::PRESET_RECALL:
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
            if (bIsMine(cTarget))
                vApplyPreset(cTarget.ulPreset);
        return;
    case WallPanelItemTargets::GAIN_CHANGE:
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
        {
            if (!bIsMine(cTarget) || !bFits(cTarget))
                continue;
            const auto lChannel = static_cast<int32_t>(cTarget.ulChannel);
            if (cTarget.ulKind == WallPanelItemTargets::KIND_CHANNEL)
            {
                std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, gain = %d\n", lDevice, cItem.lGain);
                vApplyFromUnit(lChannel, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, cItem.lGain);
                continue;
            }
            std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, matrix gain = %d\n", lDevice, cItem.lGain);
            vApplyFromUnit(lChannel, OBJECT_MATRIX, GAIN_LEVEL, lDevice, static_cast<int32_t>(cTarget.ulInput),
                           VALUE_GAIN, cItem.lGain);
        }
        return;
    case WallPanelItemTargets::ROUTING_CHANGE:
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
        {
            if (!bIsMine(cTarget) || !bFits(cTarget))
                continue;
            const auto lChannel = static_cast<int32_t>(cTarget.ulChannel);
            const auto lMute = static_cast<int32_t>(cTarget.ulMute);
            if (cTarget.ulKind == WallPanelItemTargets::KIND_CHANNEL)
            {
                std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, mute = %d\n", lDevice, lMute);
                vApplyFromUnit(lChannel, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, lMute);
                continue;
            }
            std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, matrix mute = %d\n", lDevice, lChannel,
                        static_cast<int>(cTarget.ulInput), lMute);
            vApplyFromUnit(lChannel, OBJECT_MATRIX, GAIN_MUTE, lDevice, static_cast<int32_t>(cTarget.ulInput),
                           VALUE_FLAG, lMute);
        }
        return;
    case WallPanelItemTargets::SOURCE_SELECT:
        std::printf("GIR_SOURCE_SELECT_ITEM numOutputs = %d\n", static_cast<int>(cItem.cTargets.size()));
        std::printf("GIR_SOURCE_SELECT_ITEM numOnStates = %d\n", static_cast<int>(cItem.cOnStates.size()));
        for (const WallPanelItemTarget& cOutput : cItem.cTargets)
        {
            const uint32_t ulOutput = cOutput.ulChannel;
            if (!bIsMine(cOutput) || !bIsOutput(ulOutput))
                continue;
            // Exactly the selected source's inputs stay on.
            for (uint32_t ulInput = 0; ulInput < ulGetNumInputs(); ++ulInput)
            {
                const bool bOn =
                    std::any_of(cItem.cOnStates.begin(), cItem.cOnStates.end(),
                                [&](const WallPanelItemTarget& cOn)
                                { return bIsMine(cOn) && cOn.ulChannel == ulOutput && cOn.ulInput == ulInput; });
                std::printf("GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, matrix mute = %d\n",
                            lDevice, static_cast<int>(ulOutput), static_cast<int>(ulInput), bOn ? 0 : 1);
                vApplyFromUnit(static_cast<int32_t>(ulOutput), OBJECT_MATRIX, GAIN_MUTE, lDevice,
                               static_cast<int32_t>(ulInput), VALUE_FLAG, bOn ? 0 : 1);
            }
        }
        return;
    default:
        return;
    }
}
