/*
 * Checks the lists of presets, gains and mutes that a Rav device offers as wall panel targets, and
 * the texts that describe those targets and the device itself. The helpers build expected lists as
 * tuples of kind, channel and source, and vecPoints reduces the device's targets to the same form,
 * so order and content are compared in one step. The tests take their devices from cNamedRav, set
 * the fields a case needs directly and then call the getters. The core is not taken online here.
 */
#include "RavDeviceFixture.h"

#include "devices/wallpanels/WallPanelTargets.h"

#include <cstring>
#include <tuple>

namespace
{
const MACAddress MAC{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0xFF};

// Kind, channel and source of each target, in list order.
template <typename T> std::vector<std::tuple<int32_t, int32_t, int32_t>> vecPoints(const std::vector<T>& vTargets)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t>> vecResult;
    for (const T& cTarget : vTargets)
        vecResult.emplace_back(cTarget.m_lObjectCode, cTarget.m_lChannel, cTarget.m_lIndex);
    return vecResult;
}

// Kind 0 stands for a whole channel, whose source stays 0. Both ends are included: 4 to 9 gives
// the six outputs of the smaller unit.
std::vector<std::tuple<int32_t, int32_t, int32_t>> vecChannels(int32_t lFirst, int32_t lLast)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t>> vecResult;
    for (int32_t lChannel = lFirst; lChannel <= lLast; ++lChannel)
        vecResult.emplace_back(0, lChannel, 0);
    return vecResult;
}

// Kind 1 stands for a crosspoint. Outputs are numbered after the four inputs, and all sources of
// one output come before the next output: six outputs give 24 entries, from (1, 4, 0) and (1, 4,
// 1) to (1, 9, 3).
std::vector<std::tuple<int32_t, int32_t, int32_t>> vecCrosspoints(int32_t lOutputs)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t>> vecResult;
    for (int32_t lOutput = 4; lOutput < 4 + lOutputs; ++lOutput)
        for (int32_t lInput = 0; lInput < 4; ++lInput)
            vecResult.emplace_back(1, lOutput, lInput);
    return vecResult;
}

template <typename T> std::vector<T> vecJoined(std::vector<T> vecFirst, const std::vector<T>& vecSecond)
{
    vecFirst.insert(vecFirst.end(), vecSecond.begin(), vecSecond.end());
    return vecFirst;
}
} // namespace

class CRavDeviceWallPanelTargetsTest : public CRavDeviceFixture
{
protected:
    // Each call adds another device to the fixture's core, which takes ownership. Names count from
    // 0 and are written for all MAX_CHANNELS whatever the type, so Ch0 is the first input and Ch4
    // the first output.
    CRavDevice& cNamedRav(uint32_t ulType)
    {
        CRavDevice& cDevice = cAddRav(ulType);
        cDevice.m_strName = "Stage";
        cDevice.m_cMACAddress = MAC;
        for (uint32_t ulChannel = 0; ulChannel < CRavDevice::MAX_CHANNELS; ++ulChannel)
            std::snprintf(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel], RavDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                          "Ch%u", ulChannel);
        return cDevice;
    }
};

TEST_F(CRavDeviceWallPanelTargetsTest, StoredPresetsAreListedInRowOrderAndAppendedEachTime)
{
    CRavDevice& cDevice = cNamedRav(RAV_6_OUTPUTS);
    // Row 5 is marked before row 0, so a list in order of marking would not pass for one in row
    // order.
    cDevice.m_abPresetStored[5] = 1;
    cDevice.m_abPresetStored[0] = 1;
    std::vector<CPresetTarget> vTargets;
    cDevice.vGetPresetList(vTargets);
    // The second call gets a list that already holds two targets and has to keep them: 0, 5
    // becomes 0, 5, 0, 5.
    cDevice.vGetPresetList(vTargets);
    ASSERT_EQ(vTargets.size(), 4u);
    const uint32_t aulRows[] = {0, 5, 0, 5};
    for (size_t i = 0; i < vTargets.size(); ++i)
    {
        EXPECT_EQ(vTargets[i].m_ulPreset, aulRows[i]);
        EXPECT_EQ(vTargets[i].m_cMAC, MAC);
        EXPECT_EQ(vTargets[i].m_ulDeviceID, cDevice.m_ulDeviceID);
    }
}

