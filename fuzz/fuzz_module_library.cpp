// Module library files, and every question the program asks of the modules they hold.
#include "core/CModuleLibrary.h"
#include "support/FuzzSupport.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    std::istringstream cInput(std::string(reinterpret_cast<const char*>(pchData), ulSize));
    std::vector<std::unique_ptr<CModuleLibrary>> cLibraries;
    vReadModuleLibraries(cInput, cLibraries);
    for (const auto& pcLibrary : cLibraries)
        for (const auto& pcFolder : pcLibrary->m_cFolders)
            for (const auto& pcModule : pcFolder->m_cModules)
            {
                strGetModuleNotes(pcModule->m_strData);
                for (uint32_t ulFamily : {DEVICE_FAMILY_MOK, DEVICE_FAMILY_JUX, DEVICE_FAMILY_TARSK, DEVICE_FAMILY_WUX})
                    bIsModuleCompatible(*pcModule, ulFamily);
            }
    // The line helpers take any line of the file.
    const CXPString strLine(reinterpret_cast<const char*>(pchData), static_cast<uint32_t>(ulSize));
    strParseChecksumLine(strLine);
    strGetPathFolderName(strLine);
    strGetPathFileName(strLine);
    return 0;
}
