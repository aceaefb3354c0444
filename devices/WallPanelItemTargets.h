#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The processor targets of a wall-panel page item as a wall panel reports an action (CONTROL_PANEL_ITEM): the
// item type, then per type the entries that name processors by MAC address.
struct WallPanelItemTarget
{
    std::array<uint8_t, 6> aucMACAddress{};
    // Preset recall: the preset number. Other types: the target kind (0 a channel gain, 1 a local matrix
    // cross-point, 12 a network matrix cross-point), the channel (an output for the matrices), the matrix input
    // and, for a routing change, the mute state.
    uint32_t ulPreset = 0;
    uint32_t ulKind = 0;
    uint32_t ulChannel = 0;
    uint32_t ulInput = 0;
    uint32_t ulMute = 0;
};

struct WallPanelItemTargets
{
    static constexpr uint32_t PRESET_RECALL = 1;
    static constexpr uint32_t GAIN_CHANGE = 2;
    static constexpr uint32_t ROUTING_CHANGE = 3;
    static constexpr uint32_t SOURCE_SELECT = 4;
    static constexpr uint32_t KIND_CHANNEL = 0;
    static constexpr uint32_t KIND_LOCAL_MATRIX = 1;
    static constexpr uint32_t KIND_NETWORK_MATRIX = 12;

    uint32_t ulType = 0;
    // A gain change's new gain, 1/100 dB.
    int32_t lGain = 0;
    // The preset, gain, routing or output targets.
    std::vector<WallPanelItemTarget> cTargets;
    // A source selection's cross-points that the selected source switches on.
    std::vector<WallPanelItemTarget> cOnStates;
};

// Reads the targets of an item of types 1 to 4; false for another type or when a count reaches beyond the payload.
bool bReadWallPanelItemTargets(uint32_t ulPayloadLength, const uint8_t* pchPayload, WallPanelItemTargets& cItem);
