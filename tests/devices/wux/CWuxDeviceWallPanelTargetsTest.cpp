/*
 * Checks what a Wux device offers as wall panel targets: the lists of stored presets, gains and
 * mutes, the text that describes each target, and the device information text. The tests set names
 * and flags directly on a device and compare the results, with no unit involved. Channels 0 to 7
 * are inputs and 8 to 15 outputs, and a matrix cross-point is given by its output channel and its
 * source input. Targets that do not exist must still get a readable text.
 */
#include "WuxDeviceFixture.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstring>
#include <string>

namespace
{
class CWuxDeviceWallPanelTargetsTest : public CWuxDeviceFixture
{
protected:
    // Index 2 is an input and 9 is the second output. Their different names show which part of a
    // cross-point's text comes from the output and which from the source.
    CWuxDevice& cNamed()
    {
        CWuxDevice& cDevice = cAddWux();
        cDevice.m_strName = "Hall";
        std::strcpy(cDevice.m_cMemoryInfo.ucChannelNames[2], "Vocal");
        std::strcpy(cDevice.m_cMemoryInfo.ucChannelNames[9], "Top L");
        return cDevice;
    }
};
} // namespace

TEST_F(CWuxDeviceWallPanelTargetsTest, ThePresetsStoredAreListedAndNamed)
{
    CWuxDevice& cDevice = cNamed();
    cDevice.m_abPresetPresent[3] = 1;
    // This preset keeps its default name; being listed depends on the present flag alone.
    cDevice.m_abPresetPresent[97] = 1;
    std::strcpy(cDevice.m_acPresetMemoryInfo[3].ucName, "Show");
    std::vector<CPresetTarget> vecTargets;
    cDevice.vGetPresetList(vecTargets);
    ASSERT_EQ(vecTargets.size(), 2u);
    EXPECT_EQ(vecTargets[0].m_ulPreset, 3u);
    EXPECT_EQ(vecTargets[1].m_ulPreset, 97u);
    EXPECT_EQ(vecTargets[0].m_ulDeviceID, cDevice.m_ulDeviceID);
    EXPECT_EQ(vecTargets[0].m_cMAC, cDevice.m_cMACAddress);
    // Index 4 is not marked present, and it gets the same text as index 100.
    for (const auto& [ulPreset, strText] : {std::pair<uint32_t, std::string>{3, "Hall - Show"},
                                            {4, "Hall - Invalid Preset"},
                                            {100, "Hall - Invalid Preset"}})
        EXPECT_EQ(cDevice.strGetPresetDescription(ulPreset).strGetString(), strText) << ulPreset;
}

TEST_F(CWuxDeviceWallPanelTargetsTest, GainsAndMutesAreDescribedByTheirChannels)
{
    CWuxDevice& cDevice = cNamed();
    struct Case
    {
        uint32_t ulChannel, ulSource, ulObject;
        std::string strGain, strMute;
    };
    // Object 0 is the channel's own gain, whose source is not named, and object 1 is the
    // cross-point from the source. The last three rows each break one value: an unknown object, a
    // channel past 15 and a source past the inputs.
    const Case acCases[] = {
        {2, 0, 0, "Hall - Vocal", "Hall - Vocal"},
        {9, 2, 1, "Hall - Top L - Matrix Gain from Vocal", "Hall - Top L - Matrix Mute from Vocal"},
        {9, 2, 12, "Hall - Invalid Gain", "Hall - Invalid Mute"},
        {16, 0, 0, "Hall - Invalid Gain", "Hall - Invalid Mute"},
        {9, 16, 1, "Hall - Invalid Gain", "Hall - Invalid Mute"},
    };
    for (const Case& cCase : acCases)
    {
        EXPECT_EQ(cDevice.strGetGainDescription(cCase.ulChannel, cCase.ulSource, cCase.ulObject).strGetString(),
                  cCase.strGain);
        EXPECT_EQ(cDevice.strGetMuteDescription(cCase.ulChannel, cCase.ulSource, cCase.ulObject).strGetString(),
                  cCase.strMute);
    }
}

