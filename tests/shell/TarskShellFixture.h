#pragma once

#include "UnitShellFixture.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskUnit.h"

#include <cstring>
#include <memory>

// The program online with one simulated Tarsk unit, found and read before each test starts.
class CTarskShellFixture : public CFamilyShellFixture<CTarskDevice>
{
protected:
    static constexpr uint32_t TARSK_TYPE = 502;

    CTarskShellFixture() : CFamilyShellFixture(TARSK_TYPE) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcTarsk = std::make_unique<CSimTarskUnit>(m_cFleet.cUnit(0));
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }, 8000));
    }

    // The output gain level the unit holds for an output.
    int32_t lUnitGain(uint32_t ulOutput)
    {
        const CSimTarskImage cImage = m_pcTarsk->cImage();
        const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections.at(6 + ulOutput / 4);
        int32_t lLevel = 0;
        std::memcpy(&lLevel,
                    achSection.data() + ulOutput % 4 * CSimTarskImage::OUTPUT_STRIDE + CSimTarskImage::OUTPUT_GAIN, 4);
        return lLevel;
    }

    std::unique_ptr<CSimTarskUnit> m_pcTarsk;
};
