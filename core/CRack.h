#pragma once

#include "core/CXPPoint.h"
#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>
#include <vector>

class CCore;
class CDevice;
class CGraphicsContext;
class CXPArchive;

// A named group of devices in the sidebar. The devices belong to the core, not to the rack. Geometry is in
// design units: a header row, then one row per device as high as the device's rack tile.
class CRack
{
public:
    static constexpr uint32_t HEADER_HEIGHT = 20;
    static constexpr uint32_t MOUSE_LEFT_DOWN = 1;

    explicit CRack(CCore* pcCore) : m_pcCore(pcCore) {}

    void vAddDevice(CDevice* pcDevice);
    // Removes the first occurrence; false when the device is not in the rack.
    bool bRemoveDevice(CDevice* pcDevice);
    // Inserts before the index; appends when the index is not below the device count.
    void vInsertDevice(CDevice* pcDevice, uint32_t ulIndex);
    bool bContainsDevice(const CDevice* pcDevice) const;
    // Swap with the neighbour; false (and nothing changes) at the end of the list or for a stranger.
    bool bMoveDeviceUp(CDevice* pcDevice);
    bool bMoveDeviceDown(CDevice* pcDevice);

    // The header row alone when collapsed, else the header and every device row.
    uint32_t ulGetHeight() const;
    // Draws the rack with its top-left at the rectangle's (the header, then each device's tile one under the
    // other) and returns its height. Without a context, or with an all-zero rectangle, it only measures; with
    // bHeaderOnly it returns the header's height and draws nothing.
    uint32_t ulDraw(CGraphicsContext* pcContext, const CXPRect& cRect, bool bHeaderOnly);
    // The header row: a grey gradient band with a black outline, the name, and a triangle in the expand box
    // that points down while the rack is expanded and up while it is collapsed.
    void vDrawHeader(CGraphicsContext& cContext, const CXPRect& cHeader);
    // The rack's name on a translucent rounded bar, under the rack's tiles in the system monitor. Nothing for
    // an empty rectangle.
    void vDrawMonitorTitle(CGraphicsContext& cContext, const CXPRect& cRect);
    // Within a header row: the box that collapses and expands the rack, and where the name is edited.
    static CXPRect cGetExpandBoxRect(const CXPRect& cHeader);
    static CXPRect cGetNameRect(const CXPRect& cHeader);
    // The device's row when the rack is drawn at the rectangle; all zero when collapsed or not in the rack.
    CXPRect lGetDeviceRowTop(const CDevice* pcDevice, const CXPRect& cRect) const;
    // The device whose row holds the point, edges included; null when collapsed or none does.
    CDevice* pcHitTestDevice(const CXPPoint& cPoint, const CXPRect& cRect) const;
    // This rack when the point lies in its header row, edges included; else null.
    CRack* bHitTestHeader(const CXPPoint& cPoint, const CXPRect& cRect);
    // A left press inside the expand box, edges included, collapses or expands the rack.
    void vClick(uint32_t ulMouseType, const CXPPoint& cPoint, const CXPRect& cRect);

    // Archive form: int32 version 1, the name, the collapsed byte, the spare byte, the device count and the
    // device ids. Loading finds each id among the core's devices and skips the ids it does not find. False
    // for another version or a damaged record.
    bool bSerialise(CXPArchive& cArchive);

    CCore* m_pcCore;
    std::vector<CDevice*> m_cDevices;
    CXPString m_strName = "Rack";
    // The rack's device rows are hidden in the sidebar.
    uint8_t m_ucCollapsed = 0;
    // Stored and read with the rack, not otherwise used.
    uint8_t m_ucSpareFlag = 0;
    // Where the sidebar last drew the rack.
    CXPRect m_cRect;

private:
    // The header row of a rack drawn at the rectangle.
    static CXPRect cGetHeaderRect(const CXPRect& cRect);
};
