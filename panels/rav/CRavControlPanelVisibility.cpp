// Which controls each page shows: its own group, narrowed by the selected channel, the main page's view, the
// routing mode, the sample rate, the model and the view bits of a restricted panel.
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/rav/CRavDevice.h"

namespace
{
// Type codes 202 to 243 that never switch their sample rate: bit (code - 202).
constexpr uint64_t FIXED_RATE_TYPES = []
{
    // The listed codes span 42 values, so the mask needs 64 bits: 202 sets bit 0, 203 sets bit 1
    // and 243 sets bit 41. The one being shifted is 64 bits wide for the same reason, since codes
    // from 234 on would not fit a 32-bit shift.
    uint64_t ulMask = 0;
    for (uint32_t ulType :
         {202, 203, 205, 206, 207, 210, 211, 213, 214, 220, 221, 222, 225, 228, 230, 231, 232, 233, 242, 243})
        ulMask |= uint64_t{1} << (ulType - 202);
    return ulMask;
}();

// The range test must come before the shift. A code below 202 would wrap around in the unsigned
// subtraction, and one from 266 on would shift by 64 or more, which is undefined. Code 205 tests
// bit 3, which is set, and gives true; 204 tests bit 2, which is clear, and gives false. A code
// outside the range counts as switchable.
bool bHasFixedRate(uint32_t ulType)
{
    return ulType >= 202 && ulType <= 243 && (FIXED_RATE_TYPES & (uint64_t{1} << (ulType - 202))) != 0;
}
} // namespace

// Page methods that first show a whole control group call this afterwards, so that these rules
// have the last word on the three buttons. With bShow false it hides all three, whatever the
// restrictions are.
void CRavControlPanel::vApplyTabRules(bool bShow)
{
    m_pcLimitersViewButton->vSetVisible(bShow && !bIsRestricted(21));
    m_pcEQTabButton->vSetVisible(bShow && !m_pcDevice->bIsEQViewRestricted());
    // The rate must be exactly 48000: at any other rate the tab stays hidden even on an
    // unrestricted panel.
    m_pcDEQTabButton->vSetVisible(bShow && m_pcDevice->m_cDeviceInfo.ulSampleRate == 48000 &&
                                  !m_pcDevice->bIsDEQViewRestricted());
}