TEST_F(CWuxDeviceWallPanelTargetsTest, TheGainListFiltersChannelsAndCrossPoints)
{
    CWuxDevice& cDevice = cNamed();
    struct Case
    {
        uint32_t ulFilter;
        size_t ulCount;
        int32_t lFirstObject, lFirstChannel, lLastChannel, lLastSource;
    };
    // Filter 0 gives the 16 channels and 8 x 8 cross-points, 80 in all. Filter 1 keeps the output
    // channels, 2 the cross-points and 3 the input channels; 4 matches nothing.
    const Case acCases[] = {
        {0, 80, 0, 0, 15, 7}, {1, 8, 0, 8, 15, 0}, {2, 64, 1, 8, 15, 7}, {3, 8, 0, 0, 7, 0}, {4, 0, 0, 0, 0, 0},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulFilter);
        std::vector<CGainTarget> vecGains;
        cDevice.vGetGainList(vecGains, cCase.ulFilter);
        ASSERT_EQ(vecGains.size(), cCase.ulCount);
        // front() and back() are undefined on an empty vector, so the zeros in the row of filter 4
        // are only placeholders.
        if (vecGains.empty())
            continue;
        EXPECT_EQ(vecGains.front().m_lObjectCode, cCase.lFirstObject);
        EXPECT_EQ(vecGains.front().m_lChannel, cCase.lFirstChannel);
        EXPECT_EQ(vecGains.back().m_lChannel, cCase.lLastChannel);
        EXPECT_EQ(vecGains.back().m_lIndex, cCase.lLastSource);
        EXPECT_EQ(vecGains.back().m_lTypeCode, static_cast<int32_t>(CWuxDevice::WUX_TYPE));
        EXPECT_EQ(vecGains.back().m_lDeviceID, static_cast<int32_t>(cDevice.m_ulDeviceID));
    }
    // The unfiltered list: the 16 channels, then output 1's cross-points from inputs 1 to 8.
    std::vector<CGainTarget> vecGains;
    cDevice.vGetGainList(vecGains, 0);
    EXPECT_EQ(vecGains[15].m_lObjectCode, 0);
    EXPECT_EQ(vecGains[16].m_lObjectCode, 1);
    // Channel 8 is output 1, so its cross-points come directly after the last channel entry.
    EXPECT_EQ(vecGains[16].m_lChannel, 8);
    EXPECT_EQ(vecGains[16].m_lIndex, 0);
    std::vector<CMuteTarget> vecMutes;
    cDevice.vGetMuteList(vecMutes);
    // A shorter list has to stop the test here, because entry 79 is read next. That entry is
    // output 8 from input 8: 16 + 7 x 8 + 7.
    ASSERT_EQ(vecMutes.size(), 80u);
    EXPECT_EQ(vecMutes[79].m_lChannel, 15);
    EXPECT_EQ(vecMutes[79].m_lIndex, 7);
}

TEST_F(CWuxDeviceWallPanelTargetsTest, TheInformationTextShowsTheSerialNumberOnlyWhenTheUnitGivesOne)
{
    CWuxDevice& cDevice = cAddWux();
    // The values include ones below 16, which show that the hexadecimal form pads to two digits (2
    // becomes 02) and the decimal form does not.
    const uint8_t aucMAC[6] = {0, 28, 145, 2, 171, 255};
    std::memcpy(cDevice.m_cDeviceInfo.ucMAC, aucMAC, 6);
    cDevice.m_cDeviceInfo.ulSampleRate = 96000;
    // The version is split by decimal digits: the last three give 170, and the 1 in the
    // hundred-thousands gives the second part, hence 0.1.0.170.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 100170;
    cDevice.m_ulMessageErrorCount = 3;
    const std::string strHead = "MAC : 0:28:145:2:171:255 / 00:1C:91:02:AB:FF\nSample Rate : 96000\n"
                                "Firmware Version : 0.1.0.170\n";
    // Both 0 and -1 mean that the unit gives no serial number, and the whole line is then left
    // out, not shown empty.
    for (const auto& [lSerial, strSerial] :
         {std::pair<int32_t, std::string>{0, ""}, {-1, ""}, {40123, "Serial Number : 40123\n"}})
    {
        // The serial number is the four-byte integer at byte 72 of the device status. Each pass
        // overwrites it on the same device, so the text must be built afresh at every call.
        std::memcpy(cDevice.m_acDeviceStatus.data() + 72, &lSerial, 4);
        EXPECT_EQ(cDevice.strGetDeviceInfoText().strGetString(), strHead + strSerial + "Message Error Count : 3\n");
    }
}
