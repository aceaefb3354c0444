// Which controls each page shows: the page's list, less what the lock's restriction flags forbid and what the
// selected output or the device's state (firmware, contacts, network editing, stored presets) leaves out.
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <array>

namespace
{
// Only the low three bits of a contact's mode byte hold its function: 0x0B gives 3. The other bits
// must be masked off before comparing.
constexpr uint8_t CONTACT_FUNCTION_BITS = 0x07;

// Each page's group and the member that shows or hides it.
constexpr std::array<CPagedEditorPanel::CGroupShow<CTarskControlPanel>, 8> GROUP_SHOWS = {
    {{CTarskControlPanel::PAGE_MAIN, &CTarskControlPanel::vShowPage0Controls},
     {CTarskControlPanel::PAGE_OUTPUTS_9_TO_16, &CTarskControlPanel::vShowPage1Controls},
     {CTarskControlPanel::PAGE_EQ, &CTarskControlPanel::vShowPage2Controls},
     {CTarskControlPanel::PAGE_MATRIX, &CTarskControlPanel::vShowPage3Controls},
     {CTarskControlPanel::PAGE_PRESETS, &CTarskControlPanel::vShowPage4Controls},
     {CTarskControlPanel::PAGE_SYSTEM, &CTarskControlPanel::vShowPage5Controls},
     {CTarskControlPanel::PAGE_ALL_OUTPUTS, &CTarskControlPanel::vShowPage6Controls},
     {CTarskControlPanel::PAGE_LOCKED, &CTarskControlPanel::vShowPage35Controls}}};
} // namespace

// Dispatches through GROUP_SHOWS, so a new page needs an entry in that table as well as its own
// member.
void CTarskControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    bShowGroupFrom(*this, GROUP_SHOWS, ulPage, bShow);
}

void CTarskControlPanel::vShowTabs(bool bShow)
{
    m_pcOutputs1To8Tab->vSetVisible(bShow);
    m_pcOutputs9To16Tab->vSetVisible(bShow);
    m_pcEQTab->vSetVisible(bShow && !bIsViewRestricted(VIEW_EQ));
    m_pcMatrixTab->vSetVisible(bShow && !bIsViewRestricted(VIEW_MATRIX));
    m_pcPresetsTab->vSetVisible(bShow);
    m_pcSystemTab->vSetVisible(bShow);
}

// Adds the logo and the header's texts to the tabs. The EQ and matrix pages use it, while the
// outputs, presets and system pages call vShowTabs alone.
void CTarskControlPanel::vShowHeader(bool bShow)
{
    vShowTabs(bShow);
    // The list's type is spelled out because the controls are of different classes and a bare
    // brace list could not settle on one pointer type.
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{m_pcIDButton, m_pcLogo, m_pcDeviceNameText,
                                                                        m_pcSpareText, m_pcPresetNameText})
        pcControl->vSetVisible(bShow);
}