TEST_F(CRavDeviceWallPanelTargetsTest, GainSelectionsAndTheMuteListCoverChannelsThenCrosspoints)
{
    struct CCase
    {
        uint32_t ulType;
        uint32_t ulSelection;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> vecExpected;
    };
    // Selection 0 takes everything, 1 the output channels, 2 the crosspoints, 3 the input
    // channels, and 4 matches nothing. For selection 0, six outputs give 10 channels and 24
    // crosspoints, eight outputs 12 and 32.
    const std::vector<CCase> CASES{
        {RAV_6_OUTPUTS, 0, vecJoined(vecChannels(0, 9), vecCrosspoints(6))},
        {RAV_6_OUTPUTS, 1, vecChannels(4, 9)},
        {RAV_6_OUTPUTS, 2, vecCrosspoints(6)},
        {RAV_6_OUTPUTS, 3, vecChannels(0, 3)},
        {RAV_6_OUTPUTS, 4, {}},
        {RAV_8_OUTPUTS, 0, vecJoined(vecChannels(0, 11), vecCrosspoints(8))},
    };
    for (const CCase& cCase : CASES)
    {
        SCOPED_TRACE(testing::Message() << cCase.ulType << " selection " << cCase.ulSelection);
        CRavDevice& cDevice = cNamedRav(cCase.ulType);
        // The list starts with one placeholder, which is erased after the call. If the getter
        // replaced the list instead of appending, the erase would take a real target and the
        // comparison would fail.
        std::vector<CGainTarget> vGains{CGainTarget{}};
        cDevice.vGetGainList(vGains, cCase.ulSelection);
        vGains.erase(vGains.begin());
        EXPECT_EQ(vecPoints(vGains), cCase.vecExpected);
        for (const CGainTarget& cTarget : vGains)
        {
            EXPECT_EQ(cTarget.m_cMAC, MAC);
            EXPECT_EQ(cTarget.m_lTypeCode, static_cast<int32_t>(cCase.ulType));
            EXPECT_EQ(cTarget.m_lState, 0);
            EXPECT_EQ(cTarget.m_lDeviceID, static_cast<int32_t>(cDevice.m_ulDeviceID));
        }
        // The mute list takes no selection, so it is compared once per device type, with the full
        // gain list's points.
        if (cCase.ulSelection == 0)
        {
            std::vector<CMuteTarget> vMutes;
            cDevice.vGetMuteList(vMutes);
            EXPECT_EQ(vecPoints(vMutes), cCase.vecExpected);
            ASSERT_FALSE(vMutes.empty());
            EXPECT_EQ(vMutes.back().m_cMAC, MAC);
            EXPECT_EQ(vMutes.back().m_lTypeCode, static_cast<int32_t>(cCase.ulType));
            EXPECT_EQ(vMutes.back().m_lDeviceID, static_cast<int32_t>(cDevice.m_ulDeviceID));
        }
    }
}

