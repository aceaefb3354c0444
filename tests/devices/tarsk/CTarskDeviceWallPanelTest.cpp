/*
 * Feeds hand-built control panel items to a CTarskDevice and checks what they change in its
 * settings. The builders lay out the payload bytes, vReceive hands them to the device's message
 * handler under its mutex, and the outcome is read back through parameter queries or by comparing
 * the serialised settings. The second test asks the device which targets a wall panel can be given
 * and how they are described. Both use one numbering, in which kind 0 is an output and kind 12 a
 * crosspoint of the network matrix.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstdio>
#include <functional>
#include <utility>

namespace
{
constexpr uint32_t CONTROL_PANEL_ITEM_ID = 135;
const MACAddress THIS_UNIT = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x07};
const MACAddress OTHER_UNIT = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x08};

// An item: a word not used, the kind, the name "Item" in the bytes up to ulCountAt, then the body.
ByteVector vecItem(uint32_t ulKind, uint32_t ulCountAt, const ByteVector& vecBody)
{
    // The two words and four letters take 12 bytes, so ulCountAt - 12 zeros put the body exactly
    // at ulCountAt: 68 zeros for a count at 80, 56 for one at 68.
    return CByteBuilder()
        .cAddInt32(0)
        .cAddInt32(ulKind)
        .cAddChars("Item")
        .cAddRepeated(ulCountAt - 12, 0)
        .cAddBytes(vecBody);
}

// A change entry or a target: MAC address, a word not used, the target kind, output and input (and a mute word).
ByteVector vecTarget(const MACAddress& cMAC, uint32_t ulKind, uint32_t ulOutput, uint32_t ulInput,
                     std::optional<uint32_t> ulMute = std::nullopt)
{
    CByteBuilder cBytes;
    cBytes.cAddBytes(ByteVector(cMAC.begin(), cMAC.end()))
        .cAddInt32(0)
        .cAddInt32(ulKind)
        .cAddInt32(ulOutput)
        .cAddInt32(ulInput);
    // Gain and mute entries carry this word and take 26 bytes; source select targets leave it out
    // and take 22.
    if (ulMute)
        cBytes.cAddInt32(*ulMute);
    return cBytes;
}

// The new gain comes after the entries, so its place depends on their number: with one 26-byte
// entry it starts at 80 + 4 + 26 = 110.
ByteVector vecGainChange(const std::vector<ByteVector>& vecEntries, int32_t lGain, uint32_t ulCount)
{
    CByteBuilder cBody;
    cBody.cAddInt32(ulCount);
    for (const ByteVector& vecEntry : vecEntries)
        cBody.cAddBytes(vecEntry);
    return vecItem(2, 80, cBody.cAddInt32(lGain).cAddInt32(0));
}

// ulCount is written as given and not checked against vecEntries, so the caller has to keep the
// two equal.
ByteVector vecList(uint32_t ulKind, const std::vector<ByteVector>& vecEntries, uint32_t ulCount)
{
    CByteBuilder cBody;
    cBody.cAddInt32(ulCount);
    for (const ByteVector& vecEntry : vecEntries)
        cBody.cAddBytes(vecEntry);
    return vecItem(ulKind, 68, cBody);
}

class CTarskDeviceWallPanelTest : public CTarskDeviceFixture
{
protected:
    void vReceive(CTarskDevice& cDevice, const ByteVector& vecPayload)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(CONTROL_PANEL_ITEM_ID, static_cast<uint32_t>(vecPayload.size()),
                                     vecPayload.data());
    }
    static int32_t lCrosspoint(CTarskDevice& cDevice, uint32_t ulOutput, uint32_t ulInput, int32_t lParameter)
    {
        // The output goes in as the channel and the input as the sub-index, with the index left at
        // 0. Parameter 0 gives the gain and 1 the mute.
        return lValueOf(
            cDevice, cQuery(cDevice, static_cast<int32_t>(ulOutput), 12, lParameter, 0, static_cast<int32_t>(ulInput)));
    }
};
} // namespace

TEST_F(CTarskDeviceWallPanelTest, ActionsNamingThisUnitChangeItsCopyAndSendNothing)
{
    const struct
    {
        const char* pchName;
        ByteVector vecPayload;
        std::function<bool(CTarskDevice&)> fnChanged;
    } CASES[] = {
        {"output gain", vecGainChange({vecTarget(THIS_UNIT, 0, 3, 0, 0)}, -1200, 1),
         [](CTarskDevice& cDevice) { return lValueOf(cDevice, cQuery(cDevice, 3, 0, 0)) == -1200; }},
        {"network matrix gain", vecGainChange({vecTarget(THIS_UNIT, 12, 2, 5, 0)}, -300, 1),
         [](CTarskDevice& cDevice) { return lCrosspoint(cDevice, 2, 5, 0) == -300; }},
        {"network matrix unmute", vecList(3, {vecTarget(THIS_UNIT, 12, 2, 5, 0)}, 1),
         [](CTarskDevice& cDevice) { return lCrosspoint(cDevice, 2, 5, 1) == 0; }},
        {"output mute", vecList(3, {vecTarget(THIS_UNIT, 0, 9, 0, 1)}, 1),
         [](CTarskDevice& cDevice) { return lValueOf(cDevice, cQuery(cDevice, 9, 0, 1)) == 1; }},
        {"source select",
         CByteBuilder()
             .cAddBytes(vecList(4, {vecTarget(THIS_UNIT, 12, 2, 0)}, 1))
             .cAddInt32(1)
             .cAddBytes(vecTarget(THIS_UNIT, 12, 2, 3)),
         [](CTarskDevice& cDevice)
         {
             // Input 2, on the diagonal, starts unmuted, so the action has to mute it as well as
             // open input 3.
             bool bOnlyInput3 = true;
             for (uint32_t ulInput = 0; ulInput < 16; ++ulInput)
                 bOnlyInput3 = bOnlyInput3 && lCrosspoint(cDevice, 2, ulInput, 1) == (ulInput == 3 ? 0 : 1);
             return bOnlyInput3;
         }},
        {"preset recall",
         vecList(1, {CByteBuilder().cAddBytes(ByteVector(THIS_UNIT.begin(), THIS_UNIT.end())).cAddInt32(4)}, 1),
         [](CTarskDevice& cDevice) { return cDevice.m_cDeviceInfo.ucCurrentPreset == 5; }},
    };
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        CTarskDevice& cDevice = cAddTarsk();
        cDevice.m_cMACAddress = THIS_UNIT;
        // The recall case names slot 4, so that slot is marked as stored. The current preset then
        // reads 5, as it counts from 1 and is 0 before a recall.
        cDevice.m_abPresetValid[4] = 1;
        // Input 5 of output 2 starts muted, as every crosspoint off the diagonal does.
        ASSERT_EQ(lCrosspoint(cDevice, 2, 5, 1), 1);
        vReceive(cDevice, cCase.vecPayload);
        EXPECT_TRUE(cCase.fnChanged(cDevice));
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());

        // The same action for another unit, or with a count beyond the payload, changes nothing.
        for (const bool bCut : {false, true})
        {
            CTarskDevice& cOther = cAddTarsk();
            // The cut payload keeps the right address, so only its length can stop it; the whole
            // one is stopped by the address alone.
            cOther.m_cMACAddress = bCut ? THIS_UNIT : OTHER_UNIT;
            cOther.m_abPresetValid[4] = 1;
            const ByteVector vecBefore = vecSettings(cOther);
            ByteVector vecPayload = cCase.vecPayload;
            // Nine bytes reach into the last entry in each case: a gain change loses the 8 bytes
            // after its entry and one of the entry's own, and a 10-byte preset entry keeps a
            // single byte.
            if (bCut)
                vecPayload.resize(vecPayload.size() - 9);
            vReceive(cOther, vecPayload);
            EXPECT_EQ(vecSettings(cOther), vecBefore) << bCut;
            // vecSettings does not cover the current preset, so it is checked by itself.
            EXPECT_EQ(cOther.m_cDeviceInfo.ucCurrentPreset, 0) << bCut;
        }
    }
}

TEST_F(CTarskDeviceWallPanelTest, TheTargetListsOfferTheStoredPresetsOutputGainsAndNetworkCrosspointsAndNameThem)
{
    CTarskDevice& cDevice = cAddTarsk();
    cDevice.m_cMACAddress = THIS_UNIT;
    cDevice.m_strName = "Hall";
    cDevice.m_abPresetValid.fill(0);
    for (const uint32_t ulPreset : {2u, 7u})
        cDevice.m_abPresetValid[ulPreset] = 1;
    std::snprintf(cDevice.m_acPresetMemoryInfo[7].ucName, 64, "Evening");
    std::snprintf(cDevice.m_cMemoryInfo.ucChannelNames[3], 12, "Foyer");
    cDevice.m_astrNetworkInputNames[5] = "Lectern";

    std::vector<CPresetTarget> vPresets;
    cDevice.vGetPresetList(vPresets);
    ASSERT_EQ(vPresets.size(), 2u);
    EXPECT_EQ(vPresets[1].m_ulPreset, 7u);
    EXPECT_EQ(vPresets[1].m_cMAC, THIS_UNIT);
    EXPECT_EQ(vPresets[1].m_ulDeviceID, cDevice.m_ulDeviceID);
    EXPECT_EQ(cDevice.strGetPresetDescription(7), CXPString("Hall - Evening"));
    EXPECT_EQ(cDevice.strGetPresetDescription(3), CXPString("Hall - Invalid Preset"));

    // Selector 0 gives the 16 output gains and the 16 x 16 = 256 crosspoints together, 1 the
    // outputs, 2 the crosspoints and 3 nothing.
    for (const auto& [ulSelector, ulCount] :
         std::vector<std::pair<uint32_t, size_t>>{{0, 272}, {1, 16}, {2, 256}, {3, 0}})
    {
        std::vector<CGainTarget> vGains;
        cDevice.vGetGainList(vGains, ulSelector);
        EXPECT_EQ(vGains.size(), ulCount) << ulSelector;
    }
    std::vector<CGainTarget> vGains;
    cDevice.vGetGainList(vGains, 0);
    // Outputs come first, then the crosspoints output by output, so output 3 with input 5 stands
    // at 16 + 48 + 5 = 69. The input is in m_lIndex here, while a parameter query has it in the
    // sub-index.
    const CGainTarget& cCrosspoint = vGains.at(16 + 3 * 16 + 5);
    EXPECT_EQ(std::vector<int32_t>({cCrosspoint.m_lTypeCode, cCrosspoint.m_lObjectCode, cCrosspoint.m_lChannel,
                                    cCrosspoint.m_lIndex, cCrosspoint.m_lState, cCrosspoint.m_lDeviceID}),
              std::vector<int32_t>(
                  {static_cast<int32_t>(TARSK_KOB), 12, 3, 5, 0, static_cast<int32_t>(cDevice.m_ulDeviceID)}));
    std::vector<CMuteTarget> vMutes;
    cDevice.vGetMuteList(vMutes);
    ASSERT_EQ(vMutes.size(), 272u);
    EXPECT_EQ(vMutes[3].m_lChannel, 3);

    EXPECT_EQ(cDevice.strGetGainDescription(3, 5, 12), CXPString("Hall - Foyer - Network In Lectern"));
    EXPECT_EQ(cDevice.strGetMuteDescription(3, 0, 0), CXPString("Hall - Foyer"));
    // The arguments are channel, index and object code; codes 1 and 2 have no such target, so the
    // text falls back to the invalid form.
    EXPECT_EQ(cDevice.strGetGainDescription(3, 0, 1), CXPString("Hall - Invalid Gain"));
    EXPECT_EQ(cDevice.strGetMuteDescription(3, 0, 2), CXPString("Hall - Invalid Mute"));
}
