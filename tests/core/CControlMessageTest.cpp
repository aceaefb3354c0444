/*
 * Checks that turning a control message into a text answer overwrites its binding, kind and
 * numeric values together.
 */
#include "core/CControlMessage.h"

#include <gtest/gtest.h>

TEST(CControlMessage, TextAnswerTakesTheBindingKindSixAndZeroValues)
{
    CControlMessage cMessage;
    // Starts as a gain with nonzero values, so the zeros expected below can only come from
    // vSetText.
    cMessage.m_lValueKind = VALUE_GAIN;
    cMessage.m_lValue = 4;
    cMessage.m_lValue2 = -600;
    // All six numbers differ, so two swapped fields would fail.
    cMessage.vSetText(CControlBinding(12, -1, 0, 83, 3, 1), "Lobby");
    EXPECT_EQ(cMessage.m_lTarget, 12);
    EXPECT_EQ(cMessage.m_lChannel, -1);
    EXPECT_EQ(cMessage.m_lObject, 0);
    EXPECT_EQ(cMessage.m_lParameter, 83);
    EXPECT_EQ(cMessage.m_lIndex, 3);
    EXPECT_EQ(cMessage.m_lSubIndex, 1);
    EXPECT_EQ(cMessage.m_lValueKind, VALUE_STRING);
    EXPECT_EQ(cMessage.m_lValue, 0);
    EXPECT_EQ(cMessage.m_lValue2, 0);
    EXPECT_EQ(cMessage.m_strText, "Lobby");
}