// Handles the outputs from ulFirst up to but not including ulEnd. The strip controls combine bShow
// with their restriction flag, so a call with false hides them whatever the lock says, and a call
// with true still leaves out what is forbidden.
void CTarskControlPanel::vShowOutputsPage(uint32_t ulFirst, uint32_t ulEnd, bool bShow)
{
    for (uint32_t ulOutput = ulFirst; ulOutput < ulEnd; ++ulOutput)
    {
        const CChannelStrip& cStrip = m_acStrips[ulOutput];
        const bool bLimiter = bShow && !bIsViewRestricted(VIEW_LIMITERS);
        cStrip.cLimiter.pcAuto->vSetVisible(bLimiter);
        for (CTextControl* pcField : cStrip.cLimiter.apcFields)
            pcField->vSetVisible(bLimiter);
        cStrip.pcMute->vSetVisible(bShow && !bIsViewRestricted(VIEW_MUTES));
        cStrip.pcPolarity->vSetVisible(bShow && !bIsViewRestricted(VIEW_PHASE));
        cStrip.pcGain->vSetVisible(bShow && !bIsViewRestricted(VIEW_GAINS));
        cStrip.pcFader->vSetVisible(bShow && !bIsViewRestricted(VIEW_GAINS));
        cStrip.pcDelay->vSetVisible(bShow && !bIsViewRestricted(VIEW_DELAY));
        cStrip.pcThumb->vSetVisible(bShow && !bIsViewRestricted(VIEW_EQ));
        // The offset gain has no restriction test here, unlike its neighbours. It belongs to the
        // EQ channel and is shared with the EQ page, which sets its visibility again.
        m_acEQ[ulOutput].pcOffsetGain->vSetVisible(bShow);
    }
    vShowTabs(bShow);
    m_pcLinkingButton->vSetVisible(bShow && !bIsViewRestricted(ROUTING));
    // Whether the library is open is remembered apart from its visibility, so leaving the page
    // hides it and coming back shows it again.
    m_pcLibraryView->vSetVisible(bShow && m_bLibraryViewShown);
    // Only a Kob unit loads speaker modules; the button belongs to no other page.
    m_pcModuleLibraryButton->vSetVisible(bIsKob());
}

void CTarskControlPanel::vShowPage0Controls(bool bShow)
{
    // The list goes first so that the restriction tests in vShowOutputsPage have the last word on
    // a control that both of them set.
    vSetListVisible(PAGE_MAIN, bShow);
    vShowOutputsPage(0, ulNumOutputs() / 2, bShow);
}

void CTarskControlPanel::vShowPage1Controls(bool bShow)
{
    vSetListVisible(PAGE_OUTPUTS_9_TO_16, bShow);
    // Starts where the first page's range ends, so the two pages together cover each output once,
    // even for an odd count. With 16 outputs this is 8 to 15.
    vShowOutputsPage(ulNumOutputs() / 2, ulNumOutputs(), bShow);
}

// Works per output instead of from a page list. All select buttons show, so another output can be
// chosen, but the linked names, the editor and the offset gain show only for the selected one.
void CTarskControlPanel::vShowPage2Controls(bool bShow)
{
    const uint32_t ulSelected = m_ulSelectedChannel;
    const bool bEQViewed = !bIsViewRestricted(VIEW_EQ);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        m_acStrips[ulOutput].pcSelect->vSetVisible(bShow && bEQViewed);
        m_acStrips[ulOutput].pcLinkedNames->vSetVisible(bShow && ulOutput == ulSelected && bEQViewed);
    }
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CEQChannel& cEQ = m_acEQ[ulOutput];
        // Called for each output and not just the selected one, so the editor of the previously
        // selected output is hidden in the same pass.
        vShowEQChannel(cEQ, bShow && ulOutput == ulSelected);
        if (bShow)
        {
            // Beside Force Flat while the EQ page shows; the outputs pages move it back.
            const CXPRect& cFlat = cEQ.pcForceFlat->m_cRect;
            const CXPRect& cField = cEQ.pcOffsetGain->m_cRect;
            // The field keeps its size and takes Force Flat's top. At scale 1, with Force Flat
            // ending at 300 and starting at 80, a field of 60 by 18 goes to 400 to 460 across and
            // 80 to 98 down. vSetSize repeats this placement when the panel is resized on this
            // page.
            const int32_t lLeft = cFlat.right + ulScale(100);
            cEQ.pcOffsetGain->vSetRect(
                CXPRect{lLeft, cFlat.top, lLeft + cField.right - cField.left, cFlat.top + cField.bottom - cField.top});
            cEQ.pcOffsetGain->vSetVisible(ulOutput == ulSelected);
        }
        else
            cEQ.pcOffsetGain->vSetVisible(false);
    }
    vShowHeader(bShow);
    m_pcShowGlobalEQButton->vSetVisible(bShow);
}

void CTarskControlPanel::vShowPage3Controls(bool bShow)
{
    vSetListVisible(PAGE_MATRIX, bShow);
    vShowHeader(bShow);
}