TEST_F(CRavDeviceWallPanelTargetsTest, TargetsAreDescribedByDeviceChannelAndPresetNames)
{
    CRavDevice& cDevice = cNamedRav(RAV_8_OUTPUTS);
    cDevice.m_abPresetStored[3] = 1;
    // The name fills its field with no terminating zero, so the description has to stop at
    // NAME_BYTES by itself.
    std::memset(cDevice.m_acPresetMemoryInfo[3].ucName, 'P', RavDeviceMemoryInfo::NAME_BYTES);
    // Row 7 has a name but is not marked as stored; the mark decides, so this name must not show
    // up.
    std::strcpy(cDevice.m_acPresetMemoryInfo[7].ucName, "Stale");
    const std::string strLongName(RavDeviceMemoryInfo::NAME_BYTES, 'P');
    struct CCase
    {
        const char* pchName;
        std::function<CXPString()> fnText;
        std::string strExpected;
    };
    // The gain and mute calls take channel, source and kind, an order unlike the tuples above: (6,
    // 2, 1) is the crosspoint from Ch2 to Ch6. A channel or source out of range gives an empty
    // name, not an invalid text.
    const std::vector<CCase> CASES{
        {"stored preset, name filling its field", [&] { return cDevice.strGetPresetDescription(3); },
         "Stage - " + strLongName},
        {"empty row", [&] { return cDevice.strGetPresetDescription(7); }, "Stage - Invalid Preset"},
        {"row beyond the device", [&] { return cDevice.strGetPresetDescription(100); }, "Stage - Invalid Preset"},
        {"channel gain", [&] { return cDevice.strGetGainDescription(5, 0, 0); }, "Stage - Ch5"},
        {"crosspoint gain", [&] { return cDevice.strGetGainDescription(6, 2, 1); },
         "Stage - Ch6 - Matrix Gain from Ch2"},
        {"other gain kind", [&] { return cDevice.strGetGainDescription(6, 2, 12); }, "Stage - Invalid Gain"},
        {"channel mute", [&] { return cDevice.strGetMuteDescription(0, 0, 0); }, "Stage - Ch0"},
        {"crosspoint mute", [&] { return cDevice.strGetMuteDescription(11, 3, 1); },
         "Stage - Ch11 - Matrix Mute from Ch3"},
        {"other mute kind", [&] { return cDevice.strGetMuteDescription(11, 3, 2); }, "Stage - Invalid Mute"},
        {"channel beyond the device", [&] { return cDevice.strGetGainDescription(12, 99, 1); },
         "Stage -  - Matrix Gain from "},
    };
    for (const CCase& cCase : CASES)
        EXPECT_EQ(cCase.fnText().strGetString(), cCase.strExpected) << cCase.pchName;
}

TEST_F(CRavDeviceWallPanelTargetsTest, TheInfoTextShowsSerialAndErrorCountOnlyWhenTheUnitHasThem)
{
    CRavDevice& cDevice = cNamedRav(RAV_8_OUTPUTS);
    cDevice.m_strIPAddress = "10.0.0.7";
    // The same six bytes as MAC, in decimal: the text shows the address in both forms, 27 beside
    // 1B.
    const uint8_t aucMAC[6] = {0, 27, 44, 61, 78, 255};
    std::memcpy(cDevice.m_cDeviceInfo.ucMAC, aucMAC, 6);
    cDevice.m_cDeviceInfo.ulSampleRate = 48000;
    cDevice.m_ulMeterStatus = 17;
    const std::string strCommon =
        "IP : 10.0.0.7\nMAC : 0:27:44:61:78:255 / 00:1B:2C:3D:4E:FF\nSample Rate : 48000\nFirmware Version : ";
    struct CCase
    {
        uint32_t ulVersion;
        uint32_t ulSerial;
        std::string strExpected;
    };
    const std::vector<CCase> CASES{
        {600303, 0, strCommon + "0.6.0.303\nMessage Error Count : 17\n"},
        {600302, 0, strCommon + "0.6.0.302\n"},
        {12345678, 4000000000u, strCommon + "1.23.45.678\nSerial Number : 4000000000\nMessage Error Count : 17\n"},
        {600302, 0xFFFFFFFF, strCommon + "0.6.0.302\n"},
    };
    for (const CCase& cCase : CASES)
    {
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulVersion;
        // The serial is read from byte 56 of the status block. The device is shared by all cases,
        // so version and serial are both set anew each time.
        std::memcpy(cDevice.m_cDeviceStatus.data() + 56, &cCase.ulSerial, 4);
        EXPECT_EQ(cDevice.strGetDeviceInfoText().strGetString(), cCase.strExpected) << cCase.ulVersion;
    }
}
