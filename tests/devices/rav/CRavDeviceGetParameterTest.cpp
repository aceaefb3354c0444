/*
 * Checks how a CRavDevice answers queries about its parameters: their values, and whether their
 * controls are enabled, locked or read-only. The tests mostly write state straight into the
 * device's members or processing blocks, then send a query through cRead, strRead or bEnabled and
 * compare the answer. Channels 0 to 3 are inputs, 4 to 11 are outputs, and -1 addresses the device
 * itself, with the parameter as the command code. Restriction flags and block locks are separate
 * mechanisms: both can disable a control, but only the block's lock makes it locked.
 */
#include "devices/rav/CRavDevice.h"

#include "devices/CurrentPresetCases.h"
#include "devices/rav/RavDeviceFixture.h"
#include "panels/rav/CRavControlPanel.h"

#include <cstring>

namespace
{
class CRavDeviceGetParameterTest : public CRavDeviceFixture
{
protected:
    // Initialised after the base fixture is built; this is only a reference, so the device must
    // outlive its use here.
    CRavDevice& m_cDevice = cAddRav();

    CControlMessage cRead(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                          int32_t lSubIndex = 0)
    {
        return m_cDevice.cGetParameter(cQuery(m_cDevice, lChannel, lObject, lParameter, lIndex, lSubIndex));
    }
    // Queries channel -1, so for commands that name a channel the object carries that channel's
    // number. A wrong value kind fails the test without stopping it, and the text is still
    // returned.
    CXPString strRead(int32_t lObject, int32_t lParameter, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        const CControlMessage cAnswer = cRead(-1, lObject, lParameter, lIndex, lSubIndex);
        EXPECT_EQ(cAnswer.m_lValueKind, VALUE_STRING);
        return cAnswer.m_strText;
    }
    bool bEnabled(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0)
    {
        return m_cDevice.bIsParameterEnabled(cQuery(m_cDevice, lChannel, lObject, lParameter, lIndex));
    }
    // Fills a zero-based row without selecting it. The name is copied unchecked, so it must fit
    // ucName with its terminator.
    void vStorePreset(uint32_t ulRow, const char* pchName, uint32_t ulRecallFlags)
    {
        m_cDevice.m_abPresetStored[ulRow] = 1;
        std::strcpy(m_cDevice.m_acPresetMemoryInfo[ulRow].ucName, pchName);
        m_cDevice.m_acPresetMemoryInfo[ulRow].ulRecallFlags = ulRecallFlags;
    }
};
} // namespace

TEST_F(CRavDeviceGetParameterTest, MetersReadTheirFloorWhileTheUnitIsOffline)
{
    for (const auto& [lObject, lIndex, lLevel] :
         std::vector<std::tuple<int32_t, int32_t, int32_t>>{{7, 0, -1500}, {8, 0, -300}, {9, 1, -200}, {10, 0, -900}})
    {
        SCOPED_TRACE(lObject);
        CDeviceLock cLock(m_cDevice.m_cMutex);
        // Stores a real level before the offline read, so the floor returned there comes from the
        // offline state and not from missing data.
        m_cDevice.vSetParameter(cEdit(m_cDevice, 6, lObject, 0, lIndex, 0, VALUE_GAIN, 0, lLevel), false, false);
        const CControlMessage cOffline = cRead(6, lObject, 0, lIndex);
        EXPECT_EQ(cOffline.m_lValueKind, VALUE_GAIN);
        EXPECT_EQ(cOffline.m_lChannel, 6);
        EXPECT_EQ(cOffline.m_lObject, lObject);
        // Objects 7 and 10 have a floor of -20000, while 8 and 9 rest at 0.
        EXPECT_EQ(cOffline.m_lValue2, lObject == 7 || lObject == 10 ? -20000 : 0);
        m_cDevice.m_bOnline = true;
        EXPECT_EQ(cRead(6, lObject, 0, lIndex).m_lValue2, lLevel);
        // Back offline, because the next row again expects the floor first.
        m_cDevice.m_bOnline = false;
    }
    // The level meter draws an output limiter's threshold below the top of the model's range.
    EXPECT_EQ(cRead(5, 7, 1).m_lValue2, 0);
    // Channel 5 is the second output, hence limiter 1. A threshold of 1000 reads as -1200, which
    // puts the top of the range at 2200; input channel 2 keeps reading 0.
    m_cDevice.m_cProcObjs.m_acLimiter[1].pcSetParameter(cEdit(m_cDevice, 5, 4, 0, 0, 0, VALUE_GAIN, 0, 1000), false);
    EXPECT_EQ(cRead(5, 7, 1).m_lValue2, -1200);
    EXPECT_EQ(cRead(2, 7, 1).m_lValue2, 0);
    EXPECT_EQ(cRead(2, 7, 1).m_lValueKind, VALUE_GAIN);
}

