#include "core/CCore.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FleetSync.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/hul/CHulDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimGirUnit.h"
#include "devsim/CSimHulUnit.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimVybUnit.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr uint32_t GIR_TYPE = 401;
constexpr uint32_t VYB_TYPE = 405;
constexpr uint32_t HUL_TYPE = 226;

int32_t lWordAt(const Bytes& achBytes, size_t ulOffset)
{
    int32_t lWord = 0;
    if (ulOffset + 4 <= achBytes.size())
        std::memcpy(&lWord, achBytes.data() + ulOffset, 4);
    return lWord;
}

void vPutWord(Bytes& achBytes, size_t ulOffset, int32_t lWord)
{
    std::memcpy(achBytes.data() + ulOffset, &lWord, 4);
}

// A Gir panel, a Vyb panel and a Hul processor, each a simulated unit on the process's loopback block, in one
// online document. The wall panels' pages and panes are aimed at the Hul's points as its own lists offer them.
class WallPanelHulTargetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pcFleet = std::make_unique<CSimFleet>(
            m_cBlock, std::vector<CSimFleetGroup>{{1, GIR_TYPE}, {1, VYB_TYPE}, {1, HUL_TYPE}}, 17);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        m_pcGirUnit = std::make_unique<CSimGirUnit>(m_pcFleet->cUnit(0));
        m_pcVybUnit = std::make_unique<CSimVybUnit>(m_pcFleet->cUnit(1));
        m_pcHulUnit = std::make_unique<CSimHulUnit>(m_pcFleet->cUnit(2));
        m_pcGir = &cAdd<CGirDevice>(GIR_TYPE, 0);
        m_pcVyb = &cAdd<CVybDevice>(VYB_TYPE, 1);
        m_pcHul = &cAdd<CHulDevice>(HUL_TYPE, 2);
        // The MAC the unit reports, as discovery would have given it.
        m_pcHul->m_cMACAddress = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 4};
        m_pcHul->m_abPresetStored[4] = 1;
    }

    void TearDown() override
    {
        if (m_cCore.bIsOnline())
            m_cCore.vGoOnline(false);
        m_pcFleet->vStop();
    }

    template <typename TDevice> TDevice& cAdd(uint32_t ulType, uint32_t ulUnit)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto& cDevice = dynamic_cast<TDevice&>(*pcDevice);
        cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return cDevice;
    }

    // The document goes to the units: the Gir's pages, the Vyb's panes and the Hul's settings and presets. Discovery
    // goes where no unit answers.
    bool bOnline()
    {
        m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strUnitAddress(9), SIM_DISCOVERY_PORT});
        m_cServices.cWindow().vAnswerGoOnlineDialog({true, 1, false});
        m_cCore.vGoOnline(true);
        const std::vector<CDevice*> vecDevices = {m_pcGir, m_pcVyb, m_pcHul};
        const std::vector<bool> abDone = vecRunUntilEveryDeviceFinished<CDevice>(
            m_cServices, m_cCore.cGetIOContext(), vecDevices, [](uint32_t) { return 1u; },
            [](uint32_t) { return true; });
        return m_cCore.bIsOnline() && abDone == std::vector<bool>(3, true);
    }

    // Runs the main-thread queue until the condition holds, which may come from the network alone.
    bool bRunUntil(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    // The Hul unit has received a record of the channel, block and id whose payload passes the test.
    bool bHulUnitReceived(int32_t lChannel, uint32_t ulBlock, uint32_t ulID,
                          const std::function<bool(const Bytes&)>& fn)
    {
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(2).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_lChannel == lChannel && cRecord.m_ulBlock == ulBlock && cRecord.m_ulMessageID == ulID &&
                    fn(cRecord.m_achPayload))
                    return true;
        return false;
    }

    // What a touch of each kind must bring to the Hul unit: the recall of slot 4, the gain of a channel, the mute
    // of a crosspoint (index the device id, sub-index the input, then the level and the flags).
    bool bHulUnitTook(int32_t lGainChannel, int32_t lGain, int32_t lMutedOutput, int32_t lMutedInput)
    {
        const auto lID = static_cast<int32_t>(m_pcHul->m_ulDeviceID);
        return bHulUnitReceived(-1, 0, RECALL_PRESET,
                                [](const Bytes& achPayload) { return lWordAt(achPayload, 0) == 4; }) &&
               bHulUnitReceived(lGainChannel, CHulDevice::OBJECT_GAIN, 0,
                                [&](const Bytes& achPayload) { return lWordAt(achPayload, 0) == lGain; }) &&
               bHulUnitReceived(lMutedOutput, CHulDevice::OBJECT_MATRIX_GAIN, 1,
                                [&](const Bytes& achPayload)
                                {
                                    return lWordAt(achPayload, 0) == lID && lWordAt(achPayload, 4) == lMutedInput &&
                                           achPayload.size() > 12 && (achPayload[12] & 1) != 0;
                                });
    }

    CGainTarget cHulGain(uint32_t ulSelection, size_t ulEntry)
    {
        std::vector<CGainTarget> vGains;
        m_pcHul->vGetGainList(vGains, ulSelection);
        return vGains.at(ulEntry);
    }
    CMuteTarget cHulMute(int32_t lObject, int32_t lChannel, int32_t lIndex)
    {
        std::vector<CMuteTarget> vMutes;
        m_pcHul->vGetMuteList(vMutes);
        for (const CMuteTarget& cMute : vMutes)
            if (cMute.m_lObjectCode == lObject && cMute.m_lChannel == lChannel && cMute.m_lIndex == lIndex)
                return cMute;
        ADD_FAILURE() << "the Hul offers no such mute";
        return {};
    }
    std::vector<CPresetTarget> vecHulPresets()
    {
        std::vector<CPresetTarget> vPresets;
        m_pcHul->vGetPresetList(vPresets);
        return vPresets;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::unique_ptr<CSimGirUnit> m_pcGirUnit;
    std::unique_ptr<CSimVybUnit> m_pcVybUnit;
    std::unique_ptr<CSimHulUnit> m_pcHulUnit;
    CGirDevice* m_pcGir = nullptr;
    CVybDevice* m_pcVyb = nullptr;
    CHulDevice* m_pcHul = nullptr;
};
} // namespace

