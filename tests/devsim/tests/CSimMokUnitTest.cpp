#include "devsim/CSimMokUnit.h"
#include "SimTestFixture.h"

namespace
{
constexpr uint32_t MOK_TYPE_CODE = 301;
constexpr uint32_t WHOLE_CHANNEL = 0xFFFFFFFF;
constexpr uint32_t GET_DEVICE_INFO = 104;

Bytes achChannelRequest(uint32_t ulChannel)
{
    Bytes achOut;
    for (const uint32_t ulWord : {ulChannel, WHOLE_CHANNEL, GET_DEVICE_INFO, 4U, 0U})
        CSimRecord::vAppendWord(achOut, ulWord);
    return achOut;
}

class CSimMokUnitTest : public CSimNetworkTest
{
protected:
    ~CSimMokUnitTest() override
    {
        for (auto& pcUnit : m_cUnits)
            pcUnit->vStop();
    }
};
} // namespace

// A unit made without settings holds its factory settings, as a real one does: the times, ratios and releases of
// its dynamics lie in the ranges a unit reports, so the program's copy of them can be saved and loaded back.
TEST_F(CSimMokUnitTest, AUnitGivenNoSettingsAnswersAChannelRequestFromItsFactorySettings)
{
    CSimUnitConfig cConfig;
    cConfig.m_strAddress = m_cBlock.strUnitAddress(0);
    cConfig.m_ulTypeCode = MOK_TYPE_CODE;
    CSimMokUnit cMok(cStartUnit(cConfig));
    EXPECT_EQ(cMok.cImage(), CSimMokImage::cFactorySettings());

    struct CField
    {
        const char* pchName;
        uint32_t ulChannel;
        uint32_t ulAt; // in the record, after the 16-byte header
        uint32_t ulMin;
        uint32_t ulMax;
    };
    const CField acFields[] = {{"compressor attack", 0, 20, 100, 100000}, {"compressor release", 0, 24, 200, 720000},
                               {"compressor ratio", 0, 32, 1, 16},        {"limiter attack", 4, 364, 100, 100000},
                               {"limiter release", 4, 368, 2, 32},        {"limiter clip threshold", 4, 372, 200, 1200},
                               {"limiter clip release", 4, 376, 2, 32}};
    for (const uint32_t ulChannel : {0U, 4U})
    {
        const auto cAnswer = cExchange(cMok.cUnit(), SIM_DEVICE_PORT, achChannelRequest(ulChannel));
        ASSERT_TRUE(cAnswer.has_value());
        const Bytes& achBytes = cAnswer->m_achBytes;
        const Bytes achRecord = CSimMokImage::cFactorySettings().achChannelRecord(ulChannel);
        ASSERT_EQ(achBytes.size(), 16 + achRecord.size());
        EXPECT_EQ(Bytes(achBytes.begin() + 16, achBytes.end()), achRecord);
        for (const CField& cField : acFields)
        {
            if (cField.ulChannel != ulChannel)
                continue;
            const uint32_t ulValue = CSimRecord::ulReadWord(achBytes.data() + 16 + cField.ulAt);
            EXPECT_GE(ulValue, cField.ulMin) << cField.pchName;
            EXPECT_LE(ulValue, cField.ulMax) << cField.pchName;
        }
    }
}