void CRavControlPanel::vShowPage0Controls(bool bShow)
{
    // The whole group is set first and the narrower rules follow, because the last vSetVisible on
    // a control wins. Run later, this loop would bring back any group member that a rule below had
    // hidden.
    for (CBaseControl* pcControl : m_vecPageControls[PAGE_MAIN])
        pcControl->vSetVisible(bShow);
    // Mode 0 gives each crosspoint a knob and a gain text; any other mode gives it an on/off route
    // button instead. The two forms are never visible together.
    const bool bMixMatrix = m_pcDevice->m_cMemoryInfo.ucRoutingMode == 0;
    const bool bRouting = bShow && !bIsRestricted(11) && m_ulMainPageView == VIEW_ROUTING;
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        {
            m_pcCrosspointKnob[ulInput][ulOutput]->vSetVisible(bRouting && bMixMatrix);
            m_pcCrosspointGainText[ulInput][ulOutput]->vSetVisible(bRouting && bMixMatrix);
            m_pcCrosspointRouteButton[ulInput][ulOutput]->vSetVisible(bRouting && !bMixMatrix);
        }
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        // On inputs, bit 1 covers the mute button together with the gain text and fader. Outputs
        // split them: bit 25 for the mute and bit 13 for the gain.
        m_pcMuteButton[ulInput]->vSetVisible(bShow && !bIsRestricted(1));
        m_pcPhaseButton[ulInput]->vSetVisible(bShow && !bIsRestricted(22));
        m_pcGainText[ulInput]->vSetVisible(bShow && !bIsRestricted(1));
        m_pcGainFader[ulInput]->vSetVisible(bShow && !bIsRestricted(1));
        m_pcDelayText[ulInput]->vSetVisible(bShow && !bIsRestricted(7));
        // These fields are indexed by input only, and bit 9 hides the five of them as one set.
        for (CTextControl* pcField :
             {m_pcCompThresholdText[ulInput], m_pcCompAttackText[ulInput], m_pcCompReleaseText[ulInput],
              m_pcCompRatioText[ulInput], m_pcCompKneeText[ulInput]})
            pcField->vSetVisible(bShow && !bIsRestricted(9));
        m_pcEQThumbnailButton[ulInput]->vSetVisible(bShow && !bIsRestricted(3));
    }
    // The routing block above and this one test the same view member, so changing the view takes a
    // fresh call of this method to swap the two sets.
    const bool bLimiters = bShow && !bIsRestricted(21) && m_ulMainPageView == VIEW_LIMITERS;
    const bool b48k = m_pcDevice->m_cDeviceInfo.ulSampleRate == 48000;
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        // Channel-indexed arrays hold the inputs first and the outputs after them, so with 4
        // inputs output 0 is channel 4. The limiter arrays are indexed by the output alone.
        const uint32_t ulChannel = ulNumInputs() + ulOutput;
        m_pcLimiterAutoButton[ulOutput]->vSetVisible(bLimiters);
        m_pcLimiterThresholdText[ulOutput]->vSetVisible(bLimiters);
        m_pcLimiterParam1Text[ulOutput]->vSetVisible(bLimiters);
        m_pcLimiterParam2Text[ulOutput]->vSetVisible(bLimiters);
        m_pcLimiterParam3Text[ulOutput]->vSetVisible(bLimiters && b48k);
        m_pcLimiterParam4Text[ulOutput]->vSetVisible(bLimiters && b48k);
        m_pcMuteButton[ulChannel]->vSetVisible(bShow && !bIsRestricted(25));
        m_pcPhaseButton[ulChannel]->vSetVisible(bShow && !bIsRestricted(23));
        m_pcGainText[ulChannel]->vSetVisible(bShow && !bIsRestricted(13));
        m_pcGainFader[ulChannel]->vSetVisible(bShow && !bIsRestricted(13));
        m_pcDelayText[ulChannel]->vSetVisible(bShow && !bIsRestricted(19));
        m_pcEQThumbnailButton[ulChannel]->vSetVisible(bShow && !bIsRestricted(15));
    }
    vApplyTabRules(bShow);
    m_pcRoutingWizardButton->vSetVisible(bShow && !bIsRestricted(28));
}

// Besides setting visibility, this can move m_ulSelectedChannel out of a restricted group. Pages 1
// and 2 therefore call it before they read the selection to decide which channel's controls to
// show. The two bits differ by page: 3 and 15 for the EQ page, 5 and 17 for the DEQ page.
void CRavControlPanel::vShowChannelSelectors(bool bShow, uint32_t ulInputBit, uint32_t ulOutputBit)
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const bool bInput = ulChannel < ulNumInputs();
        const bool bHidden = bIsRestricted(bInput ? ulInputBit : ulOutputBit);
        m_pcChannelSelectButton[ulChannel]->vSetVisible(bShow && !bHidden);
        m_pcLinkedNamesText[ulChannel]->vSetVisible(bShow && ulChannel == m_ulSelectedChannel && !bHidden);
        // Hiding a page leaves the selection as it is; only showing one can move it.
        if (!bShow)
            continue;
        // A restricted group gives the selection up to the other one.
        if (bIsRestricted(ulInputBit) && m_ulSelectedChannel < ulNumInputs())
            m_ulSelectedChannel = ulNumInputs();
        if (bIsRestricted(ulOutputBit) && m_ulSelectedChannel >= ulNumInputs())
            m_ulSelectedChannel = 0;
    }
}

// Pages 1 and 2 set their controls from named members instead of an m_vecPageControls group, so
// they need this call for the header as well.
void CRavControlPanel::vShowHeader(bool bShow)
{
    m_pcRoutingViewButton->vSetVisible(bShow);
    vApplyTabRules(bShow);
    // The element type is spelled out because the pointers are of different control classes, from
    // which a bare braced list could not deduce a common type.
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
             m_pcPresetsTabButton, m_pcSystemTabButton, m_pcMonitorTabButton, m_pcIDButton, m_pcLogoImage,
             m_pcDeviceNameText, m_pcRoutingModeText, m_pcPresetNameText})
        pcControl->vSetVisible(bShow);
}

