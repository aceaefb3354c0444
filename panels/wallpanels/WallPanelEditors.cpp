#include "panels/wallpanels/WallPanelEditors.h"

#include "controls/CBaseControl.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"

#include <algorithm>

CBaseControl* pcFindWallPanelControl(const CBaseControlPanel& cEditor, int32_t lCode)
{
    const std::vector<CBaseControl*>& cControls = cEditor.cGetControls();
    const auto itFound = std::find_if(cControls.begin(), cControls.end(),
                                      [lCode](const CBaseControl* pcControl)
                                      {
                                          return pcControl->m_cBinding.m_lChannel == CControlBinding::CHANNEL_DEVICE &&
                                                 pcControl->m_cBinding.m_lParameter == lCode;
                                      });
    return itFound != cControls.end() ? *itFound : nullptr;
}

uint32_t ulWallPanelMakerHighlight(const CDevice& cPanel)
{
    if (cPanel.bIsKobDevice())
        return 0xFF009CBE;
    if (cPanel.bIsQovDevice())
        return 0xFFC12978;
    if (cPanel.bIsNuvDevice())
        return 0xFF8BA18B;
    if (cPanel.bIsFumDevice())
        return 0xFF009CBE;
    return 0xFFFFFFFF;
}

CXPRect cWallPanelHeaderRow(const CBaseControl* pcControl, int32_t lHeight)
{
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left, cRect.top - ulScale(lHeight), cRect.right, cRect.top};
}
