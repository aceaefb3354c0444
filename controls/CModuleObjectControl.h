#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CMoveableObjectControl.h"

// The block of one module loaded in a device with module slots: its name on the left, room for one meter column
// per module channel on the right. A double click on the name renames the module in place; anywhere else it
// shows the device's Modules page.
class CModuleObjectControl : public CMoveableObjectControl
{
public:
    // The block colour the system view gives every module.
    static constexpr uint32_t BLOCK_COLOUR = 0xFF009CBE;

    // The binding names the device and the module index; the name and meter-column count are read at once.
    CModuleObjectControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                         const void* pcImage, uint32_t ulBlockColour, uint32_t ulStyle);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;

    uint32_t ulGetDeviceID() const { return static_cast<uint32_t>(m_ulDeviceID); }
    uint32_t ulGetModuleIndex() const { return static_cast<uint32_t>(m_ulModuleIndex); }
    uint32_t ulGetModuleValue() const { return static_cast<uint32_t>(m_ulModuleValue); }
    // Where the name is drawn: left of the meter columns, the middle third of the block's height.
    CXPRect cGetNameRect() const;
    // Commits a new module name through the core and redraws the name.
    void vSetName(const CXPString& strName);

private:
    CControlBinding cModuleKey(int32_t lParameter) const;

    CInPlaceEditor m_cNameEditor;
    int32_t m_ulModuleValue = 0;
    int32_t m_ulDeviceID;
    int32_t m_ulModuleIndex;
};
