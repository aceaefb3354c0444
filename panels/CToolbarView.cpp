/*
 * Builds a toolbar of image buttons bound to core methods, beside a logo and on a background that
 * turns dark red while the global mute is on. The constructor makes the buttons and works out a
 * minimum width. vSetSize places the left part first, then the online button, then the global
 * mute, each kept clear of what was placed before. The logo is no control; vDraw derives its place
 * from the global mute button's rectangle.
 */
#include "panels/CToolbarView.h"

#include "controls/CButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <memory>

namespace
{
constexpr uint32_t BUTTON_COLOUR = 0x80000080;

// Places the button with its left edge at x, centred in a view of height lHeight; returns its right edge.
int32_t lPlace(CButtonControl* pcButton, int32_t lX, int32_t lHeight)
{
    // The width is kept, so a button can be placed again at each resize. Halves are rounded down:
    // in a view 60 high, a button 31 high goes from 15 to 45 and is 30 high from then on.
    const int32_t lWidth = pcButton->m_cRect.right - pcButton->m_cRect.left;
    const int32_t lButtonHeight = pcButton->m_cRect.bottom - pcButton->m_cRect.top;
    pcButton->vSetRect(CXPRect{lX, lHeight / 2 - lButtonHeight / 2, lX + lWidth, lHeight / 2 + lButtonHeight / 2});
    return pcButton->m_cRect.right;
}
} // namespace

// The images must stand in the order of the EImage values, which index m_acImages. They are made
// before the body runs, as pcAddButton takes each button's size from its image.
CToolbarView::CToolbarView(CCore* pcCore)
    : CBaseControlPanel(pcCore), m_acImages{CXPImage("Online"),
                                            CXPImage("Offline"),
                                            CXPImage("FileOpenIcon"),
                                            CXPImage("FileSaveIcon"),
                                            CXPImage("AddDeviceIcon"),
                                            CXPImage("DeleteDeviceIcon"),
                                            CXPImage("AddRackButton"),
                                            CXPImage("DeleteRackButton"),
                                            CXPImage("QovLogoSmall"),
                                            CXPImage("UndoIcon"),
                                            CXPImage("RedoIcon"),
                                            CXPImage("GlobalMuteButtonOn"),
                                            CXPImage("GlobalMuteButtonOff"),
                                            CXPImage("AppSettingsIcon"),
                                            CXPImage("RemoteFileButton"),
                                            CXPImage("MonitorPanelIcon"),
                                            CXPImage("LinkingPanelIcon"),
                                            CXPImage("LinkingPanelIconOn"),
                                            CXPImage("SnapshotIconOff"),
                                            CXPImage("SnapshotIconOn")}
{
    m_pcOnlineButton = pcAddButton(IMAGE_OFFLINE, IMAGE_ONLINE, CORE_METHOD_GO_ONLINE, nullptr);
    // A button that looks the same in both states gets one image twice.
    m_pcPreferencesButton =
        pcAddButton(IMAGE_PREFERENCES, IMAGE_PREFERENCES, CORE_METHOD_SHOW_PREFERENCES, "Application Preferences");
    m_pcOpenButton = pcAddButton(IMAGE_FILE_OPEN, IMAGE_FILE_OPEN, CORE_METHOD_OPEN_FILE, "Open File");
    m_pcSaveButton = pcAddButton(IMAGE_FILE_SAVE, IMAGE_FILE_SAVE, CORE_METHOD_SAVE_FILE, "Save File");
    m_pcAddDeviceButton = pcAddButton(IMAGE_ADD_DEVICE, IMAGE_ADD_DEVICE, CORE_METHOD_ADD_DEVICE, "Add Device");
    m_pcDeleteDeviceButton =
        pcAddButton(IMAGE_DELETE_DEVICE, IMAGE_DELETE_DEVICE, CORE_METHOD_DELETE_DEVICE, "Delete Device");
    m_pcAddRackButton = pcAddButton(IMAGE_ADD_RACK, IMAGE_ADD_RACK, CORE_METHOD_ADD_RACK, "Add Rack");
    m_pcDeleteRackButton = pcAddButton(IMAGE_DELETE_RACK, IMAGE_DELETE_RACK, CORE_METHOD_DELETE_RACK, "Delete Rack");
    m_pcGlobalMuteButton = pcAddButton(IMAGE_GLOBAL_MUTE_OFF, IMAGE_GLOBAL_MUTE_ON, CORE_METHOD_GLOBAL_MUTE, nullptr);
    m_pcUndoButton = pcAddButton(IMAGE_UNDO, IMAGE_UNDO, CORE_METHOD_UNDO, "Undo");
    m_pcRedoButton = pcAddButton(IMAGE_REDO, IMAGE_REDO, CORE_METHOD_REDO, "Redo");
    m_pcMonitorButton =
        pcAddButton(IMAGE_MONITOR, IMAGE_MONITOR, CORE_METHOD_SHOW_SYSTEM_MONITOR, "Show System Monitor");
    m_pcLinkingButton =
        pcAddButton(IMAGE_LINKING, IMAGE_LINKING_ON, CORE_METHOD_SHOW_LINKING_PANEL, "Show Link Manager");
    m_pcSnapshotButton = pcAddButton(IMAGE_SNAPSHOT_OFF, IMAGE_SNAPSHOT_ON, CORE_METHOD_SHOW_SNAPSHOT_PANEL,
                                     "Show System Snapshot Manager");
    m_pcRemoteFileButton = pcAddButton(IMAGE_REMOTE_FILE, IMAGE_REMOTE_FILE, CORE_METHOD_SHOW_REMOTE_FILE_PANEL,
                                       "Show Remote File Config Panel");
    // All the buttons must exist by now. The height of 0 does not matter, because only the right
    // edge is used and vSetSize places the buttons anew. At a scale of 1, with the left part
    // ending at 600, an online button 40 wide and a mute button 30 wide, this gives 600 + 20 + 40
    // + 20 + 90 = 770.
    m_lMinWidth = lPlacePanelButtons(0) + lRightPartWidth();
}

