#pragma once

#include "devices/CDeviceMutex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

// What a device or channel link copies from another device of the same family: its settings image, its memory
// information and each channel's Bypass All EQ state (whether on, and the bands it bypassed). The other device
// fills it under its own mutex, so that no two device mutexes are ever held at once.
template <typename Image, typename MemoryInfo, std::size_t Channels> struct CLinkCopySource
{
    std::unique_ptr<Image> pcImage = std::make_unique<Image>();
    MemoryInfo cInfo{};
    std::array<uint8_t, Channels> aucBypassAll{};
    std::array<uint32_t, Channels> aulBypassedBands{};

    // The device's current settings, read under its mutex (the unit's reports change them on the communications
    // thread).
    static CLinkCopySource cRead(CDeviceMutex& cMutex, const Image& cImage, const MemoryInfo& cInfo,
                                 const std::array<uint8_t, Channels>& aucBypassAll,
                                 const std::array<uint32_t, Channels>& aulBypassedBands)
    {
        CLinkCopySource cSource;
        CDeviceLock cLock(cMutex);
        *cSource.pcImage = cImage;
        cSource.cInfo = cInfo;
        cSource.aucBypassAll = aucBypassAll;
        cSource.aulBypassedBands = aulBypassedBands;
        return cSource;
    }
};

// The whole record from cFrom but the fields named, which keep cTo's values: what a pasted or linked device
// leaves of its own memory information.
template <typename Record, typename... Fields>
void vTakeAllBut(Record& cTo, const Record& cFrom, Fields Record::*... pKept)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    const Record cOwn = cTo;
    cTo = cFrom;
    (std::memcpy(&(cTo.*pKept), &(cOwn.*pKept), sizeof(cTo.*pKept)), ...);
}
