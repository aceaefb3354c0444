#pragma once

#include "devsim/CSimRecord.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The values a simulated unit reports outside their blocks' ranges, for the families whose unit keeps its settings in
// sections of channel blocks.

// Where the unit holds a case's value: a settings set, and the input and output (from 0) whose blocks carry it.
struct CUnitRangePlace
{
    uint32_t ulSet;
    uint32_t ulInput;
    uint32_t ulOutput;
};

// One value too high or too low for its block, where it lies among a channel's blocks (the family's TBlocks and the
// offset from their start), and what the block holds it to.
template <typename TBlocks> struct CUnitRangeCase
{
    const char* pchName;
    TBlocks eBlocks;
    uint32_t ulOffset;
    bool bByte;
    uint32_t ulReported;
    uint32_t ulHeld;
};

// The cases of a compressor, a dynamic band and a limiter whose slots start at the offsets given. Thresholds travel
// below the top of the level range: 0 is the top.
template <typename TBlocks>
void vAddDynamicsCases(std::vector<CUnitRangeCase<TBlocks>>& acCases, TBlocks eInput, uint32_t ulCompressor,
                       uint32_t ulDynamicBand, TBlocks eOutput, uint32_t ulLimiter)
{
    acCases.insert(acCases.end(),
                   {
                       {"compressor threshold", eInput, ulCompressor, false, 50000, 0},
                       {"compressor attack", eInput, ulCompressor + 4, false, 1, 100},
                       {"compressor release", eInput, ulCompressor + 8, false, 10000000, 720000},
                       {"compressor ratio", eInput, ulCompressor + 12, false, 40, 16},
                       {"compressor knee", eInput, ulCompressor + 16, false, 5000, 1200},
                       {"dynamic band threshold", eInput, ulDynamicBand, false, 50000, 0},
                       {"dynamic band attack", eInput, ulDynamicBand + 4, false, 1, 100},
                       {"dynamic band release", eInput, ulDynamicBand + 8, false, 100000000, 3000000},
                       {"dynamic band ratio", eInput, ulDynamicBand + 12, false, 1, 2},
                       {"dynamic band frequency", eInput, ulDynamicBand + 24, false, 0x7FFFFFFF, 2000000},
                       {"dynamic band gain", eInput, ulDynamicBand + 28, false, 5000, 1800},
                       {"dynamic band Q", eInput, ulDynamicBand + 32, false, 1, 40},
                       {"limiter threshold", eOutput, ulLimiter, false, 50000, 0},
                       {"limiter attack", eOutput, ulLimiter + 4, false, 1, 100},
                       {"limiter release", eOutput, ulLimiter + 8, false, 40, 32},
                       {"limiter clip threshold", eOutput, ulLimiter + 12, false, 5000, 1200},
                       {"limiter clip release", eOutput, ulLimiter + 16, false, 0, 2},
                   });
}

// The case's value written at its place; fnField(settings set, case, place) answers the field's first byte.
template <typename TImage, typename TBlocks, typename FField>
void vPutUnitRangeValue(TImage& cImage, const CUnitRangeCase<TBlocks>& cCase, const CUnitRangePlace& cPlace,
                        uint32_t ulValue, const FField& fnField)
{
    uint8_t* pchField = fnField(cImage.cSet(cPlace.ulSet), cCase, cPlace);
    if (cCase.bByte)
        *pchField = static_cast<uint8_t>(ulValue);
    else
        CSimRecord::vPutWord(pchField, ulValue);
}

// The cases whose field at a place differs between two images, to make a failure readable.
template <typename TImage, typename TBlocks, typename FField>
std::string strUnitRangesUnheld(TImage cLeft, TImage cRight, const std::vector<CUnitRangeCase<TBlocks>>& acCases,
                                const std::vector<CUnitRangePlace>& acPlaces, const FField& fnField)
{
    std::string strCases;
    for (const CUnitRangePlace& cPlace : acPlaces)
        for (const CUnitRangeCase<TBlocks>& cCase : acCases)
        {
            const uint8_t* pchLeft = fnField(cLeft.cSet(cPlace.ulSet), cCase, cPlace);
            if (!std::equal(pchLeft, pchLeft + (cCase.bByte ? 1 : 4),
                            fnField(cRight.cSet(cPlace.ulSet), cCase, cPlace)))
                strCases += std::string(cCase.pchName) + " (set " + std::to_string(cPlace.ulSet) + ", input " +
                            std::to_string(cPlace.ulInput + 1) + ", output " + std::to_string(cPlace.ulOutput + 1) +
                            ") ";
        }
    return strCases;
}

// What a file brings back when it opens: the current settings, the stored presets, or the blocks of one output.
enum class EUnitRangeFileHolds
{
    CURRENT,
    PRESETS,
    OUTPUT,
};

// One file a family saves, and how it is opened again.
template <typename TDevice> struct CUnitRangeFile
{
    const char* pchName;
    EUnitRangeFileHolds eHolds;
    // Saved through the locks window.
    bool bLocked;
    std::function<bool(TDevice&)> fnSave;
    std::function<void(TDevice&)> fnOpen;
};
