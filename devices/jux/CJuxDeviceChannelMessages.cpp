// Channel records the unit sends: a whole input or output channel (the answer to the per-channel request after a
// crossover change at the unit) or one processing block. Like the current-settings sections, every field goes
// through the core dispatcher with sending off, so links, panels and the document follow and nothing is echoed.
#include "devices/jux/CJuxDevice.h"

#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/jux/JuxCodes.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
constexpr uint32_t INPUT_RECORD_BYTES = 304;
constexpr uint32_t OUTPUT_RECORD_BYTES = 520;
constexpr uint32_t FILTER_ENTRY_BYTES = 20;
constexpr uint32_t DEQ_ENTRY_BYTES = 44;
constexpr uint32_t MATRIX_ENTRY_BYTES = 16;

// Block records: the gain block, the delay, a filter {index, entry} and the output limiter.
constexpr uint32_t GAIN_BLOCK_BYTES = 13;
constexpr uint32_t DELAY_BLOCK_BYTES = 4;
constexpr uint32_t FILTER_BLOCK_BYTES = 22;
constexpr uint32_t XOVER_BLOCK_BYTES = 13;
constexpr uint32_t LIMITER_BLOCK_BYTES = 24;

} // namespace

bool CJuxDevice::bHandleChannelMessage(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return false;
    const bool bInput = lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    const uint32_t ulLength = pchPayload != nullptr ? cMessage.m_ulPayloadLength : 0;
    const auto lBlock = static_cast<int32_t>(cMessage.m_ulBlock);
    if (lBlock == -1)
    {
        // A record shorter than its layout is dropped whole.
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO || ulLength < (bInput ? INPUT_RECORD_BYTES : OUTPUT_RECORD_BYTES))
            return false;
        m_bUpdatingFromDevice = true;
        if (bInput)
            vApplyInputRecord(lChannel, pchPayload);
        else
            vApplyOutputRecord(lChannel, pchPayload);
        m_bUpdatingFromDevice = false;
        return true;
    }
    switch (lBlock)
    {
    case OBJECT_GAIN:
        if (ulLength >= GAIN_BLOCK_BYTES)
        {
            if (!bInput)
                vLogDiagnosticFormat("Set Gain ch%d = %.2f, mute = %d\n", lChannel, lWord(pchPayload, 0) / 100.0,
                                     pchPayload[12]);
            vApplyGainFields(lChannel, pchPayload);
        }
        break;
    case OBJECT_DELAY:
        if (ulLength >= DELAY_BLOCK_BYTES)
        {
            if (!bInput)
                vLogDiagnosticFormat("Delay = %.2fms\n", lWord(pchPayload, 0) / 1000.0);
            vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lWord(pchPayload, 0));
        }
        break;
    case OBJECT_FILTER:
        if (ulLength >= 4)
            vApplyFilterBlock(lChannel, pchPayload, ulLength);
        break;
    case OBJECT_LIMITER:
        if (!bInput && ulLength >= LIMITER_BLOCK_BYTES)
        {
            vLogDiagnosticFormat("Limiter : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, ClipThreshold=%.2fdB, "
                                 "ClipRelease=%.2fms, Auto=%d\n",
                                 lWord(pchPayload, 0) / 100.0, lWord(pchPayload, 4) / 1000.0,
                                 lWord(pchPayload, 8) / 1000.0, lWord(pchPayload, 12) / 100.0,
                                 lWord(pchPayload, 16) / 1000.0, lWord(pchPayload, 20));
            vApplyLimiterFields(lChannel, pchPayload);
        }
        break;
    default:
        break;
    }
    return false;
}

