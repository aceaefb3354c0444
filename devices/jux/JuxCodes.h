#pragma once

#include "devices/BlockCodes.h"

#include <cstdint>

// The codes, levels and reply layout the Jux device's files share.
namespace JuxCodes
{
using namespace BlockCodes;
// The limiters of the first four outputs of lettered models reach less high.
constexpr int32_t LETTERED_LIMITER_OFFSET = 1400;
// The model without the network matrix.
constexpr uint32_t TYPE_WITHOUT_NETWORK = 508;
// A section reply's bytes before the section's own.
constexpr uint32_t SECTION_REPLY_HEADER = 8;
} // namespace JuxCodes
