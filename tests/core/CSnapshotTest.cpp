#include "core/CSnapshot.h"

#include <gtest/gtest.h>

TEST(CSnapshot, StartsEmptyWithItsNameAndANewRandomGUID)
{
    const CSnapshot cFirst("Evening"), cSecond("Evening");
    EXPECT_EQ(cFirst.m_strName, "Evening");
    EXPECT_TRUE(cFirst.m_cEntries.empty());
    EXPECT_NE(cFirst.m_cGUID, cSecond.m_cGUID);
    // A version-4 UUID: the version nibble is 4 and the variant bits are 10.
    EXPECT_EQ(cFirst.m_cGUID[6] >> 4, 4);
    EXPECT_EQ(cFirst.m_cGUID[8] >> 6, 2);
}
