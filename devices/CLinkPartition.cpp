/*
 * Keeps link groups as one bit mask per channel and changes them by single clicks, whole mask sets
 * or routing mode presets. Each change rewrites the masks of all channels it touches, so the
 * members of a group agree at all times and a lookup needs one mask only. The presets go through
 * the same public methods, clearing old links before they join new groups.
 */
#include "devices/CLinkPartition.h"

#include <algorithm>

// The cap keeps every channel number below 32, so that shifting 1u by it is defined.
CLinkPartition::CLinkPartition(uint32_t ulChannels) : m_cMasks(std::min(ulChannels, MAX_CHANNELS))
{
    vUnlinkAll();
}

uint32_t CLinkPartition::ulGetMask(uint32_t ulChannel) const
{
    return ulChannel < m_cMasks.size() ? m_cMasks[ulChannel] : 0;
}

void CLinkPartition::vUnlinkAll()
{
    for (uint32_t ulChannel = 0; ulChannel < m_cMasks.size(); ++ulChannel)
        m_cMasks[ulChannel] = 1u << ulChannel;
}

void CLinkPartition::vSetMasks(const std::vector<uint32_t>& cMasks)
{
    const uint32_t ulCount = ulGetChannelCount();
    // Shifting a 32-bit value by 32 is undefined, so a full set of channels gets its mask as a
    // constant.
    const uint32_t ulAll = ulCount >= 32 ? 0xFFFFFFFFu : (1u << ulCount) - 1;
    bool bPartition = cMasks.size() == ulCount;
    for (uint32_t ulChannel = 0; bPartition && ulChannel < ulCount; ++ulChannel)
    {
        const uint32_t ulMask = cMasks[ulChannel];
        // Each mask must hold its own bit and none beyond the channel count, and every member it
        // names must hold the same mask. For three channels {3, 3, 4} passes; {3, 2, 4} fails, as
        // channel 0 names channel 1 but their masks differ.
        bPartition = (ulMask & (1u << ulChannel)) != 0 && (ulMask & ~ulAll) == 0;
        for (uint32_t ulOther = 0; bPartition && ulOther < ulCount; ++ulOther)
            if (ulMask & (1u << ulOther))
                bPartition = cMasks[ulOther] == ulMask;
    }
    if (bPartition)
        m_cMasks = cMasks;
    else
        vUnlinkAll();
}

void CLinkPartition::vSetLinked(uint32_t ulRow, uint32_t ulColumn, bool bOn)
{
    const uint32_t ulCount = ulGetChannelCount();
    if (ulRow >= ulCount || ulColumn >= ulCount || ulRow == ulColumn)
        return;
    if (bOn)
    {
        // Members of both groups get the union, not just the two channels clicked: joining 0 to 2
        // with masks {3, 3, 4} gives {7, 7, 7}.
        const uint32_t ulJoined = m_cMasks[ulRow] | m_cMasks[ulColumn];
        for (uint32_t ulChannel = 0; ulChannel < ulCount; ++ulChannel)
            if (ulJoined & (1u << ulChannel))
                m_cMasks[ulChannel] = ulJoined;
        return;
    }
    // The column channel keeps its own bit and every other member loses it, so the rest stay
    // linked: {7, 7, 7} with column 1 off becomes {5, 2, 5}.
    const uint32_t ulBit = 1u << ulColumn;
    m_cMasks[ulRow] &= ~ulBit;
    for (uint32_t ulChannel = 0; ulChannel < ulCount; ++ulChannel)
        if (m_cMasks[ulChannel] & ulBit)
            m_cMasks[ulChannel] = ulChannel == ulColumn ? ulBit : m_cMasks[ulChannel] & ~ulBit;
}

bool CLinkPartition::bIsLinked(uint32_t ulRow, uint32_t ulColumn) const
{
    // The column test keeps the shift defined; a row out of range gets mask 0 and so is linked to
    // nothing.
    return ulColumn < 32 && (ulGetMask(ulRow) & (1u << ulColumn)) != 0;
}

bool CLinkPartition::bIsLeader(uint32_t ulChannel) const
{
    // A leader has no member below itself. With mask 6, channel 1 leads (6 & 1 is 0) and channel 2
    // does not (6 & 3 is 2); a channel on its own leads itself.
    return ulChannel < ulGetChannelCount() && (m_cMasks[ulChannel] & ((1u << ulChannel) - 1)) == 0;
}

void CLinkPartition::vLinkGroup(const std::vector<uint32_t>& cChannels)
{
    // Each channel joins the first one's group. The first with itself changes nothing, and
    // vSetLinked ignores channels the partition lacks.
    for (uint32_t ulChannel : cChannels)
        if (!cChannels.empty())
            vSetLinked(cChannels.front(), ulChannel, true);
}

void vApplyRoutingModeLinks(uint32_t ulRoutingMode, CLinkPartition& cInputs, CLinkPartition& cOutputs)
{
    if (ulRoutingMode < 2 || ulRoutingMode > 7)
        return;
    cInputs.vUnlinkAll();
    if (ulRoutingMode == 3 || ulRoutingMode >= 5)
        cInputs.vLinkGroup({0, 1});
    if (ulRoutingMode == 7)
    {
        // Outputs 7 and 8 keep their own links; 1 to 6 each leave their group first.
        for (uint32_t ulOutput = 0; ulOutput < 6; ++ulOutput)
            for (uint32_t ulOther = 0; ulOther < cOutputs.ulGetChannelCount(); ++ulOther)
                if (ulOther != ulOutput && cOutputs.bIsLinked(ulOther, ulOutput))
                {
                    // One call takes the output out of its whole group, so the first partner found
                    // is enough.
                    cOutputs.vSetLinked(ulOther, ulOutput, false);
                    break;
                }
        // Outputs 0 to 5 are alone by now, so these pairs cannot pull in 6 or 7, even if those two
        // are linked to each other.
        cOutputs.vLinkGroup({0, 2});
        cOutputs.vLinkGroup({1, 3});
        return;
    }
    // Mode 2 ends with every output alone. Mode 3 pairs 0 with 4 up to 3 with 7; modes 5 and 6
    // pair 0 with 3, 1 with 4 and 2 with 5, leaving 6 and 7 alone.
    cOutputs.vUnlinkAll();
    if (ulRoutingMode == 3)
        for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
            cOutputs.vLinkGroup({ulOutput, ulOutput + 4});
    else if (ulRoutingMode == 4)
    {
        cOutputs.vLinkGroup({0, 2, 4, 6});
        cOutputs.vLinkGroup({1, 3, 5, 7});
    }
    else if (ulRoutingMode == 5 || ulRoutingMode == 6)
        for (uint32_t ulOutput = 0; ulOutput < 3; ++ulOutput)
            cOutputs.vLinkGroup({ulOutput, ulOutput + 3});
}
