// A device is the unit of its MAC address. A device-information record that another unit sends on the device's
// connection (a unit swapped in at its address, or a stranger answering as another device of the document) is
// printed and taken by nothing: the device keeps its name and MAC, the document keeps its record, and the request
// it answered is sent again. Its own unit's record is taken, a new name among it, and so is any record while the
// device's MAC is still unknown. Every family that takes device information, over a simulated unit of its own.

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/CCommsMessage.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace
{
struct CIdentityFamily
{
    const char* pchName;
    uint32_t ulTypeCode;
};

const CIdentityFamily IDENTITY_FAMILIES[] = {
    {"Rav", 201}, {"Tarsk", 502}, {"Mok", 301}, {"Jux", 501}, {"Wux", CWuxDevice::WUX_TYPE},
    {"Hul", 226}, {"Gir", 401},   {"Vyb", 406},
};

// Who answers the device's request for its information. The fleet's unit i has the MAC 02:00:X:Y:00:(2 + i): the
// device is unit 0's, the document's other device unit 1's.
struct CIdentityAnswer
{
    const char* pchName;
    // The device knows its unit's MAC (found by discovery); else it is unmatched, its MAC all zero.
    bool bDeviceKnowsItsUnit;
    // The last byte of the MAC in the record, and the name there.
    uint8_t ucAnsweringMAC;
    const char* pchUnitName;
    bool bTaken;
};

const CIdentityAnswer IDENTITY_ANSWERS[] = {
    {"ItsOwnUnitRenamed", true, 2, "Renamed At The Unit", true},
    {"TheUnitOfAnUnmatchedDevice", false, 2, "Renamed At The Unit", true},
    {"ASwappedUnit", true, 0x99, "Swapped Unit", false},
    {"AStrangerAsTheOtherDevice", true, 3, "Sim Unit 2", false},
};

using CIdentityCase = std::tuple<CIdentityFamily, CIdentityAnswer>;

// Names the cases in a failure instead of dumping their bytes.
void PrintTo(const CIdentityFamily& cFamily, std::ostream* pcStream)
{
    *pcStream << cFamily.pchName;
}
void PrintTo(const CIdentityAnswer& cAnswer, std::ostream* pcStream)
{
    *pcStream << cAnswer.pchName;
}

class CUnitIdentityTest : public testing::TestWithParam<CIdentityCase>
{
protected:
    void TearDown() override
    {
        if (m_pcDevice != nullptr)
            m_pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    MACAddress cUnitMAC(uint8_t ucLast) const
    {
        return {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, ucLast};
    }

    // The device a discovery answer carrying the unit's record makes, added to the document.
    CDevice& cDiscovered(uint32_t ulTypeCode, uint32_t ulUnit)
    {
        const CSimUnitConfig cConfig = CSimFleet::cUnitConfig(m_cBlock, ulUnit, ulTypeCode, 1);
        const ByteVector vecPayload =
            CByteBuilder().cAddInt32(static_cast<int32_t>(ulTypeCode)).cAddInt32(0).cAddBytes(cConfig.m_achDeviceInfo);
        CCommsMessage cAnswer;
        cAnswer.vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, static_cast<uint32_t>(vecPayload.size()),
                       vecPayload.data(), false);
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDiscoveredDevice(cAnswer, m_cBlock.strUnitAddress(ulUnit),
                                                                             m_cBlock.strApplicationAddress());
        EXPECT_NE(pcDevice, nullptr);
        CDevice& cDevice = *pcDevice;
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return cDevice;
    }

    static ByteVector vecDocumentRecord(CDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // The device read back from its document record.
    std::unique_ptr<CDevice> pcReopened(CDevice& cDevice)
    {
        std::unique_ptr<CDevice> pcCopy = m_cCore.pcCreateDevice(cDevice.m_ulDeviceType, 0, "", "");
        CLoadArchive cLoad(vecDocumentRecord(cDevice));
        pcCopy->vSerialise(*cLoad);
        EXPECT_TRUE(cLoad->bIsGood());
        return pcCopy;
    }

    // The device-level requests for device information the unit has received on its connection, and whether any
    // other datagram came between the first two.
    std::pair<size_t, bool> cInfoRequests() const
    {
        CCommsMessage cKeepAlive;
        cKeepAlive.vBuildKeepAlive();
        const ByteVector vecKeepAlive(cKeepAlive.m_pchBuffer.get(), cKeepAlive.m_pchBuffer.get() + cKeepAlive.m_ulSize);
        size_t ulRequests = 0;
        bool bBetween = false;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
        {
            if (cDatagram.m_cLocal.port() != CDevice::DEVICE_PORT || cDatagram.m_achBytes == vecKeepAlive)
                continue;
            CCommsRecordReader cReader(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size());
            CCommsRecord cRecord;
            const bool bRequest = cReader.bGetNextRecord(cRecord) && cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL &&
                                  cRecord.m_ulMessageID == GET_DEVICE_INFO;
            if (bRequest)
                ++ulRequests;
            else if (ulRequests == 1)
                bBetween = true;
        }
        return {ulRequests, bBetween};
    }

    bool bEventually(const std::function<bool()>& fnDone, std::chrono::milliseconds cTimeout = 30s)
    {
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (std::chrono::steady_clock::now() < tDeadline)
            if (m_cServices.cQueue().bRunUntil(fnDone, 5ms))
                return true;
        return fnDone();
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    CDevice* m_pcDevice = nullptr;
    CDevice* m_pcOther = nullptr;
};
} // namespace

TEST_P(CUnitIdentityTest, OnlyTheDevicesOwnUnitChangesItsNameOrItsRecord)
{
    const auto& [cFamily, cAnswer] = GetParam();
    CDevSimPrinted cPrinted;
    m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, cFamily.ulTypeCode);
    std::string strError;
    ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;

    m_pcOther = &cDiscovered(cFamily.ulTypeCode, 1);
    if (cAnswer.bDeviceKnowsItsUnit)
        m_pcDevice = &cDiscovered(cFamily.ulTypeCode, 0);
    else
    {
        std::unique_ptr<CDevice> pcDevice =
            m_cCore.pcCreateDevice(cFamily.ulTypeCode, 0, m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
        ASSERT_NE(pcDevice, nullptr);
        m_pcDevice = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }
    const CXPString strName = m_pcDevice->m_strName;
    const MACAddress cMAC = m_pcDevice->m_cMACAddress;
    const ByteVector vecRecord = vecDocumentRecord(*m_pcDevice);

    // The unit's record: the name field at its start, the MAC at its bytes 52 to 57.
    ByteVector vecName(cAnswer.pchUnitName, cAnswer.pchUnitName + std::string(cAnswer.pchUnitName).size());
    vecName.resize(50, 0);
    const MACAddress cAnswering = cUnitMAC(cAnswer.ucAnsweringMAC);
    m_pcFleet->cUnit(0).vPatchDeviceInfo(0, vecName);
    m_pcFleet->cUnit(0).vPatchDeviceInfo(52, ByteVector(cAnswering.begin(), cAnswering.end()));

    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    if (cAnswer.bTaken)
        ASSERT_TRUE(bEventually([&] { return m_pcDevice->m_strName == cAnswer.pchUnitName; }));
    else
    {
        // The answer completed nothing: the request goes again before anything else.
        ASSERT_TRUE(bEventually([&] { return cInfoRequests().first >= 2; }));
        EXPECT_FALSE(cInfoRequests().second);
    }
    m_pcDevice->vGoOffline();
    m_cServices.cQueue().ulRunPending();
    const std::string strPrinted = cPrinted.strTake();

    EXPECT_EQ(m_pcDevice->m_cMACAddress, cMAC);
    const std::unique_ptr<CDevice> pcReopen = pcReopened(*m_pcDevice);
    const std::string strIgnored = "Device info from " + strMACAddressText(cAnswering) + " ignored: \"" +
                                   strName.m_strString + "\" is " + strMACAddressText(cMAC) + "\n";
    if (cAnswer.bTaken)
    {
        EXPECT_EQ(pcReopen->m_cMACAddress, cUnitMAC(2));
        EXPECT_EQ(pcReopen->m_strName, cAnswer.pchUnitName);
        EXPECT_EQ(strPrinted.find(" ignored: "), std::string::npos);
    }
    else
    {
        EXPECT_EQ(m_pcDevice->m_strName, strName);
        EXPECT_EQ(vecDocumentRecord(*m_pcDevice), vecRecord);
        EXPECT_EQ(pcReopen->m_cMACAddress, cMAC);
        EXPECT_NE(pcReopen->m_cMACAddress, m_pcOther->m_cMACAddress);
        EXPECT_NE(strPrinted.find(strIgnored), std::string::npos) << strIgnored;

        // Handed to the device directly, as a discovery answer is, the record is refused alike.
        const ByteVector vecPayload = m_pcFleet->cUnit(0).achDeviceInfoPayload();
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            m_pcDevice->vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(vecPayload.size()),
                                             vecPayload.data());
        }
        m_cServices.cQueue().ulRunPending();
        EXPECT_EQ(m_pcDevice->m_strName, strName);
        EXPECT_EQ(vecDocumentRecord(*m_pcDevice), vecRecord);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CUnitIdentityTest,
                         testing::Combine(testing::ValuesIn(IDENTITY_FAMILIES), testing::ValuesIn(IDENTITY_ANSWERS)),
                         [](const testing::TestParamInfo<CIdentityCase>& cInfo) {
                             return std::string(std::get<0>(cInfo.param).pchName) + "_" +
                                    std::get<1>(cInfo.param).pchName;
                         });
