#pragma once

#include "core/CXPArchive.h"
#include "devices/CCompressorObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CMeterObj.h"
#include "devices/HoldToRanges.h"
#include "devices/ProcObjsArchive.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The blocks of a settings image built from channels (inputs first), inputs and outputs: per channel its gain,
// delay and level meter; per input its EQ bands, input filter and compressor; per output its EQ bands, high-pass,
// low-pass and limiter; the matrix gains [input][output]; rows of dynamic EQ bands for the inputs, and with
// OUTPUT_DEQ for the outputs after them. A family adds its own blocks beside these.
template <uint32_t INPUTS, uint32_t OUTPUTS, uint32_t INPUT_BANDS, uint32_t OUTPUT_BANDS, uint32_t DEQ, bool OUTPUT_DEQ>
class ChannelProcObjs
{
public:
    static constexpr uint32_t NUM_INPUTS = INPUTS;
    static constexpr uint32_t NUM_OUTPUTS = OUTPUTS;
    static constexpr uint32_t NUM_CHANNELS = INPUTS + OUTPUTS;
    static constexpr uint32_t INPUT_EQ_BANDS = INPUT_BANDS;
    static constexpr uint32_t OUTPUT_EQ_BANDS = OUTPUT_BANDS;
    static constexpr uint32_t DEQ_BANDS = DEQ;
    static constexpr uint32_t DEQ_ROWS = OUTPUT_DEQ ? NUM_CHANNELS : NUM_INPUTS;

    // Drops the lock of every block above.
    void vClearLocks()
    {
        for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
        {
            m_acChannelGain[ulChannel].vClearLockByte();
            m_acDelay[ulChannel].vClearLockByte();
        }
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        {
            for (CFilterObj& cBand : m_acInputEQ[ulInput])
                cBand.vClearLockByte();
            m_acInputFilter[ulInput].vClearLockByte();
            m_acCompressor[ulInput].vClearLockFlag();
            for (CGainObj& cGain : m_acMatrixGain[ulInput])
                cGain.vClearLockByte();
        }
        for (std::array<CDEQObj, DEQ_BANDS>& acBands : m_acDEQ)
            for (CDEQObj& cBand : acBands)
                cBand.vClearCarriedBytes();
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            for (CFilterObj& cBand : m_acOutputEQ[ulOutput])
                cBand.vClearLockByte();
            m_acHighPass[ulOutput].vClearLockByte();
            m_acLowPass[ulOutput].vClearLockByte();
            m_acLimiter[ulOutput].vClearLockByte();
        }
    }
    // Any block of the outputs carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const { return bOutputsHaveLocks(NUM_INPUTS); }
    // Every gain, delay, compressor, filter, EQ band, dynamic EQ band and limiter holds values in its ranges; meters
    // and the matrix take no part.
    bool bIsValid() const
    {
        return bAllValid(m_acChannelGain) && bAllValid(m_acDelay) && bAllValid(m_acCompressor) &&
               bAllValid(m_acInputFilter) && bAllValid(m_acLimiter) && bAllValid(m_acHighPass) &&
               bAllValid(m_acLowPass) && bAllRowsValid(m_acInputEQ) && bAllRowsValid(m_acOutputEQ) &&
               bAllRowsValid(m_acDEQ);
    }
    // Brings every block into its ranges, as an image a unit or an earlier build made must be before it is kept.
    void vHoldToRanges()
    {
        bHoldBlocksToRanges(m_acChannelGain, m_acDelay, m_acCompressor, m_acInputFilter, m_acLimiter, m_acHighPass,
                            m_acLowPass, m_acInputEQ, m_acOutputEQ, m_acDEQ, m_acMatrixGain);
    }
    // A channel's filter by its band: its EQ bands from 0, then an input's filter (band ulInputFilter), an
    // output's high-pass and low-pass; null for any other band or channel.
    CFilterObj* pcFilterAt(uint32_t ulChannel, uint32_t ulBand, uint32_t ulInputFilter, uint32_t ulHighPass,
                           uint32_t ulLowPass)
    {
        if (ulChannel < NUM_INPUTS)
        {
            if (ulBand < INPUT_EQ_BANDS)
                return &m_acInputEQ[ulChannel][ulBand];
            return ulBand == ulInputFilter ? &m_acInputFilter[ulChannel] : nullptr;
        }
        if (ulChannel >= NUM_CHANNELS)
            return nullptr;
        const uint32_t ulOutput = ulChannel - NUM_INPUTS;
        if (ulBand < OUTPUT_EQ_BANDS)
            return &m_acOutputEQ[ulOutput][ulBand];
        if (ulBand == ulHighPass)
            return &m_acHighPass[ulOutput];
        return ulBand == ulLowPass ? &m_acLowPass[ulOutput] : nullptr;
    }

    std::array<CGainObj, NUM_CHANNELS> m_acChannelGain;
    std::array<CDelayObj, NUM_CHANNELS> m_acDelay;
    std::array<CMeterObj, NUM_CHANNELS> m_acLevelMeter;
    std::array<std::array<CDEQObj, DEQ_BANDS>, DEQ_ROWS> m_acDEQ;
    std::array<std::array<CMeterObj, DEQ_BANDS>, DEQ_ROWS> m_acDEQMeter;

    std::array<std::array<CFilterObj, INPUT_EQ_BANDS>, NUM_INPUTS> m_acInputEQ;
    std::array<CFilterObj, NUM_INPUTS> m_acInputFilter = acFilterSlots<NUM_INPUTS>(EFilterSlot::HIGH_PASS);
    std::array<CCompressorObj, NUM_INPUTS> m_acCompressor;

    std::array<std::array<CFilterObj, OUTPUT_EQ_BANDS>, NUM_OUTPUTS> m_acOutputEQ;
    std::array<CFilterObj, NUM_OUTPUTS> m_acHighPass = acFilterSlots<NUM_OUTPUTS>(EFilterSlot::HIGH_PASS);
    std::array<CFilterObj, NUM_OUTPUTS> m_acLowPass = acFilterSlots<NUM_OUTPUTS>(EFilterSlot::LOW_PASS);
    std::array<CLimiterObj, NUM_OUTPUTS> m_acLimiter;
    // [input][output]: the crosspoint that feeds the output from the input.
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_INPUTS> m_acMatrixGain;

