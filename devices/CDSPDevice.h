#pragma once

#include "devices/CDevice.h"

#include <functional>
#include <vector>

// The direct base of every device family: the machinery the families' unit-wide commands share.
class CDSPDevice : public CDevice
{
public:
    using CDevice::CDevice;

protected:
    // Queues a device-level message with the payload, waiting for its acknowledgement; takes the device mutex
    // unless this thread holds it.
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload,
                             uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS, bool bNoRepeatCheck = false);
    // Runs the work on the main thread after the caller's device mutex is released: what waits for the user or
    // reaches other devices through the dispatcher. Dropped when the device has gone by then, or without a
    // main-thread queue.
    void vRunAfterRelease(std::function<void(CDevice&)> fnWork);
    // "Force Flat": once the user confirms, the channel's EQ reset command (object -1) goes through the dispatcher,
    // which resets the same channel of linked devices too. Runs after the caller's device mutex is released.
    void vAskResetChannelEQ(int32_t lChannel, int32_t lResetCommand);
};
