#pragma once

#include <cstdint>

// The replies both wall panels take alike: the device information (its firmware version printed under the
// family's name), the status report (its first bytes kept), the calibration answer (printed) and a control-panel
// item (passed to the processors without its first word). False for any other message, which is the panel's own.
template <class TPanel>
bool bTakeWallPanelReply(TPanel& cPanel, const char* pchFamily, uint32_t ulMessageID, uint32_t ulPayloadLength,
                         const uint8_t* pchPayload);
