#include "devsim/CSimHulUnit.h"
#include "SimTestFixture.h"

#include <memory>
#include <string>

namespace
{
constexpr uint32_t HUL_TYPE_CODE = 226;
constexpr uint32_t OUTPUT_SECTION = 1;
constexpr uint32_t LINK_MASKS_AT = 148;

// One edit record, and the bytes it leaves in the current settings: in its section, from the offset.
struct CEditCase
{
    const char* pchName;
    CSimRecord cRecord;
    uint32_t ulSection;
    uint32_t ulOffset;
    Bytes achBlock;
};

// {level -1000, flags, lock, second level 5, third level 6}, behind {index, input} when given.
Bytes achGainRecord(uint8_t ucFlags, uint8_t ucLock, std::vector<uint32_t> aulIndex = {})
{
    Bytes achOut;
    for (const uint32_t ulWord : aulIndex)
        CSimRecord::vAppendWord(achOut, ulWord);
    const Bytes achFields = {0x18, 0xFC, 0xFF, 0xFF, ucFlags, ucLock, 5, 0, 0, 0, 6, 0, 0, 0};
    achOut.insert(achOut.end(), achFields.begin(), achFields.end());
    return achOut;
}

// The records the Hul editor sends, one of each block, on the four-output model: inputs 0-1 lie 244 bytes apart in
// section 0, output slots 0-3 (channels 2-5) 320 bytes apart in section 1.
// g++ 12 at -O3 takes elements of the table's initializer list for unbuilt where it destroys them; all are built.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
const std::vector<CEditCase>& cEditCases()
{
    static const Bytes GAIN_BLOCK = {0x18, 0xFC, 0xFF, 0xFF, 5, 0, 0, 0, 6, 0, 0, 0, 2, 0x80, 0, 0};
    static const std::vector<CEditCase> cCases = {
        {"input gain", {1, 0, 0, achGainRecord(2, 0x80)}, 0, 244, GAIN_BLOCK},
        {"crosspoint from input 0", {2, 1, 0, achGainRecord(2, 0x80)}, 1, 16, GAIN_BLOCK},
        {"crosspoint from input 1", {3, 1, 0, achGainRecord(2, 0x80, {9, 1})}, 1, 320 + 32, GAIN_BLOCK},
        {"output delay",
         {5, 2, 0, {0x10, 0x27, 0, 0, 2, 0, 0, 0, 1}},
         1,
         3 * 320 + 308,
         {0x10, 0x27, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}},
        // Filter records {gain, frequency, Q, type, index, bypass, lock}; a band's slot is {frequency, gain, Q, type,
        // bypass, lock}, a crossover's {frequency, type, bypass, lock}.
        {"input EQ band 2",
         {0, 3, 0, {0xC2, 1, 0, 0, 0x50, 0xC3, 0, 0, 0x96, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 1, 0}},
         0,
         16 + 2 * 16,
         {0x50, 0xC3, 0, 0, 0xC2, 1, 0, 0, 0x96, 0, 0, 0, 7, 1, 0, 0}},
        {"input high-pass",
         {1, 3, 0, {0, 0, 0, 0, 0x40, 0x1F, 0, 0, 0x64, 0, 0, 0, 104, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
         0,
         244 + 112,
         {0x40, 0x1F, 0, 0, 104, 0, 0, 0}},
        {"output high-pass at its lowest",
         {2, 3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0x64, 0, 0, 0, 108, 0, 0, 0, 8, 0, 0, 0, 1, 0}},
         1,
         176,
         {0xE8, 3, 0, 0, 108, 1, 0, 0}},
        {"output low-pass",
         {3, 3, 0, {0, 0, 0, 0, 0x80, 0x1A, 6, 0, 0x64, 0, 0, 0, 208, 0, 0, 0, 9, 0, 0, 0, 0, 0x20}},
         1,
         320 + 184,
         {0x80, 0x1A, 6, 0, 208, 0, 0x20, 0}},
        {"output EQ band 7",
         {4, 3, 0, {0x38, 0xFF, 0xFF, 0xFF, 0xA0, 0x86, 1, 0, 0x2C, 1, 0, 0, 8, 0, 0, 0, 7, 0, 0, 0, 0, 0}},
         1,
         2 * 320 + 48 + 7 * 16,
         {0xA0, 0x86, 1, 0, 0x38, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 8, 0, 0, 0}},
        // {threshold, attack, release, clip threshold, clip release, automatic, lock}, as the block holds them.
        {"limiter",
         {4, 4, 0, {0xE8, 3, 0, 0, 0x10, 0x27, 0, 0, 8, 0, 0, 0, 0x20, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1}},
         1,
         2 * 320 + 280,
         {0xE8, 3, 0, 0, 0x10, 0x27, 0, 0, 8, 0, 0, 0, 0x20, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        // {threshold, ratio, attack, release, knee, flag}: the block keeps the ratio after the times.
        {"compressor",
         {1, 5, 0, {0x18, 0xFC, 0xFF, 0xFF, 4, 0, 0, 0, 0x10, 0x27, 0, 0, 0x20, 0x4E, 0, 0, 0x20, 3, 0, 0, 1}},
         0,
         244 + 120,
         {0x18, 0xFC, 0xFF, 0xFF, 0x10, 0x27, 0, 0, 0x20, 0x4E, 0, 0, 4, 0, 0, 0, 0x20, 3, 0, 0, 1, 0, 0, 0}},
        // {index, gain, frequency, Q, type, threshold, ratio, attack, release, knee, filter mode, bypass, second byte,
        // third byte} into {threshold, attack, release, ratio, knee, third byte, frequency, gain, Q, type, bypass,
        // second byte, filter mode}.
        {"output dynamic band 1",
         {3, 6, 0, {1,    0,    0, 0, 0x84, 3,    0,    0,    0xE0, 0x93, 4, 0,    0x2C, 1,    0, 0,
                    2,    0,    0, 0, 0x0C, 0xFE, 0xFF, 0xFF, 4,    0,    0, 0,    0x10, 0x27, 0, 0,
                    0x20, 0x4E, 0, 0, 0x64, 0,    0,    0,    3,    0,    0, 0x80, 0,    1,    9}},
         1,
         320 + 192 + 44,
         {0x0C, 0xFE, 0xFF, 0xFF, 0x10, 0x27, 0,    0, 0x20, 0x4E, 0,    0, 4, 0, 0, 0, 0x64, 0, 0, 0, 9, 0,
          0,    0,    0xE0, 0x93, 4,    0,    0x84, 3, 0,    0,    0x2C, 1, 0, 0, 2, 0, 1,    0, 3, 0, 0, 0x80}},
    };
    return cCases;
}
#ifndef __clang__
#pragma GCC diagnostic pop
#endif

class CSimHulUnitTest : public CSimNetworkTest
{
protected:
    CSimHulUnitTest()
    {
        CSimUnitConfig cConfig;
        cConfig.m_strAddress = m_cBlock.strUnitAddress(0);
        cConfig.m_ulTypeCode = HUL_TYPE_CODE;
        cConfig.m_achDeviceInfo = CSimHulUnit::achDeviceInfo("Sim Unit 1", {2, 0, 0, 0, 0, 2}, 1, 96000);
        m_pcHul = std::make_unique<CSimHulUnit>(cStartUnit(cConfig));
        m_pcHul->vSetImage(CSimHulUnit::cFactorySettings());
    }
    ~CSimHulUnitTest() override
    {
        for (auto& pcUnit : m_cUnits)
            pcUnit->vStop();
    }

    // Sends the record and expects its acknowledgement.
    void vSend(const CSimRecord& cRecord)
    {
        const auto cAnswer = cExchange(*m_cUnits[0], SIM_DEVICE_PORT, cRecord.achBytes());
        ASSERT_TRUE(cAnswer.has_value());
        EXPECT_EQ(cAnswer->m_achBytes, CSimRecord::cAckFor(cRecord).achBytes());
    }

    std::unique_ptr<CSimHulUnit> m_pcHul;
};
} // namespace

TEST_F(CSimHulUnitTest, EachEditRecordLandsInItsBlockInTheUnitsLayoutAndNowhereElse)
{
    for (const CEditCase& cCase : cEditCases())
    {
        CSimHulUnit::CImage cExpected = m_pcHul->cImage();
        std::copy(cCase.achBlock.begin(), cCase.achBlock.end(),
                  cExpected[0].m_cSections[cCase.ulSection].begin() + cCase.ulOffset);
        vSend(cCase.cRecord);
        EXPECT_EQ(m_pcHul->cImage(), cExpected) << cCase.pchName;
    }
}

TEST_F(CSimHulUnitTest, ARecordOfNoBlockTheChannelHasChangesNothing)
{
    const CSimHulUnit::CImage cBefore = m_pcHul->cImage();
    Bytes achFilter(22, 0);
    achFilter[16] = 7; // beyond an input's high-pass
    Bytes achDynamicBand(47, 0);
    achDynamicBand[0] = 2;
    for (const CSimRecord& cRecord :
         {CSimRecord{0, 3, 0, achFilter}, CSimRecord{0, 4, 0, Bytes(25, 1)}, CSimRecord{2, 5, 0, Bytes(21, 1)},
          CSimRecord{2, 6, 0, achDynamicBand}, CSimRecord{0, 1, 0, Bytes(14, 1)},
          CSimRecord{2, 1, 0, achGainRecord(0, 0, {0, 2})}, CSimRecord{6, 0, 0, Bytes(14, 1)},
          CSimRecord{1, 0, 0, Bytes(13, 1)}, CSimRecord{1, 2, 0, Bytes(10, 1)}, CSimRecord{1, 9, 0, Bytes(14, 1)}})
        vSend(cRecord);
    EXPECT_EQ(m_pcHul->cImage(), cBefore);
}

// Outputs 3 and 4 (slots 2 and 3) linked: a block's edit reaches both, a level but not the mute, and a crosspoint
// only its own output.
TEST_F(CSimHulUnitTest, AnEditReachesTheChannelsLinkedWithItsChannel)
{
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_LINKS, {1, 2, 4, 8, 1, 2, 0x0C, 0x0C}});
    vSend(CSimRecord{4, 0, 0, achGainRecord(1, 0)});
    vSend(CSimRecord{5, 2, 0, {0x10, 0x27, 0, 0, 0, 0, 0, 0, 0}});
    vSend(CSimRecord{4, 1, 0, achGainRecord(0, 0, {9, 1})});
    const CSimHulUnit::CImage cImage = m_pcHul->cImage();
    const Bytes& achOutputs = cImage[0].m_cSections[OUTPUT_SECTION];
    for (const uint32_t ulSlot : {2U, 3U})
    {
        const uint32_t ulAt = ulSlot * CSimHulUnit::OUTPUT_STRIDE;
        EXPECT_EQ(CSimRecord::ulReadWord(&achOutputs[ulAt]), 0xFFFFFC18U) << ulSlot;
        EXPECT_EQ(achOutputs[ulAt + 12], ulSlot == 2 ? 1 : 0) << ulSlot;
        EXPECT_EQ(CSimRecord::ulReadWord(&achOutputs[ulAt + 308]), 10000U) << ulSlot;
        EXPECT_EQ(CSimRecord::ulReadWord(&achOutputs[ulAt + 32]), ulSlot == 2 ? 0xFFFFFC18U : 0U) << ulSlot;
    }
    EXPECT_EQ(CSimRecord::ulReadWord(&achOutputs[CSimHulUnit::OUTPUT_STRIDE]), 0U) << "an unlinked output";
}

TEST_F(CSimHulUnitTest, NamesLinksAndTheSampleRateChangeWhatTheUnitReports)
{
    Bytes achName = {50, 0, 0, 0};
    const std::string strName = "Stage Rack";
    achName.insert(achName.end(), strName.begin(), strName.end());
    achName.resize(54, 0);
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_DEVICE_NAME, achName});
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_SAMPLE_RATE, {0x80, 0xBB, 0, 0}});
    Bytes achNames = {96, 0, 0, 0};
    for (uint32_t ulEntry = 0; ulEntry < 8; ++ulEntry)
    {
        const std::string strEntry = "Twelve chars" + std::to_string(ulEntry);
        achNames.insert(achNames.end(), strEntry.begin(), strEntry.begin() + 12);
    }
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_CHANNEL_NAMES, achNames});
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_LINKS, {3, 3, 4, 8, 5, 2, 5, 8}});

    const Bytes achInfo = m_cUnits[0]->achDeviceInfoPayload();
    ASSERT_EQ(achInfo.size(), 8U + 84U);
    EXPECT_EQ(Bytes(achInfo.begin() + 8, achInfo.begin() + 58), Bytes(achName.begin() + 4, achName.end()));
    EXPECT_EQ(CSimRecord::ulReadWord(&achInfo[8 + 64]), 48000U);
    const CSimHulUnit::CImage cImage = m_pcHul->cImage();
    const auto& achMemory = cImage[0].m_achMemoryInfo;
    for (uint32_t ulEntry = 0; ulEntry < 8; ++ulEntry)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&achMemory[44 + 12 * ulEntry])), "Twelve char")
            << "each name ends inside its field";
    EXPECT_EQ(Bytes(achMemory.begin() + LINK_MASKS_AT, achMemory.begin() + LINK_MASKS_AT + 8),
              (Bytes{3, 3, 4, 8, 5, 2, 5, 8}));

    // A names record of another size, or links of another count, is only acknowledged.
    const CSimHulUnit::CImage cBefore = m_pcHul->cImage();
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_CHANNEL_NAMES, Bytes(achNames.begin(), achNames.end() - 1)});
    vSend(CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_LINKS, {1, 2, 4}});
    EXPECT_EQ(m_pcHul->cImage(), cBefore);
}
