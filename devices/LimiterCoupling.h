#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class CDevice;

// With its auto switch on, an output's limiter takes its time constant from the output's crossover high-pass:
// the high-pass frequency, or 0 while the high-pass is bypassed. These pass that value to the limiter (object 4,
// parameter 6) through the core dispatcher, so links, undo and the open panels follow.

// After the high-pass (object 3 at iHighPass) of the output changed its frequency or its bypass; a bypass edit
// names the new bypass state, otherwise the filter's own is read. Nothing happens while the auto switch is off.
void vCoupleHighPassToLimiter(CDevice& cDevice, int32_t lTarget, int32_t lOutput, int32_t lHighPassIndex, bool bSend,
                              std::optional<bool> bBypassEdit);
// When the auto switch of the output's limiter is turned on: the value, read from that output's high-pass, goes to
// the limiters of the outputs given (the output and those linked with it), without being sent.
void vPassHighPassToLimiters(CDevice& cDevice, int32_t lTarget, int32_t lOutput, int32_t lHighPassIndex,
                             const std::vector<int32_t>& vecOutputs);
