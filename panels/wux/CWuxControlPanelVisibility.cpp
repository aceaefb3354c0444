// Which controls each page shows: the page's list, less what the lock's restriction flags forbid and the channels
// other than the selected one on the processing pages.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/wux/CWuxDevice.h"
#include "panels/wux/WuxRestrictionBits.h"

#include <array>

namespace
{
// The FIR configuration flag that leaves the configuration to the unit.
constexpr uint32_t FIR_FLAG_FIXED = 1u << 1;
// The limiter fields of the high band and of the crossover between the bands.
constexpr std::array<uint32_t, 6> DUAL_BAND_FIELDS = {0, 4, 5, 6, 9, 10};

// Null entries are skipped, so a caller may list a control its channel was not given.
void vShow(std::initializer_list<CBaseControl*> cControls, bool bVisible)
{
    for (CBaseControl* pcControl : cControls)
        if (pcControl != nullptr)
            pcControl->vSetVisible(bVisible);
}
} // namespace

// Shows or hides one page by handing the flag to that page's own method. The same method does
// both, so whatever it turns on it must also turn off when bShow is false. A page number without a
// case changes nothing.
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

// Only takes tabs away and never turns one on, so it has to run after vSetListVisible. Called
// first, its work would be undone for any tab in the page's list.
void CWuxControlPanel::vShowTabRow(bool bShow)
{
    // Every tabbed page leaves out the tabs of the pages the lock forbids, so no page leads to them.
    if (!bShow)
        return;
    if (bIsViewRestricted(WuxRestrictionBits::VIEW_INPUT_PROC))
        m_pcInputProcTab->vSetVisible(false);
    if (bIsViewRestricted(WuxRestrictionBits::VIEW_OUTPUT_PROC))
        m_pcOutputProcTab->vSetVisible(false);
}

// Sets the controls common to all channels, then the dynamics controls: compressor for an index
// below INPUTS, limiter for the rest. It knows nothing of restrictions or of the limiter's band
// mode, so the page methods narrow its result afterwards.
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
    // The return above ensures ulChannel is at least INPUTS here, so the unsigned subtraction
    // cannot wrap. Channel INPUTS gives output 0, the first index of the limiter arrays.
    const uint32_t ulOutput = ulChannel - INPUTS;
    m_pcLimiterGRMeter[ulOutput]->vSetVisible(bShow);
    // The array is indexed by field first and output second, so this walks every field of one
    // output, the dual-band ones included.
    for (const auto& apcFields : m_pcLimiterParamText)
        apcFields[ulOutput]->vSetVisible(bShow);
    m_pcLimiterAutoButton[ulOutput]->vSetVisible(bShow);
    m_pcLimiterBandModeSelector[ulOutput]->vSetVisible(bShow);
}

void CWuxControlPanel::vShowEQEditor(uint32_t ulChannel, bool bShow)
{
    const CWuxEQControls& cEQ = m_acEQ[ulChannel];
    vShow({m_pcEQGraph[ulChannel], m_pcEQResetButton[ulChannel], cEQ.pcBypassAll, cEQ.pcRemoveBand, cEQ.pcBandGain,
           cEQ.pcBandFrequency, cEQ.pcBandQ, cEQ.pcBandBypass, cEQ.pcNextBand, cEQ.pcPreviousBand, cEQ.pcBandNumber,
           cEQ.pcAddBand},
          bShow);
}

void CWuxControlPanel::vShowCrossoverAndSources(uint32_t ulChannel, bool bShow)
{
    const CWuxEQControls& cEQ = m_acEQ[ulChannel];
    vShow({cEQ.pcHPFType, cEQ.pcHPFFrequency, cEQ.pcHPFBypass, cEQ.pcLPFType, cEQ.pcLPFFrequency, cEQ.pcLPFBypass},
          bShow);
    for (const CWuxSourceRow& cRow : m_acSources[ulChannel])
        vShow({cRow.pcType, cRow.pcChannel, cRow.pcGainKnob, cRow.pcGain}, bShow);
}

