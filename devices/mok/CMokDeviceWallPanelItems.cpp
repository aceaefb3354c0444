// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Mok unit: preset recalls, gain changes, routing
// changes and source selections. The wall panel has told the unit itself, so the actions change only the copy,
// through the dispatcher with sending off. An item whose counts do not fit its payload changes nothing, and so
// does a target naming a channel or matrix input the unit does not have.
#include "devices/mok/CMokDevice.h"

#include "devices/WallPanelItemTargets.h"

void CMokDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    vActOnMixWallPanelItem(ulPayloadLength, pchPayload,
                           {.fnRecallPreset = [this](uint32_t ulPreset) { vApplyPresetRecall(ulPreset); },
                            .fnApply = [this](int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                              int32_t lSubIndex, int32_t lKind, int32_t lValue)
                            { vApplyFromUnit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue); },
                            // The matrix feeds the outputs from the inputs; gains and mutes are on every channel.
                            .fnFits =
                                [](uint32_t ulKind, uint32_t ulChannel, uint32_t ulInput)
                            {
                                if (ulKind == WallPanelItemTargets::KIND_CHANNEL)
                                    return ulChannel < MAX_CHANNELS;
                                return ulChannel >= NUM_INPUTS && ulChannel < MAX_CHANNELS && ulInput < NUM_INPUTS;
                            }});
}