// Pages of a Gir panel aimed at the Hul's stored preset, its first output's gain and input B's crosspoint into its
// second output: the panel stores them, and each touch, its item as the panel holds it with the value the touch
// set, reaches the Hul unit, whose firmware takes no wall-panel items itself.
TEST_F(WallPanelHulTargetTest, TouchedGirPagesAimedAtAHulReachTheHulUnit)
{
    ASSERT_EQ(vecHulPresets().size(), 1u);
    auto pcPreset = std::make_unique<CGirPresetRecallItemData>("Evening");
    pcPreset->m_vPresets = vecHulPresets();
    auto pcGain = std::make_unique<CGirGainChangeItemData>("Level");
    // The outputs' gains, first of them output 1 (channel 2).
    pcGain->m_vGains = {cHulGain(1, 0)};
    auto pcMute = std::make_unique<CGirRoutingChangeItemData>("Mute B");
    pcMute->m_vMutes = {cHulMute(1, 3, 1)};
    m_pcGir->m_apcPages[0] = std::move(pcPreset);
    m_pcGir->m_apcPages[1] = std::move(pcGain);
    m_pcGir->m_apcPages[2] = std::move(pcMute);
    ASSERT_TRUE(bOnline());
    const CSimGirUnit::CPages cPages = m_pcGirUnit->cPages();
    for (uint32_t ulSlot = 0; ulSlot < 3; ++ulSlot)
        ASSERT_FALSE(cPages[ulSlot].empty()) << ulSlot;
    m_pcFleet->cUnit(2).vClearReceived();

    // A touch sends the page's record after its length word: the gain in the word 8 bytes from the end, the mute
    // state in each target's last word.
    Bytes achRecall(cPages[0].begin() + 4, cPages[0].end());
    Bytes achGain(cPages[1].begin() + 4, cPages[1].end());
    vPutWord(achGain, achGain.size() - 8, -1200);
    Bytes achMute(cPages[2].begin() + 4, cPages[2].end());
    ASSERT_EQ(lWordAt(achMute, 68), 1);
    vPutWord(achMute, 72 + 22, 1);
    for (const Bytes& achItem : {achRecall, achGain, achMute})
        ASSERT_TRUE(m_pcFleet->cUnit(0).bSendWallPanelItem(achItem));
    EXPECT_TRUE(bRunUntil([this] { return bHulUnitTook(2, -1200, 3, 1); }));
}

// Panes of a Vyb panel aimed the same way: its touches reach the Hul unit too.
TEST_F(WallPanelHulTargetTest, TouchedVybPanesAimedAtAHulReachTheHulUnit)
{
    auto pcPreset = std::make_unique<CVybPresetRecallItemData>("Evening");
    pcPreset->m_vPresets = vecHulPresets();
    auto pcGain = std::make_unique<CVybGainChangeItemData>("Level");
    // The inputs' gains, first of them input A (channel 0).
    pcGain->m_vGains = {cHulGain(3, 0)};
    auto pcMute = std::make_unique<CVybRoutingChangeItemData>("Mute A");
    pcMute->m_vMutes = {cHulMute(1, 2, 0)};
    ASSERT_EQ(pcPreset->m_vPresets.size(), 1u);
    const CPresetTarget cPreset = pcPreset->m_vPresets[0];
    const CGainTarget cGain = pcGain->m_vGains[0];
    const CMuteTarget cMute = pcMute->m_vMutes[0];
    m_pcVyb->m_apcPanes[0] = std::move(pcPreset);
    m_pcVyb->m_apcPanes[1] = std::move(pcGain);
    m_pcVyb->m_apcPanes[2] = std::move(pcMute);
    ASSERT_TRUE(bOnline());
    m_pcFleet->cUnit(2).vClearReceived();

    // The panel's items name the panes' targets: MAC, the device's type, the point and, for a mute, its state.
    const Bytes achMAC(cMute.m_cMAC.begin(), cMute.m_cMAC.end());
    const Bytes achRecall =
        WallPanelItemBytes::vecList(1, {CByteBuilder().cAddBytes(achMAC).cAddInt32(cPreset.m_ulPreset)});
    const Bytes achGain = WallPanelItemBytes::vecGainItem(
        -900, {WallPanelItemBytes::vecTarget(achMAC, static_cast<uint32_t>(cGain.m_lObjectCode),
                                             static_cast<uint32_t>(cGain.m_lChannel),
                                             static_cast<uint32_t>(cGain.m_lIndex), 0)});
    const Bytes achMute = WallPanelItemBytes::vecList(
        3, {WallPanelItemBytes::vecTarget(achMAC, static_cast<uint32_t>(cMute.m_lObjectCode),
                                          static_cast<uint32_t>(cMute.m_lChannel),
                                          static_cast<uint32_t>(cMute.m_lIndex), 1)});
    for (const Bytes& achItem : {achRecall, achGain, achMute})
        ASSERT_TRUE(m_pcFleet->cUnit(1).bSendWallPanelItem(achItem));
    EXPECT_TRUE(bRunUntil([this] { return bHulUnitTook(0, -900, 2, 0); }));
}
