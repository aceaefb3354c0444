#pragma once

#include "RavDeviceFixture.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRavUnit.h"

#include <boost/asio/ip/address_v4.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Writes a little-endian word into a unit's image bytes.
inline void vPut(std::vector<uint8_t>& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// The blocks of one section (or the memory information) as the device would send them.
inline std::vector<uint8_t> achSection(const CRavDevice& cDevice, uint32_t ulPreset, uint32_t ulSection)
{
    const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(ulPreset, ulSection);
    const uint8_t* pchPayload = pcMessage->pchGetPayload();
    const uint32_t ulSkip = ulSection == CRavDevice::SECTION_MEMORY_INFO ? 8 : 12;
    return std::vector<uint8_t>(pchPayload + ulSkip, pchPayload + pcMessage->m_ulPayloadLength);
}

// A unit on loopback that speaks Rav, and one Rav device of the document pointed at it.
class CRavSimUnitFixture : public CRavDeviceFixture
{
protected:
    explicit CRavSimUnitFixture(uint32_t ulSeed) : m_ulSeed(ulSeed) {}

    void SetUp() override
    {
        m_pcUnit =
            std::make_unique<CSimUnit>(m_cSimThread, CSimFleet::cUnitConfig(m_cBlock, 0, RAV_8_OUTPUTS, m_ulSeed));
        std::string strError;
        ASSERT_TRUE(m_pcUnit->bStart(strError)) << strError;
        m_pcRav = std::make_unique<CSimRavUnit>(*m_pcUnit);
        m_pcDevice = &cAddRav();
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_pcUnit->vStop();
    }

    bool bEventually(const std::function<bool()>& fnDone,
                     std::chrono::milliseconds cTimeout = std::chrono::milliseconds(3000))
    {
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (std::chrono::steady_clock::now() < tDeadline)
            if (m_cServices.cQueue().bRunUntil(fnDone, std::chrono::milliseconds(5)))
                return true;
        return fnDone();
    }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    const uint32_t m_ulSeed;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimIOThread m_cSimThread;
    std::unique_ptr<CSimUnit> m_pcUnit;
    std::unique_ptr<CSimRavUnit> m_pcRav;
    CRavDevice* m_pcDevice = nullptr;
};
