#include "core/CCore.h"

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

    std::vector<std::filesystem::path> cFiles;
    std::error_code cError;
    const std::filesystem::path cFolder(cFolders().strGetResourcesFolder() + MODULE_LIBRARIES_FOLDER);
    for (std::filesystem::directory_iterator it(cFolder, cError);
         !cError && it != std::filesystem::directory_iterator(); it.increment(cError))
    {
        std::error_code cEntryError;
        const std::string strName = it->path().filename().string();
        if (it->is_regular_file(cEntryError) && strName.ends_with(LIBRARY_EXTENSION))
            cFiles.push_back(it->path());
    }
    // The order in which a folder lists its entries is the file system's; sorting makes the list repeatable.
    std::sort(cFiles.begin(), cFiles.end());

    for (const std::filesystem::path& cFile : cFiles)
    {
        std::ifstream cInput(cFile, std::ios::binary);
        vReadModuleLibraries(cInput, m_cModuleLibraries);
    }
}
