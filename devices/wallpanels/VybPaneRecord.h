#pragma once

#include "devices/wallpanels/CVybItemData.h"

#include <cstdint>
#include <memory>
#include <vector>

// The forms in which a Vyb panel's panes and timed presets travel to the panel and back. A pane record: u32
// record length, u32 slot, u32 kind, u32 colour 0xAARRGGBB, the name in 60 bytes, then the kind's fields. A timed
// preset record: u32 index, the four schedule bytes, the name in 60 bytes, then its presets. Device ids never
// travel.
namespace VybPaneRecord
{
inline constexpr uint32_t HEAD_SIZE = 76;
inline constexpr uint32_t TIMED_PRESET_HEAD = 72;

// The record of the pane in the slot; empty when it would not fit the buffer.
std::vector<uint8_t> vecBuild(const CVybItemData& cPane, uint32_t ulSlot);
// The pane a record of at most ulLength bytes holds (its length word decides where it ends); null when its kind
// is not 1..7, or a length, count or command length runs past the record or its field.
std::unique_ptr<CVybItemData> pcRead(const uint8_t* pchRecord, uint32_t ulLength);
// The record's size as the editor counts it against its limit; 0 for none.
uint32_t ulGetSize(const CVybItemData* pcPane);

std::vector<uint8_t> vecBuildTimedPreset(const CVybTimedPresetRecallItemData& cTimed, uint32_t ulIndex);
// Reads the schedule bytes, name and presets into the record (device ids 0); false, leaving it unchanged, when the
// record is cut short.
bool bReadTimedPreset(const uint8_t* pchRecord, uint32_t ulLength, CVybTimedPresetRecallItemData& cTimed);
// The timed preset's size as the editor counts it; 0 for none.
uint32_t ulGetTimedPresetSize(const CVybTimedPresetRecallItemData* pcTimed);
} // namespace VybPaneRecord
