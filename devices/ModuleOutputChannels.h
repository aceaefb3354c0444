#pragma once

#include "devices/ModuleInfo.h"
#include "devices/WuxOutputLimits.h"
#include "devices/WuxOutputProcObjs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CFilterObj;
class CLimiterObj;

// A speaker module's data read whole: its description and, per module channel, the limits that lock the blocks
// and the output settings the channel carries.
struct ModuleOutputChannels
{
    ModuleInfo cInfo;
    std::vector<WuxOutputLimits> vecLimits;
    std::vector<WuxOutputProcObjs> vecChannels;
};

// The module data (length word, data version, description, limits, then the channels' settings) read whole; a
// channel's settings start from their defaults with the limiter level offset fnLimiterOffset gives for the
// module channel. Nothing when any record is cut short or the module has no channel.
std::optional<ModuleOutputChannels> oReadModuleOutputChannels(const uint8_t* pchData, uint32_t ulSize,
                                                              const std::function<int32_t(uint32_t)>& fnLimiterOffset);

// The description of decoded module data (length word, data version, description); nothing when it does not
// read.
std::optional<ModuleInfo> oReadModuleDescription(const std::vector<uint8_t>& vecData);

// The blocks of one processor output that a module channel loads into.
struct ModuleOutputTarget
{
    CGainObj& cGain;
    CDelayObj& cDelay;
    CFilterObj& cHighPass;
    CFilterObj& cLowPass;
    CLimiterObj& cLimiter;
    // WuxOutputProcObjs::NUM_BANDS bands.
    CFilterObj* pcBands;
};

// Takes module channel ulChannel's gain, delay, crossover filters, limiter and bands into the output, then sets
// each block's lock byte from the channel's limits and holds each block to its ranges. The gain block takes the
// 16-byte form.
void vLoadModuleChannel(const ModuleOutputChannels& cModule, uint32_t ulChannel, const ModuleOutputTarget& cTarget);