void CJuxDevice::vApplyInputRecord(int32_t lChannel, const uint8_t* pchRecord)
{
    vLogDiagnosticFormat("CJuxDevice::bHandleChannelMessage channel = %d\n", lChannel);
    vLogDiagnosticFormat("Gain = %.2f, mute = %d\n", lWord(pchRecord, 0) / 100.0, pchRecord[12]);
    vApplyGainFields(lChannel, pchRecord);

    const uint8_t* pchCompressor = pchRecord + 16;
    vLogDiagnosticFormat("Compressor : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, Soft Knee=%.2fdB, Ratio=%d\n",
                         lWord(pchCompressor, 0) / 100.0, lWord(pchCompressor, 4) / 1000.0,
                         lWord(pchCompressor, 8) / 1000.0, lWord(pchCompressor, 12) / 100.0, lWord(pchCompressor, 16));
    vApplyFromUnit(lChannel, OBJECT_COMPRESSOR, 0, 0, 0, VALUE_GAIN,
                   lLevelAbove(lWord(pchCompressor, 0), JuxCodes::LEVEL_OFFSET));
    vApplyFromUnit(lChannel, OBJECT_COMPRESSOR, 2, 0, 0, VALUE_TIME, lWord(pchCompressor, 4));
    vApplyFromUnit(lChannel, OBJECT_COMPRESSOR, 3, 0, 0, VALUE_TIME, lWord(pchCompressor, 8));
    vApplyFromUnit(lChannel, OBJECT_COMPRESSOR, 4, 0, 0, VALUE_GAIN, lWord(pchCompressor, 12));
    vApplyFromUnit(lChannel, OBJECT_COMPRESSOR, 1, 0, 0, VALUE_INTEGER, lWord(pchCompressor, 16));

    for (int32_t lBand = 0; lBand < static_cast<int32_t>(JuxProcObjs::DEQ_BANDS); ++lBand)
    {
        const uint8_t* pchBand = pchRecord + 40 + DEQ_ENTRY_BYTES * lBand;
        const int32_t lMode = lWord(pchBand, 40);
        vLogDiagnosticFormat("DEQ %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d\n", lBand, lWord(pchBand, 0),
                             lWord(pchBand, 4) / 100.0, lWord(pchBand, 8) / 100.0, lWord(pchBand, 12) / 100.0,
                             pchBand[16]);
        vLogDiagnosticFormat(
            "Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, Soft Knee=%.2fdB, Ratio=%d, FilterMode=%x\n",
            lWord(pchBand, 20) / 100.0, lWord(pchBand, 24) / 1000.0, lWord(pchBand, 28) / 1000.0,
            lWord(pchBand, 32) / 100.0, lWord(pchBand, 36), static_cast<unsigned>(lMode));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 4, lBand, 0, VALUE_MULTIPLE, lWord(pchBand, 0));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 2, lBand, 0, VALUE_FREQUENCY, lWord(pchBand, 4));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 1, lBand, 0, VALUE_GAIN, lWord(pchBand, 8));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 3, lBand, 0, VALUE_Q, lWord(pchBand, 12));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 11, lBand, 0, VALUE_FLAG, pchBand[16]);
        vApplyFromUnit(lChannel, OBJECT_DEQ, 5, lBand, 0, VALUE_GAIN,
                       lLevelAbove(lWord(pchBand, 20), JuxCodes::LEVEL_OFFSET));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 7, lBand, 0, VALUE_TIME, lWord(pchBand, 24));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 8, lBand, 0, VALUE_TIME, lWord(pchBand, 28));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 9, lBand, 0, VALUE_GAIN, lWord(pchBand, 32));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 6, lBand, 0, VALUE_INTEGER, lWord(pchBand, 36));
        vApplyFromUnit(lChannel, OBJECT_DEQ, 10, lBand, 0, VALUE_MULTIPLE, lMode);
        vApplyFromUnit(lChannel, OBJECT_DEQ, 12, lBand, 0, VALUE_MULTIPLE,
                       static_cast<int32_t>(static_cast<uint32_t>(lMode) & 0xF0000000u));
    }

    for (int32_t lBand = 0; lBand < static_cast<int32_t>(JuxProcObjs::INPUT_EQ_BANDS); ++lBand)
        vApplyFilterEntry(lChannel, lBand, pchRecord + 128 + FILTER_ENTRY_BYTES * lBand, false);
    const uint8_t* pchHighPass = pchRecord + 288;
    vLogDiagnosticFormat("HPF : Type=%d, Freq=%.2fHz, Bypass=%d\n", lWord(pchHighPass, 0),
                         lWord(pchHighPass, 4) / 100.0, pchHighPass[8]);
    vApplyXoverFields(lChannel, INPUT_HIGH_PASS, pchHighPass);

    vLogDiagnosticFormat("Delay = %.2fms\n", lWord(pchRecord, 300) / 1000.0);
    vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lWord(pchRecord, 300));
}

