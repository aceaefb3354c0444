#pragma once

#include "core/CXPString.h"
#include "core/UserInterfaceBridge.h"
#include "devices/SettingsFileAlerts.h"

#include <memory>
#include <string>

// Copies read from a locked preset file taken as the device's current settings; with bAskPassword only once the
// user gives the file's password (strStoredPassword), their locks cleared. False when the password is not given.
template <typename Device, typename Info, typename Image>
bool bTakeLockedPresetCopies(Device& cDevice, void (Device::*pfnTake)(const Info&, const Image&),
                             const CXPString& strStoredPassword, const Info& cInfo, Image& cImage, bool bAskPassword)
{
    if (bAskPassword)
    {
        if (!SettingsFileAlerts::bConfirmLockedPresetPassword(strStoredPassword))
            return false;
        cImage.vClearLocks();
    }
    (cDevice.*pfnTake)(cInfo, cImage);
    return true;
}

// A locked preset file taken as the device's current settings: read into fresh copies by the device's reader
// (which says why it refuses a file), and, with bAskPassword, taken only once the user gives the file's password,
// its locks cleared. False when the file is refused or the password is not given.
template <typename Device, typename Info, typename Image>
bool bTakeLockedPresetFile(Device& cDevice,
                           bool (Device::*pfnRead)(const std::wstring&, CXPString&, Info&, Image&) const,
                           void (Device::*pfnTake)(const Info&, const Image&), const std::wstring& strPath,
                           bool bAskPassword)
{
    CXPString strStoredPassword;
    Info cInfo{};
    auto pcImage = std::make_unique<Image>();
    return (cDevice.*pfnRead)(strPath, strStoredPassword, cInfo, *pcImage) &&
           bTakeLockedPresetCopies(cDevice, pfnTake, strStoredPassword, cInfo, *pcImage, bAskPassword);
}

// What a locked preset file reader that leaves the telling to its caller found.
enum class ELockedPresetRead
{
    READ,
    OTHER_VERSION,
    CORRUPT
};

// The same through such a reader (pfnRead, into fresh copies): a file of another version is refused as every
// reader refuses one; with bAskPassword a damaged file is said as an alert, without it in a message box.
template <typename Device, typename FRead, typename Info, typename Image>
bool bTakeLockedPresetRead(Device& cDevice, FRead pfnRead, void (Device::*pfnTake)(const Info&, const Image&),
                           const std::wstring& strPath, bool bAskPassword)
{
    CXPString strStoredPassword;
    Info cInfo{};
    auto pcImage = std::make_unique<Image>();
    switch ((cDevice.*pfnRead)(strPath, strStoredPassword, cInfo, *pcImage))
    {
    case ELockedPresetRead::READ:
        break;
    case ELockedPresetRead::OTHER_VERSION:
        SettingsFileAlerts::vRefuseVersion();
        return false;
    case ELockedPresetRead::CORRUPT:
        if (bAskPassword)
            SettingsFileAlerts::vAlert(SettingsFileAlerts::SETTINGS_CORRUPT);
        else
            bShowMessageBox(SettingsFileAlerts::SETTINGS_CORRUPT, 0);
        return false;
    }
    return bTakeLockedPresetCopies(cDevice, pfnTake, strStoredPassword, cInfo, *pcImage, bAskPassword);
}
