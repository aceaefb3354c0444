// Which controls each page shows: the page's list, less what the lock's restriction flags forbid and what the
// selected channel, the main page's view, the routing mode or the device's state (firmware, FIR, model) leaves out.
#include "panels/mok/CMokControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/mok/CMokDevice.h"
#include "panels/mok/MokRestrictionBits.h"

#include <array>

namespace
{
// The FIR set-up flag that locks every FIR filter.
constexpr uint32_t FIR_LOCKED = 0x2;

// Each page's group and the member that shows or hides it.
constexpr std::array<CPagedEditorPanel::CGroupShow<CMokControlPanel>, 7> GROUP_SHOWS = {
    {{CMokControlPanel::PAGE_MAIN, &CMokControlPanel::vShowPage0Controls},
     {CMokControlPanel::PAGE_EQ, &CMokControlPanel::vShowPage1Controls},
     {CMokControlPanel::PAGE_DEQ, &CMokControlPanel::vShowPage2Controls},
     {CMokControlPanel::PAGE_GEQ, &CMokControlPanel::vShowPage3Controls},
     {CMokControlPanel::PAGE_PRESETS, &CMokControlPanel::vShowPage4Controls},
     {CMokControlPanel::PAGE_SYSTEM, &CMokControlPanel::vShowPage5Controls},
     {CMokControlPanel::PAGE_MONITOR, &CMokControlPanel::vShowPage6Controls}}};
} // namespace

// A page takes part in showing and hiding through its row in GROUP_SHOWS, so a new page needs a
// row there as well as its own show method.
void CMokControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    bShowGroupFrom(*this, GROUP_SHOWS, ulPage, bShow);
}

// Called after vSetListVisible or from vShowHeader, so that its answer is the last one given: the
// list call knows nothing of restrictions and could show a forbidden tab again.
void CMokControlPanel::vShowRestrictedTabs(bool bShow)
{
    m_pcLimitersViewButton->vSetVisible(bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_OUTPUT_LIMITERS));
    m_pcEQTabButton->vSetVisible(bShow && !bIsEQViewRestricted());
    m_pcDEQTabButton->vSetVisible(bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_DEQ));
    m_pcGEQTabButton->vSetVisible(bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_GEQ));
}

// Serves the EQ and DEQ pages, which do not call vSetListVisible and so have to switch the
// header's controls by name. A control added to the header must be added here too.
void CMokControlPanel::vShowHeader(bool bShow)
{
    vShowRestrictedTabs(bShow);
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
             m_pcRoutingViewButton, m_pcPresetsTabButton, m_pcSystemTabButton, m_pcMonitorTabButton, m_pcIdentifyButton,
             m_pcLogoImage, m_pcLoadProgress, m_pcDeviceNameText, m_pcRoutingModeText, m_pcPresetNameText})
        pcControl->vSetVisible(bShow);
}

// An empty oOutputBit closes the outputs altogether, as on the DEQ and GEQ pages, which edit
// inputs only. Since the linked names show for the selected channel alone, callers correct
// m_ulSelectedChannel before they call this.
void CMokControlPanel::vShowChannelSelectors(bool bShow, uint32_t ulInputBit, std::optional<uint32_t> oOutputBit)
{
    const uint32_t ulChannels = ulNumInputs() + ulNumOutputs();
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        bool bOpen = false;
        if (bIsInput(ulChannel))
            bOpen = !bIsViewRestricted(ulInputBit);
        else if (oOutputBit)
            bOpen = !bIsViewRestricted(*oOutputBit);
        m_acStrips[ulChannel].pcSelect->vSetVisible(bShow && bOpen);
        m_acStrips[ulChannel].pcLinkedNames->vSetVisible(bShow && bOpen && ulChannel == m_ulSelectedChannel);
    }
}

// Main and monitor pages use the same strip controls. A page change must therefore hide the old
// page before it shows the new one; the other way round, the hiding would blank the strips just
// shown.
void CMokControlPanel::vShowStrips(bool bShow, bool bMonitor)
{
    using namespace MokRestrictionBits;
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    // Folds bShow into each test, so a hiding call gives false whatever the restrictions are.
    auto fnOpen = [this, bShow](uint32_t ulBit) { return bShow && !bIsViewRestricted(ulBit); };
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        const CChannelStrip& cStrip = m_acStrips[ulChannel];
        const bool bInput = ulChannel < ulInputs;
        const bool bGains = fnOpen(bInput ? VIEW_INPUT_GAINS : VIEW_OUTPUT_GAINS);
        // Inputs have no mute bit of their own, so their mute goes with the gain and fader. An
        // output's mute can stay visible while its gains are hidden, and the reverse.
        cStrip.pcMute->vSetVisible(bInput ? bGains : fnOpen(VIEW_OUTPUT_MUTES));
        cStrip.pcGain->vSetVisible(bGains);
        cStrip.pcFader->vSetVisible(bGains);
        // The monitor page guards the input polarity with the gains.
        const uint32_t ulInputPhase = bMonitor ? VIEW_INPUT_GAINS : VIEW_INPUT_PHASE;
        cStrip.pcPolarity->vSetVisible(fnOpen(bInput ? ulInputPhase : VIEW_OUTPUT_PHASE));
        cStrip.pcDelay->vSetVisible(fnOpen(bInput ? VIEW_INPUT_DELAY : VIEW_OUTPUT_DELAY));
        cStrip.pcThumb->vSetVisible(fnOpen(bInput ? VIEW_INPUT_EQ : VIEW_OUTPUT_EQ));
    }
}

