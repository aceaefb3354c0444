#pragma once

#include <array>
#include <cstdint>

class CComboBoxControl;

// Page mask bits of the Wux editor, in the order of its page table (0, 1, 2, 3, 4, 5, 45, 64).
namespace WuxPages
{
constexpr uint32_t ROUTING = 1u << 0;
constexpr uint32_t INPUT_PROC = 1u << 1;
constexpr uint32_t OUTPUT_PROC = 1u << 2;
constexpr uint32_t PRESETS = 1u << 3;
constexpr uint32_t SYSTEM = 1u << 4;
constexpr uint32_t MODULES = 1u << 5;
constexpr uint32_t MODULE_EDITOR = 1u << 6;
constexpr uint32_t FAILOVER = 1u << 7;
constexpr uint32_t EVERY_PAGE = 0xFF;
constexpr uint32_t TABBED_PAGES = EVERY_PAGE & ~MODULE_EDITOR;
} // namespace WuxPages

// The source types a source selector offers, by value; the failover channels stop after "Dante in.", the inputs'
// rows before "Input Proc." and the outputs' rows before "Output Proc.".
namespace WuxSources
{
constexpr std::array<const char*, 7> TYPE_NAMES = {"Unused Source", "Analogue in.", "AES in.",     "Dante in.",
                                                   "Failover",      "Input Proc.",  "Output Proc."};
// The network offers 16 channels, every other type 8.
constexpr int32_t WIDE_TYPE = 3;
constexpr int32_t LAST_TYPE = 6;
// "Channel 1" onwards, as many as the type offers.
void vFillChannels(CComboBoxControl& cSelector, int32_t lType);
} // namespace WuxSources
