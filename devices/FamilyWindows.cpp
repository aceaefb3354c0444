/*
 * Gathers a popup menu's entries in one request, shows it, and hands the tag the user picks to the
 * device's paste; when no tag comes back, nothing is pasted.
 */
#include "devices/FamilyWindows.h"

#include "devices/CDevice.h"

#include <optional>

void CChannelMenu::vAdd(bool bShown, const char* pchText, uint32_t ulTag)
{
    // A hidden entry is left out of the request altogether.
    if (bShown)
        m_cRequest.cItems.push_back({pchText, static_cast<int32_t>(ulTag)});
}

void CChannelMenu::vAddCopyOutput(bool bShown, uint32_t ulTag)
{
    if (!bShown)
        return;
    m_cRequest.cItems.push_back({"", 0});
    vAdd(true, "Copy Output Channel", ulTag);
}

void CChannelMenu::vRun(CDevice& cDevice, uint32_t ulChannel) const
{
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(m_cRequest))
        cDevice.vPasteSettings(static_cast<uint32_t>(*lTag), ulChannel);
}