void CJuxDevice::vApplyOutputRecord(int32_t lChannel, const uint8_t* pchRecord)
{
    vLogDiagnosticFormat("CJuxDevice::bHandleChannelMessage channel = %d\n", lChannel);
    for (int32_t lBand = 0; lBand < static_cast<int32_t>(JuxProcObjs::OUTPUT_EQ_BANDS); ++lBand)
        vApplyFilterEntry(lChannel, lBand, pchRecord + FILTER_ENTRY_BYTES * lBand, true);
    for (const int32_t lIndex : {OUTPUT_HIGH_PASS, OUTPUT_LOW_PASS})
    {
        const uint8_t* pchFilter = pchRecord + (lIndex == OUTPUT_HIGH_PASS ? 320 : 332);
        vLogDiagnosticFormat("%s : Type=%d, Freq=%.2fHz, Bypass=%d, Lock=%x\n",
                             lIndex == OUTPUT_HIGH_PASS ? "HPF" : "LPF", lWord(pchFilter, 0),
                             lWord(pchFilter, 4) / 100.0, pchFilter[8], pchFilter[9]);
        vApplyFromUnit(lChannel, OBJECT_FILTER, 6, lIndex, 0, VALUE_MULTIPLE, pchFilter[9]);
        vApplyXoverFields(lChannel, lIndex, pchFilter);
    }

    vLogDiagnosticFormat("Gain = %.2f, Mute = %d, Lock=%d\n", lWord(pchRecord, 344) / 100.0, pchRecord[356],
                         pchRecord[357]);
    vApplyFromUnit(lChannel, OBJECT_GAIN, 6, 0, 0, VALUE_MULTIPLE, pchRecord[357]);
    vApplyGainFields(lChannel, pchRecord + 344);

    const uint8_t* pchLimiter = pchRecord + 360;
    vLogDiagnosticFormat("Limiter : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, ClipThreshold=%.2fdB, "
                         "ClipRelease=%.2fms, Auto=%d, Lock=%d\n",
                         lWord(pchLimiter, 0) / 100.0, lWord(pchLimiter, 4) / 1000.0, lWord(pchLimiter, 8) / 1000.0,
                         lWord(pchLimiter, 12) / 100.0, lWord(pchLimiter, 16) / 1000.0, lWord(pchLimiter, 20),
                         pchLimiter[24]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 7, 0, 0, VALUE_MULTIPLE, pchLimiter[24]);
    vApplyLimiterFields(lChannel, pchLimiter);

    // The matrix follows the unit without ending the routing wizard's mode.
    m_bRoutingWizardActive = true;
    for (int32_t lInput = 0; lInput < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS); ++lInput)
    {
        const uint8_t* pchEntry = pchRecord + 388 + MATRIX_ENTRY_BYTES * lInput;
        vLogDiagnosticFormat("Matrix ch%d = %.2f, mute = %d\n", lInput, lWord(pchEntry, 0) / 100.0, pchEntry[12]);
        const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
        vApplyFromUnit(lChannel, OBJECT_LOCAL_MATRIX, 0, lDevice, lInput, VALUE_GAIN, lWord(pchEntry, 0));
        vApplyFromUnit(lChannel, OBJECT_LOCAL_MATRIX, 1, lDevice, lInput, VALUE_FLAG, pchEntry[12] != 0 ? 1 : 0);
    }
    m_bRoutingWizardActive = false;

    vLogDiagnosticFormat("Delay = %.2fms\n", lWord(pchRecord, 516) / 1000.0);
    vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lWord(pchRecord, 516));
}

void CJuxDevice::vApplyGainFields(int32_t lChannel, const uint8_t* pchGain)
{
    vApplyFromUnit(lChannel, OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, lWord(pchGain, 0));
    vApplyFromUnit(lChannel, OBJECT_GAIN, 1, 0, 0, VALUE_FLAG, pchGain[12] & 1);
    vApplyFromUnit(lChannel, OBJECT_GAIN, 2, 0, 0, VALUE_FLAG, pchGain[12] >> 1 & 1);
}

