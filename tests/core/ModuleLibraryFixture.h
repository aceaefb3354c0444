#pragma once

#include "core/Base64.h"
#include "core/CSha256.h"
#include "core/CXPArchive.h"
#include "devices/ModuleInfo.h"
#include "devices/WuxOutputLimits.h"
#include "devices/WuxOutputProcObjs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Library fixtures made from our own module content: a description and channel records stored, Base64-encoded
// into a string record behind an archive version word, and hashed.

struct ModuleChannelSpec
{
    // How many FIR coefficients are 1 (the rest 0), and how many are -1 behind them.
    uint32_t ulPositive = 0;
    uint32_t ulNegative = 0;
    bool bDualBand = false;
};

struct ModuleSpec
{
    std::string strNotes = "Two-way top";
    int32_t lDataVersion = 1;
    std::vector<ModuleChannelSpec> vecChannels = {ModuleChannelSpec()};
    // Written as the description's channel count when set; the channel records follow the list above.
    uint32_t ulStatedChannels = 0;
    // Bytes cut off the end of the module data.
    size_t ulCut = 0;
    // Written over the description's channel count after the record is made, when set.
    uint32_t ulForcedCount = 0;
};

// The module bytes: data version, description, the limits of each channel, the settings of each channel.
inline std::string strModuleBytes(const ModuleSpec& cSpec, const std::string& strName)
{
    ModuleInfo cInfo;
    cInfo.m_strName = strName;
    cInfo.m_strNotes = cSpec.strNotes;
    cInfo.m_ulNumChannels =
        cSpec.ulStatedChannels != 0 ? cSpec.ulStatedChannels : static_cast<uint32_t>(cSpec.vecChannels.size());
    CXPArchive cArchive;
    int32_t lDataVersion = cSpec.lDataVersion;
    cArchive.bWrite(lDataVersion);
    vSerialiseModuleInfo(cInfo, cArchive);
    for (size_t ulChannel = 0; ulChannel < cSpec.vecChannels.size(); ++ulChannel)
        WuxOutputLimits().vSerialise(cArchive);
    for (const ModuleChannelSpec& cChannelSpec : cSpec.vecChannels)
    {
        WuxOutputProcObjs cChannel;
        for (uint32_t ulCoefficient = 0; ulCoefficient < cChannelSpec.ulPositive + cChannelSpec.ulNegative;
             ++ulCoefficient)
            cChannel.m_alFIRCoefficients[ulCoefficient] = ulCoefficient < cChannelSpec.ulPositive ? 1 : -1;
        CControlMessage cDualBand;
        cDualBand.m_lParameter = 12;
        cDualBand.m_lValue = cChannelSpec.bDualBand ? 1 : 0;
        cChannel.m_cLimiter.pcSetParameter(cDualBand, false);
        cChannel.vSerialise(cArchive);
    }
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    // Behind the archive's own version word.
    std::string strBytes(pchContents.get() + 4, ulLength - 4);
    if (cSpec.ulForcedCount != 0)
    {
        // Data version and description version, then the name, description and notes as length and bytes.
        const size_t ulCountOffset =
            4 + 4 + (4 + strName.size()) + (4 + cInfo.m_strDescription.ulGetLength()) + (4 + cSpec.strNotes.size());
        for (size_t ulByte = 0; ulByte < 4; ++ulByte)
            strBytes[ulCountOffset + ulByte] = static_cast<char>(cSpec.ulForcedCount >> (8 * ulByte));
    }
    strBytes.resize(strBytes.size() - std::min(cSpec.ulCut, strBytes.size()));
    return strBytes;
}

// A data line: the archive version word, then the Base64 text of the module bytes as a string record.
inline std::string strDataLineOfText(const std::string& strText)
{
    CXPArchive cArchive;
    CXPString(strText).bSerialise(cArchive);
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    return std::string(pchContents.get(), ulLength);
}

// The data line of a module; the name grows until the line's length word holds no line feed.
inline std::string strDataLine(const ModuleSpec& cSpec)
{
    std::string strName = "Module";
    for (;;)
    {
        const std::string strLine =
            strDataLineOfText(strBase64Encode(CXPString(strModuleBytes(cSpec, strName))).m_strString);
        if (strLine.find('\n') == std::string::npos)
            return strLine;
        strName += "x";
    }
}

inline std::string strHexDigest(const std::string& strBytes)
{
    CSha256 cState;
    return strSha256Hex(cState, strBytes.data(), strBytes.size());
}

inline std::string strHeaderBlock(const std::string& strManufacturer, const std::string& strVersion,
                                  const std::string& strNotes)
{
    return "// Manufacturer: " + strManufacturer + "\n// Version: " + strVersion + "\n// Version Notes: " + strNotes +
           "\n";
}

// A module block whose checksum is that of the data given, followed by the data line as it stands.
inline std::string strModuleBlock(const std::string& strPath, const std::string& strData,
                                  const std::string& strHashedData)
{
    return "// Relative path: " + strPath + "\n// SHA256 Checksum: " + strHexDigest(strHashedData) + "\n" + strData +
           "\n";
}

inline std::string strModuleBlock(const std::string& strPath, const std::string& strData)
{
    return strModuleBlock(strPath, strData, strData);
}
