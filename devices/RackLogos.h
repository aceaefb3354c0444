#pragma once

#include "devices/CDevice.h"

#include <array>
#include <cstddef>
#include <initializer_list>

// The brands whose units show their own logo on a processor's rack row.
enum class ERackBrand
{
    QOV,
    BRELLIN,
    OSKER,
    NUV,
    TANDREL,
    FUM,
    DRU,
    PILSK,
    GRAVEN,
    OSSIN
};

// The rack-row logo of the first of cBrands the unit is of, tried in that order; null when it is of none.
inline const char* pchBrandLogo(const CDevice& cDevice, std::initializer_list<ERackBrand> cBrands)
{
    struct CBrandLogo
    {
        bool (CDevice::*pfnIsOf)() const;
        const char* pchLogo;
    };
    static constexpr std::array<CBrandLogo, 10> LOGOS = {{
        {&CDevice::bIsQovDevice, "QovLogoSmall"},
        {&CDevice::bIsBrellinDevice, "ZovLogoSmall"},
        {&CDevice::bIsOskerDevice, "OskerLogoSmall"},
        {&CDevice::bIsNuvDevice, "NuvLogoRack"},
        {&CDevice::bIsTandrelDevice, "TandrelLogoRack"},
        {&CDevice::bIsFumDevice, "FumLogoRack"},
        {&CDevice::bIsDruDevice, "DruLogoRack"},
        {&CDevice::bIsPilskDevice, "PilskLogo"},
        {&CDevice::bIsGravenDevice, "GravenAcousticsLogo"},
        {&CDevice::bIsOssinDevice, "OssinLogoRack"},
    }};
    for (const ERackBrand eBrand : cBrands)
    {
        const CBrandLogo& cLogo = LOGOS[static_cast<std::size_t>(eBrand)];
        if ((cDevice.*cLogo.pfnIsOf)())
            return cLogo.pchLogo;
    }
    return nullptr;
}
