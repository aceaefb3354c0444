#pragma once

#include "core/CXPArchive.h"
#include "devices/CCommsMessage.h"
#include "devices/CProcObj.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Shared pieces of the DSP block tests: edits addressed to one block, the wire bytes of a record, archive
// round trips, device slots written over filler bytes and a recorder of panel refreshes.

constexpr int32_t TEST_TARGET = 41;
constexpr int32_t TEST_CHANNEL = 3;
constexpr int32_t TEST_OBJECT = 9;

inline CControlMessage cEdit(int32_t lParameter, int32_t lValue = 0, int32_t lValue2 = 0, int32_t lIndex = 0,
                             int32_t lSubIndex = 0)
{
    CControlMessage cChange;
    cChange.m_lTarget = TEST_TARGET;
    cChange.m_lChannel = TEST_CHANNEL;
    cChange.m_lObject = TEST_OBJECT;
    cChange.m_lParameter = lParameter;
    cChange.m_lIndex = lIndex;
    cChange.m_lSubIndex = lSubIndex;
    cChange.m_lValue = lValue;
    cChange.m_lValue2 = lValue2;
    return cChange;
}

// The nine words of a message, to compare answers whole.
inline std::vector<int32_t> vecWords(const CControlMessage& cMessage)
{
    return {cMessage.m_lTarget,   cMessage.m_lChannel,   cMessage.m_lObject, cMessage.m_lParameter, cMessage.m_lIndex,
            cMessage.m_lSubIndex, cMessage.m_lValueKind, cMessage.m_lValue,  cMessage.m_lValue2};
}

inline bool bIsEmptyAnswer(const CControlMessage& cMessage)
{
    return vecWords(cMessage) == std::vector<int32_t>(9, 0) && cMessage.m_strText.bIsEmpty();
}

inline CControlMessage cAsk(int32_t lParameter, int32_t lIndex = 0)
{
    return cEdit(lParameter, 0, 0, lIndex);
}

// A parameter's value as the block answers it; gains answer in their second value.
inline int32_t lAskedValue(const CProcObj& cBlock, int32_t lParameter)
{
    const CControlMessage cAnswer = cBlock.cGetParameter(cAsk(lParameter));
    return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}

// The three lock answers a block gives for one parameter.
inline void vExpectLockAnswers(const CProcObj& cBlock, int32_t lParameter, bool bEnabled, bool bLocked, bool bReadOnly)
{
    EXPECT_EQ(cBlock.bIsParameterEnabled(cAsk(lParameter)), bEnabled) << "enabled";
    EXPECT_EQ(cBlock.bIsParameterLocked(cAsk(lParameter)), bLocked) << "locked";
    EXPECT_EQ(cBlock.bIsParameterReadOnly(cAsk(lParameter)), bReadOnly) << "read-only";
}

struct ExpectedRecord
{
    int32_t lChannel = TEST_CHANNEL;
    uint32_t ulBlock = TEST_OBJECT;
    uint32_t ulMessageID = 0;
    std::vector<uint8_t> vecPayload;
    bool bWaitForReply = true;
    uint32_t ulTimeout = 30;
};

inline std::vector<uint8_t> vecWire(const CCommsMessage& cMessage)
{
    if (!cMessage.m_pchBuffer)
        return {};
    return {cMessage.m_pchBuffer.get(), cMessage.m_pchBuffer.get() + cMessage.m_ulSize};
}

// The whole record as the unit receives it, plus the queue's sending rules.
inline void vExpectRecord(const std::unique_ptr<CCommsMessage>& pcMessage, const ExpectedRecord& cExpected)
{
    ASSERT_NE(pcMessage, nullptr);
    const ByteVector vecExpected = CByteBuilder()
                                       .cAddInt32(cExpected.lChannel)
                                       .cAddInt32(cExpected.ulBlock)
                                       .cAddInt32(cExpected.ulMessageID)
                                       .cAddInt32(static_cast<int64_t>(cExpected.vecPayload.size()))
                                       .cAddBytes(cExpected.vecPayload);
    EXPECT_EQ(vecWire(*pcMessage), vecExpected);
    EXPECT_EQ(pcMessage->m_bWaitForReply, cExpected.bWaitForReply);
    EXPECT_EQ(pcMessage->m_ulTimeout, cExpected.ulTimeout);
}

// The 20-byte request for the whole block on the test channel and object.
inline void vExpectWholeBlockRequest(const std::unique_ptr<CCommsMessage>& pcMessage)
{
    vExpectRecord(pcMessage,
                  {.ulMessageID = 0xFFFFFFFF, .vecPayload = CByteBuilder().cAddInt32(0), .bWaitForReply = false});
}

// A block's archive record as stored after the archive's own version word.
template <typename T> ByteVector vecStore(T& cBlock)
{
    CXPArchive cArchive;
    cBlock.vSerialise(cArchive);
    return vecStoredRecord(cArchive);
}

// Loads a block from a record behind the archive's version word; answers whether the archive stayed good.
template <typename T> bool bLoad(T& cBlock, const ByteVector& vecRecord)
{
    CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
    cBlock.vSerialise(*cArchive);
    return cArchive->bIsGood();
}

// The block's device slot written over a buffer of filler bytes, so untouched reserved bytes show.
template <typename T> std::vector<uint8_t> vecWriteSlot(const T& cBlock, uint32_t ulBytes, uint8_t ucFiller = 0xEE)
{
    std::vector<uint8_t> vecSlot(ulBytes, ucFiller);
    EXPECT_EQ(cBlock.ulWriteBlock(vecSlot.data(), ulBytes), ulBytes);
    return vecSlot;
}

// Records every panel refresh a block asks for while it lives.
class CRefreshRecorder
{
public:
    CRefreshRecorder()
    {
        CProcObj::vSetPanelRefresh([this](const CControlMessage& cAnswer) { m_vecRefreshes.push_back(cAnswer); });
    }
    ~CRefreshRecorder() { CProcObj::vSetPanelRefresh(nullptr); }
    CRefreshRecorder(const CRefreshRecorder&) = delete;
    CRefreshRecorder& operator=(const CRefreshRecorder&) = delete;

    // Parameter code, kind and value of each refresh, in order.
    struct Seen
    {
        int32_t lParameter;
        int32_t lKind;
        int32_t lValue;
        bool operator==(const Seen&) const = default;
        friend std::ostream& operator<<(std::ostream& cOut, const Seen& cSeen)
        {
            return cOut << "{parameter " << cSeen.lParameter << ", kind " << cSeen.lKind << ", value " << cSeen.lValue
                        << "}";
        }
    };
    std::vector<Seen> vecSeen() const
    {
        std::vector<Seen> vecOut;
        for (const CControlMessage& cAnswer : m_vecRefreshes)
            vecOut.push_back({cAnswer.m_lParameter, cAnswer.m_lValueKind,
                              cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue});
        return vecOut;
    }

    std::vector<CControlMessage> m_vecRefreshes;
};
