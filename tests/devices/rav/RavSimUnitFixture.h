#pragma once

#include "RavDeviceFixture.h"
#include "devices/SentSections.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRavUnit.h"

#include <boost/asio/ip/address_v4.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Writes a little-endian word into a unit's image bytes.
inline void vPut(std::vector<uint8_t>& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// Where two images first differ, to make a failure readable.
inline std::string strFirstDifference(const CSimRavImage& cLeft, const CSimRavImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CSimRavImage::NUM_PRESETS; ++ulSet)
    {
        const CSimRavImage::CSettingsSet& cA = cLeft.cSet(ulSet);
        const CSimRavImage::CSettingsSet& cB = cRight.cSet(ulSet);
        const std::string strSet = "set " + std::to_string(ulSet);
        if (cA.m_bStored != cB.m_bStored)
            return strSet + " stored flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + " memory information";
        for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
            for (size_t ulByte = 0; ulByte < cA.m_cSections[ulSection].size(); ++ulByte)
                if (cA.m_cSections[ulSection][ulByte] != cB.m_cSections[ulSection][ulByte])
                    return strSet + " section " + std::to_string(ulSection) + " byte " + std::to_string(ulByte);
    }
    return "none";
}

// The device's copy laid out as the unit holds it.
inline CSimRavImage cCopyOf(CRavDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    CSimRavImage cCopy;
    vCopySentSets(cDevice, cCopy, CRavDevice::NUM_USER_PRESETS, 4,
                  [&cDevice](uint32_t ulPreset) { return cDevice.m_abPresetStored[ulPreset] != 0; });
    return cCopy;
}

// The unit's image limited to what the device copies: the current settings and presets 1 to 30.
inline CSimRavImage cOffered(const CSimRavImage& cImage)
{
    return cStoredSets(cImage, CRavDevice::NUM_USER_PRESETS);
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
        // A unit from the factory reports values in range: nothing is held and sent back at the read.
        m_pcRav->vSetImage(CSimRavImage::cFactorySettings(RAV_8_OUTPUTS));
        m_pcDevice = &cAddRav();
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
    }

    void TearDown() override
    {
        m_pcDevice->vGoOffline();
        m_pcUnit->vStop();
    }

    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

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