TEST_F(CRavDeviceGetParameterTest, ChannelCommandsAnswerTheirButtons)
{
    // Only channel 3 is bypassed, so the same command on channel 2 must still read 0.
    m_cDevice.m_abEQBypassActive[3] = 1;
    EXPECT_EQ(cRead(3, -1, 33).m_lValue, 1);
    EXPECT_EQ(cRead(3, -1, 33).m_lValueKind, VALUE_FLAG);
    EXPECT_EQ(cRead(2, -1, 33).m_lValue, 0);
    EXPECT_EQ(cRead(3, -1, 34).m_lValueKind, VALUE_FLAG);
    EXPECT_EQ(cRead(3, -1, 34).m_lValue, 0);
    // An unanswered query shows as a target of 0, here for an unsupported command and then for an
    // unknown object.
    EXPECT_EQ(cRead(3, -1, 35).m_lTarget, 0);
    EXPECT_EQ(cRead(3, 12, 0).m_lTarget, 0);
}

TEST_F(CRavDeviceGetParameterTest, DeviceCommandsAnswerFromTheDeviceAndItsPanel)
{
    // The cast is unchecked and relies on this device's panel being a CRavControlPanel.
    auto& cPanel = static_cast<CRavControlPanel&>(*m_cDevice.pcGetControlPanel());
    EXPECT_EQ(cRead(-1, 0, 0).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 0, 8).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 0, 9).m_lValue, 0);
    // The page commands follow the panel: code 0 falls from 1 to 0 and code 2 now reads 1. Code 8
    // also changes with the page.
    cPanel.vSetPage(2);
    EXPECT_EQ(cRead(-1, 0, 0).m_lValue, 0);
    EXPECT_EQ(cRead(-1, 0, 2).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 0, 2).m_lChannel, -1);
    EXPECT_EQ(cRead(-1, 0, 8).m_lValue, 0);

    EXPECT_EQ(strRead(0, 7), "Device 1");
    EXPECT_EQ(strRead(5, 20), "Output 2");
    // Channel 12 is one past the last output, so its name is empty.
    EXPECT_EQ(strRead(12, 20), "");

    // Input A linked with input B: both name the pair, and the selected channel (A) counts as linked with B.
    m_cDevice.m_cMemoryInfo.ucLinkMasks[0] = 0b0011;
    // Both entries hold the mask of the whole pair, bits 0 and 1, so either channel can be asked.
    m_cDevice.m_cMemoryInfo.ucLinkMasks[1] = 0b0011;
    EXPECT_EQ(strRead(0, 29), "Input A \\ Input B");
    EXPECT_EQ(strRead(1, 29), "Input A \\ Input B");
    EXPECT_EQ(strRead(4, 29), "Output 1");
    EXPECT_EQ(cRead(-1, 1, 6).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 2, 6).m_lValue, 0);
    EXPECT_EQ(cRead(-1, 4, 6).m_lValue, 0);

    EXPECT_EQ(strRead(0, 22), "Routing Mode : Mix Matrix");
    m_cDevice.m_cMemoryInfo.ucRoutingMode = 7;
    EXPECT_EQ(strRead(0, 22), "Routing Mode : 2x2 Crossover + 2 Aux");
    // A mode byte without a name gives empty text.
    m_cDevice.m_cMemoryInfo.ucRoutingMode = 9;
    EXPECT_EQ(strRead(0, 22), "");

    // With only bit 2 set, index 2 reads 1 and index 1 reads 0. Index 40 lies far outside the byte
    // and must read 0 as well.
    m_cDevice.m_cDeviceInfo.ucAESSetup = 0b0100;
    EXPECT_EQ(cRead(-1, 0, 26, 2).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 0, 26, 1).m_lValue, 0);
    EXPECT_EQ(cRead(-1, 0, 26, 40).m_lValue, 0);
    EXPECT_EQ(cRead(-1, 0, 26).m_lValueKind, VALUE_MULTIPLE);

    m_cDevice.m_bShowGlobalEQ = true;
    EXPECT_EQ(cRead(-1, 0, 32).m_lValue, 1);
    for (int32_t lCode : {10, 34})
    {
        EXPECT_EQ(cRead(-1, 0, lCode).m_lValueKind, VALUE_FLAG);
        EXPECT_EQ(cRead(-1, 0, lCode).m_lValue, 0);
    }
    // None of these codes has a value to read; the streamed code identifies the one that fails.
    for (int32_t lCode : {11, 12, 13, 14, 15, 16, 19, 21, 23, 24, 25, 27, 28, 31, 99})
        EXPECT_EQ(cRead(-1, 0, lCode).m_lTarget, 0) << lCode;
}