// Every condition must hold, and without a core the preference counts as off. The answer depends
// on m_ulSelectedChannel, so the page methods ask only after they have settled the selection.
// While an input is selected the button stays hidden on both processing pages.
bool CWuxControlPanel::bShowFIRConfig() const
{
    const bool bPreference = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bShowFIRConfig;
    return bPreference && m_pcDevice->bFirmwareAtLeast100170() && !bIsViewRestricted(WuxRestrictionBits::FIR_CONFIG) &&
           (m_pcDevice->m_cMemoryInfo.ulFIRFlags & FIR_FLAG_FIXED) == 0 && m_ulSelectedChannel >= ulNumInputs();
}

void CWuxControlPanel::vShowPage0Controls(bool bShow)
{
    vSetListVisible(PAGE_OUTPUT_ROUTING, bShow);
    if (bShow && bIsViewRestricted(WuxRestrictionBits::ROUTING_WIZARD))
        m_pcRoutingWizardButton->vSetVisible(false);
    vShowTabRow(bShow);
}

// Runs over all channels whether showing or hiding: with bShow false no channel counts as
// selected, so every strip, editor and source row is turned off. Showing can change
// m_ulSelectedChannel, and that change outlasts the call.
void CWuxControlPanel::vShowPage1Controls(bool bShow)
{
    vSetListVisible(PAGE_INPUT_PROC, bShow);
    // A lock that forbids the inputs leaves the first output selected.
    if (bShow && bIsViewRestricted(WuxRestrictionBits::VIEW_INPUT_PROC) && bIsInput(m_ulSelectedChannel))
        m_ulSelectedChannel = ulNumInputs();
    const bool bEQView = m_ulInputPageView == VIEW_EQ;
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
    {
        // True for one channel at most, and for none when the selection is not an input, which
        // leaves the page without a strip.
        const bool bSelected = bShow && ulChannel == m_ulSelectedChannel && bIsInput(ulChannel);
        vShowStrip(ulChannel, bSelected);
        if (ulChannel < INPUTS)
        {
            vShowEQEditor(ulChannel, bSelected && bEQView);
            vShowCrossoverAndSources(ulChannel, bSelected);
            // vShowStrip has just turned the compressor graph and fields on for the selected
            // channel, so this must come after it. With the compressor forbidden they go from
            // shown back to hidden within the same pass.
            vShow({m_pcCompGraph[ulChannel]}, bSelected && !bIsViewRestricted(WuxRestrictionBits::VIEW_COMPRESSOR));
            for (CTextControl* pcField : m_pcCompFields[ulChannel])
                pcField->vSetVisible(bSelected && !bIsViewRestricted(WuxRestrictionBits::VIEW_COMPRESSOR));
        }
        if (bSelected && bIsViewRestricted(WuxRestrictionBits::VIEW_INPUT_PROC))
            m_acStrips[ulChannel].pcLinkedNames->vSetVisible(false);
    }
    // The graph follows the chosen view alone, while the controls below also need a selected
    // channel with an index under INPUTS.
    m_pcDEQGraph->vSetVisible(bShow && !bEQView);
    for (CBaseControl* pcControl : m_apcDEQControls)
        pcControl->vSetVisible(bShow && !bEQView && m_ulSelectedChannel < INPUTS);
    // Done only when showing: the flags passed here do not include bShow, so on hiding they would
    // bring permitted buttons back onto a page being left.
    if (bShow)
    {
        vShow({m_pcEQViewButton}, !bIsViewRestricted(WuxRestrictionBits::VIEW_INPUT_PROC));
        vShow({m_pcDEQViewButton}, !bIsViewRestricted(WuxRestrictionBits::VIEW_DYNAMIC_EQ));
    }
    m_pcFIRConfigButton->vSetVisible(bShow && bShowFIRConfig());
    vShowTabRow(bShow);
}

