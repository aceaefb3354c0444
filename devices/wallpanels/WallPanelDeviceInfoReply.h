#pragma once

#include <cstdint>

class CDevice;

// A wall panel's device information reply: the record from payload byte 8 on, the device's name from it, the
// pending network settings' address (the device's own) and prefix length (the record's when its address is
// static, else 16), the firmware version printed under the family's name, then the rack and the main view
// redrawn. A reply too short for the record, or another unit's, changes nothing.
template <typename TInfo>
void vTakeWallPanelDeviceInfo(CDevice& cDevice, const char* pchFamily, TInfo& cInfo, TInfo& cPending,
                              uint32_t ulPayloadLength, const uint8_t* pchPayload);
