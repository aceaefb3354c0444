// What the device asks of its panel when an edit or a report changes what the panel shows.
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/rav/CRavDevice.h"

// Other pages just record the channel and rebuild the tab order. The DEQ page has one shared set
// of controls instead of one per channel, so these must first be pointed at the new channel.
void CRavControlPanel::vSelectChannel(uint32_t ulChannel)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // Clicks, undo steps and link re-sends name channels by number; one the device lacks selects nothing.
    if (ulChannel >= ulNumChannels())
        return;
    if (m_ulCurrentPage == PAGE_DEQ)
    {
        vRebindDEQ(ulChannel);
        // Shows the names of the selected input and hides the rest, which occupy the same area.
        // With restriction 5 in force all stay hidden.
        for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            m_pcLinkedNamesText[ulInput]->vSetVisible(ulInput == ulChannel && !bIsRestricted(5));
    }
    // vBuildTabOrder is given just the page, so the new selection has to be stored before the call
    // for it to take effect there.
    m_ulSelectedChannel = ulChannel;
    vBuildTabOrder(m_ulCurrentPage);
}

// Clears the graph, rebinds every control in every set, then adds the new channel's bands. Without
// the clearing, curves of the channel shown before would remain beside the new ones.
void CRavControlPanel::vRebindDEQ(uint32_t ulChannel)
{
    const auto lChannel = static_cast<int32_t>(ulChannel);
    m_pcDEQGraph->vClearCurves();
    m_pcDEQGraph->vSetBinding(cBinding(lChannel, 6, 5));
    for (auto& cSet : m_cDEQSets)
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        {
            const auto lBand = static_cast<int32_t>(ulBand);
            const DEQBandControls& cBand = cSet[ulBand];
            // Pairs each control with the parameter number its binding carries. The numbers don't
            // follow the order of the list, for instance ratio is 6 and attack 7, so a new entry
            // needs its own number and a larger array size.
            const std::array<std::pair<CBaseControl*, int32_t>, 11> acControls = {{{cBand.pcType, 4},
                                                                                   {cBand.pcGain, 1},
                                                                                   {cBand.pcFreq, 2},
                                                                                   {cBand.pcQ, 3},
                                                                                   {cBand.pcBypass, 11},
                                                                                   {cBand.pcThreshold, 5},
                                                                                   {cBand.pcAttack, 7},
                                                                                   {cBand.pcRelease, 8},
                                                                                   {cBand.pcRatio, 6},
                                                                                   {cBand.pcMode, 10},
                                                                                   {cBand.pcCompGraph, 0}}};
            for (const auto& [pcControl, lParameter] : acControls)
                pcControl->vSetBinding(cBinding(lChannel, 6, lParameter, lBand));
        }
    // Curves are added in band order, so a curve's position in the graph equals its band index.
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        m_pcDEQGraph->vAddCurve(m_pcDevice->pcGetDEQBand(ulChannel, ulBand));
    m_pcDEQGraph->vInvalidateCurves();
}

void CRavControlPanel::vRefreshCompGraphs()
{
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        m_pcCompGraph[ulInput]->vRecalcCurve();
}

void CRavControlPanel::vRefreshDEQGraph()
{
    m_pcDEQGraph->vInvalidateCurves();
}

// The large graph and the thumbnail both hold curves for the channel, so both are invalidated
// together.
void CRavControlPanel::vRefreshEQGraphs()
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        m_pcPEQGraph[ulChannel]->vInvalidateCurves();
        m_pcEQThumbnailButton[ulChannel]->vInvalidateCurves();
    }
}

// Each graph has its own copy of the flag, so the panel's value is pushed to all of them. No
// redraw is requested here.
void CRavControlPanel::vSetShowGlobalEQ(bool bShow)
{
    m_bShowGlobalEQ = bShow;
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        m_pcPEQGraph[ulChannel]->m_bShowOtherGraphs = bShow;
}

// Hands the new rate to the graphs and filter buttons, then updates the DEQ tab and lays the panel
// out again, because showing or hiding that tab shifts the ones after it.
void CRavControlPanel::vSetSampleRate(uint32_t ulSampleRate)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    m_ulSampleRate = ulSampleRate;
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        m_pcPEQGraph[ulChannel]->m_ulSampleRate = ulSampleRate;
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        m_pcOutputHPFTypeButton[ulOutput]->vShow48dBTypes(ulSampleRate == 48000);
        m_pcOutputLPFTypeButton[ulOutput]->vShow48dBTypes(ulSampleRate == 48000);
    }
    // Reads the device's stored rate, not the argument, as vLayoutHeader does. The device must
    // therefore hold the new rate before this is called.
    m_pcDEQTabButton->vSetVisible(m_pcDevice->m_cDeviceInfo.ulSampleRate == 48000 &&
                                  !m_pcDevice->bIsDEQViewRestricted());
    // Lays out again at the current size: 800 by 600 gives 0, 0, 800, 600. The min and max keep
    // left below right and top below bottom even for a negative size.
    vSetSize(CXPRect{std::min(0, m_lWidth), std::min(0, m_lHeight), std::max(0, m_lWidth), std::max(0, m_lHeight)});
    // The redraw is posted as a message, not carried out here under the lock. Without a core the
    // layout still changes, but no redraw is asked for.
    if (m_pcCore != nullptr)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

void CRavControlPanel::vMarkMetersDirty()
{
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        m_pcMeter[ulChannel]->m_bRedrawAll = true;
        m_pcMonitorMeter[ulChannel]->m_bRedrawAll = true;
        // Gain reduction meters exist for outputs alone and are numbered from 0, so the input
        // count is subtracted: with two inputs, channel 3 uses meter 1.
        if (ulChannel >= ulNumInputs())
        {
            m_pcGRMeter[ulChannel - ulNumInputs()]->m_bFullRedraw = true;
            m_pcMonitorGRMeter[ulChannel - ulNumInputs()]->m_bFullRedraw = true;
        }
    }
}

void CRavControlPanel::vBeginPresetRename()
{
    // Editing starts in the preset list itself, so a request arriving while another page is
    // current is ignored.
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_pcPresetList->vBeginEdit();
}
