/*
 * Checks an object that keeps a single level, stores edits to it without building a record, and
 * neither reads nor writes bytes of a slot.
 */
#include "devices/CMeterObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

TEST(CMeterObj, StoresTheLevelAndNeverBuildsARecordForIt)
{
    CMeterObj cMeter;
    EXPECT_EQ(cMeter.pcSetParameter(cEdit(0, 0, -4200), true), nullptr);
    const CControlMessage cAnswer = cMeter.cGetParameter(cAsk(0));
    EXPECT_EQ(cAnswer.m_lValueKind, 1);
    EXPECT_EQ(cAnswer.m_lValue2, -4200);
    EXPECT_TRUE(bIsEmptyAnswer(cMeter.cGetParameter(cAsk(1))));
    // Parameter 1 is unknown here, so its value of 5 is dropped and the level stays at -4200.
    EXPECT_EQ(cMeter.pcSetParameter(cEdit(1, 0, 5), true), nullptr);
    EXPECT_EQ(cMeter.cGetParameter(cAsk(0)).m_lValue2, -4200);
    cMeter.vSetDefaults();
    EXPECT_EQ(cMeter.cGetParameter(cAsk(0)).m_lValue2, 0);
}

TEST(CMeterObj, AnswersTheWholeBlockRequestAndHasNoSlot)
{
    CMeterObj cMeter;
    // Parameter -1 asks for the whole block and gets its request even with the flag false.
    vExpectWholeBlockRequest(cMeter.pcSetParameter(cEdit(-1), false));
    uint8_t aucSlot[4] = {1, 2, 3, 4};
    EXPECT_EQ(cMeter.ulReadBlock(aucSlot, 4), 0u);
    EXPECT_EQ(cMeter.ulWriteBlock(aucSlot, 4), 0u);
    EXPECT_TRUE(cMeter.bIsValid());
    EXPECT_TRUE(cMeter.bIsParameterEnabled(cAsk(0)));
    EXPECT_FALSE(cMeter.bIsParameterLocked(cAsk(0)));
    EXPECT_FALSE(cMeter.bIsParameterReadOnly(cAsk(0)));
}
