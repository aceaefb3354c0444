// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Rav unit: preset recalls, gain changes, routing
// changes and source selections. The wall panel has told the unit itself, so the actions change only the copy, a
// recall as the unit's own recall does and the rest through the dispatcher with sending off. An item whose counts
// do not fit its payload changes nothing.
#include "devices/rav/CRavDevice.h"

#include "devices/WallPanelItemTargets.h"
#include "devices/rav/RavDeviceCodes.h"

#include <algorithm>
#include <cstdio>

namespace
{
using RavDeviceCodes::GAIN_LEVEL;
using RavDeviceCodes::GAIN_MUTE;
} // namespace

void CRavDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    WallPanelItemTargets cItem;
    if (!bReadWallPanelItemTargets(ulPayloadLength, pchPayload, cItem))
        return;
    const auto bIsMine = [this](const WallPanelItemTarget& cTarget)
    { return std::equal(cTarget.aucMACAddress.begin(), cTarget.aucMACAddress.end(), m_cMACAddress.begin()); };
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    switch (cItem.ulType)
    {
    case WallPanelItemTargets::PRESET_RECALL:
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
            if (bIsMine(cTarget))
            {
                vApplyPresetRecall(cTarget.ulPreset);
                vRefreshPanel();
            }
        return;
    case WallPanelItemTargets::GAIN_CHANGE:
    case WallPanelItemTargets::ROUTING_CHANGE:
    {
        const bool bGain = cItem.ulType == WallPanelItemTargets::GAIN_CHANGE;
        const int32_t lParameter = bGain ? GAIN_LEVEL : GAIN_MUTE;
        const int32_t lKind = bGain ? VALUE_GAIN : VALUE_FLAG;
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
        {
            if (!bIsMine(cTarget) || cTarget.ulKind > WallPanelItemTargets::KIND_LOCAL_MATRIX)
                continue;
            const auto lChannel = static_cast<int32_t>(cTarget.ulChannel);
            const auto lInput = static_cast<int32_t>(cTarget.ulInput);
            const int32_t lValue = bGain ? cItem.lGain : static_cast<int32_t>(cTarget.ulMute);
            if (cTarget.ulKind == WallPanelItemTargets::KIND_CHANNEL)
            {
                std::printf(bGain ? "GIR_GAIN_CHANGE_ITEM DeviceID = %d, gain = %d\n"
                                  : "GIR_ROUTING_CHANGE_ITEM DeviceID = %d, mute = %d\n",
                            lDevice, lValue);
                vApplyFromUnit(lChannel, OBJECT_GAIN, lParameter, 0, 0, lKind, lValue);
                continue;
            }
            if (bGain)
                std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, matrix gain = %d\n", lDevice, lValue);
            else
                std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, matrix mute = %d\n", lDevice,
                            lChannel, lInput, lValue);
            vApplyFromUnit(lChannel, OBJECT_MATRIX, lParameter, lDevice, lInput, lKind, lValue);
        }
        return;
    }
    case WallPanelItemTargets::SOURCE_SELECT:
        std::printf("GIR_SOURCE_SELECT_ITEM numOutputs = %d\n", static_cast<int>(cItem.cTargets.size()));
        std::printf("GIR_SOURCE_SELECT_ITEM numOnStates = %d\n", static_cast<int>(cItem.cOnStates.size()));
        for (const WallPanelItemTarget& cOutput : cItem.cTargets)
        {
            if (!bIsMine(cOutput))
                continue;
            // Exactly the inputs the on-state targets of this output name stay on.
            for (uint32_t ulInput = 0; ulInput < ulGetNumInputs(); ++ulInput)
            {
                const bool bOn =
                    std::any_of(cItem.cOnStates.begin(), cItem.cOnStates.end(),
                                [&](const WallPanelItemTarget& cOn) {
                                    return bIsMine(cOn) && cOn.ulChannel == cOutput.ulChannel && cOn.ulInput == ulInput;
                                });
                std::printf("GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, matrix mute = %d\n",
                            lDevice, static_cast<int>(cOutput.ulChannel), static_cast<int>(ulInput), bOn ? 0 : 1);
                vApplyFromUnit(static_cast<int32_t>(cOutput.ulChannel), OBJECT_MATRIX, GAIN_MUTE, lDevice,
                               static_cast<int32_t>(ulInput), VALUE_FLAG, bOn ? 0 : 1);
            }
        }
        return;
    default:
        return;
    }
}
