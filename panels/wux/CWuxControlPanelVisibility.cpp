// Which controls each page shows: the page's list, less what the lock's restriction flags forbid and the channels
// other than the selected one on the processing pages.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CMeterControl.h"
#include "controls/CTextControl.h"
#include "devices/wux/CWuxDevice.h"

namespace
{
// Bits of the restriction flags that hide controls.
constexpr uint32_t VIEW_INPUT_PROC = 3;
constexpr uint32_t VIEW_OUTPUT_PROC = 15;
constexpr uint32_t PRESET_STORE = 26;
constexpr uint32_t PRESET_RECALL = 27;
constexpr uint32_t OPEN_SAVE_FILES = 31;
} // namespace

void CWuxControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    switch (ulPage)
    {
    case PAGE_OUTPUT_ROUTING:
        vShowPage0Controls(bShow);
        break;
    case PAGE_INPUT_PROC:
        vShowPage1Controls(bShow);
        break;
    case PAGE_OUTPUT_PROC:
        vShowPage2Controls(bShow);
        break;
    case PAGE_PRESETS:
        vShowPage3Controls(bShow);
        break;
    case PAGE_SYSTEM:
        vShowPage4Controls(bShow);
        break;
    case PAGE_MODULES:
        vShowPage5Controls(bShow);
        break;
    case PAGE_MODULE_EDITOR:
        vShowPage45Controls(bShow);
        break;
    case PAGE_FAILOVER:
        vShowPage64Controls(bShow);
        break;
    default:
        break;
    }
}

void CWuxControlPanel::vShowTabRow(bool bShow)
{
    // Every tabbed page leaves out the tabs of the pages the lock forbids, so no page leads to them.
    if (!bShow)
        return;
    if (bIsViewRestricted(VIEW_INPUT_PROC))
        m_pcInputProcTab->vSetVisible(false);
    if (bIsViewRestricted(VIEW_OUTPUT_PROC))
        m_pcOutputProcTab->vSetVisible(false);
}

void CWuxControlPanel::vShowStrip(uint32_t ulChannel, bool bShow)
{
    const CChannelStrip& cStrip = m_acStrips[ulChannel];
    for (CBaseControl* pcControl :
         {static_cast<CBaseControl*>(cStrip.pcLinkedNames), static_cast<CBaseControl*>(cStrip.pcGain),
          static_cast<CBaseControl*>(cStrip.pcFader), static_cast<CBaseControl*>(cStrip.pcLevelMeter),
          static_cast<CBaseControl*>(cStrip.pcMute), static_cast<CBaseControl*>(cStrip.pcDelay),
          static_cast<CBaseControl*>(cStrip.pcPolarity)})
        pcControl->vSetVisible(bShow);
    if (ulChannel < INPUTS)
    {
        m_pcCompGraph[ulChannel]->vSetVisible(bShow);
        for (CTextControl* pcField : m_pcCompFields[ulChannel])
            pcField->vSetVisible(bShow);
        return;
    }
    const uint32_t ulOutput = ulChannel - INPUTS;
    m_pcLimiterGRMeter[ulOutput]->vSetVisible(bShow);
    for (const auto& apcFields : m_pcLimiterParamText)
        apcFields[ulOutput]->vSetVisible(bShow);
    m_pcLimiterAutoButton[ulOutput]->vSetVisible(bShow);
    m_pcLimiterBandModeSelector[ulOutput]->vSetVisible(bShow);
}

void CWuxControlPanel::vShowPage0Controls(bool bShow)
{
    vSetListVisible(PAGE_OUTPUT_ROUTING, bShow);
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage1Controls(bool bShow)
{
    vSetListVisible(PAGE_INPUT_PROC, bShow);
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
        vShowStrip(ulChannel, bShow && ulChannel == m_ulSelectedChannel && bIsInput(ulChannel));
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage2Controls(bool bShow)
{
    vSetListVisible(PAGE_OUTPUT_PROC, bShow);
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
        vShowStrip(ulChannel, bShow && ulChannel == m_ulSelectedChannel && ulChannel >= INPUTS &&
                                  ulChannel < INPUTS + ulNumOutputs());
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage3Controls(bool bShow)
{
    vSetListVisible(PAGE_PRESETS, bShow);
    if (bShow)
        vShowPresetsCommands(m_cPresets, !bIsViewRestricted(PRESET_STORE), !bIsViewRestricted(PRESET_RECALL),
                             !bIsViewRestricted(OPEN_SAVE_FILES));
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage4Controls(bool bShow)
{
    vSetListVisible(PAGE_SYSTEM, bShow);
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage5Controls(bool bShow)
{
    vSetListVisible(PAGE_MODULES, bShow);
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage45Controls(bool bShow)
{
    vSetListVisible(PAGE_MODULE_EDITOR, bShow);
}

void CWuxControlPanel::vShowPage64Controls(bool bShow)
{
    vSetListVisible(PAGE_FAILOVER, bShow);
    vShowTabRow(bShow);
}