void CMokControlPanel::vShowPage0Controls(bool bShow)
{
    // The list comes first and shows the whole page; the lines after it then take away what the
    // view, the routing mode or a restriction rules out.
    vSetListVisible(PAGE_MAIN, bShow);
    const uint32_t ulRoutingMode = m_pcDevice->m_cMemoryInfo.ucRoutingMode;
    const bool bMatrix =
        bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_MATRIX) && m_ulMainPageView == VIEW_ROUTING;
    const uint32_t ulInputs = ulNumInputs();
    for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
    {
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        {
            // Each crosspoint has two sets of controls that take turns. Routing mode 0 shows the
            // knob with its gain field, any other mode the plain route button, so they are never
            // visible together.
            m_pcMatrixKnobs[ulInput][ulOutput]->vSetVisible(bMatrix && ulRoutingMode == 0);
            m_pcMatrixGainTexts[ulInput][ulOutput]->vSetVisible(bMatrix && ulRoutingMode == 0);
            m_pcMatrixRouteButtons[ulInput][ulOutput]->vSetVisible(bMatrix && ulRoutingMode != 0);
        }
        const bool bCompressor = bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_COMPRESSOR);
        for (CTextControl* pcField : m_pcCompTexts[ulInput])
            pcField->vSetVisible(bCompressor);
    }
    // Limiters and matrix depend on m_ulMainPageView, which holds one value, so at most one of
    // them shows. The compressor fields above do not depend on the view.
    const bool bLimiters =
        bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_OUTPUT_LIMITERS) && m_ulMainPageView == VIEW_LIMITERS;
    for (uint32_t ulChannel = ulInputs; ulChannel < ulInputs + ulNumOutputs(); ++ulChannel)
    {
        const CLimiterBlock& cLimiter = m_acStrips[ulChannel].cLimiter;
        cLimiter.pcAuto->vSetVisible(bLimiters);
        for (CTextControl* pcField : cLimiter.apcFields)
            pcField->vSetVisible(bLimiters);
    }
    vShowStrips(bShow, false);
    vShowRestrictedTabs(bShow);
    m_pcRoutingWizardButton->vSetVisible(bShow && !bIsViewRestricted(MokRestrictionBits::ROUTING_WIZARD));
    // The shown state is kept in m_bLibraryViewShown, so leaving the main page hides the library
    // without forgetting that it was open.
    m_pcLibraryView->vSetVisible(bShow && m_bLibraryViewShown);
    // Only Kob and Qov units load speaker modules; the button belongs to no other page.
    m_pcModuleLibraryButton->vSetVisible(m_pcDevice->bIsKobDevice() || m_pcDevice->bIsQovDevice());
}

void CMokControlPanel::vShowPage1Controls(bool bShow)
{
    if (bShow)
    {
        // Moves the selection off a side that may not be viewed. With 4 inputs and input EQ
        // forbidden, channel 1 becomes 4, the first output. The second test sees that result, so
        // with output EQ forbidden as well it ends at 0. A hiding call leaves the selection alone.
        if (bIsInput(m_ulSelectedChannel) && bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_EQ))
            m_ulSelectedChannel = ulNumInputs();
        if (!bIsInput(m_ulSelectedChannel) && bIsViewRestricted(MokRestrictionBits::VIEW_OUTPUT_EQ))
            m_ulSelectedChannel = 0;
    }
    vShowChannelSelectors(bShow, MokRestrictionBits::VIEW_INPUT_EQ, MokRestrictionBits::VIEW_OUTPUT_EQ);
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        // Every channel has its own set of EQ controls, and only the selected channel's set may
        // show. The loop visits all of them so that the set of the channel selected before is
        // hidden.
        const bool bSelected = bShow && ulChannel == m_ulSelectedChannel;
        vShowEQChannel(m_acEQ[ulChannel], bSelected);
        // Only outputs have a FIR indicator, and the device counts outputs from 0: with 4 inputs,
        // channel 6 asks about output 2.
        if (!bIsInput(ulChannel))
            m_acEQ[ulChannel].pcIndicator->vSetVisible(bSelected &&
                                                       m_pcDevice->bIsOutputFIREnabled(ulChannel - ulInputs));
    }
    vShowHeader(bShow);
    m_pcShowGlobalEQButton->vSetVisible(bShow);
    // Without a core there are no preferences to read, which counts as the option being off.
    const bool bFIRShown = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bShowFIRConfig;
    // All conditions must hold together. The last one reads the selection, so the button depends
    // on the correction made at the top and has to be set again whenever another channel is
    // selected.
    m_pcFIRConfigButton->vSetVisible(bShow && m_pcDevice->bFirmwareAtLeast100170() && bFIRShown &&
                                     !bIsViewRestricted(MokRestrictionBits::EDIT_OUTPUT_FIR) &&
                                     (m_pcDevice->m_cMemoryInfo.ulFIRConfigFlags & FIR_LOCKED) == 0 &&
                                     !bIsInput(m_ulSelectedChannel));
}

