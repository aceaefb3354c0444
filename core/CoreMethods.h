#pragma once

#include <cstdint>

// Core method ids: what a control bound to the core (target -2) names in its parameter word.
constexpr int32_t CORE_METHOD_UNDO = 7;
constexpr int32_t CORE_METHOD_REDO = 8;
constexpr int32_t CORE_METHOD_ADD_DEVICE_LINK = 11;
constexpr int32_t CORE_METHOD_ADD_CHANNEL_LINK = 12;
constexpr int32_t CORE_METHOD_ADD_OBJECT_LINK = 13;
constexpr int32_t CORE_METHOD_ADD_PARAMETER_LINK = 14;
constexpr int32_t CORE_METHOD_SELECT_LINK = 15;
constexpr int32_t CORE_METHOD_DELETE_LINK = 16;
constexpr int32_t CORE_METHOD_SET_LINK_OPTION = 17;
constexpr int32_t CORE_METHOD_ADD_RACK = 21;
