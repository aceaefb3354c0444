// Which controls each page shows and the keys' tab order: the mixer's list with the firmware button only when a
// newer image exists for an online unit; the EQ of the selected channel; the dynamic-EQ set of the selected
// channel's side. The DEQ tab shows at 48000 Hz only, whatever the page.
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CDEQControl.h"
#include "controls/CImageControl.h"
#include "controls/CTextControl.h"
#include "devices/hul/CHulDevice.h"

#include <array>

namespace
{
// The pointers are not tested for null, so a control that some model lacks must not be listed
// here.
void vShow(std::initializer_list<CBaseControl*> cControls, bool bVisible)
{
    for (CBaseControl* pcControl : cControls)
        pcControl->vSetVisible(bVisible);
}

// Each page's group and the member that shows or hides it.
constexpr std::array<CPagedEditorPanel::CGroupShow<CHulControlPanel>, 3> GROUP_SHOWS = {
    {{CHulControlPanel::PAGE_MIXER, &CHulControlPanel::vShowPage0Controls},
     {CHulControlPanel::PAGE_EQ, &CHulControlPanel::vShowPage1Controls},
     {CHulControlPanel::PAGE_DEQ, &CHulControlPanel::vShowPage2Controls}}};
} // namespace

// Runs the page's member from GROUP_SHOWS and then corrects the DEQ tab. The members for the EQ
// and DEQ pages switch that tab on with the rest of their header, so at 96000 it is turned on
// there and off again here. Hiding a group needs no correction.
void CHulControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    if (!bShowGroupFrom(*this, GROUP_SHOWS, ulPage, bShow))
        return;
    // The shown group comes last: the tab follows the rate after it.
    if (bShow)
        m_pcDEQTab->vSetVisible(m_ulSampleRate == 48000);
}

void CHulControlPanel::vShowPage0Controls(bool bShow)
{
    // The list goes first so that the firmware button's own conditions have the last word on it.
    vSetListVisible(PAGE_MIXER, bShow);
    // The conditions are read at the moment of showing. The update question is asked only when the
    // page is being shown and the unit is online.
    m_pcUpgradeFirmwareButton->vSetVisible(bShow && m_pcDevice->m_bOnline && m_pcDevice->bIsFirmwareUpdateAvailable());
}

void CHulControlPanel::vShowPage1Controls(bool bShow)
{
    // Every channel is visited, not just the selected one, so that the EQ shown before is hidden.
    // With channel 2 selected, only m_acEQ[2] is shown, while the select buttons of all channels
    // appear.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        vShowEQChannel(m_acEQ[ulChannel], bShow && ulChannel == m_ulSelectedChannel);
        m_acStrips[ulChannel].pcSelect->vSetVisible(bShow);
    }
    vShow({m_pcMixerTab, m_pcEQTab, m_pcDEQTab, m_pcIdentifyButton, m_pcLinkingButton, m_pcLogoImage,
           m_pcDeviceNameField},
          bShow);
}

void CHulControlPanel::vShowPage2Controls(bool bShow)
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        m_acStrips[ulChannel].pcSelect->vSetVisible(bShow);
    // The comparison below binds tighter than the &&. For an input, bInput is true and only
    // DEQ_INPUT_SET matches; for an output it is false and only the other set does. When bShow is
    // false both sets are hidden.
    const bool bInput = bIsInput(m_ulSelectedChannel);
    for (uint32_t ulSet = 0; ulSet < m_pcDEQControls.size(); ++ulSet)
        for (const auto& apcKind : m_pcDEQControls[ulSet])
            for (CBaseControl* pcControl : apcKind)
                pcControl->vSetVisible(bShow && (ulSet == DEQ_INPUT_SET) == bInput);
    // The DEQ tab is listed without regard to the rate; vShowGroup settles it afterwards.
    vShow({m_pcDEQGraph, m_pcMixerTab, m_pcEQTab, m_pcDEQTab, m_pcIdentifyButton, m_pcLinkingButton, m_pcLogoImage,
           m_pcDeviceNameField},
          bShow);
}

// The keys follow the order of the calls below, starting from an empty list. The EQ page's part
// depends on the selected channel, so vSelectChannel runs this again after storing it. A page
// without a case is left with an empty order.
void CHulControlPanel::vBuildTabOrder(uint32_t ulPage)
{
    vClearTabOrder();
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulNumChannels();
    switch (ulPage)
    {
    case PAGE_MIXER:
        // The order goes across the strips one kind of field at a time, not down each strip. With
        // 2 inputs, 4 outputs and 6 channels that makes 2 + 4 + 8 + 6 + 6 + 6 = 32 stops.
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            vAddToTabOrder(m_pcCompFields[ulInput][0]);
        // Outputs follow the inputs directly in the channel numbers, so the first output's strip
        // is at ulInputs.
        for (uint32_t ulChannel = ulInputs; ulChannel < ulChannels; ++ulChannel)
            vAddToTabOrder(m_acStrips[ulChannel].cLimiter.apcFields[0]);
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
                vAddToTabOrder(m_pcMatrixField[ulInput][ulOutput]);
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
            vAddToTabOrder(m_acStrips[ulChannel].pcDelay);
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
            vAddToTabOrder(m_acStrips[ulChannel].pcGain);
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
            vAddToTabOrder(m_acStrips[ulChannel].pcName);
        break;
    case PAGE_EQ:
    {
        // Guards the index below; a channel out of range leaves the order empty.
        if (m_ulSelectedChannel >= ulChannels)
            break;
        const CEQChannel& cEQ = m_acEQ[m_ulSelectedChannel];
        vAddToTabOrder(cEQ.pcHPFFreq);
        for (const CEQBandControls& cBand : cEQ.vecBands)
        {
            vAddToTabOrder(cBand.pcGain);
            vAddToTabOrder(cBand.pcQ);
            vAddToTabOrder(cBand.pcFreq);
        }
        // Not every channel has a low-pass field, and a null must not enter the order.
        if (cEQ.pcLPFFreq != nullptr)
            vAddToTabOrder(cEQ.pcLPFFreq);
        break;
    }
    default:
        break;
    }
}