CButtonControl* CToolbarView::pcAddButton(EImage eOff, EImage eOn, int32_t lMethod, const char* pchToolTip)
{
    // The off image alone sets the size, even where the on image is a different one. The button is
    // handed the addresses of entries in the panel's own array.
    const CXPImage& cFirst = m_acImages[eOff];
    const CXPRect cRect{0, 0, ulScale(static_cast<int32_t>(cFirst.ulGetWidth())),
                        ulScale(static_cast<int32_t>(cFirst.ulGetHeight()))};
    const CControlBinding cBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0);
    CButtonControl* pcButton = pcAddControl(std::make_unique<CButtonControl>(
        this, cRect, cBinding, &cFirst, &m_acImages[eOn], BUTTON_COLOUR, CButtonControl::STYLE_NO_UNDO));
    if (pchToolTip != nullptr)
        pcButton->m_strCaption = pchToolTip;
    return pcButton;
}

void CToolbarView::vUpdateGlobalMuteButton()
{
    // Only the visibility changes. A hidden button keeps its rectangle, which the layout, the
    // minimum width and the logo go on using.
    m_pcGlobalMuteButton->vSetVisible(m_pcCore->cGetAppPreferences().m_bShowGlobalMuteButton);
}

void CToolbarView::vSetSize(const CXPRect& cViewRect)
{
    vUpdateGlobalMuteButton();
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const int32_t lHeight = cViewRect.bottom - cViewRect.top;
    int32_t lRight = lPlacePanelButtons(lHeight);

    // Centred, unless that would crowd the panel buttons; the global mute keeps its distance from it too.
    const int32_t lOnlineWidth = m_pcOnlineButton->m_cRect.right - m_pcOnlineButton->m_cRect.left;
    // In a view 1000 wide, an online button 40 wide would start at 480; with the left part ending
    // at 600 it is pushed to 620.
    int32_t lOnlineX = lWidth / 2 - lOnlineWidth / 2;
    if (lOnlineX - ulScale(20) < lRight)
        lOnlineX = lRight + ulScale(20);
    lRight = lPlace(m_pcOnlineButton, lOnlineX, lHeight);
    const int32_t lMuteWidth = m_pcGlobalMuteButton->m_cRect.right - m_pcGlobalMuteButton->m_cRect.left;
    // Leaves two button widths free to the right, where vDraw puts the logo. A mute button 30 wide
    // starts at 910 in a view of 1000; in a view of 700, 610 is too near an online button ending
    // at 660, so it goes to 680.
    int32_t lMuteX = lWidth - 3 * lMuteWidth;
    if (lMuteX - ulScale(20) < lRight)
        lMuteX = lRight + ulScale(20);
    lPlace(m_pcGlobalMuteButton, lMuteX, lHeight);

    CBaseControlPanel::vSetSize(cViewRect);
}

