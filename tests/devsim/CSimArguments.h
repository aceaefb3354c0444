#pragma once

#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"

#include <cstdint>
#include <string>
#include <vector>

// The command line of qov-devsim: [--namespace] <block 127.X.Y.0> <count> <type code> [<count> <type code> ...]
// [seconds]: the units of each pair in turn, 253 at most in all. With --namespace the block is 10.X.Y.0, on the
// network of the namespace the simulator runs in.
struct CSimArguments
{
    bool m_bNamespace = false;
    CSimLoopbackBlock m_cBlock;
    std::vector<CSimFleetGroup> m_cGroups;
    uint32_t m_ulSeconds = 0; // 0: until interrupted

    static const char* pchUsage();
    // Reads the arguments after the program name; false with the reason for a block outside 127.0.0.0/8, a count
    // of 0 or counts above 253 in all, or any argument that is not a plain decimal number where one is expected.
    static bool bParse(const std::vector<std::string>& cArguments, CSimArguments& cOut, std::string& strError);
};
