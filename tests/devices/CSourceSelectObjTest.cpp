/*
 * Checks an object that holds a 32-bit source under parameter 0 and a one-byte mode under
 * parameter 1. Edits change the stored pair and, when the flag is true, return a record that
 * carries both values. The same pair then goes through the slot and the archive, each with its own
 * layout and its own handling of input it can't use.
 */
#include "devices/CSourceSelectObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

TEST(CSourceSelectObj, ModeOffAlsoDeselectsTheSource)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 6), false);
    cSelect.pcSetParameter(cEdit(0, 5), false);
    // Mode 0 resets the source from 5 to 0 before the record is built, so the payload already
    // carries both zeros behind the index 2.
    vExpectRecord(cSelect.pcSetParameter(cEdit(1, 0, 0, 2), true),
                  {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(2).cAddInt32(0).cAddByte(0)});
    EXPECT_EQ(cSelect.cGetParameter(cAsk(0)).m_lValue, 0);
}

TEST(CSourceSelectObj, EveryEditSendsRecordZeroWithTheIndex)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 3), false);
    vExpectRecord(cSelect.pcSetParameter(cEdit(0, 7, 0, 4), true),
                  {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(4).cAddInt32(7).cAddByte(3)});
    // The mode is kept as one byte, so 0x102 is cut to 2, while the source 7 from the edit before
    // is sent along.
    vExpectRecord(cSelect.pcSetParameter(cEdit(1, 0x102, 0, 1), true),
                  {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(1).cAddInt32(7).cAddByte(2)});
    // An unknown parameter changes nothing, yet a record with the current pair still goes out.
    vExpectRecord(cSelect.pcSetParameter(cEdit(9, 1, 0, 1), true),
                  {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(1).cAddInt32(7).cAddByte(2)});
    EXPECT_EQ(cSelect.pcSetParameter(cEdit(0, 1), false), nullptr);
    vExpectWholeBlockRequest(cSelect.pcSetParameter(cEdit(-1), true));
}

TEST(CSourceSelectObj, AnswersAndLocks)
{
    CSourceSelectObj cSelect;
    // The source can be edited only while a mode is set, and a new object starts with mode 0.
    EXPECT_FALSE(cSelect.bIsParameterEnabled(cAsk(0)));
    EXPECT_TRUE(cSelect.bIsParameterEnabled(cAsk(1)));
    cSelect.pcSetParameter(cEdit(1, 6), false);
    cSelect.pcSetParameter(cEdit(0, -3), false);
    EXPECT_TRUE(cSelect.bIsParameterEnabled(cAsk(0)));
    EXPECT_FALSE(cSelect.bIsParameterLocked(cAsk(0)));
    EXPECT_FALSE(cSelect.bIsParameterReadOnly(cAsk(1)));
    EXPECT_EQ(cSelect.cGetParameter(cAsk(0)).m_lValueKind, 5);
    EXPECT_EQ(cSelect.cGetParameter(cAsk(0)).m_lValue, -3);
    EXPECT_EQ(cSelect.cGetParameter(cAsk(1)).m_lValue, 6);
    EXPECT_TRUE(bIsEmptyAnswer(cSelect.cGetParameter(cAsk(2))));
    EXPECT_FALSE(cSelect.bIsValid());
}

TEST(CSourceSelectObj, SlotPacksUnpacksAndRefusesAShortBuffer)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 2), false);
    cSelect.pcSetParameter(cEdit(0, 11), false);
    // The slot is 8 bytes: the source in four, the mode in one, and three more that stay 0xEE
    // whatever the object holds.
    const std::vector<uint8_t> vecSlot = CByteBuilder().cAddInt32(11).cAddByte(2).cAddRepeated(3, 0xEE);
    EXPECT_EQ(vecWriteSlot(cSelect, 8), vecSlot);

    CSourceSelectObj cRead;
    EXPECT_EQ(cRead.ulReadBlock(vecSlot.data(), 8), 8u);
    EXPECT_EQ(vecWriteSlot(cRead, 8), vecSlot);
    // Seven bytes are one short of a slot: the read takes none and leaves 11 and 2 in place.
    EXPECT_EQ(
        cRead.ulReadBlock(CByteBuilder().cAddInt32(1).cAddByte(1).cAddByte(0).cAddByte(0).vecGetBytes().data(), 7), 0u);
    EXPECT_EQ(vecWriteSlot(cRead, 8), vecSlot);
    cRead.vSetDefaults();
    EXPECT_EQ(vecWriteSlot(cRead, 8), CByteBuilder().cAddInt32(0).cAddByte(0).cAddRepeated(3, 0xEE).vecGetBytes());
}

TEST(CSourceSelectObj, ArchiveRecord)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 6), false);
    cSelect.pcSetParameter(cEdit(0, 4), false);
    const std::vector<uint8_t> vecRecord = CByteBuilder().cAddInt32(1).cAddInt32(4).cAddByte(6);
    EXPECT_EQ(vecStore(cSelect), vecRecord);
    CSourceSelectObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
    // This record ends before the mode byte, so loading fails, and the check at the end shows that
    // its source 9 was not kept.
    EXPECT_FALSE(bLoad(cLoaded, CByteBuilder().cAddInt32(1).cAddInt32(9)));
    // A leading number of 3 instead of 1 still loads with success, but the values behind it are
    // not taken over.
    EXPECT_TRUE(bLoad(cLoaded, CByteBuilder().cAddInt32(3).cAddInt32(9).cAddByte(1)));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
}