void CJuxDevice::vApplyFilterEntry(int32_t lChannel, int32_t lBand, const uint8_t* pchEntry, bool bTakeLock)
{
    if (lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS))
        vLogDiagnosticFormat("Filter %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d\n", lBand,
                             lWord(pchEntry, 0), lWord(pchEntry, 4) / 100.0, lWord(pchEntry, 8) / 100.0,
                             lWord(pchEntry, 12) / 100.0, pchEntry[16]);
    else
        vLogDiagnosticFormat("Filter %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d, lock=%d\n", lBand,
                             lWord(pchEntry, 0), lWord(pchEntry, 4) / 100.0, lWord(pchEntry, 8) / 100.0,
                             lWord(pchEntry, 12) / 100.0, pchEntry[16], pchEntry[17]);
    if (bTakeLock)
        vApplyFromUnit(lChannel, OBJECT_FILTER, 6, lBand, 0, VALUE_MULTIPLE, pchEntry[17]);
    vApplyFromUnit(lChannel, OBJECT_FILTER, 4, lBand, 0, VALUE_MULTIPLE, lWord(pchEntry, 0));
    vApplyFromUnit(lChannel, OBJECT_FILTER, 2, lBand, 0, VALUE_FREQUENCY, lWord(pchEntry, 4));
    vApplyFromUnit(lChannel, OBJECT_FILTER, 1, lBand, 0, VALUE_GAIN, lWord(pchEntry, 8));
    vApplyFromUnit(lChannel, OBJECT_FILTER, 3, lBand, 0, VALUE_Q, lWord(pchEntry, 12));
    vApplyFromUnit(lChannel, OBJECT_FILTER, 5, lBand, 0, VALUE_FLAG, pchEntry[16]);
}

void CJuxDevice::vApplyXoverFields(int32_t lChannel, int32_t lIndex, const uint8_t* pchFilter)
{
    vApplyFromUnit(lChannel, OBJECT_FILTER, 4, lIndex, 0, VALUE_MULTIPLE, lWord(pchFilter, 0));
    vApplyFromUnit(lChannel, OBJECT_FILTER, 2, lIndex, 0, VALUE_FREQUENCY, lWord(pchFilter, 4));
    vApplyFromUnit(lChannel, OBJECT_FILTER, 5, lIndex, 0, VALUE_FLAG, pchFilter[8]);
}

void CJuxDevice::vApplyFilterBlock(int32_t lChannel, const uint8_t* pchPayload, uint32_t ulLength)
{
    const int32_t lIndex = lWord(pchPayload, 0);
    const bool bInput = lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    const auto lBands = static_cast<int32_t>(bInput ? JuxProcObjs::INPUT_EQ_BANDS : JuxProcObjs::OUTPUT_EQ_BANDS);
    if (lIndex >= 0 && lIndex < lBands)
    {
        // The block's lock byte is shown, never taken.
        if (ulLength >= FILTER_BLOCK_BYTES)
            vApplyFilterEntry(lChannel, lIndex, pchPayload + 4, false);
        return;
    }
    const bool bHighPass = lIndex == (bInput ? INPUT_HIGH_PASS : OUTPUT_HIGH_PASS);
    if ((!bHighPass && (bInput || lIndex != OUTPUT_LOW_PASS)) || ulLength < XOVER_BLOCK_BYTES)
        return;
    const uint8_t* pchFilter = pchPayload + 4;
    vLogDiagnosticFormat("%s : Type=%d, Freq=%.2fHz, Bypass=%d\n", bHighPass ? "HPF" : "LPF", lWord(pchFilter, 0),
                         lWord(pchFilter, 4) / 100.0, pchFilter[8]);
    vApplyXoverFields(lChannel, lIndex, pchFilter);
}

void CJuxDevice::vApplyLimiterFields(int32_t lChannel, const uint8_t* pchLimiter)
{
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 5, 0, 0, VALUE_FLAG, lWord(pchLimiter, 20));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN,
                   lLevelAbove(lWord(pchLimiter, 0), lGetMaxLevel(static_cast<uint32_t>(lChannel))));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 1, 0, 0, VALUE_TIME, lWord(pchLimiter, 4));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 2, 0, 0, VALUE_MULTIPLE, lWord(pchLimiter, 8));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 3, 0, 0, VALUE_GAIN, lWord(pchLimiter, 12));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 4, 0, 0, VALUE_MULTIPLE, lWord(pchLimiter, 16));
}
