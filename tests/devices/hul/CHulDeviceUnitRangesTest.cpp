#include "devices/HeldReportWatch.h"
#include "devices/SettingsImageFixture.h"
#include "devices/TestFileFolder.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devices/hul/HulSimCopy.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "support/DeviceWaits.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// One value out of its block's range in a section of the unit: at a channel's offset within the section (inputs
// 244 bytes apart, outputs 320), a byte or a word, and the value the block holds instead.
struct UnitRangeCase
{
    const char* pchName;
    uint32_t ulSection;
    uint32_t ulOffset;
    bool bByte;
    uint32_t ulOut;
    uint32_t ulHeld;
};

// Every kind of value out of range a Hul's blocks have: the input's gain flags, EQ band, high-pass, compressor,
// dynamic band and delay; the output's gain and crosspoint flags, EQ band, crossovers, dynamic band, limiter and
// delay. A threshold's word lies below the top of its level range, so one above 0 is out of range.
const std::vector<UnitRangeCase> UNIT_RANGE_CASES = {
    {"input gain flags", 0, 12, true, 0x05, 0x01},
    {"input EQ band bypass", 0, 16 + 2 * 16 + 13, true, 5, 1},
    {"input EQ band unknown type", 0, 16 + 3 * 16 + 12, true, 50, 0},
    {"input EQ band of a high-pass type", 0, 16 + 4 * 16 + 12, true, 120, 0},
    {"input high-pass bypass", 0, 112 + 5, true, 7, 1},
    {"input high-pass unknown type", 0, 112 + 4, true, 150, 108},
    {"compressor threshold", 0, 120, false, 5000, 0},
    {"compressor attack", 0, 120 + 4, false, 1, 100},
    {"compressor release", 0, 120 + 8, false, 9999999, 720000},
    {"compressor ratio", 0, 120 + 12, false, 40, 16},
    {"compressor knee", 0, 120 + 16, false, 5000, 1200},
    {"input dynamic band ratio", 0, 144 + 12, false, 99, 16},
    {"input delay", 0, 232, false, 9999999, 1300000},
    {"output gain flags", 1, 12, true, 0x06, 0x02},
    {"crosspoint flags", 1, 16 + 12, true, 0x05, 0x01},
    {"output EQ band bypass", 1, 48 + 5 * 16 + 13, true, 9, 1},
    {"output EQ band unknown type", 1, 48 + 6 * 16 + 12, true, 77, 0},
    {"output EQ band of a high-pass type", 1, 48 + 1 * 16 + 12, true, 108, 0},
    {"output EQ band of a low-pass type byte", 1, 48 + 7 * 16 + 12, true, 212, 0},
    {"output high-pass unknown type", 1, 176 + 4, true, 120, 108},
    {"low-pass bypass", 1, 184 + 5, true, 3, 1},
    {"low-pass unknown type", 1, 184 + 4, true, 250, 208},
    {"output dynamic band attack", 1, 192 + 44 + 4, false, 1, 100},
    {"limiter threshold", 1, 280, false, 5000, 0},
    {"limiter attack", 1, 280 + 4, false, 1, 100},
    {"limiter release", 1, 280 + 8, false, 99, 32},
    {"limiter clip threshold", 1, 280 + 12, false, 5000, 1200},
    {"limiter clip release", 1, 280 + 16, false, 0, 2},
    {"output delay", 1, 308, false, 2000000, 1300000},
};

constexpr uint32_t RANGES_HUL_TYPE = 226;
// The stored preset that carries the values too, and its set.
constexpr uint32_t RANGES_SLOT = 2;
constexpr uint32_t RANGES_SET = RANGES_SLOT + 1;

// Each case's value at input or output slot ulChannel of a settings set, out of range or held.
void vPutRangeCases(CSimHulUnit::CSettingsSet& cSet, uint32_t ulChannel, bool bHeld)
{
    for (const UnitRangeCase& cCase : UNIT_RANGE_CASES)
    {
        const uint32_t ulStride = cCase.ulSection == 0 ? CSimHulUnit::INPUT_STRIDE : CSimHulUnit::OUTPUT_STRIDE;
        uint8_t* pchAt = cSet.m_cSections[cCase.ulSection].data() + ulChannel * ulStride + cCase.ulOffset;
        const uint32_t ulValue = bHeld ? cCase.ulHeld : cCase.ulOut;
        for (uint32_t ulByte = 0; ulByte < (cCase.bByte ? 1U : 4U); ++ulByte)
            pchAt[ulByte] = static_cast<uint8_t>(ulValue >> (8 * ulByte));
    }
}

