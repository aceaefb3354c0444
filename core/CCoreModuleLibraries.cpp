/*
 * Rebuilds the list of module libraries from disk. The files of both folders are collected and
 * sorted first, then read one after another into m_cModuleLibraries, so the reading order is the
 * same on each scan.
 */
#include "core/CCore.h"

#include "core/CFileSystemPath.h"
#include "core/UserInterfaceBridge.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* MODULE_LIBRARIES_FOLDER = "/ModuleLibraries";
constexpr std::string_view LIBRARY_EXTENSION = ".Koblib";
} // namespace

void CCore::vScanModuleLibraries()
{
    m_cModuleLibraries.clear();

    // The libraries shipped with the application, then those the user added.
    std::vector<std::filesystem::path> cFiles;
    const std::wstring strUserFolder = strGetUserResourceFolder(L"ModuleLibraries");
    for (const std::filesystem::path& cFolder :
         {std::filesystem::path(cFolders().strGetResourcesFolder() + MODULE_LIBRARIES_FOLDER),
          std::filesystem::path(CFileSystemPath(strUserFolder).pchGetPath())})
    {
        std::vector<std::filesystem::path> cFolderFiles;
        std::error_code cError;
        for (std::filesystem::directory_iterator it(cFolder, cError);
             !cFolder.empty() && !cError && it != std::filesystem::directory_iterator(); it.increment(cError))
        {
            // Separate from cError, so an entry whose type can't be determined is skipped without
            // ending the loop.
            std::error_code cEntryError;
            const std::string strName = it->path().filename().string();
            // The extension is compared with its case: a name ending in .koblib is left out, as is
            // a folder with the right ending.
            if (it->is_regular_file(cEntryError) && strName.ends_with(LIBRARY_EXTENSION))
                cFolderFiles.push_back(it->path());
        }
        // The order in which a folder lists its entries is the file system's; sorting makes the list repeatable.
        std::sort(cFolderFiles.begin(), cFolderFiles.end());
        // Sorted per folder and then appended, which keeps the shipped files ahead of the user's
        // whatever their names.
        cFiles.insert(cFiles.end(), cFolderFiles.begin(), cFolderFiles.end());
    }

    for (const std::filesystem::path& cFile : cFiles)
    {
        std::ifstream cInput(cFile, std::ios::binary);
        vReadModuleLibraries(cInput, m_cModuleLibraries);
    }
}
