// The EQ of a Wux channel: bands are added and removed at run time and shown in the order they were added,
// followed by the channel's crossover filters. Edits address a display position; the model finds the slot.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDeviceMutex.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstdio>

namespace
{
// The parameter word of the edit that a removal sends once the band is back at its defaults.
constexpr int32_t FILTER_RESET = 0;
// Index words of the crossover filters behind the bands.
constexpr int32_t INPUT_HIGH_PASS_INDEX = 8;
constexpr int32_t OUTPUT_HIGH_PASS_INDEX = 16;
constexpr int32_t OUTPUT_LOW_PASS_INDEX = 17;

// Counts the slots that hold a band, locked ones included. Display positions run from 0 without
// gaps, so the count is also the position the next added band gets, and the count less one is the
// last band's position.
template <size_t N> int32_t lCountPositions(const std::array<CFilterDynObj, N>& acBands)
{
    int32_t lCount = 0;
    for (const CFilterDynObj& cBand : acBands)
        if (!cBand.bIsBandUnused())
            ++lCount;
    return lCount;
}
} // namespace

// Turns a display position into the filter it stands for, and writes to plIndex the index word the
// filter is addressed by. Bands come first, then the crossover filters. With 3 bands, positions 0
// to 2 are bands and 3 is the high pass; on an output 4 is the low pass, while on an input 4 gives
// null. The crossover positions therefore move whenever a band is added or removed. The result
// points into m_cProcObjs, which stays its owner.
CFilterObj* CWuxDevice::pcGetFilterAtPosition(uint32_t ulChannel, int32_t lPosition, int32_t* plIndex)
{
    if (ulChannel >= MAX_CHANNELS || lPosition < 0)
        return nullptr;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    // For an input this subtraction wraps to a huge number, so it may be used only where bInput is
    // false.
    const uint32_t ulOutput = ulChannel - WuxProcObjs::NUM_INPUTS;
    const auto lBands =
        static_cast<int32_t>(bInput ? ulGetInputEQBandCount(ulChannel) : ulGetOutputEQBandCount(ulOutput));
    int32_t lIndex = 0;
    CFilterObj* pcFilter = nullptr;
    if (lPosition < lBands)
    {
        // Bands sit in whichever slot was free when they were added, so the position has to be
        // looked up and can't index the array itself.
        lIndex = static_cast<int32_t>(ulGetEQBandAtPosition(ulChannel, lPosition, 0));
        pcFilter = bInput ? &m_cProcObjs.m_acInputs[ulChannel].m_acEQ[static_cast<size_t>(lIndex)]
                          : &m_cProcObjs.m_acOutputs[ulOutput].m_acEQ[static_cast<size_t>(lIndex)];
    }
    else if (lPosition == lBands)
    {
        lIndex = bInput ? INPUT_HIGH_PASS_INDEX : OUTPUT_HIGH_PASS_INDEX;
        pcFilter =
            bInput ? &m_cProcObjs.m_acInputs[ulChannel].m_cFilter : &m_cProcObjs.m_acOutputs[ulOutput].m_cHighPass;
    }
    else if (lPosition == lBands + 1 && !bInput)
    {
        lIndex = OUTPUT_LOW_PASS_INDEX;
        pcFilter = &m_cProcObjs.m_acOutputs[ulOutput].m_cLowPass;
    }
    // Callers that need only the filter pass null. When no filter was found the index written is
    // 0, which is also a valid slot, so the returned pointer is what tells the two apart.
    if (plIndex != nullptr)
        *plIndex = lIndex;
    return pcFilter;
}

// Builds the edit that goes to the filter itself: the display position is replaced by the index
// word and the sub-index is cleared. pcFilter is null when the position names no filter, and the
// caller has to test it before using the returned message.
CControlMessage CWuxDevice::cFilterEdit(const CControlMessage& cMessage, CFilterObj*& pcFilter)
{
    int32_t lIndex = 0;
    pcFilter = pcGetFilterAtPosition(static_cast<uint32_t>(cMessage.m_lChannel), cMessage.m_lIndex, &lIndex);
    CControlMessage cChange = cMessage;
    cChange.m_lIndex = lIndex;
    cChange.m_lSubIndex = 0;
    // A gain edit carries its value in m_lValue2 and the other kinds in m_lValue; the word not in
    // use is zeroed so that nothing left over in it travels with the edit.
    if (cChange.m_lValueKind == VALUE_GAIN)
        cChange.m_lValue = 0;
    else
        cChange.m_lValue2 = 0;
    return cChange;
}