protected:
    // Where a family's own blocks stand in the archive form: nothing by default.
    struct NoBlocks
    {
        void operator()(uint32_t) const {}
    };

    // The blocks in their archive order, read or written by the archive's mode after the image's version word:
    // per channel its gain and delay; per input its EQ bands, input filter, dynamic EQ bands, compressor, then
    // fnInputTail(input); per output its EQ bands, high-pass, low-pass, dynamic EQ bands, then
    // fnBeforeLimiter(output), the limiter, the matrix gains from each input and fnOutputTail(output).
    template <typename TInputTail = NoBlocks, typename TBeforeLimiter = NoBlocks, typename TOutputTail = NoBlocks>
    void vSerialiseBlocks(CXPArchive& cArchive, TInputTail fnInputTail = {}, TBeforeLimiter fnBeforeLimiter = {},
                          TOutputTail fnOutputTail = {})
    {
        for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
            vSerialiseEach(cArchive, m_acChannelGain[ulChannel], m_acDelay[ulChannel]);
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        {
            vSerialiseEach(cArchive, m_acInputEQ[ulInput], m_acInputFilter[ulInput], m_acDEQ[ulInput],
                           m_acCompressor[ulInput]);
            fnInputTail(ulInput);
        }
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            vSerialiseEach(cArchive, m_acOutputEQ[ulOutput], m_acHighPass[ulOutput], m_acLowPass[ulOutput]);
            if constexpr (OUTPUT_DEQ)
                vSerialiseEach(cArchive, m_acDEQ[NUM_INPUTS + ulOutput]);
            fnBeforeLimiter(ulOutput);
            m_acLimiter[ulOutput].vSerialise(cArchive);
            for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
                m_acMatrixGain[ulInput][ulOutput].vSerialise(cArchive);
            fnOutputTail(ulOutput);
        }
    }

    // The image's version word, then its blocks as vSerialiseBlocks lays them out with fnTails. Images of versions 1
    // to the ulVersion written are read; one of version 1, written before blocks carried locks, loads without them.
    // ulVersion then holds the version read; false when nothing was.
    template <typename... TTails>
    bool bSerialiseVersionedBlocks(CXPArchive& cArchive, uint32_t& ulVersion, TTails... fnTails)
    {
        constexpr uint32_t VERSION_WITHOUT_LOCKS = 1;
        if (!bSerialiseImageVersion(cArchive, ulVersion, VERSION_WITHOUT_LOCKS))
            return false;
        vSerialiseBlocks(cArchive, fnTails...);
        if (cArchive.bIsLoading() && ulVersion == VERSION_WITHOUT_LOCKS)
            vClearLocks();
        return true;
    }

    // Whether a block of the outputs carries a lock, the outputs' gains and delays from the channel given on.
    bool bOutputsHaveLocks(uint32_t ulFirstOutputChannel) const
    {
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            const uint32_t ulChannel = ulFirstOutputChannel + ulOutput;
            if (m_acChannelGain[ulChannel].ucGetLockByte() != 0 || m_acDelay[ulChannel].ucGetLockByte() != 0 ||
                m_acHighPass[ulOutput].ucGetLockByte() != 0 || m_acLowPass[ulOutput].ucGetLockByte() != 0 ||
                m_acLimiter[ulOutput].ucGetLockByte() != 0)
                return true;
            for (const CFilterObj& cBand : m_acOutputEQ[ulOutput])
                if (cBand.ucGetLockByte() != 0)
                    return true;
        }
        return false;
    }

    template <typename TBlocks> static bool bAllValid(const TBlocks& acBlocks)
    {
        return std::all_of(acBlocks.begin(), acBlocks.end(), [](const CProcObj& cBlock) { return cBlock.bIsValid(); });
    }
    template <typename TRows> static bool bAllRowsValid(const TRows& acRows)
    {
        return std::all_of(acRows.begin(), acRows.end(), [](const auto& acRow) { return bAllValid(acRow); });
    }
};
