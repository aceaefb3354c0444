// Which controls each page shows: the page's list, less what the lock's restriction flags forbid, the channels the
// model lacks, and what the selected channel, the module library or the device's state (lock, firmware, contacts,
// network editing) leaves out.
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "devices/jux/CJuxDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <array>

namespace
{
// The model without a network card.
constexpr uint32_t TYPE_WITHOUT_NETWORK = 508;
// A contact recalls a preset in these modes.
constexpr uint32_t CONTACT_RECALL_CLOSED = 3;
constexpr uint32_t CONTACT_RECALL_OPEN = 4;

// Gives several controls one state. The pointers are not checked, so a control that may be null
// must not be put in the list.
void vShow(std::initializer_list<CBaseControl*> cControls, bool bVisible)
{
    for (CBaseControl* pcControl : cControls)
        pcControl->vSetVisible(bVisible);
}

// Each page's group and the member that shows or hides it.
constexpr std::array<CPagedEditorPanel::CGroupShow<CJuxControlPanel>, 11> GROUP_SHOWS = {
    {{CJuxControlPanel::PAGE_INPUTS, &CJuxControlPanel::vShowPage0Controls},
     {CJuxControlPanel::PAGE_OUTPUTS, &CJuxControlPanel::vShowPage1Controls},
     {CJuxControlPanel::PAGE_EQ, &CJuxControlPanel::vShowPage2Controls},
     {CJuxControlPanel::PAGE_DEQ, &CJuxControlPanel::vShowPage3Controls},
     {CJuxControlPanel::PAGE_MATRIX, &CJuxControlPanel::vShowPage4Controls},
     {CJuxControlPanel::PAGE_NETWORK_IN, &CJuxControlPanel::vShowPage5Controls},
     {CJuxControlPanel::PAGE_PRESETS, &CJuxControlPanel::vShowPage6Controls},
     {CJuxControlPanel::PAGE_SYSTEM, &CJuxControlPanel::vShowPage7Controls},
     {CJuxControlPanel::PAGE_MONITOR, &CJuxControlPanel::vShowPage8Controls},
     {CJuxControlPanel::PAGE_MIXER, &CJuxControlPanel::vShowPage37Controls},
     {CJuxControlPanel::PAGE_NETWORK_OUT, &CJuxControlPanel::vShowPage39Controls}}};
} // namespace

// The EQ page serves inputs and outputs, so its view counts as restricted only when both flags are
// set. With just one set the tab stays, and vShowChannelSelectors moves the selection to the kind
// still allowed.
bool CJuxDevice::bIsEQViewRestricted() const
{
    return bIsRestricted(static_cast<int32_t>(CJuxControlPanel::VIEW_INPUT_EQ)) &&
           bIsRestricted(static_cast<int32_t>(CJuxControlPanel::VIEW_OUTPUT_EQ));
}

// Pages reach their members through GROUP_SHOWS, so a new page needs an entry there as well as a
// member of its own. The same member both shows and hides its group, which is why each one
// combines every condition with bShow.
void CJuxControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    bShowGroupFrom(*this, GROUP_SHOWS, ulPage, bShow);
}

void CJuxControlPanel::vShowTabRow(bool bShow)
{
    const bool bLetteredModel = bLettered();
    // The two network tabs need a model other than the one without a card, and also one that
    // bIsEditableModel accepts. Their own view restrictions apply on top of this.
    const bool bNetwork = m_pcDevice->m_ulDeviceType != TYPE_WITHOUT_NETWORK && m_pcDevice->bIsEditableModel();
    // Lettered models get the mixer and monitor tabs, the others inputs and outputs. Both pairs
    // are set on each call, so the pair that does not apply is hidden explicitly.
    m_pcMixerTab->vSetVisible(bShow && bLetteredModel);
    m_pcMonitorTab->vSetVisible(bShow && bLetteredModel);
    m_pcInputsTab->vSetVisible(bShow && !bLetteredModel);
    m_pcOutputsTab->vSetVisible(bShow && !bLetteredModel);
    m_pcEQTab->vSetVisible(bShow && !m_pcDevice->bIsEQViewRestricted());
    // The input flag alone decides this tab, as the DEQ page offers no output channels.
    m_pcDEQTab->vSetVisible(bShow && !bIsViewRestricted(VIEW_INPUT_DEQ));
    m_pcMatrixTab->vSetVisible(bShow && !bIsViewRestricted(VIEW_MATRIX));
    m_pcNetworkInTab->vSetVisible(bShow && !bIsViewRestricted(VIEW_NETWORK_IN) && bNetwork);
    m_pcNetworkOutTab->vSetVisible(bShow && !bIsViewRestricted(VIEW_NETWORK_OUT) && bNetwork);
}