// The counterpart of vShowPage1Controls for outputs. The selection is corrected before the loop
// because the strips, the FIR button and bShowFIRConfig all read it.
void CWuxControlPanel::vShowPage2Controls(bool bShow)
{
    vSetListVisible(PAGE_OUTPUT_PROC, bShow);
    // A lock that forbids the outputs leaves the first input selected.
    if (bShow && bIsViewRestricted(WuxRestrictionBits::VIEW_OUTPUT_PROC) && !bIsInput(m_ulSelectedChannel))
        m_ulSelectedChannel = 0;
    const uint32_t ulInputs = ulNumInputs();
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
    {
        // The first test guards the subtraction, which would wrap to a huge value for an input.
        // With 4 outputs, channel INPUTS + 3 passes and INPUTS + 4 does not.
        const bool bOutput = ulChannel >= INPUTS && ulChannel - INPUTS < ulNumOutputs();
        // The last test keeps out a channel the unit counts among its inputs although its index is
        // INPUTS or more.
        const bool bSelected = bShow && ulChannel == m_ulSelectedChannel && bOutput && ulChannel >= ulInputs;
        vShowStrip(ulChannel, bSelected);
        // Input strips have been hidden by now, and the arrays below indexed by output have no
        // entry for them.
        if (ulChannel < INPUTS)
            continue;
        const uint32_t ulOutput = ulChannel - INPUTS;
        vShowEQEditor(ulChannel, bSelected);
        vShowCrossoverAndSources(ulChannel, bSelected);
        m_pcFIRIcon[ulOutput]->vSetVisible(bSelected && m_pcDevice->bIsOutputFIREnabled(ulOutput));
        // Narrows what vShowStrip turned on: the selected output keeps these six fields only while
        // its dual-band limiter is enabled, so the order of the two steps matters.
        for (uint32_t ulField : DUAL_BAND_FIELDS)
            m_pcLimiterParamText[ulField][ulOutput]->vSetVisible(bSelected &&
                                                                 m_pcDevice->bIsOutputDBLimiterEnabled(ulOutput));
        if (bSelected && bIsViewRestricted(WuxRestrictionBits::VIEW_OUTPUT_PROC))
            m_acStrips[ulChannel].pcLinkedNames->vSetVisible(false);
    }
    m_pcFIRConfigButton->vSetVisible(bShow && bShowFIRConfig());
    // Depends on the selected module, not on the selected channel.
    m_pcExportModuleButton->vSetVisible(bShow && m_pcDevice->bCanExportModule(m_ulSelectedModule));
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage3Controls(bool bShow)
{
    vSetListVisible(PAGE_PRESETS, bShow);
    // Skipped when hiding, since the three flags come from the lock alone and would show permitted
    // commands again after the list was hidden.
    if (bShow)
        vShowPresetsCommands(m_cPresets, !bIsViewRestricted(WuxRestrictionBits::PRESET_STORE),
                             !bIsViewRestricted(WuxRestrictionBits::PRESET_RECALL),
                             !bIsViewRestricted(WuxRestrictionBits::OPEN_SAVE_FILES));
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage4Controls(bool bShow)
{
    vSetListVisible(PAGE_SYSTEM, bShow);
    vShowSystemControls(bShow);
    vShowTabRow(bShow);
}

void CWuxControlPanel::vShowPage5Controls(bool bShow)
{
    vSetListVisible(PAGE_MODULES, bShow);
    vShowModuleStrips(bShow);
    vShowTabRow(bShow);
}

// Unlike the other pages this one does not call vShowTabRow, so the lock's tab restrictions are
// not applied here. A tab added to this page's list would need that call.
void CWuxControlPanel::vShowPage45Controls(bool bShow)
{
    vSetListVisible(PAGE_MODULE_EDITOR, bShow);
    vShowExportBandButtons(bShow);
}

void CWuxControlPanel::vShowPage64Controls(bool bShow)
{
    vSetListVisible(PAGE_FAILOVER, bShow);
    vShowTabRow(bShow);
}
