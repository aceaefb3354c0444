#pragma once

#include "controls/CInPlaceEditor.h"
#include "panels/CScrollableBaseControlPanel.h"

#include <cstdint>

class CRack;

// The scrolling column at the left of the main window: the core's racks one under the other, each a header
// row and a row per device. It holds the one selected device of the system. A press selects a device, a drag
// moves it within its rack or into a neighbouring one, a double click opens its control panel; a click on a
// rack's expand box collapses or expands the rack and a double click on its name renames it in place. Rack
// geometry is in content coordinates (y = 0 at the top of the first rack); events come in view coordinates.
class CSidebarView : public CScrollableBaseControlPanel
{
public:
    explicit CSidebarView(CCore* pcCore);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    CXPString strGetTitle() override { return "Sidebar View"; }
    // The status text of the device whose row holds the point (taken as content coordinates); else empty.
    CXPString strGetToolTip(const CXPPoint& cPoint) override;
    // The panel's width (less the bar while the vertical bar shows) and the racks' height.
    CXPSize cGetContentSize() override;

    uint32_t ulGetRacksHeight();
    // The selected index in the core's device list, clamped to the list (and stored so).
    uint32_t ulGetSelectedDeviceIndex();
    // The rack holding the selected device; null without devices or when no rack holds it.
    CRack* pcGetSelectedRack();
    // After the core added a device.
    void vSelectLastDevice();
    // After the core removed a device.
    void vValidateSelection();
    // The rack whose name is being edited takes the text; a changed name redraws the racks and the main view.
    void vRenameSelectedRack(const CXPString& strName);
    // The rack's header row; empty when the rack is not the core's.
    CXPRect cGetRackRect(const CRack* pcRack);
    // The device's row; empty when no rack shows it.
    CXPRect cGetDeviceRowRect(const CDevice* pcDevice);
    CRack* pcFindRackOfDevice(const CDevice* pcDevice) const;
    // Selects the device unless a press is in progress; the toolbar redraws.
    void vSelectDevice(const CDevice* pcDevice);
    // Opens the name editor over the rack chosen for renaming.
    void vShowRenameEditor();

private:
    struct CHit
    {
        CRack* pcHeaderRack = nullptr;
        CDevice* pcDevice = nullptr;
    };

    CHit cHitTest(const CXPPoint& cContentPoint);
    bool bIsOnScrollBar(const CXPPoint& cPoint) const;
    // The rack's header in view coordinates, less the bar while the vertical bar shows.
    CXPRect cGetViewHeaderRect(const CRack* pcRack);
    CXPRect cToView(const CXPRect& cContent) const;
    int32_t lGetRackIndex(const CRack* pcRack) const;
    // Moves the pressed device one place up or down, into a neighbouring rack at its rack's end; true when it
    // changed place.
    bool bMoveUp(CDevice* pcDevice, CRack* pcOverHeader, std::vector<CXPRect>& vecRects);
    bool bMoveDown(CDevice* pcDevice, std::vector<CXPRect>& vecRects);

    CInPlaceEditor m_cRenameEditor;
    uint32_t m_ulSelectedDevice = 0;
    // The device a left press landed on; null when no press is in progress. Not owned.
    CDevice* m_pcPressedDevice = nullptr;
    int32_t m_lRenameRack = -1;
};