// Every channel's controls are visited, not just the selected one's, so calling this again after
// the selection has changed hides the old channel's set while it shows the new one's. The
// selectors come first because they may change the selection that the loops compare against.
void CRavControlPanel::vShowPage1Controls(bool bShow)
{
    vShowChannelSelectors(bShow, 3, 15);
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        const bool bVisible = bShow && ulInput == m_ulSelectedChannel;
        for (uint32_t ulBand = 0; ulBand < INPUT_BANDS; ++ulBand)
            for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
                     m_pcInputEQTypeButton[ulInput][ulBand], m_pcInputEQGainText[ulInput][ulBand],
                     m_pcInputEQQText[ulInput][ulBand], m_pcInputEQFreqText[ulInput][ulBand],
                     m_pcInputEQBypassButton[ulInput][ulBand]})
                pcControl->vSetVisible(bVisible);
        for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
                 m_pcPEQGraph[ulInput], m_pcInputHPFTypeButton[ulInput], m_pcInputHPFFreqText[ulInput],
                 m_pcInputHPFBypassButton[ulInput], m_pcInputEQBypassAllButton[ulInput], m_pcForceFlatButton[ulInput]})
            pcControl->vSetVisible(bVisible);
    }
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const uint32_t ulChannel = ulNumInputs() + ulOutput;
        const bool bVisible = bShow && ulChannel == m_ulSelectedChannel;
        for (uint32_t ulBand = 0; ulBand < OUTPUT_BANDS; ++ulBand)
            for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
                     m_pcOutputEQTypeButton[ulOutput][ulBand], m_pcOutputEQGainText[ulOutput][ulBand],
                     m_pcOutputEQQText[ulOutput][ulBand], m_pcOutputEQFreqText[ulOutput][ulBand],
                     m_pcOutputEQBypassButton[ulOutput][ulBand]})
                pcControl->vSetVisible(bVisible);
        // Two indices are mixed here: the graph and the Force Flat button belong to arrays over
        // all channels and take ulChannel, while the filter controls exist per output and take
        // ulOutput.
        for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
                 m_pcPEQGraph[ulChannel], m_pcOutputHPFTypeButton[ulOutput], m_pcOutputLPFTypeButton[ulOutput],
                 m_pcOutputHPFFreqText[ulOutput], m_pcOutputLPFFreqText[ulOutput], m_pcOutputLPFBypassButton[ulOutput],
                 m_pcOutputEQBypassAllButton[ulOutput], m_pcForceFlatButton[ulChannel]})
            pcControl->vSetVisible(bVisible);
    }
    vShowHeader(bShow);
    m_pcShowGlobalEQButton->vSetVisible(bShow);
}

void CRavControlPanel::vShowPage2Controls(bool bShow)
{
    vShowChannelSelectors(bShow, 5, 17);
    // Read after vShowChannelSelectors, which may just have moved the selection to the other
    // group.
    const bool bInput = m_ulSelectedChannel < ulNumInputs();
    // Set 0 serves the inputs and any later set the outputs. With an input selected only set 0
    // passes the comparison; with an output selected set 0 fails and the rest pass. The band
    // controls are shared by the channels of a group, so moving between two inputs changes no
    // visibility here.
    for (size_t ulSet = 0; ulSet < m_cDEQSets.size(); ++ulSet)
        for (const DEQBandControls& cBand : m_cDEQSets[ulSet])
            for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
                     cBand.pcType, cBand.pcGain, cBand.pcFreq, cBand.pcQ, cBand.pcBypass, cBand.pcThreshold,
                     cBand.pcAttack, cBand.pcRelease, cBand.pcRatio, cBand.pcCompGraph, cBand.pcMode})
                pcControl->vSetVisible(bShow && (ulSet == 0) == bInput);
    m_pcDEQGraph->vSetVisible(bShow);
    vShowHeader(bShow);
}

