// Every processor family's read of its simulated unit when the unit's answer to the stored-preset directory request
// is damaged, or never comes with data: the read must end, complete or saying that it is not.

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/SimUnitDevice.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

using namespace std::chrono_literals;

namespace
{
// A family's model, how its device marks preset 3 stored, and whether its read counts its steps from its start
// rather than from the directory.
struct CDirectoryCase
{
    const char* m_pszFamily;
    uint32_t m_ulTypeCode;
    void (*m_pfnStorePreset)(CDevice&);
    bool m_bCountsFromStart = false;
};

template <class TDevice, auto pFlags> void vStoreThirdPreset(CDevice& cDevice)
{
    (dynamic_cast<TDevice&>(cDevice).*pFlags)[2] = 1;
}

void PrintTo(const CDirectoryCase& cCase, std::ostream* pcStream)
{
    *pcStream << cCase.m_pszFamily;
}

class CDamagedDirectoryTest : public testing::TestWithParam<CDirectoryCase>, protected CSimUnitDevice
{
protected:
    void SetUp() override
    {
        const CDirectoryCase& cCase = GetParam();
        std::string strError;
        ASSERT_TRUE(bStart(cCase.m_ulTypeCode, true, strError)) << strError;
        // A first send gives the unit the preset the device stores, so that its directory names one to read.
        cCase.m_pfnStorePreset(*m_pcDevice);
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
        ASSERT_TRUE(bEventually([this] { return bIdle(); })) << "send";
        m_pcDevice->vGoOffline();
        m_pcFleet->cUnit(0).vClearReceived();
    }

    void TearDown() override { vStop(); }

    // The unit's requests of that id on the connection.
    uint32_t ulReceived(uint32_t ulMessageID) const
    {
        uint32_t ulCount = 0;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
            if (cDatagram.m_cLocal.port() == SIM_DEVICE_PORT)
                for (const CSimRecord& cRecord :
                     CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    ulCount += cRecord.m_lChannel == SIM_DEVICE_CHANNEL && cRecord.m_ulMessageID == ulMessageID ? 1 : 0;
        return ulCount;
    }

    // Reads the unit and waits until the device is idle again; what the program printed meanwhile.
    std::string strRead()
    {
        testing::internal::CaptureStdout();
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
        const bool bEnded = bEventually([this] { return bIdle(); });
        std::fflush(stdout);
        const std::string strPrinted = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(bEnded) << strPrinted;
        return strPrinted;
    }
};

// The byte of an answer datagram that holds the lowest byte of the directory's count, behind the record's header.
constexpr int32_t COUNT_LOW_BYTE = 16;
} // namespace

TEST_P(CDamagedDirectoryTest, ADirectoryDamagedOnceIsAskedAgainAndTheReadCompletes)
{
    // The unit's first directory leaves with its count's lowest byte inverted: it counts more flags than it carries.
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    auto pcAnswers = std::make_shared<std::atomic<uint32_t>>(0);
    cUnit.vSetHandler(
        SIM_MSG_GET_PRESET_DIRECTORY,
        [&cUnit, pcAnswers, fnUnit = cUnit.fnHandler(SIM_MSG_GET_PRESET_DIRECTORY)](const CSimRecord& cRequest)
        {
            if (pcAnswers->fetch_add(1) == 0)
                cUnit.vInjectFault({ESimFault::Corrupt, ESimDirection::Outgoing, 1, 100, 0, COUNT_LOW_BYTE});
            return fnUnit(cRequest);
        });

    const std::string strPrinted = strRead();
    EXPECT_NE(strPrinted.find("Load Complete"), std::string::npos) << strPrinted;
    EXPECT_EQ(strPrinted.find("Load incomplete"), std::string::npos) << strPrinted;
    EXPECT_EQ(ulReceived(SIM_MSG_GET_PRESET_DIRECTORY), 2U);
    EXPECT_EQ(ulReceived(SIM_MSG_GET_PRESET_INFO), 2U) << "the current settings' and the stored preset's information";
}

TEST_P(CDamagedDirectoryTest, ADirectoryOnlyAcknowledgedIsGivenUpAndTheReadEndsSayingSo)
{
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY, [](const CSimRecord& cRequest)
                      { return std::vector<CSimRecord>{CSimRecord::cAckFor(cRequest)}; });

    const std::string strPrinted = strRead();
    EXPECT_EQ(ulReceived(SIM_MSG_GET_PRESET_DIRECTORY), 1 + CDevice::MAX_RETRIES);
    EXPECT_NE(strPrinted.find("Giving up message ch=-1, ob=0, me=118"), std::string::npos) << strPrinted;
    // A read that counts from its start ends by its count, the presets unread; the others end where they stand.
    EXPECT_NE(strPrinted.find(GetParam().m_bCountsFromStart ? "Load Complete" : "Load incomplete"), std::string::npos)
        << strPrinted;
    EXPECT_EQ(ulReceived(SIM_MSG_GET_PRESET_INFO), 1U) << "only the current settings' memory information";
}

INSTANTIATE_TEST_SUITE_P(
    Families, CDamagedDirectoryTest,
    testing::Values(CDirectoryCase{"rav", 201, vStoreThirdPreset<CRavDevice, &CRavDevice::m_abPresetStored>},
                    CDirectoryCase{"tarsk", 502, vStoreThirdPreset<CTarskDevice, &CTarskDevice::m_abPresetValid>},
                    CDirectoryCase{"mok", 301, vStoreThirdPreset<CMokDevice, &CMokDevice::m_abPresetValid>},
                    CDirectoryCase{"jux", 501, vStoreThirdPreset<CJuxDevice, &CJuxDevice::m_bPresetPresent>},
                    CDirectoryCase{"wux", CWuxDevice::WUX_TYPE,
                                   vStoreThirdPreset<CWuxDevice, &CWuxDevice::m_abPresetPresent>, true},
                    CDirectoryCase{"hul", 226, vStoreThirdPreset<CHulDevice, &CHulDevice::m_abPresetStored>}),
    [](const testing::TestParamInfo<CDirectoryCase>& cInfo) { return std::string(cInfo.param.m_pszFamily); });
