// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Jux unit: preset recalls, gain changes, routing
// changes and source selections. The wall panel has told the unit itself, so the actions change only the copy,
// through the dispatcher with sending off. An item whose counts do not fit its payload changes nothing, and so
// does a target naming a channel the unit does not have.
#include "devices/jux/CJuxDevice.h"

#include "devices/WallPanelItemTargets.h"
#include "devices/jux/JuxCodes.h"

#include <algorithm>
#include <cstdio>

void CJuxDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    WallPanelItemTargets cItem;
    if (!bReadWallPanelItemTargets(ulPayloadLength, pchPayload, cItem))
        return;
    const auto bIsMine = [this](const WallPanelItemTarget& cTarget)
    { return std::equal(cTarget.aucMACAddress.begin(), cTarget.aucMACAddress.end(), m_cMACAddress.begin()); };
    // The matrices have inputs 0-7 into outputs 8-15; gains and mutes are on every channel.
    const auto bFits = [](const WallPanelItemTarget& cTarget)
    {
        if (cTarget.ulKind == WallPanelItemTargets::KIND_CHANNEL)
            return cTarget.ulChannel < MAX_CHANNELS;
        return (cTarget.ulKind == WallPanelItemTargets::KIND_LOCAL_MATRIX ||
                cTarget.ulKind == WallPanelItemTargets::KIND_NETWORK_MATRIX) &&
               cTarget.ulChannel >= JuxProcObjs::NUM_INPUTS && cTarget.ulChannel < MAX_CHANNELS &&
               cTarget.ulInput < JuxProcObjs::NUM_INPUTS;
    };
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    const auto lMatrixObject = [](uint32_t ulKind)
    { return ulKind == WallPanelItemTargets::KIND_LOCAL_MATRIX ? OBJECT_LOCAL_MATRIX : OBJECT_NETWORK_MATRIX; };
    switch (cItem.ulType)
    {
    case WallPanelItemTargets::PRESET_RECALL:
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
            if (bIsMine(cTarget))
                vApplyPresetRecall(cTarget.ulPreset);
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
                vApplyFromUnit(lChannel, OBJECT_GAIN, JuxCodes::GAIN_LEVEL, 0, 0, VALUE_GAIN, cItem.lGain);
                continue;
            }
            std::printf(cTarget.ulKind == WallPanelItemTargets::KIND_LOCAL_MATRIX
                            ? "GIR_GAIN_CHANGE_ITEM DeviceID = %d, local matrix gain = %d\n"
                            : "GIR_GAIN_CHANGE_ITEM DeviceID = %d, network matrix gain = %d\n",
                        lDevice, cItem.lGain);
            vApplyFromUnit(lChannel, lMatrixObject(cTarget.ulKind), JuxCodes::GAIN_LEVEL, lDevice,
                           static_cast<int32_t>(cTarget.ulInput), VALUE_GAIN, cItem.lGain);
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
                vApplyFromUnit(lChannel, OBJECT_GAIN, JuxCodes::GAIN_MUTE, 0, 0, VALUE_FLAG, lMute);
                continue;
            }
            std::printf(cTarget.ulKind == WallPanelItemTargets::KIND_LOCAL_MATRIX
                            ? "GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, local matrix mute = %d\n"
                            : "GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, network matrix mute = %d\n",
                        lDevice, lChannel, static_cast<int>(cTarget.ulInput), lMute);
            vApplyFromUnit(lChannel, lMatrixObject(cTarget.ulKind), JuxCodes::GAIN_MUTE, lDevice,
                           static_cast<int32_t>(cTarget.ulInput), VALUE_FLAG, lMute);
        }
        return;
    case WallPanelItemTargets::SOURCE_SELECT:
        std::printf("GIR_SOURCE_SELECT_ITEM numOutputs = %d\n", static_cast<int>(cItem.cTargets.size()));
        std::printf("GIR_SOURCE_SELECT_ITEM numOnStates = %d\n", static_cast<int>(cItem.cOnStates.size()));
        for (const WallPanelItemTarget& cOutput : cItem.cTargets)
        {
            const uint32_t ulOutput = cOutput.ulChannel;
            if (!bIsMine(cOutput) || ulOutput < JuxProcObjs::NUM_INPUTS || ulOutput >= MAX_CHANNELS)
                continue;
            // Exactly the selected source's inputs stay on, in both matrices.
            for (const uint32_t ulKind :
                 {WallPanelItemTargets::KIND_LOCAL_MATRIX, WallPanelItemTargets::KIND_NETWORK_MATRIX})
                for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
                {
                    const bool bOn = std::any_of(cItem.cOnStates.begin(), cItem.cOnStates.end(),
                                                 [&](const WallPanelItemTarget& cOn) {
                                                     return bIsMine(cOn) && cOn.ulKind == ulKind &&
                                                            cOn.ulChannel == ulOutput && cOn.ulInput == ulInput;
                                                 });
                    std::printf(ulKind == WallPanelItemTargets::KIND_LOCAL_MATRIX
                                    ? "GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, local "
                                      "matrix mute = %d\n"
                                    : "GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, network "
                                      "matrix mute = %d\n",
                                lDevice, static_cast<int>(ulOutput), static_cast<int>(ulInput), bOn ? 0 : 1);
                    vApplyFromUnit(static_cast<int32_t>(ulOutput), lMatrixObject(ulKind), JuxCodes::GAIN_MUTE, lDevice,
                                   static_cast<int32_t>(ulInput), VALUE_FLAG, bOn ? 0 : 1);
                }
        }
        return;
    default:
        return;
    }
}
