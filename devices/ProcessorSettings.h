#pragma once

#include "core/CSnapshot.h"
#include "core/CXPArchive.h"
#include "devices/CCommsMessage.h"
#include "devices/CFilterObj.h"
#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// What the processor families that keep a current settings set and a table of presets share: their document form,
// their snapshots and their settings-set messages. TDevice holds m_cDeviceInfo, m_cCurrentProcObjs,
// m_cCurrentMemoryInfo, m_abPresetValid, m_acPresetMemoryInfo and m_cPresetImages; fnInfo and fnMemoryInfo
// are the family's record serialisers.

// After the device header: version 1, the device information, the current image and memory information, the
// count of stored presets among the first ulPresets and each with its index. Loading takes only version 1; the
// device's MAC address comes from its information; a preset index beyond ulPresets is read and dropped. The
// caller has read or written the device header.
template <typename TDevice, typename FInfo, typename FMemoryInfo>
void vSerialiseProcessorDocument(TDevice& cDevice, CXPArchive& cArchive, uint32_t ulPresets, FInfo fnInfo,
                                 FMemoryInfo fnMemoryInfo)
{
    constexpr uint32_t DOCUMENT_VERSION = 1;
    // A stored preset at its smallest: its index and the version words of its two records.
    constexpr uint32_t MIN_PRESET_RECORD_SIZE = 12;
    using TImage = std::remove_reference_t<decltype(cDevice.m_cCurrentProcObjs)>;
    using TMemoryInfo = std::remove_reference_t<decltype(cDevice.m_cCurrentMemoryInfo)>;
    uint32_t ulVersion = DOCUMENT_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsStoring())
    {
        fnInfo(cDevice.m_cDeviceInfo, cArchive);
        cDevice.m_cCurrentProcObjs.vSerialise(cArchive);
        fnMemoryInfo(cDevice.m_cCurrentMemoryInfo, cArchive);
        const auto ulValid = static_cast<uint32_t>(std::count_if(cDevice.m_abPresetValid.begin(),
                                                                 cDevice.m_abPresetValid.begin() + ulPresets,
                                                                 [](uint8_t ucValid) { return ucValid != 0; }));
        cArchive.bWrite(ulValid);
        for (uint32_t ulPreset = 0; ulPreset < ulPresets; ++ulPreset)
        {
            if (cDevice.m_abPresetValid[ulPreset] == 0)
                continue;
            cArchive.bWrite(ulPreset);
            fnMemoryInfo(cDevice.m_acPresetMemoryInfo[ulPreset], cArchive);
            cDevice.m_cPresetImages[ulPreset].vSerialise(cArchive);
        }
        return;
    }
    if (!cArchive.bIsLoading() || ulVersion != DOCUMENT_VERSION)
        return;
    fnInfo(cDevice.m_cDeviceInfo, cArchive);
    if (cArchive.bIsGood())
        std::memcpy(cDevice.m_cMACAddress.data(), cDevice.m_cDeviceInfo.ucMAC, cDevice.m_cMACAddress.size());
    cDevice.m_cCurrentProcObjs.vSerialise(cArchive);
    fnMemoryInfo(cDevice.m_cCurrentMemoryInfo, cArchive);
    uint32_t ulCount = 0;
    if (!cArchive.bReadCount(ulCount, MIN_PRESET_RECORD_SIZE))
        return;
    for (uint32_t ulRecord = 0; ulRecord < ulCount && cArchive.bIsGood(); ++ulRecord)
    {
        uint32_t ulPreset = 0;
        if (!cArchive.bRead(ulPreset))
            break;
        if (ulPreset < ulPresets)
        {
            fnMemoryInfo(cDevice.m_acPresetMemoryInfo[ulPreset], cArchive);
            cDevice.m_cPresetImages[ulPreset].vSerialise(cArchive);
            cDevice.m_abPresetValid[ulPreset] = 1;
            continue;
        }
        // A damaged index: the record is read past and kept nowhere.
        TMemoryInfo cDroppedInfo{};
        auto pcDroppedImage = std::make_unique<TImage>();
        fnMemoryInfo(cDroppedInfo, cArchive);
        pcDroppedImage->vSerialise(cArchive);
    }
}