// Used by the EQ, DEQ, matrix and network pages. The members of the remaining pages do not call
// it, so a control added here does not reach them.
void CJuxControlPanel::vShowSharedHeader(bool bShow)
{
    vShow({m_pcPresetsTab, m_pcSystemTab, m_pcIdentifyButton, m_pcLogoImage, m_pcDeviceNameField, m_pcRoutingModeText,
           m_pcPresetNameText},
          bShow);
}

void CJuxControlPanel::vShowInputStrips(bool bShow, bool bMixer)
{
    const bool bGains = !bIsViewRestricted(VIEW_INPUT_GAINS);
    const bool bPhase = !bIsViewRestricted(VIEW_INPUT_PHASE);
    const bool bDelay = !bIsViewRestricted(VIEW_INPUT_DELAY);
    const bool bCompressor = !bIsViewRestricted(VIEW_INPUT_COMPRESSOR);
    const bool bEQ = !bIsViewRestricted(VIEW_INPUT_EQ);
    // Runs over every input slot, not just those the model has, so the strips of missing channels
    // are hidden even while the page is shown.
    for (uint32_t ulSlot = 0; ulSlot < INPUT_SLOTS; ++ulSlot)
    {
        const bool bOn = bShow && bIsInput(ulSlot);
        const CChannelStrip& cStrip = m_acStrips[ulSlot];
        // The gains flag takes the mute with it on inputs. Outputs have a separate flag for their
        // mutes.
        vShow({cStrip.pcMute, cStrip.pcGain, cStrip.pcFader}, bOn && bGains);
        cStrip.pcPolarity->vSetVisible(bOn && bPhase);
        cStrip.pcDelay->vSetVisible(bOn && bDelay);
        for (CTextControl* pcField : m_pcInputCompFields[ulSlot])
            pcField->vSetVisible(bOn && bCompressor);
        cStrip.pcThumb->vSetVisible(bOn && bEQ);
        // The mixer leaves the names and meters to its list and hides the graph with the compressor's fields.
        if (bMixer)
            m_pcInputCompGraph[ulSlot]->vSetVisible(bOn && bCompressor);
        else
            vShow({cStrip.pcName, cStrip.pcLevelMeter, m_pcInputCompGraph[ulSlot]}, bOn);
    }
}

void CJuxControlPanel::vShowOutputStrips(bool bShow, bool bMixer)
{
    const bool bLimiters = !bIsViewRestricted(VIEW_OUTPUT_LIMITERS);
    const bool bMutes = !bIsViewRestricted(VIEW_OUTPUT_MUTES);
    const bool bPhase = !bIsViewRestricted(VIEW_OUTPUT_PHASE);
    const bool bGains = !bIsViewRestricted(VIEW_OUTPUT_GAINS);
    const bool bDelay = !bIsViewRestricted(VIEW_OUTPUT_DELAY);
    const bool bEQ = !bIsViewRestricted(VIEW_OUTPUT_EQ);
    // Only the outputs the model has are visited; the controls of further slots are left as they
    // were.
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CChannelStrip& cStrip = m_acStrips[INPUT_SLOTS + ulOutput];
        cStrip.cLimiter.pcAuto->vSetVisible(bShow && bLimiters);
        for (CTextControl* pcField : cStrip.cLimiter.apcFields)
            pcField->vSetVisible(bShow && bLimiters);
        cStrip.pcMute->vSetVisible(bShow && bMutes);
        cStrip.pcPolarity->vSetVisible(bShow && bPhase);
        vShow({cStrip.pcGain, cStrip.pcFader}, bShow && bGains);
        cStrip.pcDelay->vSetVisible(bShow && bDelay);
        // The offset gain belongs to the EQ channel and also appears on the EQ page, which shows
        // it for the selected output. In the mixer it is left untouched, and no restriction flag
        // hides it here.
        if (!bMixer)
            m_acEQ[INPUT_SLOTS + ulOutput].pcOffsetGain->vSetVisible(bShow);
        cStrip.pcThumb->vSetVisible(bShow && bEQ);
    }
}

