#pragma once

#include "core/CXPArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

// The archive form every family's memory-information record shares: a 32-bit version word, then the record's
// bytes as they lie in memory (each record is laid out without gaps, as the unit keeps it). Older versions
// lacked a run of bytes; such a record is read around the gap and the family repairs what the gap held.

// The bytes from ulBegin up to ulEnd that a version's record does not hold; an empty gap reads the whole record.
struct MemoryInfoGap
{
    size_t ulBegin = 0;
    size_t ulEnd = 0;
};

// The archive form of records whose versions from 1 each lacked the gap cGaps gives (an empty one for a version
// that held the whole record); the version written is the one after them. Stores the record whole, or loads a
// record of any of these versions around its gap. Answers the version loaded; 0 when storing or when nothing was
// read (another version, or a record cut short, which also fails the archive and leaves the record as it was).
template <typename TInfo>
uint32_t ulSerialiseMemoryInfoRecord(TInfo& cInfo, CXPArchive& cArchive, std::initializer_list<MemoryInfoGap> cGaps)
{
    static_assert(std::is_trivially_copyable_v<TInfo>);
    const auto ulWritten = static_cast<uint32_t>(cGaps.size() + 1);
    uint32_t ulVersion = ulWritten;
    if (!cArchive.bSerialise(ulVersion))
        return 0;
    auto* pchBytes = reinterpret_cast<uint8_t*>(&cInfo);
    if (cArchive.bIsStoring())
    {
        cArchive.bWriteBytes(pchBytes, sizeof(TInfo));
        return 0;
    }
    if (!cArchive.bIsLoading() || ulVersion < 1 || ulVersion > ulWritten)
        return 0;
    const MemoryInfoGap cGap = ulVersion == ulWritten ? MemoryInfoGap{} : cGaps.begin()[ulVersion - 1];
    if (!cArchive.bEnsureRemaining(sizeof(TInfo) - (cGap.ulEnd - cGap.ulBegin)))
        return 0;
    cArchive.bReadBytes(pchBytes, cGap.ulBegin);
    cArchive.bReadBytes(pchBytes + cGap.ulEnd, sizeof(TInfo) - cGap.ulEnd);
    return ulVersion;
}

// The gap of a record that ended at member offset ulBegin.
template <typename TInfo> constexpr MemoryInfoGap cTailFrom(size_t ulBegin)
{
    return {ulBegin, sizeof(TInfo)};
}

// The same for a record of the one version 1 whose three per-channel mask arrays are stored channel by channel:
// the bytes before the first array, each channel's three masks together, then the bytes after the third.
template <typename TInfo, typename TMask, size_t N>
void vSerialiseMaskColumnsRecord(TInfo& cInfo, CXPArchive& cArchive, TMask (&aFirst)[N], TMask (&aSecond)[N],
                                 TMask (&aThird)[N])
{
    static_assert(std::is_trivially_copyable_v<TInfo>);
    constexpr uint32_t VERSION_WRITTEN = 1;
    uint32_t ulVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && (ulVersion != VERSION_WRITTEN || !cArchive.bEnsureRemaining(sizeof(TInfo))))
        return;
    auto* pchBytes = reinterpret_cast<uint8_t*>(&cInfo);
    const auto ulHead = static_cast<size_t>(reinterpret_cast<uint8_t*>(aFirst) - pchBytes);
    const auto ulTail = static_cast<size_t>(reinterpret_cast<uint8_t*>(aThird + N) - pchBytes);
    auto fnBytes = [&cArchive](void* pchData, size_t ulCount)
    { cArchive.bIsLoading() ? cArchive.bReadBytes(pchData, ulCount) : cArchive.bWriteBytes(pchData, ulCount); };
    fnBytes(pchBytes, ulHead);
    for (size_t ulChannel = 0; ulChannel < N; ++ulChannel)
        for (TMask* pMasks : {aFirst, aSecond, aThird})
            fnBytes(pMasks + ulChannel, sizeof(TMask));
    fnBytes(pchBytes + ulTail, sizeof(TInfo) - ulTail);
}

// Fields an older record did not carry, zeroed.
template <typename... T> void vZeroFields(T&... tFields)
{
    static_assert((std::is_trivially_copyable_v<T> && ...));
    (std::memset(&tFields, 0, sizeof(T)), ...);
}

// The link masks of a memory-information record written before records carried them: every channel stands
// alone, its mask holding only its own bit, counted within its kind (inputs first, then outputs).
template <typename TInfo> void vLinkEachChannelAlone(TInfo& cInfo)
{
    for (uint32_t ulChannel = 0; ulChannel < TInfo::NUM_CHANNELS; ++ulChannel)
    {
        const uint32_t ulBit = ulChannel < TInfo::NUM_INPUTS ? ulChannel : ulChannel - TInfo::NUM_INPUTS;
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << ulBit);
    }
}