void CMokControlPanel::vShowPage2Controls(bool bShow)
{
    // The DEQ belongs to inputs, so coming from the EQ page with an output selected falls back to
    // channel 0. This has to precede the selectors and bands, which both read the selection.
    if (bShow && (!bIsInput(m_ulSelectedChannel) || bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_DEQ)))
        m_ulSelectedChannel = 0;
    vShowChannelSelectors(bShow, MokRestrictionBits::VIEW_INPUT_DEQ, std::nullopt);
    // After the correction above this can only be false on a showing call when channel 0 is not an
    // input, that is, when the unit has no inputs.
    const bool bBands = bShow && bIsInput(m_ulSelectedChannel);
    for (const auto& apcKind : m_pcDEQBandControls)
        for (CBaseControl* pcControl : apcKind)
            pcControl->vSetVisible(bBands);
    m_pcDEQControl->vSetVisible(bShow);
    vShowHeader(bShow);
}

void CMokControlPanel::vShowPage3Controls(bool bShow)
{
    // Same fallback as on the DEQ page, with the GEQ's own bit: an output selected elsewhere
    // cannot be edited here.
    if (bShow && (!bIsInput(m_ulSelectedChannel) || bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_GEQ)))
        m_ulSelectedChannel = 0;
    vSetListVisible(PAGE_GEQ, bShow);
    vShowChannelSelectors(bShow, MokRestrictionBits::VIEW_INPUT_GEQ, std::nullopt);
    m_pcGEQControl->vSetVisible(bShow);
    vShowRestrictedTabs(bShow);
}

void CMokControlPanel::vShowPage4Controls(bool bShow)
{
    vSetListVisible(PAGE_PRESETS, bShow);
    vShowRestrictedTabs(bShow);
    // Storing, recalling and file access are separate rights, so a locked unit may, for example,
    // allow recall while its store commands stay hidden.
    vShowPresetsCommands(m_cPresets, bShow && !bIsViewRestricted(MokRestrictionBits::PRESET_STORE),
                         bShow && !bIsViewRestricted(MokRestrictionBits::PRESET_RECALL),
                         bShow && !bIsViewRestricted(MokRestrictionBits::OPEN_SAVE_FILES));
}

void CMokControlPanel::vShowPage5Controls(bool bShow)
{
    vSetListVisible(PAGE_SYSTEM, bShow);
    const bool bModes = !bIsViewRestricted(MokRestrictionBits::EDIT_IO_MODES);
    for (uint32_t ulMode = 0; ulMode < IO_MODES; ++ulMode)
    {
        // Selectors 0 and 1 set input modes, the rest output modes. One restriction bit covers
        // them all, but the model decides for inputs and outputs separately.
        const bool bModel = ulMode < 2 ? m_pcDevice->bHasInputModeSelect() : m_pcDevice->bHasOutputModeSelect();
        m_pcIOModeCombos[ulMode]->vSetVisible(bShow && bModes && bModel);
    }
    // The caption is only brought up to date when this method runs, so a change of the lock has to
    // show the page again to be seen.
    m_pcLockButton->m_strText = m_pcDevice->bIsLocked() ? "Unlock Device" : "Lock Device";
    m_pcUpgradeFirmwareButton->vSetVisible(bShow && m_pcDevice->bIsFirmwareUpdateAvailable() && m_pcDevice->m_bOnline);
    vShowRestrictedTabs(bShow);
}

void CMokControlPanel::vShowPage6Controls(bool bShow)
{
    vSetListVisible(PAGE_MONITOR, bShow);
    vShowStrips(bShow, true);
    const uint32_t ulInputs = ulNumInputs();
    // Of the limiter fields only the threshold appears here, and it ignores m_ulMainPageView, so
    // it shows even if the main page was left on the matrix.
    for (uint32_t ulChannel = ulInputs; ulChannel < ulInputs + ulNumOutputs(); ++ulChannel)
        m_acStrips[ulChannel].cLimiter.apcFields[LIMITER_THRESHOLD]->vSetVisible(
            bShow && !bIsViewRestricted(MokRestrictionBits::VIEW_OUTPUT_LIMITERS));
    vShowRestrictedTabs(bShow);
}