void CJuxControlPanel::vShowOutputsClosing(bool bShow)
{
    m_pcRoutingWizardButton->vSetVisible(bShow && !bIsViewRestricted(ROUTING_WIZARD));
    // Visibility follows the flag, and hiding the page does not clear it. A library left open when
    // the user changes page is therefore open again on return, until vMouseEvent closes it.
    m_pcLibraryView->vSetVisible(bShow && m_bLibraryViewShown);
    m_pcModuleLibraryButton->vSetVisible(bShow && (m_pcDevice->bIsKobDevice() || m_pcDevice->bIsQovDevice()));
}

void CJuxControlPanel::vShowPage0Controls(bool bShow)
{
    // The list goes first so that the calls after it have the last word on a control both of them
    // touch. In the reverse order the list could show again what a restriction or a missing
    // channel has just hidden. The other members that use a list keep the same order.
    vSetListVisible(PAGE_INPUTS, bShow);
    vShowInputStrips(bShow, false);
    vShowTabRow(bShow);
    m_pcRoutingWizardButton->vSetVisible(bShow && !bIsViewRestricted(ROUTING_WIZARD));
}

void CJuxControlPanel::vShowPage1Controls(bool bShow)
{
    vSetListVisible(PAGE_OUTPUTS, bShow);
    vShowOutputStrips(bShow, false);
    vShowTabRow(bShow);
    vShowOutputsClosing(bShow);
}

// The mixer is the input and output strips side by side. Passing true as the second argument makes
// each helper leave out or regroup what this page treats differently.
void CJuxControlPanel::vShowPage37Controls(bool bShow)
{
    vSetListVisible(PAGE_MIXER, bShow);
    vShowInputStrips(bShow, true);
    vShowOutputStrips(bShow, true);
    vShowTabRow(bShow);
    vShowOutputsClosing(bShow);
}

void CJuxControlPanel::vShowPage8Controls(bool bShow)
{
    vSetListVisible(PAGE_MONITOR, bShow);
    const bool bInputGains = !bIsViewRestricted(VIEW_INPUT_GAINS);
    const bool bInputDelay = !bIsViewRestricted(VIEW_INPUT_DELAY);
    const bool bInputEQ = !bIsViewRestricted(VIEW_INPUT_EQ);
    for (uint32_t ulSlot = 0; ulSlot < INPUT_SLOTS; ++ulSlot)
    {
        const bool bOn = bShow && bIsInput(ulSlot);
        const CChannelStrip& cStrip = m_acStrips[ulSlot];
        // The monitor hides the input polarity with the gains.
        vShow({cStrip.pcMute, cStrip.pcPolarity, cStrip.pcGain, cStrip.pcFader}, bOn && bInputGains);
        cStrip.pcDelay->vSetVisible(bOn && bInputDelay);
        // On inputs the second level meter is hidden along with the EQ thumbnail. On outputs,
        // below, the second meters depend on the page alone.
        vShow({cStrip.pcThumb, cStrip.pcSecondLevelMeter}, bOn && bInputEQ);
        cStrip.pcName->vSetVisible(bOn);
    }
    const bool bMutes = !bIsViewRestricted(VIEW_OUTPUT_MUTES);
    const bool bPhase = !bIsViewRestricted(VIEW_OUTPUT_PHASE);
    const bool bGains = !bIsViewRestricted(VIEW_OUTPUT_GAINS);
    const bool bDelay = !bIsViewRestricted(VIEW_OUTPUT_DELAY);
    const bool bLimiters = !bIsViewRestricted(VIEW_OUTPUT_LIMITERS);
    const bool bEQ = !bIsViewRestricted(VIEW_OUTPUT_EQ);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CChannelStrip& cStrip = m_acStrips[INPUT_SLOTS + ulOutput];
        cStrip.pcMute->vSetVisible(bShow && bMutes);
        cStrip.pcPolarity->vSetVisible(bShow && bPhase);
        vShow({cStrip.pcGain, cStrip.pcFader}, bShow && bGains);
        cStrip.pcDelay->vSetVisible(bShow && bDelay);
        // Of the limiter, only the threshold is set here; its other fields and the auto button are
        // not touched.
        cStrip.cLimiter.apcFields[LIMITER_THRESHOLD]->vSetVisible(bShow && bLimiters);
        cStrip.pcThumb->vSetVisible(bShow && bEQ);
        vShow({cStrip.pcSecondLevelMeter, cStrip.pcSecondGRMeter, cStrip.pcName}, bShow);
    }
    vShowTabRow(bShow);
}

