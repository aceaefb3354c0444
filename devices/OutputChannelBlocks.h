#pragma once

#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/HoldToRanges.h"
#include "devices/ProcObjsArchive.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The blocks every family's output-channel file holds for one output, in file order: gain, delay, limiter, the EQ
// bands, high-pass and low-pass. A family's file adds its own blocks after them.
template <size_t BANDS> struct OutputBlocks
{
    CGainObj cGain;
    CDelayObj cDelay;
    CLimiterObj cLimiter;
    std::array<CFilterObj, BANDS> acEQ;
    CFilterObj cHighPass{EFilterSlot::HIGH_PASS};
    CFilterObj cLowPass{EFilterSlot::LOW_PASS};

    // Output ulOutput's blocks of an image built from channels (see ChannelProcObjs), whose channel is ulChannel.
    template <typename Image> void vTakeOutput(const Image& cImage, uint32_t ulChannel, uint32_t ulOutput)
    {
        cGain = cImage.m_acChannelGain[ulChannel];
        cDelay = cImage.m_acDelay[ulChannel];
        cLimiter = cImage.m_acLimiter[ulOutput];
        acEQ = cImage.m_acOutputEQ[ulOutput];
        cHighPass = cImage.m_acHighPass[ulOutput];
        cLowPass = cImage.m_acLowPass[ulOutput];
    }
    // Into such an output, maybe one of linked outputs whose level offsets differ: its limiter keeps its own offset
    // and takes the level the unit gets, so that every output given the blocks limits at the same level.
    template <typename Image> void vGiveOutput(Image& cImage, uint32_t ulChannel, uint32_t ulOutput) const
    {
        cImage.m_acChannelGain[ulChannel] = cGain;
        cImage.m_acDelay[ulChannel] = cDelay;
        cImage.m_acLimiter[ulOutput].vTakeRebased(cLimiter);
        cImage.m_acOutputEQ[ulOutput] = acEQ;
        cImage.m_acHighPass[ulOutput] = cHighPass;
        cImage.m_acLowPass[ulOutput] = cLowPass;
    }
    // Each block in its own archive form, in file order.
    void vSerialiseBlocks(CXPArchive& cArchive)
    {
        vSerialiseEach(cArchive, cGain, cDelay, cLimiter, acEQ, cHighPass, cLowPass);
    }
    // Every block holds values in its ranges.
    bool bIsValid() const
    {
        return cGain.bIsValid() && cDelay.bIsValid() && cLimiter.bIsValid() && cHighPass.bIsValid() &&
               cLowPass.bIsValid() &&
               std::all_of(acEQ.begin(), acEQ.end(), [](const CFilterObj& cBand) { return cBand.bIsValid(); });
    }
    // Every block brought into its ranges: an output-channel file is not checked, so what its blocks' load rules
    // leave out of range is held as an edit would hold it.
    void vHoldToRanges() { bHoldBlocksToRanges(cGain, cDelay, cLimiter, acEQ, cHighPass, cLowPass); }
};

// The blocks of one processor output as the output-channel files ("pelmoopc", and the older "mokopc") hold them:
// 16 EQ bands and, in the newer files, a second gain. A reader fills a copy and holds it before a device takes it.
struct OutputChannelBlocks : OutputBlocks<16>
{
    static constexpr uint32_t EQ_BANDS = 16;

    CGainObj cSecondGain;

    // The second gain only when bWithSecondGain.
    void vSerialise(CXPArchive& cArchive, bool bWithSecondGain);
    bool bIsValid() const;
    void vHoldToRanges();
};
