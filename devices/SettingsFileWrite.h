#pragma once

#include "core/Base64.h"
#include "core/CXPArchive.h"
#include "core/CXPString.h"
#include "devices/CDeviceMutex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// A file whose settings hold a value out of its block's range would be refused by every reader of the family: it is
// not written, and the log says why.
bool bRefuseOutOfRange(const std::wstring& strPath);

// Writes a settings file of what fnStore puts into a memory archive while the device's mutex is held; the file
// itself is written once the mutex is released, whole or not at all. fnStore may answer false for settings the
// family's readers would refuse: nothing is written then. False when nothing was written.
template <typename TStore> bool bWriteSettingsFile(CDeviceMutex& cMutex, const std::wstring& strPath, TStore fnStore)
{
    CXPArchive cArchive;
    {
        CDeviceLock cLock(cMutex);
        if constexpr (std::is_same_v<decltype(fnStore(cArchive)), bool>)
        {
            if (!fnStore(cArchive))
                return bRefuseOutOfRange(strPath);
        }
        else
            fnStore(cArchive);
    }
    return cArchive.bWriteToFile(strPath);
}

// A preset file: the memory information, then the image, as they are while the device's mutex is held.
template <typename Info, typename Image, typename FInfo>
bool bWritePresetFile(CDeviceMutex& cMutex, const std::wstring& strPath, Info& cInfo, Image& cImage, FInfo fnInfo)
{
    return bWriteSettingsFile(cMutex, strPath,
                              [&](CXPArchive& cArchive)
                              {
                                  if (!cImage.bIsValid())
                                      return false;
                                  fnInfo(cInfo, cArchive);
                                  cImage.vSerialise(cArchive);
                                  return true;
                              });
}

// A library file: int32 version, a presence byte for each of the ulPresets presets, then the memory information
// and image of each of the first ulWritten. An image is written from a copy, so that a preset never written to
// gets no image of its own.
template <typename Infos, typename Images, typename FInfo>
bool bWriteLibraryFile(CDeviceMutex& cMutex, const std::wstring& strPath, int32_t lVersion, const uint8_t* pucPresent,
                       uint32_t ulPresets, uint32_t ulWritten, Infos& acInfos, Images& cImages, FInfo fnInfo)
{
    return bWriteSettingsFile(cMutex, strPath,
                              [&](CXPArchive& cArchive)
                              {
                                  cArchive.bWrite(lVersion);
                                  cArchive.bWriteBytes(pucPresent, ulPresets);
                                  for (uint32_t ulPreset = 0; ulPreset < ulWritten; ++ulPreset)
                                  {
                                      fnInfo(acInfos[ulPreset], cArchive);
                                      auto pcImage = std::make_unique<std::remove_cvref_t<decltype(cImages[0])>>(
                                          std::as_const(cImages)[ulPreset]);
                                      if (pucPresent[ulPreset] != 0 && !pcImage->bIsValid())
                                          return false;
                                      pcImage->vSerialise(cArchive);
                                  }
                                  return true;
                              });
}

// An output channel file: int32 version, then the output's blocks, which fnTake fills while the device's mutex is
// held, stored with tArgs.
template <typename TBlocks, typename FTake, typename... TArgs>
bool bWriteOutputChannelFile(CDeviceMutex& cMutex, const std::wstring& strPath, int32_t lVersion, FTake fnTake,
                             TArgs... tArgs)
{
    return bWriteSettingsFile(cMutex, strPath,
                              [&](CXPArchive& cArchive)
                              {
                                  auto pcBlocks = std::make_unique<TBlocks>();
                                  fnTake(*pcBlocks);
                                  if (!pcBlocks->bIsValid())
                                      return false;
                                  cArchive.bWrite(lVersion);
                                  pcBlocks->vSerialise(cArchive, tArgs...);
                                  return true;
                              });
}

// A locked preset file: int32 version, the password as base64 text, the memory information, the image.
template <typename Info, typename Image, typename FInfo>
bool bWriteLockedPresetFile(const std::wstring& strPath, int32_t lVersion, const CXPString& strPassword, Info& cInfo,
                            Image& cImage, FInfo fnInfo)
{
    if (!cImage.bIsValid())
        return bRefuseOutOfRange(strPath);
    CXPArchive cArchive;
    cArchive.bWrite(lVersion);
    CXPString strStored = strBase64Encode(strPassword);
    strStored.bSerialise(cArchive);
    fnInfo(cInfo, cArchive);
    cImage.vSerialise(cArchive);
    return cArchive.bWriteToFile(strPath);
}