void CRavControlPanel::vShowPage3Controls(bool bShow)
{
    for (CBaseControl* pcControl : m_vecPageControls[PAGE_PRESETS])
        pcControl->vSetVisible(bShow);
    vApplyTabRules(bShow);
    // Storing, deleting and renaming share bit 26 while recall has its own bit 27, so a panel can
    // offer recall without letting presets be changed.
    for (CBaseControl* pcControl :
         std::initializer_list<CBaseControl*>{m_pcStorePresetButton, m_pcDeletePresetButton, m_pcRenamePresetButton})
        pcControl->vSetVisible(bShow && !bIsRestricted(26));
    m_pcRecallPresetButton->vSetVisible(bShow && !bIsRestricted(27));
    // The settings reset hides with the file buttons, under bit 31.
    for (CBaseControl* pcControl :
         std::initializer_list<CBaseControl*>{m_pcLoadLibraryButton, m_pcSaveLibraryButton, m_pcLoadPresetFileButton,
                                              m_pcSavePresetFileButton, m_pcResetSettingsButton})
        pcControl->vSetVisible(bShow && !bIsRestricted(31));
}

void CRavControlPanel::vShowPage4Controls(bool bShow)
{
    for (CBaseControl* pcControl : m_vecPageControls[PAGE_SYSTEM])
        pcControl->vSetVisible(bShow);
    const bool bInputModes = bShow && m_pcDevice->bHasInputModeSelect() && !bIsRestricted(30);
    const bool bOutputModes = bShow && m_pcDevice->bHasOutputModeSelect() && !bIsRestricted(30);
    // Selectors 0 and 1 choose input modes and the rest output modes. Each half depends on its own
    // device capability, but bit 30 hides both.
    for (uint32_t ulSelector = 0; ulSelector < IO_MODE_SELECTORS; ++ulSelector)
        m_pcIOModeCombo[ulSelector]->vSetVisible(ulSelector < 2 ? bInputModes : bOutputModes);
    m_pcSwitchSampleRateButton->vSetVisible(!bHasFixedRate(m_pcDevice->m_ulDeviceType) && bShow && !bIsRestricted(29));
    // The caption is set on every call, also when the page is being hidden, and follows the lock
    // state at that moment.
    m_pcLockButton->m_strText = m_pcDevice->bIsLocked() ? "Unlock Device" : "Lock Device";
    // An available update is not enough: the button also needs the device online.
    m_pcUpgradeFirmwareButton->vSetVisible(bShow && m_pcDevice->bIsFirmwareUpdateAvailable() && m_pcDevice->m_bOnline);
    vApplyTabRules(bShow);
}

// The strips use the same control objects as the main page, under the same restriction bits. When
// switching between the two pages, the old one must be hidden before the new one is shown, or the
// hiding call would switch the shared controls off again.
void CRavControlPanel::vShowPage5Controls(bool bShow)
{
    for (CBaseControl* pcControl : m_vecPageControls[PAGE_MONITOR])
        pcControl->vSetVisible(bShow);
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        m_pcMuteButton[ulInput]->vSetVisible(bShow && !bIsRestricted(1));
        m_pcPhaseButton[ulInput]->vSetVisible(bShow && !bIsRestricted(22));
        m_pcGainText[ulInput]->vSetVisible(bShow && !bIsRestricted(1));
        m_pcGainFader[ulInput]->vSetVisible(bShow && !bIsRestricted(1));
        m_pcDelayText[ulInput]->vSetVisible(bShow && !bIsRestricted(7));
        m_pcEQThumbnailButton[ulInput]->vSetVisible(bShow && !bIsRestricted(3));
    }
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const uint32_t ulChannel = ulNumInputs() + ulOutput;
        m_pcMuteButton[ulChannel]->vSetVisible(bShow && !bIsRestricted(25));
        m_pcPhaseButton[ulChannel]->vSetVisible(bShow && !bIsRestricted(23));
        m_pcGainText[ulChannel]->vSetVisible(bShow && !bIsRestricted(13));
        m_pcGainFader[ulChannel]->vSetVisible(bShow && !bIsRestricted(13));
        m_pcDelayText[ulChannel]->vSetVisible(bShow && !bIsRestricted(19));
        // Here the threshold depends only on bit 21, not on the main page's view as it does in
        // vShowPage0Controls.
        m_pcLimiterThresholdText[ulOutput]->vSetVisible(bShow && !bIsRestricted(21));
        m_pcEQThumbnailButton[ulChannel]->vSetVisible(bShow && !bIsRestricted(15));
    }
    vApplyTabRules(bShow);
}
