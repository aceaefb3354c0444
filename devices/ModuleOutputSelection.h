#pragma once

#include "devices/CDevice.h"

#include <cstdint>
#include <functional>
#include <vector>

// Which outputs a module load's channel selection names, and the question asked before the load; outputs are
// numbered from 0 and a pair's predicate takes two of them.
using OutputPairTest = std::function<bool(uint32_t, uint32_t)>;

// The selected outputs in selection order; entries outside 0 to ulOutputs - 1 select nothing.
std::vector<uint32_t> vecSelectedOutputs(const CModuleChannelSelection& alSelection, uint32_t ulOutputs);
// No two selected outputs are linked.
bool bSelectedOutputsUnlinked(const CModuleChannelSelection& alSelection, uint32_t ulOutputs,
                              const OutputPairTest& fnLinked);
// Linked selected outputs refuse the load with a message. Otherwise the user is asked, with every output that
// fnReaches says a load into a selected output overwrites listed.
bool bConfirmModuleOutputs(const CModuleChannelSelection& alSelection, uint32_t ulOutputs,
                           const OutputPairTest& fnLinked, const OutputPairTest& fnReaches);
