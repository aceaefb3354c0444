// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Rav unit. The wall panel has told the unit itself,
// so the actions change only the copy, a recall as the unit's own recall does and the rest through the dispatcher
// with sending off.
#include "devices/rav/CRavDevice.h"

void CRavDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    vActOnMixWallPanelItem(ulPayloadLength, pchPayload,
                           {.fnRecallPreset =
                                [this](uint32_t ulPreset)
                            {
                                vApplyPresetRecall(ulPreset);
                                vRefreshPanel();
                            },
                            .fnApply = [this](int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                              int32_t lSubIndex, int32_t lKind, int32_t lValue)
                            { vApplyFromUnit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue); }});
}
