/*
 * Builds and tears down the Vyb device's editor panel and answers what is asked of it: its
 * colours, title, control lookup and tab order. The constructor acquires the shared pictures,
 * creates the controls group by group and then opens the panes page; the destructor undoes this in
 * reverse. The colours and the title are worked out from the device at each call, so they follow
 * its present maker, type and name.
 */
#include "panels/wallpanels/CVybControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CTextControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "devices/DeviceModels.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybDeviceDialogs.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CPanelImageSet.h"
#include "panels/wallpanels/WallPanelEditors.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// The order must match EImage, whose values index this set: "WarningIcon" is the fifth name and
// IMAGE_WARNING is 4.
constexpr const char* VYB_IMAGE_NAMES[] = {"KobLogoSmall",
                                           "QovLogo",
                                           "VekLogo",
                                           "QovButtonOn",
                                           "WarningIcon",
                                           "GirButtonAdd",
                                           "GirButtonRemove",
                                           "VybOrientationVerticalOff",
                                           "VybOrientationVerticalOn",
                                           "VybOrientationLeftOff",
                                           "VybOrientationLeftOn",
                                           "VybOrientationRightOff",
                                           "VybOrientationRightOn"};

// The page leaving is hidden before the one coming shows, each after the layout.
std::vector<CPagedEditorPanel::CPageRule> vecPageRules()
{
    using P = CVybControlPanel;
    // Each rule pairs a page with the two others, so a new page needs a rule of its own and a
    // place in the existing three.
    return {{P::PAGE_PANES, {P::PAGE_TIMED_PRESETS, P::PAGE_SETTINGS}, true},
            {P::PAGE_TIMED_PRESETS, {P::PAGE_PANES, P::PAGE_SETTINGS}, true},
            {P::PAGE_SETTINGS, {P::PAGE_PANES, P::PAGE_TIMED_PRESETS}, true}};
}
} // namespace

CPanelImageSet& CVybControlPanel::cImages()
{
    // Built on the first call and shared by all panels of this class; the calls to vAcquire and
    // vRelease must stay paired, one of each per panel.
    static CPanelImageSet s_cImages{VYB_IMAGE_NAMES};
    return s_cImages;
}

CVybControlPanel::CVybControlPanel(CVybDevice* pcDevice, CCore* pcCore)
    : CPagedEditorPanel(pcDevice, pcCore, vecPageRules(), ulReservePanelID()), m_pcDevice(pcDevice),
      m_cTargetLists(pcCore)
{
    // The pane editors refill their lists from every device: the switch takes this device's mutex only to read.
    m_bPageSwitchHoldsDevice = false;
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);
    cImages().vAcquire();
    vCreateHeaderControls();
    vCreatePaneListControls();
    vCreateSettingsControls();
    vCreatePaneEditors();
    vCreateTimedPresetControls();
    // Comes last because showing a page needs its controls to exist.
    vSetPage(PAGE_PANES);
}

CVybControlPanel::~CVybControlPanel()
{
    // The logo and the image buttons draw the shared pictures: they go first.
    vRemoveAllControls();
    cImages().vRelease();
}

void CVybControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The usual handling comes first, so the menu opens after the controls have seen the press.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_RIGHT_DOWN)
        vShowVybDeviceContextMenu(*m_pcDevice, 0);
}

uint32_t CVybControlPanel::ulGetBrandColour()
{
    // The maker is asked before the type, so a Qov device of type 406 still gets the Qov colour.
    if (m_pcDevice->bIsQovDevice())
        return 0xFF811B50;
    return m_pcDevice->m_ulDeviceType == 406 ? 0xFF93ADB2 : 0xFF009CBE;
}

uint32_t CVybControlPanel::ulGetBackgroundColour()
{
    if (m_pcDevice->bIsQovDevice())
        return 0xFF811B50;
    return m_pcDevice->m_ulDeviceType == 406 ? 0xFF202020 : 0xFF606060;
}

uint32_t CVybControlPanel::ulGetHighlightColour()
{
    // A Kob device of type 406 is excluded here and takes its maker's highlight, while other
    // devices of that type take the fixed colour.
    if (!m_pcDevice->bIsKobDevice() && m_pcDevice->m_ulDeviceType == 406)
        return 0xFF93ADB2;
    return ulWallPanelMakerHighlight(*m_pcDevice);
}

CXPString CVybControlPanel::strGetTitle()
{
    // A type without a model name shows the device's name alone.
    if (*pchGetModelName(m_pcDevice->m_ulDeviceType) == '\0')
        return m_pcDevice->m_strName;
    return strGetModelTitle(m_pcDevice->m_ulDeviceType, m_pcDevice->m_strName);
}

CBaseControl* CVybControlPanel::pcGetControl(int32_t lCode) const
{
    return pcFindWallPanelControl(*this, lCode);
}

CXPPoint CVybControlPanel::cGetAddPaneButtonCorner() const
{
    // Read from the button's current rectangle, so it is right only once the layout has placed the
    // button.
    return CXPPoint{m_pcAddPaneButton->m_cRect.left, m_pcAddPaneButton->m_cRect.bottom};
}

void CVybControlPanel::vStartPageRename()
{
    m_pcPaneList->vBeginEdit();
}

void CVybControlPanel::vBuildTabOrder(uint32_t ulPage)
{
    // Cleared first so that repeated builds do not pile up; a page without a control list ends
    // with an empty order.
    vClearTabOrder();
    if (const std::vector<CBaseControl*>* pcList = pcGetPageControls(ulPage))
        for (CBaseControl* pcControl : *pcList)
            if (dynamic_cast<CTextControl*>(pcControl) != nullptr)
                vAddToTabOrder(pcControl);
}
