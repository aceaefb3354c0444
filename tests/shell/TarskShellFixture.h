#pragma once

#include "UnitShellFixture.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskUnit.h"

#include <cstring>
#include <memory>

// The program online with one simulated Tarsk unit, found and read before each test starts.
class CTarskShellFixture : public CFamilyUnitShellFixture<CTarskDevice, CSimTarskUnit>
{
protected:
    static constexpr uint32_t TARSK_TYPE = 502;

    CTarskShellFixture() : CFamilyUnitShellFixture(TARSK_TYPE, 8000) {}

    // The output gain level the unit holds for an output.
    int32_t lUnitGain(uint32_t ulOutput)
    {
        const CSimTarskImage cImage = m_pcUnit->cImage();
        const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections.at(6 + ulOutput / 4);
        int32_t lLevel = 0;
        std::memcpy(&lLevel,
                    achSection.data() + ulOutput % 4 * CSimTarskImage::OUTPUT_STRIDE + CSimTarskImage::OUTPUT_GAIN, 4);
        return lLevel;
    }
};