// A Hul device of the document pointed at one simulated Hul unit.
class CHulDeviceUnitRangesTest : public CHulDeviceFixture, public CTestFileFolder
{
protected:
    CHulDeviceUnitRangesTest() : CTestFileFolder("hul-unit-ranges") {}

    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_cFleet.cUnit(0).vSetDeviceInfo(
            CSimHulUnit::achDeviceInfo("Hul Unit", {0x02, 0, 0, 0, 0, 1}, 10203004, 96000));
        m_pcUnit = std::make_unique<CSimHulUnit>(m_cFleet.cUnit(0));
        m_pcDevice = &cAddHul(RANGES_HUL_TYPE);
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    bool bIdle() { return bDeviceIdle(*m_pcDevice); }

    // A unit holding the device's own settings in its current settings and one stored preset.
    CSimHulUnit::CImage cDeviceImage()
    {
        CSimHulUnit::CImage cImage = cCopyOf(*m_pcDevice);
        cImage[RANGES_SET] = cImage[0];
        return cImage;
    }

    // The channel record the unit sends of one of its channels, unasked.
    void vReportChannel(int32_t lChannel)
    {
        const boost::asio::ip::udp::endpoint cApplication(
            boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT);
        m_cFleet.cUnit(0).vSend(cApplication, CSimRecord{lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO,
                                                         m_pcUnit->achChannelRecord(static_cast<uint32_t>(lChannel))}
                                                  .achBytes());
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, 1, RANGES_HUL_TYPE, 29};
    std::unique_ptr<CSimHulUnit> m_pcUnit;
    CHulDevice* m_pcDevice = nullptr;
};

// The blocks of an output that its channel file holds, as archive bytes.
ByteVector vecOutputChannelBlocks(const HulProcObjs& cImage, uint32_t ulChannel)
{
    const uint32_t ulSlot = ulChannel - HulProcObjs::FIRST_OUTPUT_CHANNEL;
    ByteVector vecBytes = vecStoredBlock(cImage.m_acChannelGain[ulChannel]);
    auto fnAdd = [&vecBytes](const ByteVector& vecBlock)
    { vecBytes.insert(vecBytes.end(), vecBlock.begin(), vecBlock.end()); };
    fnAdd(vecStoredBlock(cImage.m_acDelay[ulChannel]));
    fnAdd(vecStoredBlock(cImage.m_acLimiter[ulSlot]));
    for (const CFilterObj& cBand : cImage.m_acOutputEQ[ulSlot])
        fnAdd(vecStoredBlock(cBand));
    fnAdd(vecStoredBlock(cImage.m_acHighPass[ulSlot]));
    fnAdd(vecStoredBlock(cImage.m_acLowPass[ulSlot]));
    return vecBytes;
}
} // namespace

