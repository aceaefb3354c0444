#pragma once

#include "core/CSnapshot.h"
#include "core/CXPArchive.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

// The archive forms that processors holding settings sets (an image with its memory information) share. TImage
// serialises itself; fnInfo(info, archive) serialises a memory information.
namespace SettingsSetArchive
{
// A stored preset at its smallest: its index and the version words of its two records.
constexpr uint32_t MIN_PRESET_RECORD_SIZE = 12;
constexpr uint32_t SNAPSHOT_VERSION = 1;
constexpr uint32_t DOCUMENT_VERSION = 1;

// A device's settings set in place: its image, its memory information and how that memory information is archived.
template <typename TImage, typename TInfo> struct CSettingsSet
{
    TImage& cImage;
    TInfo& cInfo;
    void (*fnInfo)(TInfo&, CXPArchive&);
};

// A document's part of a processor after the device header: version 1, the device information (loading takes the
// device's MAC address from it), the current image, held to its ranges as it loads, and its memory information. False
// when nothing is to follow: the version did not pass, or a document of another version is loading. TDevice answers
// cCurrentSettings().
template <typename TDevice, typename FInfo>
bool bSerialiseDocumentHead(TDevice& cDevice, CXPArchive& cArchive, FInfo fnInfo)
{
    uint32_t ulVersion = DOCUMENT_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return false;
    if (!cArchive.bIsStoring() && (!cArchive.bIsLoading() || ulVersion != DOCUMENT_VERSION))
        return false;
    fnInfo(cDevice.m_cDeviceInfo, cArchive);
    if (cArchive.bIsLoading() && cArchive.bIsGood())
        std::memcpy(cDevice.m_cMACAddress.data(), cDevice.m_cDeviceInfo.ucMAC, cDevice.m_cMACAddress.size());
    const auto cSettings = cDevice.cCurrentSettings();
    cSettings.cImage.vSerialise(cArchive);
    // An earlier build kept what units reported as it came.
    if (cArchive.bIsLoading())
        cSettings.cImage.vHoldToRanges();
    cSettings.fnInfo(cSettings.cInfo, cArchive);
    return true;
}

// The stored presets among the first ulOffered: uint32 count, then per preset its uint32 index, memory
// information and image. Loading holds each image to its ranges and marks its preset stored; an entry whose index lies
// beyond the offered presets is read past and kept nowhere.
template <typename TImages, typename TInfos, size_t N, typename FInfo>
void vSerialiseStoredPresets(CXPArchive& cArchive, TImages& acImages, TInfos& acInfos, std::array<uint8_t, N>& abStored,
                             uint32_t ulOffered, FInfo fnInfo)
{
    using TImage = std::remove_cvref_t<decltype(acImages[0])>;
    using TInfo = std::remove_cvref_t<decltype(acInfos[0])>;
    if (cArchive.bIsStoring())
    {
        uint32_t ulCount = 0;
        for (uint32_t ulPreset = 0; ulPreset < ulOffered; ++ulPreset)
            ulCount += abStored[ulPreset] != 0 ? 1 : 0;
        cArchive.bWrite(ulCount);
        for (uint32_t ulPreset = 0; ulPreset < ulOffered; ++ulPreset)
        {
            if (abStored[ulPreset] == 0)
                continue;
            cArchive.bWrite(ulPreset);
            fnInfo(acInfos[ulPreset], cArchive);
            acImages[ulPreset].vSerialise(cArchive);
        }
        return;
    }
    uint32_t ulCount = 0;
    if (!cArchive.bIsLoading() || !cArchive.bReadCount(ulCount, MIN_PRESET_RECORD_SIZE))
        return;
    for (uint32_t ulRecord = 0; ulRecord < ulCount && cArchive.bIsGood(); ++ulRecord)
    {
        uint32_t ulPreset = 0;
        if (!cArchive.bRead(ulPreset))
            break;
        if (ulPreset < ulOffered)
        {
            fnInfo(acInfos[ulPreset], cArchive);
            acImages[ulPreset].vSerialise(cArchive);
            acImages[ulPreset].vHoldToRanges();
            abStored[ulPreset] = 1;
            continue;
        }
        TInfo cDroppedInfo{};
        auto pcDroppedImage = std::make_unique<TImage>();
        fnInfo(cDroppedInfo, cArchive);
        pcDroppedImage->vSerialise(cArchive);
    }
}

// A snapshot entry of the settings: uint32 version 1, the memory information, the image. An archive in memory
// stands in for a temporary file: the same bytes, nothing left on disk.
template <typename TImage, typename TInfo, typename FInfo>
std::unique_ptr<CSnapshotEntry> pcCreateSnapshot(uint32_t ulDeviceID, TImage& cImage, TInfo& cInfo, FInfo fnInfo)
{
    CXPArchive cArchive;
    uint32_t ulVersion = SNAPSHOT_VERSION;
    cArchive.bWrite(ulVersion);
    fnInfo(cInfo, cArchive);
    cImage.vSerialise(cArchive);
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBytes = cArchive.pchGetContents(ulLength);
    return std::make_unique<CSnapshotEntry>(static_cast<int32_t>(ulDeviceID), pchBytes.get(), ulLength);
}

// Reads a snapshot entry into the copies, which start as the current settings; false for a damaged entry or
// another version, after which the copies mean nothing.
template <typename TImage, typename TInfo, typename FInfo>
bool bReadSnapshot(const CSnapshotEntry& cEntry, TImage& cImage, TInfo& cInfo, FInfo fnInfo)
{
    CXPArchive cArchive(cEntry.m_cImage.data(), static_cast<uint32_t>(cEntry.m_cImage.size()));
    uint32_t ulVersion = 0;
    if (!cArchive.bRead(ulVersion) || ulVersion != SNAPSHOT_VERSION)
        return false;
    fnInfo(cInfo, cArchive);
    cImage.vSerialise(cArchive);
    cImage.vHoldToRanges();
    return cArchive.bIsGood();
}
} // namespace SettingsSetArchive