// Besides showing the selectors, this may change m_ulSelectedChannel, so callers must run it
// before anything that depends on the selection. No output flag means the page has no output
// channels. The selection moves only when a page is being shown, never when it is hidden. If both
// kinds are hidden, an input selection goes to INPUT_SLOTS while the input slots are visited and
// then to 0 at the first output slot.
void CJuxControlPanel::vShowChannelSelectors(bool bShow, uint32_t ulInputBit, std::optional<uint32_t> oOutputBit)
{
    const bool bInputs = !bIsViewRestricted(ulInputBit);
    const bool bOutputs = oOutputBit.has_value() && !bIsViewRestricted(*oOutputBit);
    for (uint32_t ulSlot = 0; ulSlot < SLOTS; ++ulSlot)
    {
        const CChannelStrip& cStrip = m_acStrips[ulSlot];
        if (ulSlot < INPUT_SLOTS)
        {
            const bool bOn = bShow && bIsInput(ulSlot) && bInputs;
            cStrip.pcSelect->vSetVisible(bOn);
            cStrip.pcLinkedNames->vSetVisible(bOn && ulSlot == m_ulSelectedChannel);
            // A page whose inputs are hidden opens on the first output.
            if (bShow && bIsInput(ulSlot) && !bInputs && bIsInput(m_ulSelectedChannel))
                m_ulSelectedChannel = INPUT_SLOTS;
            continue;
        }
        cStrip.pcSelect->vSetVisible(bShow && bOutputs);
        cStrip.pcLinkedNames->vSetVisible(bShow && bOutputs && ulSlot == m_ulSelectedChannel);
        // And one whose outputs are hidden on the first input.
        if (bShow && !bOutputs && !bIsInput(m_ulSelectedChannel))
            m_ulSelectedChannel = 0;
    }
}

void CJuxControlPanel::vShowPage2Controls(bool bShow)
{
    // Comes first because it may move the selection, which the loops below compare with each slot
    // to leave one channel's controls visible.
    vShowChannelSelectors(bShow, VIEW_INPUT_EQ, VIEW_OUTPUT_EQ);
    for (uint32_t ulSlot = 0; ulSlot < INPUT_SLOTS; ++ulSlot)
        vShowEQChannel(m_acEQ[ulSlot], bShow && bIsInput(ulSlot) && ulSlot == m_ulSelectedChannel);
    // Covers all output slots instead of ulNumOutputs(), so a slot without a graph must be skipped
    // before its other controls are used.
    for (uint32_t ulOutput = 0; ulOutput < OUTPUTS; ++ulOutput)
    {
        const uint32_t ulSlot = INPUT_SLOTS + ulOutput;
        const CEQChannel& cEQ = m_acEQ[ulSlot];
        if (cEQ.pcGraph == nullptr)
            continue;
        const bool bSelected = ulSlot == m_ulSelectedChannel;
        vShowEQChannel(cEQ, bShow && bSelected);
        // The outputs page uses this same control, so it is placed for this page before it can
        // become visible. This is done for each output with a graph, not just the selected one.
        if (bShow)
            vPlaceOffsetGain(ulOutput);
        cEQ.pcOffsetGain->vSetVisible(bShow && bSelected);
    }
    vShowTabRow(bShow);
    vShowSharedHeader(bShow);
    m_pcShowGlobalEQButton->vSetVisible(bShow);
}

