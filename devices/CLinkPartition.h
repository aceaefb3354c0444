#pragma once

#include <cstdint>
#include <vector>

// Link groups of one kind of channel (inputs or outputs) kept as one mask per channel: bit j stands for
// channel j + 1 of the same kind. The masks always form a partition: every channel holds its own bit, all
// members of a group hold the same mask, a channel on its own holds only its own bit.
class CLinkPartition
{
public:
    static constexpr uint32_t MAX_CHANNELS = 32;

    explicit CLinkPartition(uint32_t ulChannels);

    uint32_t ulGetChannelCount() const { return static_cast<uint32_t>(m_cMasks.size()); }
    uint32_t ulGetMask(uint32_t ulChannel) const;
    const std::vector<uint32_t>& cGetMasks() const { return m_cMasks; }

    // Takes masks from a device record; a set that is no partition is replaced by every channel alone, so
    // the matrices never show a state the rules could not have produced.
    void vSetMasks(const std::vector<uint32_t>& cMasks);

    // A click on the box in row ulRow, column ulColumn (counted from 0). On joins the column's group to the
    // row's; off takes the column channel out of its group. The diagonal changes nothing.
    void vSetLinked(uint32_t ulRow, uint32_t ulColumn, bool bOn);
    bool bIsLinked(uint32_t ulRow, uint32_t ulColumn) const;
    // A group is edited from its lowest member's row; the others' rows are disabled.
    bool bIsLeader(uint32_t ulChannel) const;
    void vUnlinkAll();
    // Joins the listed channels into one group (a preset); they must not be linked to anything else yet.
    void vLinkGroup(const std::vector<uint32_t>& cChannels);

    bool operator==(const CLinkPartition&) const = default;

private:
    std::vector<uint32_t> m_cMasks;
};

// Replaces the links with a routing mode's preset (modes 2 to 7); modes 0 and 1 keep them. Inputs are 4 (A to
// D) or 8 channels, outputs 8; mode 7 leaves outputs 7 and 8 as they are.
void vApplyRoutingModeLinks(uint32_t ulRoutingMode, CLinkPartition& cInputs, CLinkPartition& cOutputs);
