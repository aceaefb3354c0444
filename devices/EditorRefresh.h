#pragma once

#include "core/CCore.h"
#include "core/CoreMessages.h"

#include <cstdint>

// What a device does to its editor when the unit changes under it, alike for every family's editor.

// The editor laid out again at its own size, on the page it shows: a lock changes which controls it has.
template <typename TPanel> void vLayOutEditorAgain(CCore& cCore, TPanel* pcPanel)
{
    if (pcPanel == nullptr)
        return;
    pcPanel->vSetSize(CXPRect{0, 0, pcPanel->lGetWidth(), pcPanel->lGetHeight()});
    pcPanel->vSetPage(pcPanel->ulGetCurrentPage());
    cCore.vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, pcPanel->ulGetPanelID(), 0);
}

// The page built afresh and redrawn, when the editor shows it.
template <typename TPanel> void vRebuildPageIfShown(CCore& cCore, TPanel* pcPanel, uint32_t ulPage)
{
    if (pcPanel == nullptr || pcPanel->ulGetCurrentPage() != ulPage)
        return;
    pcPanel->vSetPage(ulPage);
    cCore.vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, pcPanel->ulGetPanelID(), 0);
}
