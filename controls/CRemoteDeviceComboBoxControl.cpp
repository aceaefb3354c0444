/*
 * Draws a device's name in the combo box with up to two marks at its right: a dot for a remote
 * file that is not empty and, left of it, a padlock when that file has a lock code. The file is
 * looked up again for each item drawn, and just two flags are copied out, so the device's lock is
 * released before the drawing starts.
 */
#include "controls/CRemoteDeviceComboBoxControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/CDeviceMutex.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

namespace
{
// What the marks of one device show.
struct CStoredFile
{
    bool bHasFile = false;
    bool bLocked = false;
};

CStoredFile cStoredFile(CCore* pcCore, int32_t lDeviceID)
{
    CDevice* pcDevice = pcCore != nullptr ? pcCore->pcFindDevice(static_cast<uint32_t>(lDeviceID)) : nullptr;
    if (pcDevice == nullptr)
        return CStoredFile{};
    // The device's copy of its file changes on the communications thread while a load or store runs.
    CDeviceLock cLock(pcDevice->m_cMutex);
    const CRemoteFile* pcFile = pcDevice->pcGetRemoteFile();
    if (pcFile == nullptr || pcFile->bIsEmpty())
        return CStoredFile{};
    // Any code other than 0 counts as locked. An empty file has already returned without marks, so
    // a lock is never reported without a file.
    return CStoredFile{true, pcFile->m_cInfo.m_lLockCode != 0};
}
} // namespace

void CRemoteDeviceComboBoxControl::vDrawItemText(CGraphicsContext& cContext, uint32_t ulItem, const CXPRect& cRect,
                                                 const CXPColour& cColour)
{
    const CControlMessage cValue = cGetValue();
    // These cases go to the base class before the drawing state is saved, so the early return has
    // nothing to restore.
    if (cValue.m_lValueKind != VALUE_MULTIPLE || cValue.m_lValue == -1 || ulItem >= m_vItemValue.size())
    {
        CComboBoxControl::vDrawItemText(cContext, ulItem, cRect, cColour);
        return;
    }
    cContext.vSaveState();
    // The control's height sets the width kept for each mark, while the top and bottom of the
    // marks come from cRect.
    const int32_t lHeight = m_cRect.bottom - m_cRect.top;
    const CStoredFile cFile = cStoredFile(pcGetCore(), m_vItemValue[ulItem]);
    if (cFile.bHasFile)
    {
        const int32_t lMargin = ulScale(2);
        const CDrawColour cMark = cColour.cToOpaqueDrawColour();
        cContext.vSetFillColour(cMark);
        cContext.vSetStrokeColour(cMark);
        cContext.vBeginPath();
        // With a height of 20, a margin of 2 and cRect ending at 200, the dot spans 200 - 20 + 2 =
        // 182 to 198.
        cContext.vAddEllipseInRect(cToDrawRect(CXPRect{cRect.right - lHeight + lMargin, cRect.top + lMargin,
                                                       cRect.right - lMargin, cRect.bottom - lMargin}));
        cContext.vFillPath();
        if (cFile.bLocked)
        {
            // The padlock takes the next square to the left: with the same numbers it starts at
            // 200 - 40 + 2 = 162 and is 178 - 162 = 16 wide. Its body fills the lower half of the
            // height.
            const int32_t lX = cRect.right - 2 * lHeight + lMargin;
            const int32_t lWidth = (cRect.right - lHeight - lMargin) - lX;
            const int32_t lTop = cRect.top + lMargin;
            const int32_t lBodyHeight = (cRect.bottom - lMargin) - lTop;
            cContext.vFillRect(CDrawRect{static_cast<double>(lX), static_cast<double>(lTop + lBodyHeight / 2),
                                         static_cast<double>(lWidth), static_cast<double>(lBodyHeight / 2)});
            cContext.vSetLineWidth(1.0);
            cContext.vSetLineCap(ELineCap::Round);
            // The shackle: the half circle above the body, from 9 o'clock over the top to 3 o'clock.
            cContext.vBeginPath();
            cContext.vAddArc(lX + 0.5 * lWidth, lTop + 0.5 * lBodyHeight, lWidth / 2, -3.1415926535, 0.0, true);
            cContext.vStrokePath();
        }
    }
    // Room for both marks is left free even when none is drawn, so every name gets the same width.
    vDrawTextIn(cContext, strItemText(cValue, ulItem),
                CXPRect{cRect.left, cRect.top, cRect.right - 2 * lHeight, cRect.bottom}, cColour);
    cContext.vRestoreState();
}
