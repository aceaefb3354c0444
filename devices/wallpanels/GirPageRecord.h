#pragma once

#include "devices/wallpanels/CGirItemData.h"

#include <cstdint>
#include <memory>
#include <vector>

// The form in which one Gir page travels to the panel and back: u32 record length, u32 slot, u32 kind, the name
// in 60 bytes, then the kind's counts and target entries. The device id of a target is never sent.
namespace GirPageRecord
{
inline constexpr uint32_t HEAD_SIZE = 72;

// The STORE_PRESET payload of the page: the record and four zero bytes. Empty when it would not fit the buffer.
std::vector<uint8_t> vecBuild(const CGirItemData& cPage, uint32_t ulSlot);
// The STORE_PRESET payload length for the page; 0 for none.
uint32_t ulGetMessageSize(const CGirItemData* pcPage);
// The page a record of ulLength bytes holds; null when its kind is not 1..4 or a length or count runs past the
// record.
std::unique_ptr<CGirItemData> pcRead(const uint8_t* pchRecord, uint32_t ulLength);
} // namespace GirPageRecord
