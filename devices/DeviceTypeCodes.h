#pragma once

#include <cstdint>
#include <vector>

// What a device type code says about the model: its brand, how its outputs are named, and the device family
// that serves it.

bool bIsKobDevice(uint32_t ulType);
bool bIsQovDevice(uint32_t ulType);
bool bIsBrellinDevice(uint32_t ulType);
bool bIsOskerDevice(uint32_t ulType);
bool bIsNuvDevice(uint32_t ulType);
bool bIsTandrelDevice(uint32_t ulType);
bool bIsFumDevice(uint32_t ulType);
bool bIsPilskDevice(uint32_t ulType);
bool bIsDruDevice(uint32_t ulType);
bool bIsGravenDevice(uint32_t ulType);
bool bIsOssinDevice(uint32_t ulType);

// Outputs named by letters from A instead of numbers from 1; independent of the brand.
bool bHasLetteredOutputs(uint32_t ulType);

enum class EDeviceFamily
{
    None,
    Rav,
    Hul,
    Mok,
    Wux,
    Gir,
    Vyb,
    Jux,
    Tarsk
};

// The family whose class is created for a type code; None for every code that creates no device.
EDeviceFamily eGetDeviceFamily(uint32_t ulType);
// Every type code of the family, ascending; none for None.
std::vector<uint32_t> vecGetFamilyTypeCodes(EDeviceFamily eFamily);
