#pragma once

#include <cstdint>

// What a control shows and edits: a device parameter, or a core method when the target is the core.
class CControlBinding
{
public:
    // Target words with a meaning of their own; any other target is a device id.
    static constexpr int32_t TARGET_NONE = 0;
    static constexpr int32_t TARGET_CORE = -2;
    // A channel word that addresses the whole device.
    static constexpr int32_t CHANNEL_DEVICE = -1;

    CControlBinding() = default;
    CControlBinding(int32_t lTarget, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                    int32_t lSubIndex)
        : m_lTarget(lTarget), m_lChannel(lChannel), m_lObject(lObject), m_lParameter(lParameter), m_lIndex(lIndex),
          m_lSubIndex(lSubIndex)
    {
    }

    // All six words equal.
    bool bEquals(const CControlBinding& cOther) const
    {
        return m_lTarget == cOther.m_lTarget && m_lChannel == cOther.m_lChannel && m_lObject == cOther.m_lObject &&
               m_lParameter == cOther.m_lParameter && m_lIndex == cOther.m_lIndex && m_lSubIndex == cOther.m_lSubIndex;
    }

    int32_t m_lTarget = TARGET_NONE;
    int32_t m_lChannel = 0;
    int32_t m_lObject = 0;
    // The parameter inside the block, a device-level request code, or the core method id.
    int32_t m_lParameter = 0;
    int32_t m_lIndex = 0;
    int32_t m_lSubIndex = 0;
};