// The snapshot form of the current settings: version 1, the memory information, the image. An archive in memory
// stands in for a temporary file: the same bytes, nothing left on disk.
template <typename TDevice, typename FMemoryInfo>
std::unique_ptr<CSnapshotEntry> pcCreateProcessorSnapshot(TDevice& cDevice, FMemoryInfo fnMemoryInfo)
{
    CXPArchive cArchive;
    uint32_t ulVersion = 1;
    cArchive.bWrite(ulVersion);
    fnMemoryInfo(cDevice.m_cCurrentMemoryInfo, cArchive);
    cDevice.m_cCurrentProcObjs.vSerialise(cArchive);
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBytes = cArchive.pchGetContents(ulLength);
    return std::make_unique<CSnapshotEntry>(static_cast<int32_t>(cDevice.m_ulDeviceID), pchBytes.get(), ulLength);
}

// Reads a snapshot entry whole into copies of the current settings; false, with the copies unusable, for an
// entry of another version or one cut short.
template <typename TDevice, typename FMemoryInfo, typename TMemoryInfo, typename TImage>
bool bReadProcessorSnapshot(const TDevice& cDevice, const CSnapshotEntry& cEntry, FMemoryInfo fnMemoryInfo,
                            TMemoryInfo& cMemoryInfo, TImage& cImage)
{
    CXPArchive cArchive(cEntry.m_cImage.data(), static_cast<uint32_t>(cEntry.m_cImage.size()));
    uint32_t ulVersion = 0;
    if (!cArchive.bRead(ulVersion) || ulVersion != 1)
        return false;
    cMemoryInfo = cDevice.m_cCurrentMemoryInfo;
    cImage = cDevice.m_cCurrentProcObjs;
    fnMemoryInfo(cMemoryInfo, cArchive);
    cImage.vSerialise(cArchive);
    return cArchive.bIsGood();
}

// A settings-set message of the current settings (preset 0) or a stored preset: the memory information
// (ulMemoryInfoSection) as SET_MEMORY_INFO {preset, its size, the record}, any other section as
// SET_PRESET_DATA_BLOCK {preset, section, byte count, the blocks fnWalk hands over, each in its slot}. Exempt
// from de-duplication; waits ulTimeout for its answer. The unit answers a section with the preset and section it
// took: a late or repeated answer to another section completes nothing, so none is left unsent.
template <typename TMemoryInfo, typename FWalk>
std::unique_ptr<CCommsMessage> pcBuildSettingsSetMessage(uint32_t ulPreset, uint32_t ulSection,
                                                         uint32_t ulMemoryInfoSection, const TMemoryInfo& cInfo,
                                                         uint32_t ulDataBytes, FWalk fnWalk, uint32_t ulTimeout)
{
    std::vector<uint8_t> vecPayload(ulSection == ulMemoryInfoSection ? 8 : 12);
    std::memcpy(vecPayload.data(), &ulPreset, 4);
    uint32_t ulMessageID = SET_MEMORY_INFO;
    if (ulSection == ulMemoryInfoSection)
    {
        const uint32_t ulInfoBytes = sizeof(cInfo);
        std::memcpy(vecPayload.data() + 4, &ulInfoBytes, 4);
        const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
        vecPayload.insert(vecPayload.end(), pchInfo, pchInfo + sizeof(cInfo));
    }
    else
    {
        ulMessageID = SET_PRESET_DATA_BLOCK;
        std::memcpy(vecPayload.data() + 4, &ulSection, 4);
        std::memcpy(vecPayload.data() + 8, &ulDataBytes, 4);
        vecPayload.resize(12 + ulDataBytes);
        uint8_t* pchOut = vecPayload.data() + 12;
        fnWalk(
            [&pchOut](const CProcObj& cBlock, uint32_t ulSlot, bool bXover)
            {
                if (bXover)
                    static_cast<const CFilterObj&>(cBlock).ulWriteXoverBlock(pchOut, ulSlot);
                else
                    cBlock.ulWriteBlock(pchOut, ulSlot);
                pchOut += ulSlot;
            });
    }
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_bNoRepeatCheck = true;
    pcMessage->m_ulTimeout = ulTimeout;
    if (ulMessageID == SET_PRESET_DATA_BLOCK)
    {
        pcMessage->m_ulEchoWords = 2;
        pcMessage->m_ulLeastReplyBytes = 8;
    }
    return pcMessage;
}

// Reads the blocks a section walk hands over from the data on, each from its slot in its own form and held to its
// ranges.
struct CSectionBlockReader
{
    const uint8_t* m_pchData;

    void operator()(CProcObj& cBlock, uint32_t ulSlot, bool bXover)
    {
        if (bXover)
            static_cast<CFilterObj&>(cBlock).ulReadXoverBlock(m_pchData, ulSlot);
        else
            cBlock.ulReadBlock(m_pchData, ulSlot);
        cBlock.vHoldToRanges();
        m_pchData += ulSlot;
    }
};
