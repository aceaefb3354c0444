#pragma once

#include <cstdint>

// The tags of the channel menu's entries of the Rav, Mok, Jux and Wux processors; vPasteSettings takes them as its
// command.
struct ChannelMenuTags
{
    static constexpr uint32_t MENU_LOAD_OUTPUT_CHANNEL = 1;
    static constexpr uint32_t MENU_SAVE_OUTPUT_CHANNEL = 2;
    static constexpr uint32_t MENU_COPY_INPUT_CHANNEL = 3;
    static constexpr uint32_t MENU_COPY_OUTPUT_CHANNEL = 4;
    static constexpr uint32_t MENU_COPY_DEVICE = 5;
    static constexpr uint32_t MENU_PASTE_INPUT_CHANNEL = 6;
    static constexpr uint32_t MENU_PASTE_OUTPUT_CHANNEL = 7;
    static constexpr uint32_t MENU_PASTE_DEVICE = 8;
    static constexpr uint32_t MENU_PASTE_INPUT_EQ = 9;
    static constexpr uint32_t MENU_PASTE_INPUT_DEQ = 10;
    static constexpr uint32_t MENU_PASTE_OUTPUT_EQ = 11;
};
