#pragma once

#include "core/CControlBinding.h"
#include "drawing/CXPColour.h"

#include <cstdint>

// The binding channel, codes, range and colour several of the Wux editor's files use alike.
namespace WuxEditor
{
// The channel of a binding to a device-level code.
constexpr int32_t DEVICE = CControlBinding::CHANNEL_DEVICE;
// The device-level code of a failover channel's source channel.
constexpr int32_t CODE_FAILOVER_CHANNEL = 66;
// The span of a level field or graph below its top.
constexpr int32_t LEVEL_RANGE = 5200;
constexpr CXPColour WHITE{255, 255, 255, 255};
} // namespace WuxEditor