TEST_F(CRavDeviceGetParameterTest, PresetRowsShowTheirNamesFlagsAndTheCurrentPreset)
{
    // Row 2 is stored and row 3 is not, which gives each query below a filled and an empty case.
    vStorePreset(2, "Evening", 0b00101);
    EXPECT_EQ(strRead(0, 17, 2), "Evening");
    EXPECT_EQ(strRead(0, 17, 3), "--");
    EXPECT_EQ(cRead(-1, 0, 17, 2, 1).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 0, 17, 3, 1).m_lValue, 0);
    EXPECT_EQ(cRead(-1, 0, 17, 31).m_lValue, 0);
    m_cDevice.m_ulSelectedPreset = 2;
    // Index 30 is not a row here: it answers with the number of the selected preset.
    const CControlMessage cSelection = cRead(-1, 0, 17, 30);
    EXPECT_EQ(cSelection.m_lValueKind, VALUE_MULTIPLE);
    EXPECT_EQ(cSelection.m_lValue, 2);

    // Types 0 to 3 are ticked when their bit is clear; type 4 is its bit.
    const std::vector<int32_t> vecExpected = {0, 1, 0, 1, 0, 0};
    // Flags 0b00101 have bits 0 and 2 set, so types 0 and 2 read 0 while 1 and 3 read 1. Bit 4 is
    // clear, so type 4 reads 0, and type 5 has no tick. The unstored row 3 reads 0 throughout,
    // although its clear flags would otherwise tick types 0 to 3.
    for (int32_t lType = 0; lType < 6; ++lType)
    {
        EXPECT_EQ(cRead(-1, 0, 18, 2, lType).m_lValue, vecExpected[static_cast<size_t>(lType)]) << lType;
        EXPECT_EQ(cRead(-1, 0, 18, 3, lType).m_lValue, 0) << lType;
    }
    // 0x10 is bit 4 alone, which ticks type 4.
    m_cDevice.m_acPresetMemoryInfo[2].ulRecallFlags = 0x10;
    EXPECT_EQ(cRead(-1, 0, 18, 2, 4).m_lValue, 1);
    EXPECT_EQ(cRead(-1, 0, 18, 40, 0).m_lValue, 0);

    // Rows count from zero, so row 4 is the fifth preset and row 99 the hundredth.
    std::strcpy(m_cDevice.m_acPresetMemoryInfo[4].ucName, "Fifth");
    std::strcpy(m_cDevice.m_acPresetMemoryInfo[99].ucName, "Last");
    // The lambda queries the device anew on each call, so the helper gets the text as it stands at
    // that moment.
    vExpectCurrentPresetsFromByte(m_cDevice, [&] { return strRead(0, 30).strGetString(); });
}

