#pragma once

#include "devices/BlockCodes.h"

#include <cstdint>
#include <vector>

// The codes and levels the Tarsk device's files share, and the word its payloads are built of.
namespace TarskCodes
{
using BlockCodes::GAIN_LEVEL;
using BlockCodes::GAIN_MUTE;
using BlockCodes::GAIN_POLARITY;
constexpr int32_t LIMITER_LEVEL_OFFSET = 2200;
constexpr int32_t PRESET_LIST_SELECTION = 30;
constexpr uint32_t RECALL_OPTION_SET_BIT = 4;
constexpr uint8_t IP_MODE_STATIC = 1;

inline void vAppendWord(std::vector<uint8_t>& vecBytes, uint32_t ulWord)
{
    const auto* pchWord = reinterpret_cast<const uint8_t*>(&ulWord);
    vecBytes.insert(vecBytes.end(), pchWord, pchWord + 4);
}
} // namespace TarskCodes
