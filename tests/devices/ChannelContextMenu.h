#pragma once

#include "platform/CPlatformServices.h"
#include "support/CScriptedWindowServices.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Opens the channel's context menu and closes it without a choice; answers the entries' texts.
template <typename TDevice>
std::vector<std::string> vecChannelMenu(CScriptedWindowServices& cWindow, TDevice& cDevice, uint32_t ulChannel)
{
    cWindow.vAnswerPopupMenu(std::nullopt);
    cDevice.vShowChannelContextMenu(ulChannel, {});
    std::vector<std::string> vecTexts;
    for (const CPopupMenuItem& cItem : cWindow.m_cPopupMenus.back().cItems)
        vecTexts.push_back(cItem.strText);
    EXPECT_EQ(cWindow.m_cPopupMenus.back().strTitle, "Contextual Menu");
    return vecTexts;
}

// Opens the channel's context menu and chooses the entry with the tag.
template <typename TDevice>
void vChooseFromChannelMenu(CScriptedWindowServices& cWindow, TDevice& cDevice, uint32_t ulChannel, uint32_t ulTag)
{
    cWindow.vAnswerPopupMenu(static_cast<int32_t>(ulTag));
    cDevice.vShowChannelContextMenu(ulChannel, {});
}
