/*
 * Builds the control panel of a wall panel device and connects its lists to a shared helper,
 * m_cTargetLists, that works on them. The constructor acquires the shared pictures, creates the
 * controls in four groups and then looks up the target lists by numeric code. The destructor takes
 * this apart in reverse, controls before pictures. The remaining methods are thin: they pass menu,
 * title, colour and target questions to the device or to the wall panel helpers.
 */
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteListControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "devices/DeviceModels.h"
#include "devices/wallpanels/CGirDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CPanelImageSet.h"
#include "panels/wallpanels/WallPanelEditors.h"

#include <algorithm>
#include <mutex>

namespace
{
constexpr const char* GIR_IMAGE_NAMES[] = {"QovLogo", "GirButtonAdd", "GirButtonRemove", "WarningIcon"};
} // namespace

// One set serves all panels of this class and is created on the first call. Each panel acquires it
// once in its constructor and releases it once in its destructor, and the two must stay paired.
CPanelImageSet& CGirControlPanel::cImages()
{
    static CPanelImageSet s_cImages{GIR_IMAGE_NAMES};
    return s_cImages;
}

CGirControlPanel::CGirControlPanel(CGirDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice), m_cFont("Oxygen", CXPColour{255, 255, 255, 255}, 10.0F),
      m_cTargetLists(pcCore)
{
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);
    // Has to come before the controls are created, because the logo and image buttons draw
    // pictures from this set.
    cImages().vAcquire();
    vCreateHeaderControls();
    vCreatePageControls();
    vCreateItemEditors();
    vCreateNetworkControls();
    // Runs after all four creating calls, so that no list misses the colour; controls that are not
    // scrollable lists fail the cast and are passed over.
    for (CBaseControl* pcControl : cGetControls())
        if (auto* pcList = dynamic_cast<CScrollableListControl*>(pcControl))
            pcList->vSetSelectedRowColour(BRAND_COLOUR);

    // The codes must match those given to the controls when they were created. A wrong code or a
    // control of another class makes the cast yield null, with no error at compile time, so
    // renumbering a control means changing its line here too.
    m_cTargetLists.m_pcPresetsChosen = dynamic_cast<CDevicePresetListControl*>(pcGetControl(12));
    m_cTargetLists.m_pcPresetsAvailable = dynamic_cast<CDevicePresetListControl*>(pcGetControl(13));
    m_cTargetLists.m_pcGainsChosen = dynamic_cast<CDeviceGainListControl*>(pcGetControl(16));
    m_cTargetLists.m_pcGainsAvailable = dynamic_cast<CDeviceGainTreeviewControl*>(pcGetControl(17));
    m_cTargetLists.m_pcMutesChosen = dynamic_cast<CDeviceMuteListControl*>(pcGetControl(22));
    m_cTargetLists.m_pcMutesAvailable = dynamic_cast<CDeviceMuteTreeviewControl*>(pcGetControl(23));
    m_cTargetLists.m_pcOutputsChosen = dynamic_cast<CDeviceGainListControl*>(pcGetControl(36));
    m_cTargetLists.m_pcOutputsAvailable = dynamic_cast<CDeviceGainListControl*>(pcGetControl(37));
    m_cTargetLists.m_pcStates = dynamic_cast<CSourceSelectListControl*>(pcGetControl(44));
    m_cTargetLists.m_pcSourcesChosen = dynamic_cast<CDeviceGainListControl*>(pcGetControl(40));
    m_cTargetLists.m_pcSourcesAvailable = dynamic_cast<CDeviceGainListControl*>(pcGetControl(41));
    m_cTargetLists.m_pcPageList = m_pcPageList;
    m_cTargetLists.m_ulMaxStates = MAX_STATES;
}

CGirControlPanel::~CGirControlPanel()
{
    // The logo and the image buttons draw the shared pictures: they go first.
    vRemoveAllControls();
    cImages().vRelease();
}

void CGirControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The controls handle the event first; a right press anywhere then also opens the device's
    // menu.
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_RIGHT_DOWN)
        m_pcDevice->vShowDeviceContextMenu();
}

uint32_t CGirControlPanel::ulGetHighlightColour()
{
    return ulWallPanelMakerHighlight(*m_pcDevice);
}

CXPString CGirControlPanel::strGetTitle()
{
    // Only type 401 gets its title built from the model and the name; other types show the bare
    // device name.
    if (m_pcDevice->m_ulDeviceType == 401)
        return strGetModelTitle(401, m_pcDevice->m_strName);
    return m_pcDevice->m_strName;
}

CBaseControl* CGirControlPanel::pcGetControl(int32_t lCode) const
{
    return pcFindWallPanelControl(*this, lCode);
}

bool CGirControlPanel::bAreItemTargetsAvailable(uint32_t ulItem)
{
    // The lock is held until the device's answer has been obtained, so the targets cannot change
    // under the check.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    return m_pcDevice->bAreItemTargetsAvailable(ulItem);
}

void CGirControlPanel::vStartPageRename()
{
    m_pcPageList->vBeginEdit();
}
