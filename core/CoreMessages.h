#pragma once

#include <cstdint>

// Core events: what the core and the devices tell the user interface. The application's event table delivers
// the codes named here; other codes in 1000..1040 reach no handler.
constexpr uint32_t CORE_MESSAGE_ADD_DEVICE = 1000;
constexpr uint32_t CORE_MESSAGE_DELETE_DEVICE = 1001;
constexpr uint32_t CORE_MESSAGE_SHOW_DEVICE_CONTROL_PANEL = 1005;
constexpr uint32_t CORE_MESSAGE_CLOSE_PROC_OBJ_CONTROL_PANEL = 1010;
constexpr uint32_t CORE_MESSAGE_REDRAW_PANEL_ALL = 1012;
constexpr uint32_t CORE_MESSAGE_REDRAW_PANEL_RECT = 1013;
constexpr uint32_t CORE_MESSAGE_DEVICE_CONNECTED = 1016;
constexpr uint32_t CORE_MESSAGE_DEVICE_OFFLINE = 1017;
constexpr uint32_t CORE_MESSAGE_MULTI_UPDATE_PARAMETER = 1019;
constexpr uint32_t CORE_MESSAGE_METER_UPDATE_PARAMETER = 1020;
constexpr uint32_t CORE_MESSAGE_UPDATE_SYSMON_METERS = 1021;
constexpr uint32_t CORE_MESSAGE_REDRAW_RACK = 1022;
constexpr uint32_t CORE_MESSAGE_REDRAW_TOOLBAR = 1023;
constexpr uint32_t CORE_MESSAGE_REDRAW_DEVICE_PANEL = 1025;
constexpr uint32_t CORE_MESSAGE_REDRAW_MAIN_VIEW = 1026;
constexpr uint32_t CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS = 1035;
constexpr uint32_t CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS = 1036;
constexpr uint32_t CORE_MESSAGE_UPDATE_SYSVIEW_METERS = 1039;
constexpr uint32_t CORE_MESSAGE_UPDATE_SYSVIEW_METER_LAYERS = 1040;

// Sent for a panel that is open already; the event table takes no such code, so it has no effect.
constexpr uint32_t CORE_MESSAGE_PANEL_ALREADY_OPEN = 1011;
// Posted by a Rav device when its unit reports its status record (no data) and the result of a calibration
// write (the result as first data word); no handler takes them either.
constexpr uint32_t CORE_MESSAGE_DEVICE_STATUS = 1027;
constexpr uint32_t CORE_MESSAGE_CAL_INFO = 1028;
