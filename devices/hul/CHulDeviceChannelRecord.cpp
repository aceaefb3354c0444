// The channel record of a Hul unit: every value becomes one edit through the dispatcher with sending off, so the
// settings copy, the linked devices and the open panels follow the unit and nothing is echoed back to it.
#include "devices/hul/CHulDevice.h"

#include "devices/CRecordCursor.h"
#include "devices/ProcessorSettings.h"
#include "platform/DiagnosticLog.h"

#include <initializer_list>

namespace
{
constexpr uint32_t INPUT_RECORD_BYTES = 272;
constexpr uint32_t OUTPUT_RECORD_BYTES = 360;
} // namespace

bool CHulDevice::bTakeChannelRecord(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    const uint32_t ulInputs = ulGetInputCount();
    if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
        return false;
    const bool bInput = static_cast<uint32_t>(lChannel) < ulInputs;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    // A record shorter than its block is not read at all.
    if (pchPayload == nullptr || cMessage.m_ulPayloadLength < (bInput ? INPUT_RECORD_BYTES : OUTPUT_RECORD_BYTES))
        return false;
    CRecordCursor cRead(pchPayload);
    auto fnFilters = [&](uint32_t ulBands, std::initializer_list<int32_t> cCrossovers, bool bLock)
    {
        for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
            vApplyRecordBlock(UnitRecords::EQ_BAND, cRead, UnitRecords::EQ_BAND_BYTES,
                              {lChannel, OBJECT_FILTER, static_cast<int32_t>(ulBand)}, bLock);
        for (const int32_t lCrossover : cCrossovers)
            vApplyRecordBlock(UnitRecords::CROSSOVER, cRead, UnitRecords::CROSSOVER_BYTES,
                              {lChannel, OBJECT_FILTER, lCrossover}, bLock);
    };
    // The two dynamic-EQ bands lie in their own block form and go into the copy whole, held to their ranges; a band
    // the hold changed is told.
    auto fnReadDynamicBands = [&]()
    {
        for (uint32_t ulBand = 0; ulBand < HulProcObjs::DEQ_BANDS; ++ulBand)
        {
            HeldBlockNotes vecHeld;
            CSectionBlockReader{cRead.pchHere(), &vecHeld}(*pcGetDEQBand(static_cast<uint32_t>(lChannel), ulBand),
                                                           CDEQObj::BLOCK_BYTES, false);
            if (!vecHeld.empty())
                vNoteHeldBlock(UnitRecords::DEQ_BAND, {lChannel, OBJECT_DEQ, static_cast<int32_t>(ulBand)}, vecHeld);
            cRead.vSkip(CDEQObj::BLOCK_BYTES);
        }
    };

    // Values from the unit leave the current preset's mark alone.
    m_bApplyingDeviceSettings = true;
    vLogDiagnosticFormat("CHulDevice::bHandleChannelMessage channel = %d\n", lChannel);
    vApplyRecordBlock(UnitRecords::GAIN, cRead, CGainObj::FULL_BLOCK_BYTES, {lChannel, OBJECT_GAIN}, !bInput);
    if (bInput)
    {
        fnFilters(HulProcObjs::INPUT_EQ_BANDS, {FILTER_INPUT_HIGH_PASS}, false);
        vApplyRecordBlock(UnitRecords::COMPRESSOR, cRead, CCompressorObj::BLOCK_BYTES, {lChannel, OBJECT_COMPRESSOR},
                          false, lGetMaxLevel());
        fnReadDynamicBands();
        vApplyRecordBlock(UnitRecords::DELAY, cRead.pchHere(), {lChannel, OBJECT_DELAY});
    }
    else
    {
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            vApplyRecordBlock(
                UnitRecords::CROSSPOINT, cRead, CGainObj::FULL_BLOCK_BYTES,
                {lChannel, OBJECT_MATRIX_GAIN, static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput)},
                true);
        fnFilters(HulProcObjs::OUTPUT_EQ_BANDS, {FILTER_OUTPUT_HIGH_PASS, FILTER_OUTPUT_LOW_PASS}, true);
        fnReadDynamicBands();
        vApplyRecordBlock(UnitRecords::LIMITER, cRead, CLimiterObj::BLOCK_BYTES, {lChannel, OBJECT_LIMITER}, true,
                          lGetLimiterThresholdMax());
        vApplyRecordBlock(UnitRecords::DELAY, cRead.pchHere(), {lChannel, OBJECT_DELAY}, true);
    }
    m_bApplyingDeviceSettings = false;
    return true;
}
