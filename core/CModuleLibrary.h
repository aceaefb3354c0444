#pragma once

#include "core/CXPString.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

// The device families that can take a library module, as the devices number themselves.
constexpr uint32_t DEVICE_FAMILY_MOK = 2;
constexpr uint32_t DEVICE_FAMILY_JUX = 5;
constexpr uint32_t DEVICE_FAMILY_TARSK = 6;
constexpr uint32_t DEVICE_FAMILY_WUX = 8;

// One module of a library: its name, its notes and its data line exactly as the library holds it.
struct CModuleLibraryEntry
{
    // Which families can take the module.
    static constexpr uint32_t COMPATIBLE_MOK = 0x01;
    static constexpr uint32_t COMPATIBLE_JUX = 0x02;
    static constexpr uint32_t COMPATIBLE_WUX = 0x04;
    static constexpr uint32_t COMPATIBLE_TARSK = 0x08;

    CXPString m_strFileName;
    CXPString m_strModuleText;
    CXPString m_strData;
    uint32_t m_ulCompatibility = 0;

    // Whether a device of the family can take the module: the bit found when the library was read for the four
    // families that load modules, the test itself for any other.
    bool bFitsFamily(uint32_t ulFamily) const;
};

struct CModuleLibraryFolder
{
    CXPString m_strName;
    std::vector<std::unique_ptr<CModuleLibraryEntry>> m_cModules;
};

// One header block of a ".Koblib" file with the modules listed under it.
struct CModuleLibrary
{
    CXPString m_strManufacturer;
    CXPString m_strVersion;
    CXPString m_strVersionNotes;
    std::vector<std::unique_ptr<CModuleLibraryFolder>> m_cFolders;
};

// The text after "// SHA256 Checksum: " when the line begins with it, else an empty text.
CXPString strParseChecksumLine(const CXPString& strLine);
// The text between the last two backslashes; "Default folder" when the line holds one backslash; an empty
// text when it holds none.
CXPString strGetPathFolderName(const CXPString& strLine);
// The text after the last backslash, without a last extension of exactly ".Kobmod"; empty without one.
CXPString strGetPathFileName(const CXPString& strLine);
// The module bytes a data line carries, behind their int32 length; empty when the line does not decode.
std::vector<uint8_t> vecDecodeModuleData(const CXPString& strData);
// The notes of the module a data line carries; an empty text when the data does not decode.
CXPString strGetModuleNotes(const CXPString& strData);
// Whether a device of the family can take the module: the data must decode as data version 1 with a record of
// version 1 for the limits and the settings of every channel; the Jux and Tarsk families take no channel with
// its dual-band limiter on or any positive FIR coefficient, the Mok family none with the limiter on or more
// than 256 positive coefficients; every other family takes it.
bool bIsModuleCompatible(const CModuleLibraryEntry& cEntry, uint32_t ulFamily);

// Reads one library file line by line and appends its libraries to the list. A header block whose version or
// notes line is missing or too short is refused, and the modules below it are left out with it; a module
// whose checksum line is missing or whose data line does not hash to it is left out.
void vReadModuleLibraries(std::istream& cInput, std::vector<std::unique_ptr<CModuleLibrary>>& cLibraries);