// Values out of range in the current settings (read as channel records) and in a stored preset (read as sections),
// then in records the unit sends of its other channels on its own: the copy holds each to its block's range, each held
// block and preset section is told once and nothing goes to the unit, which keeps its own values; every file the
// device saves of them opens again as it was saved, and the document reopens as it was.
TEST_F(CHulDeviceUnitRangesTest, ValuesOutOfRangeAreHeldAndEverySavedFileOpensAgain)
{
    // The blocks the cases hold on an input and an output: the input's gain, bands 3, 4 and 5, high-pass, compressor,
    // dynamic band and delay; the output's gain, crosspoint, bands 2, 6, 7 and 8, crossovers, dynamic band, limiter
    // and delay. In the stored preset they lie in its two sections.
    constexpr size_t HELD_BLOCKS = 19;
    CHeldReportWatch cWatch(m_cFleet.cUnit(0), SIM_MSG_SET_PRESET_DATA_BLOCK);
    CSimHulUnit::CImage cUnit = cDeviceImage();
    CSimHulUnit::CImage cExpected = cUnit;
    for (const uint32_t ulSet : {0U, RANGES_SET})
    {
        vPutRangeCases(cUnit[ulSet], 0, false);
        vPutRangeCases(cExpected[ulSet], 0, true);
    }
    m_pcUnit->vSetImage(cUnit);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice) == cPresentSets(cExpected); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cPresentSets(cExpected));
    EXPECT_EQ(strFirstDifference(m_pcUnit->cImage(), cUnit), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 2, "\"Hul Unit\" Output 1 matrix gain from input 1"), "none");

    // The unit's second input and second output change on the unit and are reported unasked.
    vPutRangeCases(cUnit[0], 1, false);
    vPutRangeCases(cExpected[0], 1, true);
    m_pcUnit->vSetImage(cUnit);
    for (const int32_t lChannel : {1, 3})
        vReportChannel(lChannel);
    ASSERT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice) == cPresentSets(cExpected); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cPresentSets(cExpected));
    EXPECT_EQ(strFirstDifference(m_pcUnit->cImage(), cUnit), "none");
    EXPECT_EQ(cWatch.strToldOnce(HELD_BLOCKS, 0), "none");

    // The same records again, in range, the second input at a new level: nothing is told.
    cUnit = cExpected;
    for (CSimHulUnit::CImage* pcImage : {&cUnit, &cExpected})
        CSimRecord::vPutWord((*pcImage)[0].m_cSections[0].data() + CSimHulUnit::INPUT_STRIDE,
                             static_cast<uint32_t>(-800));
    m_pcUnit->vSetImage(cUnit);
    for (const int32_t lChannel : {1, 3})
        vReportChannel(lChannel);
    EXPECT_TRUE(bEventually([&] { return bIdle() && cCopyOf(*m_pcDevice) == cPresentSets(cExpected); }))
        << strFirstDifference(cCopyOf(*m_pcDevice), cPresentSets(cExpected));
    EXPECT_EQ(cWatch.strToldOnce(0, 0), "none");
    m_pcDevice->vGoOffline();

    CHulDevice& cSource = *m_pcDevice;
    ASSERT_TRUE(cSource.m_cProcObjs.bIsValid());
    ASSERT_TRUE(cSource.m_cPresetImages[RANGES_SLOT].bIsValid());
    const ByteVector vecCurrent = vecSettings(cSource);

    ASSERT_TRUE(cSource.vSavePresetFile(strPath("held.wempre")));
    CHulDevice& cPreset = cAddHul(RANGES_HUL_TYPE);
    cPreset.vLoadPresetFile(strPath("held.wempre"));
    EXPECT_EQ(vecSettings(cPreset), vecCurrent);

    auto pcLocked = std::make_unique<HulProcObjs>(cSource.m_cProcObjs);
    HulDeviceMemoryInfo cLockedInfo = cSource.m_cMemoryInfo;
    ASSERT_TRUE(cSource.vSaveLockedPresetFile(strPath("held.wemlpre"), *pcLocked, cLockedInfo, "held"));
    CHulDevice& cLocked = cAddHul(RANGES_HUL_TYPE);
    cLocked.vLoadLockedPresetFile(strPath("held.wemlpre"));
    EXPECT_EQ(vecSettings(cLocked), vecCurrent);

    CHulDevice& cOutputs = cAddHul(RANGES_HUL_TYPE);
    for (const uint32_t ulChannel : {2U, 3U})
    {
        const std::string strName = "held" + std::to_string(ulChannel) + ".qebopc";
        ASSERT_TRUE(cSource.vSaveOutputChannelFile(ulChannel, strPath(strName))) << ulChannel;
        cOutputs.vLoadOutputChannelFile(ulChannel, strPath(strName));
        EXPECT_EQ(vecOutputChannelBlocks(cOutputs.m_cProcObjs, ulChannel),
                  vecOutputChannelBlocks(cSource.m_cProcObjs, ulChannel))
            << ulChannel;
    }

    ASSERT_TRUE(cSource.vSaveLibraryFile(strPath("held.Hullib")));
    CHulDevice& cLibrary = cAddHul(RANGES_HUL_TYPE);
    ASSERT_TRUE(cLibrary.bLoadLibraryFile(strPath("held.Hullib")));
    EXPECT_EQ(cLibrary.m_abPresetStored, cSource.m_abPresetStored);
    EXPECT_EQ(vecStoreImage(cLibrary.m_cPresetImages[RANGES_SLOT]),
              vecStoreImage(cSource.m_cPresetImages[RANGES_SLOT]));
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());

    const ByteVector vecDocument = vecStored(cSource);
    CHulDevice& cReopened = cAddHul(RANGES_HUL_TYPE);
    CLoadArchive cLoad(vecDocument);
    cReopened.vSerialise(*cLoad);
    ASSERT_TRUE(cLoad->bIsGood());
    EXPECT_EQ(vecStored(cReopened), vecDocument);
}
