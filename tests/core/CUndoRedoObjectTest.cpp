/*
 * Checks what an undo step gives up on release: a removal step owns its device and destroys it, an
 * added step merely forgets it, and a parameter step drops its items.
 */
#include "core/CUndoRedoObject.h"

#include "support/CTestDevice.h"

#include <gtest/gtest.h>

TEST(CUndoRedoObject, ReleaseDestroysTheDeviceOfARemovalStepOnly)
{
    // Declared before the device, whose callback still counts here when the device leaves scope.
    int iDestroyed = 0;
    CTestDevice cInDocument(nullptr, 1, [&] { ++iDestroyed; });
    CUndoRedoObject cAdded(CUndoRedoObject::TYPE_DEVICE_ADDED, &cInDocument);
    cAdded.vRelease();
    EXPECT_EQ(iDestroyed, 0);
    EXPECT_EQ(cAdded.m_pcDevice, nullptr);

    CUndoRedoObject cRemoved(CUndoRedoObject::TYPE_DEVICE_REMOVED, new CTestDevice(nullptr, 2, [&] { ++iDestroyed; }));
    cRemoved.vRelease();
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(cRemoved.m_pcDevice, nullptr);
}

TEST(CUndoRedoObject, ReleaseEmptiesTheItemsOfAParameterStep)
{
    CControlMessage cItem;
    cItem.m_lValue = 42;
    CUndoRedoObject cStep(CUndoRedoObject::TYPE_PARAMETERS, cItem);
    ASSERT_EQ(cStep.m_cItems.size(), 1u);
    EXPECT_EQ(cStep.m_cItems[0].m_lValue, 42);
    cStep.vRelease();
    EXPECT_TRUE(cStep.m_cItems.empty());
}
