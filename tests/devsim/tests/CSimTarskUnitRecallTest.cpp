/*
 * Runs a Tarsk unit on the simulated network and sends it preset recalls over the connection port.
 * A recall of a stored preset copies that set into set 0 and is answered with the same record,
 * while a recall of an empty one gets the acknowledgement word.
 */
#include "SimTestFixture.h"
#include "devsim/CSimTarskUnit.h"

#include <memory>

namespace
{
Bytes achDeviceRecord(uint32_t ulID, uint32_t ulWord)
{
    Bytes achOut;
    for (const uint32_t ulHeaderWord : {static_cast<uint32_t>(SIM_DEVICE_CHANNEL), 0u, ulID, 4u, ulWord})
        CSimRecord::vAppendWord(achOut, ulHeaderWord);
    return achOut;
}

class CSimTarskUnitRecallTest : public CSimNetworkTest
{
protected:
    CSimTarskUnitRecallTest()
    {
        CSimUnitConfig cConfig;
        cConfig.m_strAddress = m_cBlock.strUnitAddress(0);
        cConfig.m_ulTypeCode = 502;
        m_pcTarsk = std::make_unique<CSimTarskUnit>(cStartUnit(cConfig));
    }
    // m_pcTarsk is destroyed right after this body, before the base class with m_cUnits, so the
    // units are stopped first.
    ~CSimTarskUnitRecallTest() override
    {
        for (auto& pcUnit : m_cUnits)
            pcUnit->vStop();
    }

    std::unique_ptr<CSimTarskUnit> m_pcTarsk;
};
} // namespace

// The unit reports the recall it made, as a real unit does, so that the application applies it; a preset it does
// not hold recalls nothing and is only acknowledged.
TEST_F(CSimTarskUnitRecallTest, ARecallOfAStoredPresetIsReportedAndOfAnEmptyOneAcknowledged)
{
    // This is a copy: the changes reach the unit only through vSetImage.
    CSimTarskImage cImage = m_pcTarsk->cImage();
    cImage.cSet(4).m_bStored = true;
    cImage.cSet(4).m_achMemoryInfo[0] = 'P';
    cImage.cSet(4).m_cSections[0].assign(cImage.cSet(4).m_cSections[0].size(), 0x5A);
    m_pcTarsk->vSetImage(cImage);

    // The recall word counts from 0 while set 0 holds the current settings, so word 3 recalls set
    // 4.
    const auto cRecalled = cExchange(m_pcTarsk->cUnit(), SIM_DEVICE_PORT, achDeviceRecord(SIM_MSG_RECALL_PRESET, 3));
    ASSERT_TRUE(cRecalled);
    EXPECT_EQ(cRecalled->m_achBytes, achDeviceRecord(SIM_MSG_RECALL_PRESET, 3));
    EXPECT_EQ(m_pcTarsk->cImage().cSet(0).m_achMemoryInfo[0], 'P');
    EXPECT_EQ(m_pcTarsk->cImage().cSet(0).m_cSections[0], cImage.cSet(4).m_cSections[0]);

    // Word 5 means set 6, which was not marked as stored.
    const auto cEmpty = cExchange(m_pcTarsk->cUnit(), SIM_DEVICE_PORT, achDeviceRecord(SIM_MSG_RECALL_PRESET, 5));
    ASSERT_TRUE(cEmpty);
    EXPECT_EQ(cEmpty->m_achBytes, achDeviceRecord(SIM_MSG_RECALL_PRESET, SIM_ACK_WORD));
}
