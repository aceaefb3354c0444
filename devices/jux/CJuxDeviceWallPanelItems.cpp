// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Jux unit: preset recalls, gain changes, routing
// changes and source selections, in the local and the network matrix. The wall panel has told the unit itself, so
// the actions change only the copy, through the dispatcher with sending off. An item whose counts do not fit its
// payload changes nothing, and so does a target naming a channel the unit does not have.
#include "devices/jux/CJuxDevice.h"

#include "devices/WallPanelItemTargets.h"

void CJuxDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    vActOnMixWallPanelItem(
        ulPayloadLength, pchPayload,
        {.fnRecallPreset = [this](uint32_t ulPreset) { vApplyPresetRecall(ulPreset); },
         .fnApply = [this](int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lSubIndex,
                           int32_t lKind, int32_t lValue)
         { vApplyFromUnit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue); },
         // The matrices have inputs 0-7 into outputs 8-15; gains and mutes are on every channel.
         .fnFits =
             [](uint32_t ulKind, uint32_t ulChannel, uint32_t ulInput)
         {
             if (ulKind == WallPanelItemTargets::KIND_CHANNEL)
                 return ulChannel < MAX_CHANNELS;
             return ulChannel >= JuxProcObjs::NUM_INPUTS && ulChannel < MAX_CHANNELS &&
                    ulInput < JuxProcObjs::NUM_INPUTS;
         },
         .vecMatrices = {{WallPanelItemTargets::KIND_LOCAL_MATRIX, OBJECT_LOCAL_MATRIX, "local matrix"},
                         {WallPanelItemTargets::KIND_NETWORK_MATRIX, OBJECT_NETWORK_MATRIX, "network matrix"}},
         // Every matrix input is set, also on models with four inputs.
         .ulSourceInputs = JuxProcObjs::NUM_INPUTS,
         .bOnStatesByKind = true});
}