TEST_F(CRavDeviceGetParameterTest, EditFlagsDisableTheirControlsAndViewFlagsLeaveThemToThePanel)
{
    EXPECT_TRUE(bEnabled(4, 0, 0));
    // Bit 12 covers parameter 0 of an output's object 0; its parameter 1 and the same control on
    // an input stay enabled.
    vRestrict(m_cDevice, 1u << 12);
    EXPECT_FALSE(bEnabled(4, 0, 0));
    EXPECT_TRUE(bEnabled(4, 0, 1));
    EXPECT_TRUE(bEnabled(0, 0, 0));

    // The view flag alone leaves the control enabled, though the edit is still refused.
    vRestrict(m_cDevice, 1u << 13);
    // This also needs vRestrict to replace the earlier flags, since a leftover bit 12 would still
    // disable the control.
    EXPECT_TRUE(bEnabled(4, 0, 0));
    {
        CDeviceLock cLock(m_cDevice.m_cMutex);
        m_cDevice.vSetParameter(cEdit(m_cDevice, 4, 0, 0, 0, 0, VALUE_GAIN, 0, -100), true, false);
    }
    // The attempted -100 left no trace: the gain still reads 0.
    EXPECT_EQ(cRead(4, 0, 0).m_lValue2, 0);

    struct EnableCase
    {
        int32_t lChannel, lObject, lParameter, lIndex;
        uint32_t ulBit;
    };
    // Where an object appears for both sides, the output's bit is 12 above the input's: object 3
    // uses 2 and 14, object 6 uses 4 and 16. The last two rows send commands 33 and 34 to the
    // device, with the index naming the channel that decides the bit.
    for (const EnableCase& cCase : std::vector<EnableCase>{{0, 0, 1, 0, 0},
                                                           {1, 0, 2, 0, 22},
                                                           {5, 0, 1, 0, 24},
                                                           {5, 0, 2, 0, 23},
                                                           {6, 1, 0, 0, 10},
                                                           {2, 2, 0, 0, 6},
                                                           {7, 2, 0, 0, 18},
                                                           {2, 3, 1, 0, 2},
                                                           {7, 3, 1, 0, 14},
                                                           {8, 4, 0, 0, 20},
                                                           {3, 5, 0, 0, 8},
                                                           {3, 6, 1, 0, 4},
                                                           {9, 6, 1, 1, 16},
                                                           {1, -1, 33, 0, 2},
                                                           {9, -1, 34, 0, 14},
                                                           {-1, 0, 33, 2, 2},
                                                           {-1, 0, 34, 9, 14}})
    {
        SCOPED_TRACE(testing::Message() << cCase.lChannel << "/" << cCase.lObject << "/" << cCase.lParameter);
        // Sets every flag except the control's own, then only that one, which proves that no other
        // bit affects it. For bit 0 the first mask is 0xFFFFFFFE.
        vRestrict(m_cDevice, ~(1u << cCase.ulBit));
        EXPECT_TRUE(bEnabled(cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex));
        vRestrict(m_cDevice, 1u << cCase.ulBit);
        EXPECT_FALSE(bEnabled(cCase.lChannel, cCase.lObject, cCase.lParameter, cCase.lIndex));
    }
    // Other device commands are always enabled; other channel commands and unknown objects never.
    EXPECT_TRUE(bEnabled(-1, 0, 3));
    EXPECT_FALSE(bEnabled(0, -1, 35));
    EXPECT_FALSE(bEnabled(0, 11, 0));
    EXPECT_FALSE(bEnabled(13, 0, 0));
}

