#pragma once

#include <cstdint>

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