void CTarskControlPanel::vShowPage4Controls(bool bShow)
{
    vSetListVisible(PAGE_PRESETS, bShow);
    vShowTabs(bShow);
    // Storing, recalling and file access have separate restrictions, so each group of commands can
    // vanish while the others stay.
    vShowPresetsCommands(m_cPresets, bShow && !bIsViewRestricted(PRESET_STORE),
                         bShow && !bIsViewRestricted(PRESET_RECALL), bShow && !bIsViewRestricted(OPEN_SAVE_FILES));
}

// The page's state is read from the device at the moment of the call, so a change in lock,
// firmware or network editing shows once this runs again.
void CTarskControlPanel::vShowPage5Controls(bool bShow)
{
    vSetListVisible(PAGE_SYSTEM, bShow);
    vShowSystemPage(
        m_cSystem, bShow,
        CSystemPageState{.bLocked = m_pcDevice->bIsLocked(),
                         .bFirmwareOffered = m_pcDevice->bIsFirmwareUpdateAvailable() && m_pcDevice->m_bOnline,
                         .bNetworkEdit = m_pcDevice->bIsNetworkEditEnabled()});
    for (uint32_t ulContact = 0; ulContact < CONTACTS; ++ulContact)
    {
        // The preset choice appears only for contact functions 3 and 4: a mode byte of 0x0C gives
        // 4 and shows it, 0x0D gives 5 and hides it. The function choice itself stays visible so
        // that it can be changed.
        const uint8_t ucFunction = m_pcDevice->m_cDeviceInfo.aucModeBytes[ulContact] & CONTACT_FUNCTION_BITS;
        m_pcContactPreset[ulContact]->vSetVisible(bShow && (ucFunction == 3 || ucFunction == 4));
        m_pcContactFunction[ulContact]->vSetVisible(bShow);
    }
    vShowTabs(bShow);
}

// A reduced strip for all outputs at once: of the limiter only the threshold is shown, without the
// Auto button and the other fields. vLayoutStrips places the threshold and the fader differently
// for this page to match.
void CTarskControlPanel::vShowPage6Controls(bool bShow)
{
    vSetListVisible(PAGE_ALL_OUTPUTS, bShow);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CChannelStrip& cStrip = m_acStrips[ulOutput];
        cStrip.pcMute->vSetVisible(bShow && !bIsViewRestricted(VIEW_MUTES));
        cStrip.pcPolarity->vSetVisible(bShow && !bIsViewRestricted(VIEW_PHASE));
        cStrip.pcGain->vSetVisible(bShow && !bIsViewRestricted(VIEW_GAINS));
        cStrip.pcFader->vSetVisible(bShow && !bIsViewRestricted(VIEW_GAINS));
        cStrip.pcDelay->vSetVisible(bShow && !bIsViewRestricted(VIEW_DELAY));
        cStrip.cLimiter.apcFields[LIMITER_THRESHOLD]->vSetVisible(bShow && !bIsViewRestricted(VIEW_LIMITERS));
        cStrip.pcThumb->vSetVisible(bShow && !bIsViewRestricted(VIEW_EQ));
    }
    vShowTabs(bShow);
}

// The locked page shows no tabs, only its own list, the usable presets and part of the header.
void CTarskControlPanel::vShowPage35Controls(bool bShow)
{
    vSetListVisible(PAGE_LOCKED, bShow);
    // A preset the device does not hold as valid gets no button. vLayoutReducedPage still reserves
    // its row, so the buttons below do not move up.
    for (uint32_t ulPreset = 0; ulPreset < QUICK_PRESETS; ++ulPreset)
        m_pcQuickPresetButton[ulPreset]->vSetVisible(bShow && m_pcDevice->bIsPresetValid(ulPreset));
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{m_pcIDButton, m_pcLogo, m_pcDeviceNameText})
        pcControl->vSetVisible(bShow);
}
