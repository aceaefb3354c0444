#pragma once

#include "devices/CDevice.h"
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

// How a processor family takes a module's channels into its outputs.
struct ModuleOutputLoad
{
    uint32_t ulOutputs;
    // A selection that names an output beyond ulOutputs refuses the whole module, rather than only its channel.
    bool bStrayOutputRefuses;
    // The limiter level offset of a module channel's settings.
    std::function<int32_t(uint32_t)> fnLimiterOffset;
    std::function<ModuleOutputTarget(uint32_t)> fnBlocks;
    // What else a module channel (first) carries into an output (second) besides its blocks; may be empty.
    std::function<void(const ModuleOutputChannels&, uint32_t, uint32_t)> fnAlsoLoad;
    // An output's name field of ulNameBytes.
    std::function<char*(uint32_t)> fnName;
    size_t ulNameBytes;
    // Whether an output is linked with another, and the copy of one output's processing into another.
    std::function<bool(uint32_t, uint32_t)> fnLinked;
    std::function<void(uint32_t, uint32_t)> fnCopyOutput;
    // Queues the sections the load changed; runs under the device mutex.
    std::function<void()> fnQueue;
};

// A module loaded into the outputs alSelection names (-1 none), the same steps in every family: the module is read
// whole first, then under the device mutex each selected channel loads into its output, the outputs take the
// channels' names, each loaded output is copied with its name to the outputs linked with it, and the changes are
// queued. False, with nothing changed and nothing queued, when the module does not read whole or is refused.
bool bLoadModuleOutputs(CDevice& cDevice, const uint8_t* pchData, uint32_t ulSize,
                        const CModuleChannelSelection& alSelection, const ModuleOutputLoad& cLoad);