// Applies an edit to a band or crossover filter and returns the message for the device, or null
// when the edit is restricted or names no filter. A frequency or bypass edit of an output's high
// pass also updates that output's limiter if the limiter is in auto mode.
std::unique_ptr<CCommsMessage> CWuxDevice::pcSetEQParameter(const CControlMessage& cMessage, bool bUser)
{
    if (bIsRestricted(cMessage, bUser))
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    CFilterObj* pcFilter = nullptr;
    const CControlMessage cChange = cFilterEdit(cMessage, pcFilter);
    if (pcFilter == nullptr)
        return nullptr;
    std::unique_ptr<CCommsMessage> pcMessage = pcFilter->pcSetParameter(cChange, true);
    // The test uses the translated index, since the position of the high pass depends on the band
    // count: 4 with four bands, 5 with five.
    const bool bHighPass = ulChannel >= WuxProcObjs::NUM_INPUTS && cChange.m_lIndex == OUTPUT_HIGH_PASS_INDEX;
    if (bHighPass &&
        (cMessage.m_lParameter == WuxCodes::FILTER_FREQUENCY || cMessage.m_lParameter == WuxCodes::FILTER_BYPASS))
    {
        // The follow-up messages are copied from cMessage and not from cChange, because
        // cGetParameter looks filters up by display position. A copy of cChange would carry 16 as
        // its position.
        CControlMessage cLimiter = cMessage;
        cLimiter.m_lObject = OBJECT_LIMITER;
        cLimiter.m_lParameter = WuxCodes::LIMITER_AUTO;
        cLimiter.m_lIndex = 0;
        if (cGetParameter(cLimiter).m_lValue == 1)
        {
            CControlMessage cQuery = cMessage;
            cQuery.m_lParameter = WuxCodes::FILTER_BYPASS;
            // A bypass edit brings the new state with it; for a frequency edit the state is read
            // from the filter.
            const bool bBypassed = cMessage.m_lParameter == WuxCodes::FILTER_BYPASS
                                       ? cMessage.m_lValue == 1
                                       : cGetParameter(cQuery).m_lValue == 1;
            cQuery.m_lParameter = WuxCodes::FILTER_FREQUENCY;
            cLimiter.m_lParameter = WuxCodes::LIMITER_HIGH_PASS_FREQUENCY;
            cLimiter.m_lValueKind = VALUE_FREQUENCY;
            // The filter has already taken the edit above, so this reads the new frequency. A
            // bypassed high pass is passed on as 0.
            cLimiter.m_lValue = bBypassed ? 0 : cGetParameter(cQuery).m_lValue;
            cLimiter.m_lValue2 = 0;
            std::vector<CXPRect> vecRects;
            m_pcCore->vHandleControlMessage(cLimiter, vecRects, nullptr, bUser, false, true);
        }
    }
    return pcMessage;
}

// Runs the two commands that act on a whole channel, the PEQ reset and the toggle that bypasses
// all its EQ bands. Other commands are ignored.
void CWuxDevice::vRunChannelCommand(const CControlMessage& cMessage)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    if (cMessage.m_lParameter == COMMAND_RESET_PEQ)
    {
        vResetChannelPEQ(ulChannel);
        return;
    }
    if (cMessage.m_lParameter != COMMAND_BYPASS_ALL_EQ)
        return;
    m_abEQBypassAll[ulChannel] = m_abEQBypassAll[ulChannel] != 0 ? 0 : 1;
    const bool bOn = m_abEQBypassAll[ulChannel] != 0;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    const uint32_t ulBands = bInput ? WuxInputProcObjs::NUM_BANDS : WuxOutputProcObjs::NUM_BANDS;
    // One bit per slot, set when the command bypasses that band and cleared when it is released.
    // With slots 0 and 2 bypassed the mask is 5; switching off takes it to 4 and then to 0,
    // sending a bypass of 0 for each.
    uint32_t& ulMask = m_aulEQBypassMask[ulChannel];
    for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
    {
        CFilterDynObj& cBand = bInput ? m_cProcObjs.m_acInputs[ulChannel].m_acEQ[ulBand]
                                      : m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ[ulBand];
        // A band whose type is locked keeps its own bypass state in both directions, and its mask
        // bit isn't touched.
        if (!cBand.bIsTypeUnlocked())
            continue;
        // Stays -1 when there is nothing to change, as for a band whose bit is clear when the
        // command is switched off; no message is sent for it.
        int32_t lBypass = -1;
        if (bOn)
        {
            ulMask |= 1u << ulBand;
            lBypass = 1;
        }
        else if ((ulMask >> ulBand & 1) != 0)
        {
            ulMask &= ~(1u << ulBand);
            lBypass = 0;
        }
        if (lBypass < 0)
            continue;
        CControlMessage cChange(CControlBinding(static_cast<int32_t>(m_ulDeviceID), cMessage.m_lChannel, OBJECT_EQ,
                                                WuxCodes::FILTER_BYPASS, static_cast<int32_t>(ulBand), 0));
        cChange.m_lValueKind = VALUE_FLAG;
        cChange.m_lValue = lBypass;
        std::unique_ptr<CCommsMessage> pcMessage = cBand.pcSetParameter(cChange, true);
        if (pcMessage)
        {
            pcMessage->m_bNoRepeatCheck = true;
            vAddCommsMessage(std::move(pcMessage));
        }
        std::vector<CXPRect> vecRects;
        m_pcCore->vUpdateOpenPanelsForParameter(cChange, vecRects, nullptr);
    }
}

