// Where every control of every page sits, from the panel size: one pass places the shown and the hidden pages
// alike, in an order where a rule may name a control placed before it.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CImageControl.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CTextControl.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>

namespace
{
// Restriction bits of the tabs the row leaves out.
constexpr uint32_t VIEW_INPUT_PROC = 3;
constexpr uint32_t VIEW_OUTPUT_PROC = 15;
// "Load Custom Module", whose left edge ends the preset name and starts the load progress bar.
constexpr int32_t LOAD_MODULE_WIDTH = 100;
constexpr int32_t LOAD_MODULE_HEIGHT = 18;

int32_t lWidthOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.right - pcControl->m_cRect.left;
}

int32_t lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}

// The rectangle ordered so that left <= right and top <= bottom.
void vSetOrdered(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    pcControl->vSetRect(
        CXPRect{std::min(lLeft, lRight), std::min(lTop, lBottom), std::max(lLeft, lRight), std::max(lTop, lBottom)});
}
} // namespace

void CWuxControlPanel::vSetSize(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right;
    const int32_t lHeight = cViewRect.bottom;
    vLayoutHeader(lWidth);
    vLayoutSharedButtons(lWidth);
    vLayoutPresetsPage(m_cPresets, lHeight);
    // Before the base stores the new size.
    if (lWidth != m_lWidth || lHeight != m_lHeight)
        vRefreshCompGraphs();
    CBaseControlPanel::vSetSize(cViewRect);
}

void CWuxControlPanel::vLayoutHeader(int32_t lWidth)
{
    const CWuxDevice& cDevice = *m_pcDevice;
    const CXPImage* pcLogo = pcGetSharedImage(eLogo());
    const auto lImageWidth = static_cast<int32_t>(pcLogo != nullptr ? pcLogo->ulGetWidth() : 0);
    const auto lImageHeight = static_cast<int32_t>(pcLogo != nullptr ? pcLogo->ulGetHeight() : 0);
    int32_t lLogoWidth = ulScale(100);
    if (cDevice.bIsBrellinDevice())
        lLogoWidth = ulScale(200);
    else if (cDevice.bIsTandrelDevice())
        lLogoWidth = lImageWidth;
    // An image that did not load has no height to keep.
    const int32_t lLogoHeight =
        lImageWidth > 0 ? static_cast<int32_t>(static_cast<float>(lImageHeight) *
                                               (static_cast<float>(lLogoWidth) / static_cast<float>(lImageWidth)))
                        : 0;
    int32_t lLogoTop = cDevice.bIsKobDevice() ? 0 : ulScale(6);
    if (cDevice.bIsTandrelDevice())
        lLogoTop += ulScale(15);
    const int32_t lLogoLeft = ulScale(6);
    vSetOrdered(m_pcLogoImage, lLogoLeft, lLogoTop, lLogoLeft + lLogoWidth, lLogoTop + lLogoHeight);

    const int32_t lLogoRight = m_pcLogoImage->m_cRect.right;
    const int32_t lNameTop = ulScale(4);
    vSetOrdered(m_pcDeviceNameText, lLogoRight + ulScale(5), lNameTop,
                lWidth - ulScale(6) - lWidthOf(m_pcIDButton) - ulScale(5), lNameTop + lHeightOf(m_pcDeviceNameText));
    vSetOrdered(m_pcIDButton, lWidth - ulScale(6) - lWidthOf(m_pcIDButton), lNameTop, lWidth - ulScale(6),
                lNameTop + lHeightOf(m_pcIDButton));

    const int32_t lTabTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);
    int32_t lLeft = cDevice.bIsBrellinDevice() ? ulScale(6 + 3) : lLogoRight + ulScale(5 + 2);
    for (CButtonControl* pcTab : {m_pcInputProcTab, m_pcFailoverTab, m_pcOutputProcTab, m_pcModulesTab,
                                  m_pcOutputRoutingTab, m_pcPresetsTab, m_pcSystemTab})
    {
        // A tab the lock hides takes no room; it keeps where it was.
        if ((pcTab == m_pcInputProcTab && bIsViewRestricted(VIEW_INPUT_PROC)) ||
            (pcTab == m_pcOutputProcTab && bIsViewRestricted(VIEW_OUTPUT_PROC)))
            continue;
        vSetOrdered(pcTab, lLeft, lTabTop, lLeft + lWidthOf(pcTab), lTabTop + lHeightOf(pcTab));
        lLeft = pcTab->m_cRect.right + ulScale(5);
    }
}

void CWuxControlPanel::vLayoutSharedButtons(int32_t lWidth)
{
    const int32_t lTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);
    const int32_t lRight = lWidth - ulScale(8);
    for (CButtonControl* pcButton : {m_pcRoutingWizardButton, m_pcShowGlobalEQButton})
        vSetOrdered(pcButton, lRight - lWidthOf(pcButton), lTop, lRight, lTop + lHeightOf(pcButton));
    const CXPRect cLoadModule{lRight - ulScale(LOAD_MODULE_WIDTH), lTop, lRight, lTop + ulScale(LOAD_MODULE_HEIGHT)};
    const int32_t lNameTop = m_pcRoutingWizardButton->m_cRect.bottom;
    vSetOrdered(m_pcPresetNameText, m_pcSystemTab->m_cRect.right + ulScale(5), lNameTop, cLoadModule.left,
                lNameTop + lHeightOf(m_pcPresetNameText));
    vSetOrdered(m_pcLoadProgress, cLoadModule.left - ulScale(75), cLoadModule.top - ulScale(5),
                cLoadModule.left - ulScale(10), cLoadModule.bottom + ulScale(5));
}
