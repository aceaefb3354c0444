/*
 * Chooses one firmware image per slot from two folders. vScanFirmwareFolder gathers the file names
 * of both, matches each against a prefix table to find its slot, reads the version from the file's
 * header and keeps the path with the highest version in m_cFirmwareRecords. Headers come in two
 * bit layouts, and the slot, not the file's content, decides which one is read.
 */
#include "core/CCore.h"

#include "core/CFileSystemPath.h"
#include "core/FirmwareHeader.h"
#include "core/NumericHelpers.h"
#include "core/UserInterfaceBridge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace
{
struct CFirmwarePrefix
{
    std::string_view strPrefix;
    CCore::EFirmwareSlot eSlot;
};

// Tested in this order; the first prefix that starts a file name picks its slot.
constexpr std::array<CFirmwarePrefix, 11> FIRMWARE_PREFIXES{{{"Hul", CCore::FIRMWARE_HUL},
                                                             {"Rav", CCore::FIRMWARE_RAV},
                                                             {"Mok", CCore::FIRMWARE_MOK},
                                                             {"Wux", CCore::FIRMWARE_WUX},
                                                             {"Tovan", CCore::FIRMWARE_TOVAN},
                                                             {"Wem", CCore::FIRMWARE_WEM},
                                                             {"Krel", CCore::FIRMWARE_KREL},
                                                             {"Gir1", CCore::FIRMWARE_GIR},
                                                             {"Vyb", CCore::FIRMWARE_VYB},
                                                             {"Pelmo", CCore::FIRMWARE_PELMO},
                                                             {"Tarsk", CCore::FIRMWARE_TARSK}}};

// The version of a complete header with its layout's signature, else 0.
int32_t lReadFirmwareVersion(const std::wstring& strPath, EFirmwareHeaderLayout eLayout)
{
    const std::optional<CFirmwareHeader> oHeader = oReadFirmwareHeader(strPath, eLayout);
    // A file without a complete, correctly signed header counts as version 0 and doesn't stop the
    // scan.
    if (!oHeader || oHeader->bShort || oHeader->lSignature != lFirmwareSignature(eLayout))
        return 0;
    return oHeader->lVersion;
}
} // namespace

int32_t CCore::ulReadFirmwareVersionA(const std::wstring& strPath)
{
    return lReadFirmwareVersion(strPath, EFirmwareHeaderLayout::REVERSED_BITS);
}

int32_t CCore::ulReadFirmwareVersionB(const std::wstring& strPath)
{
    return lReadFirmwareVersion(strPath, EFirmwareHeaderLayout::PLAIN);
}

void CCore::vScanFirmwareFolder()
{
    // Reset first, so a repeated scan forgets images that have since left the folders.
    m_cFirmwareRecords.fill(CFirmwareRecord());

    // The images shipped with the application, then those the user added; the newest of a slot wins.
    std::vector<std::pair<std::wstring, std::string>> cEntries;
    for (const std::wstring& strFolder : {strGetFirmwareFolder(), strGetUserResourceFolder(L"Firmware")})
    {
        std::vector<std::string> cNames;
        std::error_code cError;
        // The error code overloads don't throw: a folder that doesn't exist yields the end
        // iterator, and a failed step ends the loop with the names found so far.
        for (std::filesystem::directory_iterator it(CFileSystemPath(strFolder).pchGetPath(), cError);
             !strFolder.empty() && !cError && it != std::filesystem::directory_iterator(); it.increment(cError))
            cNames.push_back(it->path().filename().string());
        // The order in which a folder lists its entries is the file system's; sorting makes the scan repeatable.
        std::sort(cNames.begin(), cNames.end());
        for (const std::string& strName : cNames)
            cEntries.emplace_back(strFolder, strName);
    }

    for (size_t i = 0; i < cEntries.size(); ++i)
    {
        const std::wstring& strFolder = cEntries[i].first;
        const std::string& strName = cEntries[i].second;
        std::printf("%zu %s\n", i + 1, strName.c_str());
        // The comparison is case-sensitive and needs the whole prefix: a name starting with Gir1
        // finds its slot, one starting with Gir2 or gir1 is passed over.
        const auto itPrefix = std::find_if(FIRMWARE_PREFIXES.begin(), FIRMWARE_PREFIXES.end(),
                                           [&](const CFirmwarePrefix& cPrefix)
                                           { return std::string_view(strName).starts_with(cPrefix.strPrefix); });
        if (itPrefix == FIRMWARE_PREFIXES.end())
            continue;
        const std::wstring strPath = strFolder + L"/" + strUtf8ToWide(strName);
        // The slot has to be known before the header is read, because WUX images use the plain
        // layout and the other slots the reversed one.
        const int32_t lVersion =
            itPrefix->eSlot == FIRMWARE_WUX ? ulReadFirmwareVersionB(strPath) : ulReadFirmwareVersionA(strPath);
        CFirmwareRecord& cRecord = m_cFirmwareRecords[itPrefix->eSlot];
        // Strictly greater, so a tie keeps the earlier entry and a shipped image stays ahead of an
        // equally new one of the user. With 7 recorded, another 7 changes nothing, while 8
        // replaces version and path together.
        if (lVersion > cRecord.m_lVersion)
        {
            cRecord.m_lVersion = lVersion;
            cRecord.m_strPath = strPath;
        }
    }
}