// Takes the bands of one channel away and sends the channel's data as a single message in place of
// an edit per band. Input bands all go; an output keeps those that are locked.
void CWuxDevice::vResetChannelPEQ(uint32_t ulChannel)
{
    if (ulChannel >= MAX_CHANNELS)
        return;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    // From the last position down, each band taken away as a removal takes it: the bands after it close up. An
    // output's locked bands stay where the module put them.
    auto fnReset = [bInput](auto& acBands)
    {
        // Going downwards matters: closing a gap moves only positions that have been visited
        // already. Take an output with positions 0, 1 and 2 where 1 is locked: 2 is reset, 1 is
        // skipped, then 0 is reset and the locked band moves from position 1 to 0, in the same
        // slot.
        for (int32_t lPosition = lCountPositions(acBands) - 1; lPosition >= 0; --lPosition)
        {
            CFilterDynObj* pcBand = nullptr;
            for (CFilterDynObj& cBand : acBands)
                if (cBand.ulGetBandPosition() == lPosition)
                    pcBand = &cBand;
            if (pcBand == nullptr || (!bInput && !pcBand->bIsUnlocked()))
                continue;
            pcBand->vSetDefaults();
            for (CFilterDynObj& cBand : acBands)
                if (!cBand.bIsBandUnused() && cBand.ulGetBandPosition() > lPosition)
                    cBand.vSetBandPosition(static_cast<uint32_t>(cBand.ulGetBandPosition() - 1));
        }
    };
    {
        // The lock covers both the reset and the building of the message, so the message describes
        // the finished state. It is released before the panel is touched.
        CDeviceLock cLock(m_cMutex);
        if (bInput)
            fnReset(m_cProcObjs.m_acInputs[ulChannel].m_acEQ);
        else
            fnReset(m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ);
        vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, 0));
    }
    const auto lChannel = static_cast<int32_t>(ulChannel);
    vRunOnBuiltPanel(
        [lChannel](CWuxControlPanel& cPanel)
        {
            // The selected position may no longer exist, so the selection is cleared before the
            // panel is refreshed.
            cPanel.vSelectEQBand(lChannel, -1);
            cPanel.vSetSelectedEQFilter(lChannel, -1);
        });
    // The graphs are filled again from the bands that remain.
    vRefreshPanel();
}

// Puts a new band into the first unused slot and shows it last. The type comes from the value of
// cMessage, and the panel gets a curve and selects the new band. With no slot free nothing is
// changed.
void CWuxDevice::vAddBand(uint32_t ulChannel, const CControlMessage& cMessage, bool bUser)
{
    if (ulChannel >= MAX_CHANNELS)
        return;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    auto fnAdd = [&](auto& acBands) -> std::unique_ptr<CCommsMessage>
    {
        for (uint32_t ulSlot = 0; ulSlot < acBands.size(); ++ulSlot)
        {
            CFilterDynObj& cBand = acBands[ulSlot];
            if (!cBand.bIsBandUnused())
                continue;
            // Counted before the slot is marked as in use, or the new band would count itself.
            // With bands at 0, 1 and 2 it gets position 3, whichever slot it lands in.
            const int32_t lPosition = lCountPositions(acBands);
            cBand.vSetBandPosition(static_cast<uint32_t>(lPosition));
            cBand.vSetBandStatus(CFilterDynObj::BAND_IN_USE);
            // The edit goes straight to the band object, so its index is the slot and not the
            // display position.
            CControlMessage cType(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                                  OBJECT_EQ, WuxCodes::FILTER_TYPE, static_cast<int32_t>(ulSlot), 0));
            cType.m_lValueKind = cMessage.m_lValueKind;
            cType.m_lValue = cMessage.m_lValue;
            std::unique_ptr<CCommsMessage> pcMessage = cBand.pcSetParameter(cType, true);
            const int32_t lChannel = static_cast<int32_t>(ulChannel);
            vRunWithPanel(
                [lChannel, lPosition](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
                {
                    cPanel.vAddEQFilterCurve(static_cast<uint32_t>(lChannel), lPosition);
                    cPanel.vSelectEQBand(lChannel, lPosition);
                    cPanel.vSetSelectedEQFilter(lChannel, lPosition);
                    cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
                });
            return pcMessage;
        }
        return nullptr;
    };
    std::unique_ptr<CCommsMessage> pcMessage =
        bInput ? fnAdd(m_cProcObjs.m_acInputs[ulChannel].m_acEQ)
               : fnAdd(m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ);
    vQueueUserMessage(std::move(pcMessage), bUser);
}

