/*
 * Checks which controls of a Wux device may be edited, by asking the core three things about one
 * control address: enabled, locked and read-only. A table pairs each address with an optional
 * setup that writes the lock state straight into the device, as PIN restriction flags or as locks
 * on a single block. Each row takes its device from its own cAddWux call. A second test checks the
 * lookup of an input's dynamic-EQ bands.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"

#include <functional>

namespace
{
class CWuxDeviceParameterLocksTest : public CWuxDeviceFixture
{
};
} // namespace

TEST_F(CWuxDeviceParameterLocksTest, AnItemIsEditableAsThePINLockAndItsBlocksLocksAndHidesAllow)
{
    // Builds a setup that puts the device under a PIN in restricted mode with the given flag bits.
    // In the table bit 12 blocks output levels and module gains, 24 output mutes, 2 the input EQ,
    // 8 the compressor, 14 bypass-all and 20 the output limiter. A mute stays enabled when only
    // the level bit is set.
    const auto fnRestrict = [](uint32_t ulFlags)
    {
        // Captured by value because the setup runs later, in the loop, long after fnRestrict has
        // returned.
        return [ulFlags](CWuxDevice& cDevice)
        {
            cDevice.m_cDeviceInfo.usPinCode = 1234;
            cDevice.m_cDeviceInfo.usLockMode = WuxDeviceInfo::LOCK_MODE_RESTRICTED;
            cDevice.m_cDeviceInfo.ulRestrictionFlags = ulFlags;
        };
    };
    // Outputs start at channel 8, so entry 1 belongs to channel 9. In the rows below 0x02 makes
    // the level read-only, 0x10 also reports it locked, and the top bit does both for the whole
    // record, parameter 2.
    const auto fnLevelFlags = [](uint32_t ulFlags)
    { return [ulFlags](CWuxDevice& cDevice) { cDevice.m_acOutputLimits[1].m_cLevel.m_ulLockWord = ulFlags; }; };
    const struct
    {
        const char* pchName;
        std::function<void(CWuxDevice&)> fnSetUp;
        int32_t lChannel, lObject, lParameter, lIndex;
        // The answers depend on the cause: a PIN restriction or an input's lock byte only clears
        // enabled, a level lock also sets read-only, and a hide sets locked too.
        bool bEnabled, bLocked, bReadOnly;
    } acCases[] = {
        {"an output level free", {}, 9, 0, 0, 0, true, false, false},
        {"an output level locked", fnLevelFlags(0x02), 9, 0, 0, 0, false, false, true},
        {"an output level hidden", fnLevelFlags(0x10), 9, 0, 0, 0, false, true, true},
        {"the whole level record", fnLevelFlags(0x80000000), 9, 0, 2, 0, false, true, true},
        {"an output mute beside a locked level", fnLevelFlags(0x02), 9, 0, 1, 0, true, false, false},
        {"an input level by its lock byte",
         [](CWuxDevice& c) { c.m_cProcObjs.m_acInputs[2].m_cGain.vSetLockByte(0x81); }, 2, 0, 0, 0, false, false,
         false},
        {"an output level under the PIN lock", fnRestrict(1u << 12), 9, 0, 0, 0, false, false, false},
        {"an output mute under a level restriction", fnRestrict(1u << 12), 9, 0, 1, 0, true, false, false},
        {"an output mute restricted", fnRestrict(1u << 24), 9, 0, 1, 0, false, false, false},
        {"a restriction without the restricting mode",
         [&](CWuxDevice& c)
         {
             // fnRestrict sets the lock mode itself, so the mode has to be cleared after it. The
             // PIN and the flags stay set and still restrict nothing.
             fnRestrict(1u << 12)(c);
             c.m_cDeviceInfo.usLockMode = 0;
         },
         9, 0, 0, 0, true, false, false},
        {"an input's high-pass", {}, 2, 3, 2, 0, true, false, false},
        {"past an input's high-pass", {}, 2, 3, 2, 1, false, false, false},
        {"an output's low-pass", {}, 9, 3, 2, 1, true, false, false},
        {"past an output's low-pass", {}, 9, 3, 2, 2, false, true, false},
        {"an input's EQ restricted", fnRestrict(1u << 2), 2, 3, 2, 0, false, false, false},
        {"a compressor", {}, 2, 5, 0, 0, true, false, false},
        {"a compressor restricted", fnRestrict(1u << 8), 2, 5, 0, 0, false, false, false},
        {"an output has no compressor", {}, 9, 5, 0, 0, false, false, false},
        {"a dynamic-EQ band", {}, 2, 6, 5, 2, true, false, false},
        {"no fourth dynamic-EQ band", {}, 2, 6, 5, 3, false, false, false},
        {"a meter", {}, 9, 7, 0, 0, true, false, false},
        {"an output's limiter restricted", fnRestrict(1u << 20), 9, 16, 1, 0, false, false, false},
        {"an input has no limiter", {}, 2, 16, 1, 0, false, false, false},
        {"the bypass-all switch", {}, 9, -1, 34, 0, true, false, false},
        {"the bypass-all switch restricted", fnRestrict(1u << 14), 9, -1, 34, 0, false, false, false},
        {"another channel command", {}, 9, -1, 36, 0, false, false, false},
        {"an export band field without a band", {}, 9, 102, 2, -1, false, true, false},
        {"an export band field", {}, 9, 102, 2, 0, true, false, false},
        {"an export level field", {}, 9, 100, 2, 0, true, false, false},
        {"a module's gain", {}, -2, 0, 0, 3, true, false, false},
        {"a module's gain restricted", fnRestrict(1u << 12), -2, 0, 0, 3, false, false, false},
        {"an object no control binds", {}, 9, 4, 0, 0, false, false, false},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        // Rows with {} hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (cCase.fnSetUp)
            cCase.fnSetUp(cDevice);
        // Built like an edit but only passed to the three queries, so its kind and value can stay
        // 0.
        const CControlMessage cQuery =
            cEdit(cDevice, cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex, 0, 0, 0);
        EXPECT_EQ(m_cCore.bIsControlEnabled(cQuery), cCase.bEnabled);
        EXPECT_EQ(m_cCore.bIsControlLocked(cQuery), cCase.bLocked);
        EXPECT_EQ(m_cCore.bIsControlReadOnly(cQuery), cCase.bReadOnly);
    }
}

TEST_F(CWuxDeviceParameterLocksTest, OnlyAnInputsThreeDynamicEQBandsAreFound)
{
    CWuxDevice& cDevice = cAddWux();
    // Comparing addresses proves the live band is returned, not a copy. Bands run from 0 to 2, and
    // channel 9 is an output, so it yields null even for band 0.
    EXPECT_EQ(cDevice.pcGetInputDEQBand(2, 1), &cDevice.m_cProcObjs.m_acInputs[2].m_acDEQ[1]);
    EXPECT_EQ(cDevice.pcGetInputDEQBand(2, 3), nullptr);
    EXPECT_EQ(cDevice.pcGetInputDEQBand(9, 0), nullptr);
}
