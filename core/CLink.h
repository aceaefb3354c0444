#pragma once

#include "core/CControlBinding.h"
#include "core/CXPString.h"

#include <vector>

// A group of devices, channels, blocks or parameters whose edits are carried over to each other.
class CLink
{
public:
    static constexpr int32_t KIND_DEVICE = 0;
    static constexpr int32_t KIND_CHANNEL = 1;
    static constexpr int32_t KIND_OBJECT = 2;
    static constexpr int32_t KIND_PARAMETER = 3;

    int32_t m_lKind = KIND_DEVICE;
    // Each member is named by six words laid out as a binding.
    std::vector<CControlBinding> m_cMembers;
    CXPString m_strName;
    // Which categories of settings are carried over.
    int32_t m_lOptions = 0;
};
