// The panel's paint: the static background of the dirty rectangle (colour, red frame, header, notice, model title,
// the boxes of the view tabs and the channel buttons, then the current page's frames and captions); the visible
// controls that meet it are drawn over it.
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/jux/CJuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/EditorDrawing.h"
#include "platform/CGraphicsContext.h"

namespace
{
const CXPColour YELLOW{255, 255, 255, 0};
const CXPColour WHITE{255, 255, 255, 255};
const CXPColour KOB_BLUE{255, 0x00, 0x9C, 0xBE};

// Bits of the restriction flags whose captions the background leaves out.
constexpr uint32_t VIEW_INPUT_EQ = 3;
constexpr uint32_t VIEW_INPUT_DEQ = 5;
constexpr uint32_t VIEW_OUTPUT_EQ = 15;

// The model names under the logo; other types of these brands have none.
const char* pchModelTitle(uint32_t ulType)
{
    switch (ulType)
    {
    case 501:
        return "Jux 88";
    case 508:
        return "Jux 88N";
    case 506:
        return "NX-88";
    case 525:
        return "NX-48";
    default:
        return "";
    }
}

// The box round a row of buttons from the first to the last, 2 out at the sides and the top and 15 below the first.
CXPRect cRowBox(const CBaseControl* pcFirst, const CBaseControl* pcLast)
{
    const CXPRect& cFirst = pcFirst->m_cRect;
    return CXPRect{cFirst.left - ulScale(2), cFirst.top - ulScale(2), pcLast->m_cRect.right + ulScale(2),
                   cFirst.bottom + ulScale(15)};
}
} // namespace

bool CJuxControlPanel::bIsRedrawShortcut(const CXPRect& cDirty) const
{
    auto fnAny = [&](uint32_t ulFirst, uint32_t ulEnd, auto fnControl)
    {
        for (uint32_t ulSlot = ulFirst; ulSlot < ulEnd; ++ulSlot)
            if (const CBaseControl* pcControl = fnControl(ulSlot); pcControl != nullptr && pcControl->m_cRect == cDirty)
                return true;
        return false;
    };
    auto fnLevel = [this](uint32_t ulSlot) -> const CBaseControl* { return m_acStrips[ulSlot].pcLevelMeter; };
    auto fnGR = [this](uint32_t ulSlot) -> const CBaseControl* { return m_acStrips[ulSlot].pcGRMeter; };
    switch (m_ulCurrentPage)
    {
    case PAGE_EQ:
        return m_acEQ[0].pcGraph->m_cRect == cDirty;
    case PAGE_DEQ:
        return m_pcDEQGraph->m_cRect == cDirty;
    case PAGE_INPUTS:
    case PAGE_MIXER:
        return fnAny(0, INPUT_SLOTS, fnLevel) ||
               fnAny(0, INPUT_SLOTS,
                     [this](uint32_t ulSlot) -> const CBaseControl* { return m_pcInputCompGraph[ulSlot]; });
    case PAGE_OUTPUTS:
        return fnAny(INPUT_SLOTS, SLOTS, fnLevel) || fnAny(INPUT_SLOTS, SLOTS, fnGR);
    case PAGE_MONITOR:
        return fnAny(0, SLOTS,
                     [this](uint32_t ulSlot) -> const CBaseControl*
                     { return m_acStrips[ulSlot].pcSecondLevelMeter; }) ||
               fnAny(INPUT_SLOTS, SLOTS,
                     [this](uint32_t ulSlot) -> const CBaseControl* { return m_acStrips[ulSlot].pcSecondGRMeter; });
    default:
        return false;
    }
}

void CJuxControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    if (bIsRedrawShortcut(cDirty))
        return;
    cContext.vSaveState();
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    vDrawHeader(cContext, cDirty);
    vDrawSelectorFrames(cContext, cDirty);
    cContext.vRestoreState();
}

void CJuxControlPanel::vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CJuxDevice& cDevice = *m_pcDevice;
    CXPRect cName = m_pcDeviceNameField->m_cRect;
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
    {
        vDarkBox(cContext, cName);
        CXPColour cOutline = KOB_BLUE;
        if (cDevice.bIsNuvDevice())
            cOutline = WHITE;
        else if (cDevice.bIsQovDevice())
            cOutline = CXPColour{255, 0xC1, 0x29, 0x78};
        vStrokeRoundedRect(cContext, cName, static_cast<uint32_t>(ulScale(5)), 1, cOutline);
    }
    const char* pchNotice = nullptr;
    if (cDevice.m_bOnline)
    {
        if (cDevice.m_ulFireAlarmMute != 0)
            pchNotice = "Fire Alarm Mute";
        else if (m_pcDevice->bIsFirmwareUpdateAvailable())
            pchNotice = "Firmware Update Available";
    }
    if (pchNotice != nullptr)
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        const CXPRect cIcon = cNoticeIconRect(pcWarning, cName);
        if (pcWarning != nullptr)
            pcWarning->vDraw(cContext, cIcon);
        vDrawText(cContext, CXPRect{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10,
                  pchNotice, FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogoImage->m_cRect;
    const CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    if ((cDevice.bIsKobDevice() || cDevice.bIsNuvDevice()) && bRectsMeet(cModel, cDirty))
    {
        vSetPanelFontSize(10);
        vDrawText(cContext, cModel, "Oxygen", 10, pchModelTitle(cDevice.m_ulDeviceType), FLAGS_LEFT_TOP,
                  cDevice.bIsKobDevice() ? KOB_BLUE : WHITE);
    }
    const CXPRect cView = bLettered() ? cRowBox(m_pcMixerTab, m_pcMonitorTab) : cRowBox(m_pcInputsTab, m_pcSystemTab);
    vDrawLabelledBox(cContext, cView, cDirty, m_cPanelFont, "View");
}

void CJuxControlPanel::vDrawSelectorFrames(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (m_ulCurrentPage != PAGE_EQ && m_ulCurrentPage != PAGE_DEQ)
        return;
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulOutputs = ulNumOutputs();
    const bool bEQ = m_ulCurrentPage == PAGE_EQ;
    const CXPRect cInputs =
        ulInputs > 0 ? cRowBox(m_acStrips[0].pcSelect, m_acStrips[ulInputs - 1].pcSelect) : CXPRect{};
    if (ulInputs > 0 && !bIsViewRestricted(bEQ ? VIEW_INPUT_EQ : VIEW_INPUT_DEQ))
        vDrawLabelledBox(cContext, cInputs, cDirty, m_cPanelFont, "Inputs");
    if (bEQ && ulOutputs > 0 && !bIsViewRestricted(VIEW_OUTPUT_EQ))
        vDrawLabelledBox(cContext,
                         cRowBox(m_acStrips[INPUT_SLOTS].pcSelect, m_acStrips[INPUT_SLOTS + ulOutputs - 1].pcSelect),
                         cDirty, m_cPanelFont, "Outputs");
    // The box left of the channel buttons, as high as the output row's.
    const CXPRect& cFirstOutput = m_acStrips[INPUT_SLOTS].pcSelect->m_cRect;
    const CXPRect cLead{ulScale(6), cFirstOutput.top - ulScale(2), cInputs.left - ulScale(10),
                        cFirstOutput.bottom + ulScale(15)};
    if (bRectsMeet(cLead, cDirty))
        vDarkBox(cContext, cLead);
}
