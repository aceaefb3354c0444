#pragma once

#include "core/CXPArchive.h"

#include <cstdint>
#include <span>

// The version word of a part of a settings image: written when storing; when loading, read, and true only when
// it is ulVersion, so that a part of another version is left as it was and the next part read. False when the
// word cannot be read or written.
inline bool bSerialisePartVersion(CXPArchive& cArchive, uint32_t ulVersion)
{
    uint32_t ulWord = ulVersion;
    return cArchive.bSerialise(ulWord) && (cArchive.bIsStoring() || ulWord == ulVersion);
}

// The version word of an image that this program reads in versions ulOldest to the ulVersion it writes: written
// when storing; when loading, read into ulVersion, and true only for one of those versions. False when the word
// cannot be read or written.
inline bool bSerialiseImageVersion(CXPArchive& cArchive, uint32_t& ulVersion, uint32_t ulOldest)
{
    const uint32_t ulNewest = ulVersion;
    return cArchive.bSerialise(ulVersion) &&
           (!cArchive.bIsLoading() || (ulVersion >= ulOldest && ulVersion <= ulNewest));
}

// Blocks in their archive order, each one block or a run of blocks, read or written by the archive's mode.
template <typename... TBlocks> void vSerialiseEach(CXPArchive& cArchive, TBlocks&... tBlocks)
{
    const auto fnSerialise = [&cArchive](auto& tBlock)
    {
        if constexpr (requires { tBlock.vSerialise(cArchive); })
            tBlock.vSerialise(cArchive);
        else
            for (auto& cBlock : tBlock)
                cBlock.vSerialise(cArchive);
    };
    (fnSerialise(tBlocks), ...);
}

// Reads one record that starts with its own version word. A record that read no more than that word had a
// version this program does not know, so what follows it cannot be placed: false, as for a record cut short.
template <typename TRead> bool bReadKnownRecord(CXPArchive& cArchive, TRead fnRead)
{
    const uint64_t ulBefore = cArchive.ulGetRemaining();
    fnRead();
    return cArchive.bIsGood() && ulBefore - cArchive.ulGetRemaining() > sizeof(int32_t);
}

// A settings set as files hold it: the memory information (stored by fnInfo), then the image, each record whole and
// of a version this program reads.
template <typename TInfo, typename TImage, typename FInfo>
bool bReadSettingsRecords(CXPArchive& cArchive, TInfo& cInfo, TImage& cImage, FInfo fnInfo)
{
    return bReadKnownRecord(cArchive, [&] { fnInfo(cInfo, cArchive); }) &&
           bReadKnownRecord(cArchive, [&] { cImage.vSerialise(cArchive); });
}

// The presence bytes of a library file, then the settings set of each of its first ulPresets presets over what the
// slots hold. A preset not present is taken unchecked, so every preset is then held to its ranges; a present preset
// that is not valid is counted in ulInvalid and reading goes on. False when the file ends early or holds a record of
// a version this program does not read; reading stops there.
template <typename TInfos, typename TImages, typename FInfo>
bool bReadLibraryPresetsCounting(CXPArchive& cArchive, std::span<uint8_t> abPresent, uint32_t ulPresets,
                                 TInfos& acInfo, TImages& cImages, FInfo fnInfo, uint32_t& ulInvalid)
{
    ulInvalid = 0;
    if (!cArchive.bReadBytes(abPresent.data(), abPresent.size()))
        return false;
    for (uint32_t ulPreset = 0; ulPreset < ulPresets; ++ulPreset)
    {
        auto& cImage = cImages[ulPreset];
        if (!bReadSettingsRecords(cArchive, acInfo[ulPreset], cImage, fnInfo))
            return false;
        if (abPresent[ulPreset] != 0 && !cImage.bIsValid())
            ++ulInvalid;
        cImage.vHoldToRanges();
    }
    return true;
}

// The same for a library whose every present preset must be valid.
template <typename TInfos, typename TImages, typename FInfo>
bool bReadLibraryPresets(CXPArchive& cArchive, std::span<uint8_t> abPresent, uint32_t ulPresets, TInfos& acInfo,
                         TImages& cImages, FInfo fnInfo)
{
    uint32_t ulInvalid = 0;
    return bReadLibraryPresetsCounting(cArchive, abPresent, ulPresets, acInfo, cImages, fnInfo, ulInvalid) &&
           ulInvalid == 0;
}
