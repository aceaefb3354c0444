#include "devices/CSourceSelectObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

TEST(CSourceSelectObj, ModeOffAlsoDeselectsTheSource)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 6), false);
    cSelect.pcSetParameter(cEdit(0, 5), false);
    vExpectRecord(cSelect.pcSetParameter(cEdit(1, 0, 0, 2), true),
                  {.ulMessageID = 0, .vecPayload = CBytes().u32(2).i32(0).u8(0)});
    EXPECT_EQ(cSelect.cGetParameter(cAsk(0)).m_lValue, 0);
}

TEST(CSourceSelectObj, EveryEditSendsRecordZeroWithTheIndex)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 3), false);
    vExpectRecord(cSelect.pcSetParameter(cEdit(0, 7, 0, 4), true),
                  {.ulMessageID = 0, .vecPayload = CBytes().u32(4).i32(7).u8(3)});
    vExpectRecord(cSelect.pcSetParameter(cEdit(1, 0x102, 0, 1), true),
                  {.ulMessageID = 0, .vecPayload = CBytes().u32(1).i32(7).u8(2)});
    vExpectRecord(cSelect.pcSetParameter(cEdit(9, 1, 0, 1), true),
                  {.ulMessageID = 0, .vecPayload = CBytes().u32(1).i32(7).u8(2)});
    EXPECT_EQ(cSelect.pcSetParameter(cEdit(0, 1), false), nullptr);
    vExpectWholeBlockRequest(cSelect.pcSetParameter(cEdit(-1), true));
}

TEST(CSourceSelectObj, AnswersAndLocks)
{
    CSourceSelectObj cSelect;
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
    const std::vector<uint8_t> vecSlot = CBytes().i32(11).u8(2).fill(3, 0xEE);
    EXPECT_EQ(vecWriteSlot(cSelect, 8), vecSlot);

    CSourceSelectObj cRead;
    EXPECT_EQ(cRead.ulReadBlock(vecSlot.data(), 8), 8u);
    EXPECT_EQ(vecWriteSlot(cRead, 8), vecSlot);
    EXPECT_EQ(cRead.ulReadBlock(CBytes().i32(1).u8(1).u8(0).u8(0).vec().data(), 7), 0u);
    EXPECT_EQ(vecWriteSlot(cRead, 8), vecSlot);
    cRead.vSetDefaults();
    EXPECT_EQ(vecWriteSlot(cRead, 8), CBytes().i32(0).u8(0).fill(3, 0xEE).vec());
}

TEST(CSourceSelectObj, ArchiveRecord)
{
    CSourceSelectObj cSelect;
    cSelect.pcSetParameter(cEdit(1, 6), false);
    cSelect.pcSetParameter(cEdit(0, 4), false);
    const std::vector<uint8_t> vecRecord = CBytes().u32(1).i32(4).u8(6);
    EXPECT_EQ(vecStore(cSelect), vecRecord);
    CSourceSelectObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
    EXPECT_FALSE(bLoad(cLoaded, CBytes().u32(1).i32(9)));
    EXPECT_TRUE(bLoad(cLoaded, CBytes().u32(3).i32(9).u8(1)));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
}