// These distances must match those in vSetSize. In a view exactly 770 wide, as in the
// constructor's example, the mute button starts at 680, just 20 past the online button's end at
// 660.
int32_t CToolbarView::lRightPartWidth() const
{
    const int32_t lOnlineWidth = m_pcOnlineButton->m_cRect.right - m_pcOnlineButton->m_cRect.left;
    const int32_t lMuteWidth = m_pcGlobalMuteButton->m_cRect.right - m_pcGlobalMuteButton->m_cRect.left;
    return ulScale(20) + lOnlineWidth + ulScale(20) + 3 * lMuteWidth;
}

int32_t CToolbarView::lPlacePanelButtons(int32_t lHeight)
{
    // Each call starts from the right edge of the one before, with gaps of 4 inside a group and 20
    // or 40 between groups. The constructor uses the same chain for the minimum width, so a button
    // added here is counted there too.
    int32_t lRight = lPlace(m_pcPreferencesButton, ulScale(80), lHeight);
    lRight = lPlace(m_pcSaveButton, lRight + ulScale(4), lHeight);
    lRight = lPlace(m_pcOpenButton, lRight + ulScale(4), lHeight);
    lRight = lPlace(m_pcUndoButton, lRight + ulScale(20), lHeight);
    lRight = lPlace(m_pcRedoButton, lRight + ulScale(4), lHeight);
    lRight = lPlace(m_pcAddDeviceButton, lRight + ulScale(20), lHeight);
    lRight = lPlace(m_pcDeleteDeviceButton, lRight + ulScale(4), lHeight);
    lRight = lPlace(m_pcAddRackButton, lRight + ulScale(20), lHeight);
    lRight = lPlace(m_pcDeleteRackButton, lRight + ulScale(4), lHeight);
    lRight = lPlace(m_pcMonitorButton, lRight + ulScale(40), lHeight);
    lRight = lPlace(m_pcLinkingButton, lRight + ulScale(4), lHeight);
    lRight = lPlace(m_pcSnapshotButton, lRight + ulScale(4), lHeight);
    return lPlace(m_pcRemoteFileButton, lRight + ulScale(4), lHeight);
}

bool CToolbarView::bIsWindowDragPoint(const CXPPoint& cPoint)
{
    // A hidden global mute button does not stop a drag, although it still has its rectangle.
    for (CBaseControl* pcControl : cGetControls())
        if (pcControl->bIsVisible() && pcControl->m_cRect.bContains(cPoint))
            return false;
    return true;
}

void CToolbarView::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    cContext.vSaveState();
    // Asked of the core at each draw through the button's own binding, so the background follows
    // the core's value even when the button is hidden.
    const bool bMuted = m_pcCore->cGetControlValue(CControlMessage(m_pcGlobalMuteButton->m_cBinding)).m_lValue == 1;
    cContext.vSetFillColour(bMuted ? cCreateRGBColour(0.5, 0.0, 0.0, 1.0) : cCreateRGBColour(0.08, 0.08, 0.08, 1.0));
    cContext.vFillRect(cToDrawRect(cDirty));

    // Beside the global mute button's place, whether it shows or not, as high as the button.
    const CXPImage& cLogo = m_acImages[IMAGE_LOGO];
    const CXPRect& cMute = m_pcGlobalMuteButton->m_cRect;
    // The height is the divisor below. A logo 200 by 80 beside a button 40 high is scaled by 0.5
    // and drawn 100 wide.
    if (cLogo.ulGetHeight() != 0)
    {
        const double dScale = static_cast<double>(cMute.bottom - cMute.top) / static_cast<double>(cLogo.ulGetHeight());
        const int32_t lLeft = cMute.right + ulScale(20);
        const int32_t lWidth = lSaturatingTrunc(cLogo.ulGetWidth() * dScale);
        cLogo.vDrawAlpha(cContext, CXPRect{lLeft, cMute.top, lLeft + lWidth, cMute.bottom}, 0.5f);
    }
    CBaseControlPanel::vDraw(cContext, cDirty);
    cContext.vRestoreState();
}
