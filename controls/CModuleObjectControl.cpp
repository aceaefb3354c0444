/*
 * Draws a device's module as a coloured block with its name and turns double clicks on it into
 * core messages. Values are read through keys that cModuleKey builds from the control's own
 * binding, and a rename is written back under the key the name was read from. The rectangle from
 * cGetNameRect serves drawing, hit testing, the in-place editor and redrawing, so these stay
 * aligned. Its width depends on the meter-column count, which the constructor therefore reads
 * first.
 */
#include "controls/CModuleObjectControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

namespace
{
constexpr int32_t MODULE_CHANNEL = -2;
constexpr int32_t MODULE_OBJECT = 100;
constexpr int32_t MODULE_NAME = 102;
constexpr int32_t MODULE_METER_COLUMNS = 111;
// The device-level page code of the control panel's Modules page.
constexpr int32_t SHOW_MODULES_PAGE = 5;
// Pixels each meter column takes at the block's right.
constexpr int32_t METER_COLUMN_WIDTH = 12;
} // namespace

CModuleObjectControl::CModuleObjectControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                           const CControlBinding& cBinding, const void*, uint32_t ulBlockColour,
                                           uint32_t ulStyle)
    : CMoveableObjectControl(pcOwner, cRect, cBinding, ulBlockColour, ulStyle), m_ulDeviceID(cBinding.m_lTarget),
      m_ulModuleIndex(cBinding.m_lIndex)
{
    m_strLabel = cGetValue(cModuleKey(MODULE_NAME)).m_strText;
    // The count is read only here, so a change on the device moves the name only once the control
    // is built anew.
    m_ulModuleValue = cGetValue(cModuleKey(MODULE_METER_COLUMNS)).m_lValue;
}

CControlBinding CModuleObjectControl::cModuleKey(int32_t lParameter) const
{
    return CControlBinding(m_cBinding.m_lTarget, MODULE_CHANNEL, MODULE_OBJECT, lParameter, m_cBinding.m_lIndex, 0);
}

CXPRect CModuleObjectControl::cGetNameRect() const
{
    // A block 100 wide and 50 high at the origin with two meter columns has a third of 16, so the
    // name runs from x 5 to 71 (100 - 24 - 5) and from y 16 to 34. With eight columns the right
    // edge would be -1, left of the left edge, hence the normalising before use.
    const int32_t lThird = (m_cRect.bottom - m_cRect.top) / 3;
    CXPRect cName{m_cRect.left + 5, m_cRect.top + lThird, m_cRect.right - METER_COLUMN_WIDTH * m_ulModuleValue - 5,
                  m_cRect.bottom - lThird};
    cName.vNormalise();
    return cName;
}

void CModuleObjectControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    if (!m_bVisible)
        return;
    cContext.vSaveState();
    vFillRoundedRect(cContext, CXPRect{m_cRect.left + 1, m_cRect.top + 1, m_cRect.right - 1, m_cRect.bottom - 1},
                     static_cast<uint32_t>(m_lCornerRadius), m_cBlockColour);
    // The highlight lies over the fill but under the name, so the text is not tinted.
    vDrawHighlight(cContext);
    // An empty name stays empty until one is committed.
    if (!m_strLabel.bIsEmpty())
    {
        // Reading the name on each draw lets a rename made elsewhere show at the next redraw.
        m_strLabel = cGetValue(cModuleKey(MODULE_NAME)).m_strText;
        m_lTextSize = (m_cRect.bottom - m_cRect.top) / 5;
        vDrawName(cContext, cGetNameRect(), "Oxygen", static_cast<uint32_t>(std::max(m_lTextSize, 0)), m_strLabel,
                  TEXT_LEFT | TEXT_MIDDLE | TEXT_SINGLE_LINE, m_cTextColour);
    }
    cContext.vRestoreState();
}

void CModuleObjectControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                       std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CMoveableObjectControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType != MOUSE_DOUBLE_CLICK)
        return;
    if (cGetNameRect().bContains(cPoint))
    {
        m_cNameEditor.vOpen(m_pcOwner != nullptr ? m_pcOwner->pcGetView() : nullptr,
                            CInPlaceEditor::cGrownFrame(cGetNameRect()), m_strLabel.strGetString(),
                            [this](const std::string& strText) { vSetName(strText.c_str()); });
        return;
    }
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return;
    // The device asks for its PIN when locked; the page is shown either way.
    if (CDevice* pcDevice = pcCore->pcFindDevice(static_cast<uint32_t>(m_ulDeviceID)))
        pcDevice->bCheckControlPanelPin();
    CControlMessage cPage(CControlBinding(m_ulDeviceID, CControlBinding::CHANNEL_DEVICE, 0, SHOW_MODULES_PAGE, 0, 0));
    cPage.m_lValueKind = VALUE_FLAG;
    cPage.m_lValue = 1;
    pcCore->vHandleControlMessage(cPage, vecRects, nullptr, false, false, true);
}

void CModuleObjectControl::vSetName(const CXPString& strName)
{
    // The label is set before the message goes out, because vDraw reads the device's name only
    // while the label is not empty.
    m_strLabel = strName;
    // Starting the list with the name's rectangle gets the name redrawn even if the core adds no
    // rectangle of its own.
    std::vector<CXPRect> vecRects{cGetNameRect()};
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return;
    CControlMessage cName;
    cName.vSetText(cModuleKey(MODULE_NAME), strName);
    pcCore->vHandleControlMessage(cName, vecRects, nullptr, true, false, true);
    if (m_pcOwner == nullptr)
        return;
    for (const CXPRect& cRect : vecRects)
        if (cRect.right != cRect.left && cRect.bottom != cRect.top)
            m_pcOwner->vPostRedrawRect(cRect);
}
