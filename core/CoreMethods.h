/*
 * Numbers the operations that a control can ask of the core, so that the control and the code
 * handling its message agree on one integer. The ids run from 1 to 62 and from 69 to 102 without a
 * repeat. The handlers declared in core/RemoteFileItemMethods.h take some of these ranges and
 * answer false for the rest, and core/UserInterfaceBridge.cpp uses two of the ids to find where a
 * popup opens. Some ids only tag a list, so a number here does not mean that the core acts on it.
 */
#pragma once

#include <cstdint>

// Core method ids: what a control bound to the core (target -2) names in its parameter word.
constexpr int32_t CORE_METHOD_GO_ONLINE = 1;
// The values are written out one by one, so adding or moving a line shifts no other id. Two equal
// values would compile without complaint, so a new id has to be checked against the whole list.
constexpr int32_t CORE_METHOD_SAVE_FILE = 2;
constexpr int32_t CORE_METHOD_OPEN_FILE = 3;
constexpr int32_t CORE_METHOD_ADD_DEVICE = 4;
constexpr int32_t CORE_METHOD_DELETE_DEVICE = 5;
constexpr int32_t CORE_METHOD_GLOBAL_MUTE = 6;
constexpr int32_t CORE_METHOD_UNDO = 7;
constexpr int32_t CORE_METHOD_REDO = 8;
constexpr int32_t CORE_METHOD_SHOW_SYSTEM_MONITOR = 9;
constexpr int32_t CORE_METHOD_SHOW_LINKING_PANEL = 10;
constexpr int32_t CORE_METHOD_ADD_DEVICE_LINK = 11;
constexpr int32_t CORE_METHOD_ADD_CHANNEL_LINK = 12;
constexpr int32_t CORE_METHOD_ADD_OBJECT_LINK = 13;
constexpr int32_t CORE_METHOD_ADD_PARAMETER_LINK = 14;
constexpr int32_t CORE_METHOD_SELECT_LINK = 15;
constexpr int32_t CORE_METHOD_DELETE_LINK = 16;
constexpr int32_t CORE_METHOD_SET_LINK_OPTION = 17;
// Tags the linking panel's device lists; never enabled, never acted on.
constexpr int32_t CORE_METHOD_DEVICE_LIST = 18;
constexpr int32_t CORE_METHOD_ADD_DEVICE_TO_LINK = 19;
constexpr int32_t CORE_METHOD_REMOVE_DEVICE_FROM_LINK = 20;
constexpr int32_t CORE_METHOD_ADD_RACK = 21;
constexpr int32_t CORE_METHOD_DELETE_RACK = 22;
constexpr int32_t CORE_METHOD_STORE_SNAPSHOT = 23;
constexpr int32_t CORE_METHOD_DELETE_SNAPSHOT = 24;
constexpr int32_t CORE_METHOD_SET_SNAPSHOT_NAME = 25;
constexpr int32_t CORE_METHOD_RECALL_SNAPSHOT = 26;
// Tags the snapshot list; never enabled, never acted on.
constexpr int32_t CORE_METHOD_SNAPSHOT_LIST = 27;
constexpr int32_t CORE_METHOD_SELECT_SNAPSHOT = 28;
constexpr int32_t CORE_METHOD_SHOW_SNAPSHOT_PANEL = 29;
constexpr int32_t CORE_METHOD_SHOW_PREFERENCES = 30;
// Enabled while offline; acts on nothing.
constexpr int32_t CORE_METHOD_OFFLINE_ONLY = 31;
// Tags the linking panel's channel lists; never enabled, never acted on.
constexpr int32_t CORE_METHOD_CHANNEL_LIST = 32;
constexpr int32_t CORE_METHOD_ADD_CHANNEL_TO_LINK = 33;
constexpr int32_t CORE_METHOD_REMOVE_CHANNEL_FROM_LINK = 34;
constexpr int32_t CORE_METHOD_GLOBAL_PRESET = 35;
constexpr int32_t CORE_METHOD_SHOW_REMOTE_FILE_PANEL = 36;
// The remote-file editor.
constexpr int32_t CORE_METHOD_STORE_REMOTE_FILE = 37;
// The ids 37 to 39 go to the remote item handlers, while 40 to 51 lie outside their ranges and get
// false from them.
constexpr int32_t CORE_METHOD_LOAD_REMOTE_FILE = 38;
constexpr int32_t CORE_METHOD_DELETE_REMOTE_FILE = 39;
constexpr int32_t CORE_METHOD_SET_REMOTE_FILE_NAME = 40;
constexpr int32_t CORE_METHOD_SET_REMOTE_FILE_PIN = 41;
constexpr int32_t CORE_METHOD_SELECT_LOGO_FILE = 42;
constexpr int32_t CORE_METHOD_CLEAR_LOGO = 43;
constexpr int32_t CORE_METHOD_SELECT_REMOTE_FILE_DEVICE = 44;
constexpr int32_t CORE_METHOD_SELECT_USER = 45;
constexpr int32_t CORE_METHOD_ADD_USER = 46;
constexpr int32_t CORE_METHOD_DELETE_USER = 47;
constexpr int32_t CORE_METHOD_SET_USER_NAME = 48;
constexpr int32_t CORE_METHOD_SET_USER_PIN = 49;
constexpr int32_t CORE_METHOD_SET_PAGE_USER_ACCESS = 50;
// The page list's drag; pages keep their order.
constexpr int32_t CORE_METHOD_MOVE_PAGE = 51;
// Handled with the page items, unlike its neighbours 51 and 53 to 58, so the handler ranges do not
// follow the order of this list.
constexpr int32_t CORE_METHOD_MOVE_PAGE_ITEM = 52;
constexpr int32_t CORE_METHOD_GET_PAGE_NAME = 53;
constexpr int32_t CORE_METHOD_SET_PAGE_NAME = 54;
constexpr int32_t CORE_METHOD_SELECT_PAGE = 55;
constexpr int32_t CORE_METHOD_ADD_PAGE = 56;
constexpr int32_t CORE_METHOD_DELETE_PAGE = 57;
constexpr int32_t CORE_METHOD_SELECT_PAGE_ITEM = 58;
// Also names the control beside which CCore::vShowAddPageItemMenu opens its menu.
constexpr int32_t CORE_METHOD_ADD_PAGE_ITEM = 59;
constexpr int32_t CORE_METHOD_DELETE_PAGE_ITEM = 60;
constexpr int32_t CORE_METHOD_GET_ITEM_NAME = 61;
constexpr int32_t CORE_METHOD_SET_ITEM_NAME = 62;
// The jump from 62 to 69 is taken up in part by the add-item menu, whose tags are 63, 64, 66 and
// 68. Giving a method one of those numbers would make it mean two things. This id is also the
// anchor of the colour panel.
constexpr int32_t CORE_METHOD_SELECT_ITEM_COLOUR = 69;
constexpr int32_t CORE_METHOD_SET_GAIN_ITEM_MIN = 70;
constexpr int32_t CORE_METHOD_SET_GAIN_ITEM_MAX = 71;
constexpr int32_t CORE_METHOD_SET_GAIN_ITEM_INCREMENT = 72;
constexpr int32_t CORE_METHOD_SET_GAIN_ITEM_OFFSET = 73;
constexpr int32_t CORE_METHOD_SET_GAIN_ITEM_PERCENT = 74;
constexpr int32_t CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES = 75;
// The remote-file editor's target lists name themselves with these; the core acts on none of them.
constexpr int32_t CORE_METHOD_ITEM_PRESET_LIST = 76;
constexpr int32_t CORE_METHOD_AVAILABLE_PRESET_LIST = 77;
// Presets, gains, outputs and meters each have four ids in a row: the item's own list, the
// available ones, add, remove. For gains these are 80, 81, 82 and 83; the meters follow at 96,
// after the state ids.
constexpr int32_t CORE_METHOD_ADD_PRESET_TO_ITEM = 78;
constexpr int32_t CORE_METHOD_REMOVE_PRESET_FROM_ITEM = 79;
constexpr int32_t CORE_METHOD_ITEM_GAIN_LIST = 80;
constexpr int32_t CORE_METHOD_AVAILABLE_GAIN_TREE = 81;
constexpr int32_t CORE_METHOD_ADD_GAIN_TO_ITEM = 82;
constexpr int32_t CORE_METHOD_REMOVE_GAIN_FROM_ITEM = 83;
constexpr int32_t CORE_METHOD_ITEM_OUTPUT_LIST = 84;
constexpr int32_t CORE_METHOD_AVAILABLE_OUTPUT_LIST = 85;
constexpr int32_t CORE_METHOD_ADD_OUTPUT_TO_ITEM = 86;
constexpr int32_t CORE_METHOD_REMOVE_OUTPUT_FROM_ITEM = 87;
// The state list and both source lists: a selection there refreshes the editor.
constexpr int32_t CORE_METHOD_REFRESH_REMOTE_PANEL = 88;
constexpr int32_t CORE_METHOD_ADD_STATE_TO_ITEM = 89;
constexpr int32_t CORE_METHOD_SET_STATE_NAME = 90;
constexpr int32_t CORE_METHOD_REMOVE_STATE_FROM_ITEM = 91;
constexpr int32_t CORE_METHOD_REFRESH_STATE_SOURCES = 92;
constexpr int32_t CORE_METHOD_REFRESH_AVAILABLE_SOURCES = 93;
constexpr int32_t CORE_METHOD_ADD_SOURCE_TO_STATE = 94;
constexpr int32_t CORE_METHOD_REMOVE_SOURCE_FROM_STATE = 95;
constexpr int32_t CORE_METHOD_ITEM_METER_LIST = 96;
constexpr int32_t CORE_METHOD_AVAILABLE_METER_LIST = 97;
constexpr int32_t CORE_METHOD_ADD_METER_TO_ITEM = 98;
constexpr int32_t CORE_METHOD_REMOVE_METER_FROM_ITEM = 99;
// From here on the ids are past 99, the last one that the remote item handlers take.
constexpr int32_t CORE_METHOD_PAGE_ITEM_ACTION = 100;
constexpr int32_t CORE_METHOD_SET_STORE_PROGRESS = 101;
constexpr int32_t CORE_METHOD_SHOW_SYSTEM_VIEW = 102;
