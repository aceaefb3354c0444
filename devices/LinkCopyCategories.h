#pragma once

#include <cstdint>

// The categories of a link's word that a copy between linked processors leaves out when the word also has
// LEAVE_OUT set.
namespace LinkCopyCategories
{
constexpr uint32_t LEAVE_OUT = 0x2;
constexpr uint32_t INPUT_GAIN = 0x4;
constexpr uint32_t INPUT_COMPRESSOR = 0x8;
constexpr uint32_t INPUT_EQ = 0x10;
constexpr uint32_t INPUT_DELAY = 0x20;
constexpr uint32_t INPUT_DEQ = 0x40;
constexpr uint32_t OUTPUT_CROSSPOINTS = 0x80;
constexpr uint32_t OUTPUT_GAIN = 0x100;
constexpr uint32_t OUTPUT_LIMITER = 0x200;
constexpr uint32_t OUTPUT_EQ = 0x400;
constexpr uint32_t OUTPUT_DELAY = 0x800;
constexpr uint32_t OUTPUT_DEQ = 0x1000;
constexpr uint32_t INPUT_GEQ = 0x2000;

// The categories a link's word lets through.
constexpr uint32_t ulTaken(uint32_t ulCategoryWord)
{
    return (ulCategoryWord & LEAVE_OUT) != 0 ? ~ulCategoryWord : ~0u;
}
} // namespace LinkCopyCategories