TEST_F(CRavDeviceGetParameterTest, LocksComeFromTheBlocksAlone)
{
    // An output EQ band locked by its lock byte: frequency (0x02) locked, gain not.
    CControlMessage cLock = cEdit(m_cDevice, 6, 3, 6, 2, 0, VALUE_INTEGER, 0x02);
    // Writes the lock byte directly to the block; channel 6 is the third output, hence index 2.
    // Parameter 2 is the frequency and parameter 1 the gain.
    m_cDevice.m_cProcObjs.m_acOutputEQ[2][2].pcSetParameter(cLock, false);
    const CControlMessage cFrequency = cQuery(m_cDevice, 6, 3, 2, 2);
    EXPECT_TRUE(m_cDevice.bIsParameterLocked(cFrequency));
    EXPECT_TRUE(m_cDevice.bIsParameterReadOnly(cFrequency));
    // A locked parameter is also disabled, even with no restriction set.
    EXPECT_FALSE(m_cDevice.bIsParameterEnabled(cFrequency));
    EXPECT_FALSE(m_cDevice.bIsParameterLocked(cQuery(m_cDevice, 6, 3, 1, 2)));
    // Restrictions do not lock anything, and commands are never locked.
    vRestrict(m_cDevice, 0xFFFFFFFF);
    EXPECT_FALSE(m_cDevice.bIsParameterLocked(cQuery(m_cDevice, 0, 0, 0)));
    EXPECT_FALSE(m_cDevice.bIsParameterReadOnly(cQuery(m_cDevice, 0, 0, 0)));
    EXPECT_FALSE(m_cDevice.bIsParameterLocked(cQuery(m_cDevice, -1, 0, 3)));
    EXPECT_FALSE(m_cDevice.bIsParameterReadOnly(cQuery(m_cDevice, 6, -1, 33)));
    // Channel 12 has no block to ask, so the answer is simply not locked.
    EXPECT_FALSE(m_cDevice.bIsParameterLocked(cQuery(m_cDevice, 12, 3, 2, 2)));
}

TEST_F(CRavDeviceGetParameterTest, FilterAndDynamicBandLookupsStayWithinTheirTables)
{
    // Objects 8 and 9 lead to an output's high-pass and low-pass filters, indexed by channel minus
    // 4, so channel 11 reaches entry 7. Anything outside the tables gives a null pointer, which
    // callers must check.
    EXPECT_EQ(m_cDevice.pcGetFilterObj(0, 6), &m_cDevice.m_cProcObjs.m_acInputFilter[0]);
    EXPECT_EQ(m_cDevice.pcGetFilterObj(0, 7), nullptr);
    EXPECT_EQ(m_cDevice.pcGetFilterObj(4, 8), &m_cDevice.m_cProcObjs.m_acHighPass[0]);
    EXPECT_EQ(m_cDevice.pcGetFilterObj(11, 9), &m_cDevice.m_cProcObjs.m_acLowPass[7]);
    EXPECT_EQ(m_cDevice.pcGetFilterObj(11, 10), nullptr);
    EXPECT_EQ(m_cDevice.pcGetFilterObj(12, 0), nullptr);
    // Dynamic bands are indexed by the channel itself, with no offset for outputs, and band 2 is
    // already past the end.
    EXPECT_EQ(m_cDevice.pcGetDEQBand(5, 1), &m_cDevice.m_cProcObjs.m_acDEQ[5][1]);
    EXPECT_EQ(m_cDevice.pcGetDEQBand(5, 2), nullptr);
    EXPECT_EQ(m_cDevice.pcGetDEQBand(12, 0), nullptr);
}