void CJuxControlPanel::vShowPage3Controls(bool bShow)
{
    // Passing no output flag forces an input selection: with an output selected on the EQ page,
    // opening this one moves the selection to channel 0. The band controls below are shown on the
    // strength of that result.
    vShowChannelSelectors(bShow, VIEW_INPUT_DEQ, std::nullopt);
    for (const auto& apcKind : m_pcDEQBandControls)
        for (CBaseControl* pcControl : apcKind)
            pcControl->vSetVisible(bShow && m_ulSelectedChannel < INPUT_SLOTS);
    // One graph serves whichever channel is selected, so it follows the page alone.
    m_pcDEQGraph->vSetVisible(bShow);
    vShowTabRow(bShow);
    vShowSharedHeader(bShow);
}

// Nothing here narrows the list by channel or restriction; VIEW_MATRIX acts on the tab in
// vShowTabRow. The two network pages work the same way with their own flags.
void CJuxControlPanel::vShowPage4Controls(bool bShow)
{
    vSetListVisible(PAGE_MATRIX, bShow);
    vShowTabRow(bShow);
    vShowSharedHeader(bShow);
}

void CJuxControlPanel::vShowPage5Controls(bool bShow)
{
    vSetListVisible(PAGE_NETWORK_IN, bShow);
    vShowTabRow(bShow);
    vShowSharedHeader(bShow);
}

void CJuxControlPanel::vShowPage39Controls(bool bShow)
{
    vSetListVisible(PAGE_NETWORK_OUT, bShow);
    vShowTabRow(bShow);
    vShowSharedHeader(bShow);
}

void CJuxControlPanel::vShowPage6Controls(bool bShow)
{
    vSetListVisible(PAGE_PRESETS, bShow);
    vShowTabRow(bShow);
    // Storing, recalling and file commands are restricted separately, so one can go while the
    // others stay. Each is combined with bShow so that leaving the page hides them all.
    vShowPresetsCommands(m_cPresets, bShow && !bIsViewRestricted(PRESET_STORE),
                         bShow && !bIsViewRestricted(PRESET_RECALL), bShow && !bIsViewRestricted(OPEN_SAVE_FILES));
}

void CJuxControlPanel::vShowPage7Controls(bool bShow)
{
    vSetListVisible(PAGE_SYSTEM, bShow);
    const CJuxDevice& cDevice = *m_pcDevice;
    for (uint32_t ulContact = 0; ulContact < CONTACTS; ++ulContact)
    {
        // The mode is the low three bits and the rest of the byte is ignored. A byte of 11 gives
        // 3, which shows the preset choice, while 13 gives 5, which hides it.
        const uint32_t ulMode = cDevice.m_cDeviceInfo.aucModeBytes[ulContact] & 7u;
        // Decided from the mode at the time of the call, so a changed mode alters the preset
        // choice only when this member runs again.
        m_pcContactPresetCombo[ulContact]->vSetVisible(
            bShow && (ulMode == CONTACT_RECALL_CLOSED || ulMode == CONTACT_RECALL_OPEN));
        m_pcContactModeCombo[ulContact]->vSetVisible(bShow);
    }
    vShowTabRow(bShow);
    // The device's state is read afresh on each call. An available firmware update is offered only
    // while the device is online.
    vShowSystemPage(
        m_cSystem, bShow,
        CSystemPageState{.bLocked = m_pcDevice->bIsLocked(),
                         .bFirmwareOffered = m_pcDevice->bIsFirmwareUpdateAvailable() && m_pcDevice->m_bOnline,
                         .bNetworkEdit = cDevice.bIsNetworkEditEnabled()});
    // Hidden whether the page is shown or not. It must stay last, after the list and
    // vShowSystemPage, so that neither can leave the box visible.
    m_pcDanteFailoverCheckBox->vSetVisible(false);
}
