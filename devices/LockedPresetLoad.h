#pragma once

#include "core/CXPString.h"
#include "devices/SettingsFileAlerts.h"

#include <memory>
#include <string>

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
    if (!(cDevice.*pfnRead)(strPath, strStoredPassword, cInfo, *pcImage))
        return false;
    if (bAskPassword)
    {
        if (!SettingsFileAlerts::bConfirmLockedPresetPassword(strStoredPassword))
            return false;
        pcImage->vClearLocks();
    }
    (cDevice.*pfnTake)(cInfo, *pcImage);
    return true;
}
