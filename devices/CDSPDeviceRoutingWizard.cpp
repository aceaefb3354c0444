// The routing wizard's result on the processors whose outputs take a mix of their inputs.
#include "devices/CDSPDevice.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/BlockCodes.h"
#include "devices/CrossoverLayout.h"
#include "devices/RoutingModes.h"

namespace
{
// Tells a low-pass type from a high-pass one in the same parameter: crossover type 3 goes out as 3
// for the high-pass and as 103 for the low-pass.
constexpr int32_t LOW_PASS_TYPE_OFFSET = 100;
// In this mode the crosspoints are left alone, mutes and levels alike.
constexpr uint32_t ROUTING_MIX_MATRIX = 0;
// In this mode the crosspoint mutes stay as they are, but the levels are still set to 0.
constexpr uint32_t ROUTING_FREE = 1;
} // namespace

// Wraps one value in a control message and passes it through the core's own handling, as for an
// edit made on a control. A gain travels in m_lValue2 and every other kind in m_lValue, so lKind
// must fit the value.
void CDSPDevice::vDispatchEdit(uint32_t ulChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                               int32_t lSubIndex, int32_t lKind, int32_t lValue, bool bSendNow)
{
    CControlMessage cMessage(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                             lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cMessage, cRects, pcGetControlPanel(), bSendNow, bSendNow, true);
}

void CDSPDevice::vDispatchRoutingWizardEdits(const CRoutingWizardLayout& cLayout, uint32_t ulRoutingMode,
                                             const XoverInfo& cXover, bool bApplyXover, bool& bModeHeld)
{
    // The outputs are muted first and sent at once, so the half-finished crossover and matrix are
    // not heard. Nothing further down lifts these mutes.
    for (uint32_t ulOutput = 0; ulOutput < cLayout.ulOutputs; ++ulOutput)
        vDispatchEdit(cLayout.ulFirstOutput + ulOutput, BlockCodes::OBJECT_GAIN, BlockCodes::GAIN_MUTE, 0, 0,
                      VALUE_FLAG, 1, true);
    // A mode without crossover ways gives 0 here, and the filters, delays, gains and limiters are
    // then left untouched.
    const uint32_t ulWays = ulGetCrossoverWays(ulRoutingMode);
    if (bApplyXover && ulWays > 0)
    {
        const auto fnWay =
            [&](uint32_t ulWay, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind, int32_t lValue)
        { vDispatchEdit(cLayout.ulFirstOutput + ulWay, lObject, lParameter, lIndex, 0, lKind, lValue, false); };
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            // Neighbouring ways share an edge, so n ways need n + 1 frequencies. With two ways,
            // entry 1 is the low-pass of way 0 and the high-pass of way 1, while entries 0 and 2
            // are the outer limits. The types below are indexed in the same way.
            fnWay(ulWay, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_FREQUENCY, cLayout.lHighPass, VALUE_FREQUENCY,
                  static_cast<int32_t>(cXover.ulFreqs[ulWay]));
            fnWay(ulWay, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_FREQUENCY, cLayout.lLowPass, VALUE_FREQUENCY,
                  static_cast<int32_t>(cXover.ulFreqs[ulWay + 1]));
        }
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
        {
            fnWay(ulWay, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_TYPE, cLayout.lHighPass, VALUE_MULTIPLE,
                  static_cast<int32_t>(cXover.ulXoverTypes[ulWay]));
            fnWay(ulWay, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_TYPE, cLayout.lLowPass, VALUE_MULTIPLE,
                  static_cast<int32_t>(cXover.ulXoverTypes[ulWay + 1]) + LOW_PASS_TYPE_OFFSET);
        }
        // Bypass is lifted only after every way has its frequencies and types, so no low-pass
        // comes in with old settings.
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_BYPASS, cLayout.lLowPass, VALUE_FLAG, 0);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, BlockCodes::OBJECT_DELAY, 0, 0, cLayout.lDelayKind,
                  static_cast<int32_t>(cXover.ulDelays[ulWay]));
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, BlockCodes::OBJECT_GAIN, BlockCodes::GAIN_LEVEL, 0, VALUE_GAIN, cXover.lGains[ulWay]);
        for (uint32_t ulWay = 0; ulWay < ulWays; ++ulWay)
            fnWay(ulWay, BlockCodes::OBJECT_LIMITER, 0, 0, VALUE_GAIN, cXover.lLimiters[ulWay]);
    }
    // The caller's flag is raised just for the matrix edits and then put back to its earlier
    // value, so a hold that was already in place survives.
    const bool bWasHeld = bModeHeld;
    bModeHeld = true;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    for (uint32_t ulOutput = 0; ulOutput < cLayout.ulOutputs && ulRoutingMode != ROUTING_MIX_MATRIX; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < cLayout.ulInputs; ++ulInput)
        {
            const uint32_t ulChannel = cLayout.ulFirstOutput + ulOutput;
            const auto lInput = static_cast<int32_t>(ulInput);
            if (ulRoutingMode != ROUTING_FREE)
            {
                // Every crosspoint is written, fed or not, so routes left from an earlier mode are
                // closed.
                const bool bFed = bRoutingModeFeeds(ulRoutingMode, ulInput, ulOutput);
                vDispatchEdit(ulChannel, BlockCodes::OBJECT_MATRIX, BlockCodes::GAIN_MUTE, lDevice, lInput, VALUE_FLAG,
                              bFed ? 0 : 1, false);
            }
            // The level goes to 0 even for muted crosspoints. Two outputs with four inputs thus
            // take eight mutes and eight levels, or just the eight levels in the free mode.
            vDispatchEdit(ulChannel, BlockCodes::OBJECT_MATRIX, BlockCodes::GAIN_LEVEL, lDevice, lInput, VALUE_GAIN, 0,
                          false);
        }
    bModeHeld = bWasHeld;
}

// Each mask has one bit for each member, counted from ulFirst, and cMasks must reach ulFirst +
// ulCount entries. fnCopy receives source and destination as absolute indexes.
void CDSPDevice::vCopyToLinkGroups(std::span<const uint8_t> cMasks, uint32_t ulFirst, uint32_t ulCount,
                                   const std::function<void(uint32_t, uint32_t)>& fnCopy)
{
    for (uint32_t ulMember = 0; ulMember < ulCount; ++ulMember)
    {
        // Take mask 1011 in binary, held by members 0, 1 and 3. Member 0 has no lower bit set and
        // copies to 1 and 3; members 1 and 3 find bit 0 below them and are skipped. A mask with
        // only the member's own bit has nothing above it and is skipped too.
        const uint8_t ucMask = cMasks[ulFirst + ulMember];
        // Only the lowest member of a group hands its processing on.
        if ((ucMask & ((1u << ulMember) - 1)) != 0 || (ucMask >> (ulMember + 1)) == 0)
            continue;
        for (uint32_t ulOther = ulMember + 1; ulOther < ulCount; ++ulOther)
            if ((ucMask >> ulOther & 1u) != 0)
                fnCopy(ulFirst + ulMember, ulFirst + ulOther);
    }
}
