#pragma once

#include "core/CXPArchive.h"
#include "devices/CDeviceMutex.h"

#include <string>

// Writes a settings file of what fnStore puts into a memory archive while the device's mutex is held; the file
// itself is written once the mutex is released, whole or not at all. False when it could not be written.
template <typename TStore> bool bWriteSettingsFile(CDeviceMutex& cMutex, const std::wstring& strPath, TStore fnStore)
{
    CXPArchive cArchive;
    {
        CDeviceLock cLock(cMutex);
        fnStore(cArchive);
    }
    return cArchive.bWriteToFile(strPath);
}
