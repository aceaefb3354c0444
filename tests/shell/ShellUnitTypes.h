#pragma once

#include <cstdint>

// Type codes of the units the shell tests put in their documents.
constexpr uint32_t RAV_TYPE = 201;
constexpr uint32_t HUL_TYPE = 226;
constexpr uint32_t MOK_TYPE = 301;
constexpr uint32_t GIR_TYPE = 401;
constexpr uint32_t JUX_TYPE = 501;
constexpr uint32_t TARSK_TYPE = 502;
// The Tarsk whose locked unit shows a page of preset buttons.
constexpr uint32_t TARSK_PRESET_PAGE_TYPE = 507;

// The message a processor unit answers with its preset directory, which the shell tests wait for.
constexpr uint32_t GET_PRESET_DIRECTORY_ID = 118;