// Removes the band selected in the panel and closes the gap it leaves, then drops its curve and
// the selection. Without a selection nothing happens.
void CWuxDevice::vRemoveSelectedBand(int32_t lChannel, const CControlMessage& cMessage, bool bUser,
                                     CWuxControlPanel& cPanel)
{
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return;
    const int32_t lSelected = cPanel.lGetSelectedEQBand(lChannel);
    if (lSelected < 0)
        return;
    const auto ulChannel = static_cast<uint32_t>(lChannel);
    auto fnRemove = [&](auto& acBands)
    {
        for (uint32_t ulSlot = 0; ulSlot < acBands.size(); ++ulSlot)
        {
            CFilterDynObj& cBand = acBands[ulSlot];
            if (cBand.lGetBandStatus() != CFilterDynObj::BAND_IN_USE)
                continue;
            const int32_t lPosition = cBand.ulGetBandPosition();
            // Each slot is judged by its own position and visited once, so the order of the slots
            // doesn't matter. With position 1 selected out of 0, 1 and 2, the band at 2 moves to
            // 1, the one at 1 is reset and the one at 0 stays.
            if (lPosition > lSelected)
                cBand.vSetBandPosition(static_cast<uint32_t>(lPosition - 1));
            else if (lPosition == lSelected)
            {
                cBand.vSetDefaults();
                CControlMessage cReset(CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel, OBJECT_EQ,
                                                       FILTER_RESET, static_cast<int32_t>(ulSlot), 0));
                cReset.m_lValueKind = cMessage.m_lValueKind;
                cReset.m_lValue = cMessage.m_lValue;
                vQueueUserMessage(cBand.pcSetParameter(cReset, true), bUser);
            }
        }
    };
    if (ulChannel < WuxProcObjs::NUM_INPUTS)
        fnRemove(m_cProcObjs.m_acInputs[ulChannel].m_acEQ);
    else
        fnRemove(m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ);
    cPanel.vRemoveEQFilterCurve(ulChannel, static_cast<uint32_t>(lSelected));
    cPanel.vSelectEQBand(lChannel, -1);
    cPanel.vSetSelectedEQFilter(lChannel, -1);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
}

// Moves the selection one band on or back and wraps at the ends. With 3 bands, next leads from 2
// to 0 and previous from 0 to 2. With nothing selected, next starts at 0 and previous at the last
// band, 2.
void CWuxDevice::vStepSelectedBand(int32_t lChannel, bool bNext, CWuxControlPanel& cPanel)
{
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return;
    const auto ulChannel = static_cast<uint32_t>(lChannel);
    const int32_t lCount = ulChannel < WuxProcObjs::NUM_INPUTS
                               ? lCountPositions(m_cProcObjs.m_acInputs[ulChannel].m_acEQ)
                               : lCountPositions(m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ);
    const int32_t lSelected = cPanel.lGetSelectedEQBand(lChannel);
    int32_t lNew = lSelected;
    if (bNext && lSelected < lCount - 1)
        lNew = lSelected + 1;
    else if (bNext && (lSelected == -1 || lSelected == lCount - 1))
        lNew = 0;
    else if (!bNext && lSelected > 0)
        lNew = lSelected - 1;
    else if (!bNext && (lSelected == 0 || lSelected == -1))
        lNew = lCount - 1;
    if (lNew != lSelected)
    {
        cPanel.vSelectEQBand(lChannel, lNew);
        cPanel.vSetSelectedEQFilter(lChannel, lNew);
    }
    // The redraw is requested even when the selection stayed where it was.
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
}
