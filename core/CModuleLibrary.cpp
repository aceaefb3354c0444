/*
 * Turns the text of a library file into libraries, folders and modules, and works out which device
 * families can take each module. vReadModuleLibraries follows the header blocks and passes each
 * path, checksum and data line to vAddModule, which keeps the module only if the data hashes to
 * the checksum. Notes and compatibility both come from decoding the data line through
 * CModuleDataReader, whose reads must follow the stored order: description, all limits, then all
 * channel settings. The data line itself is kept undecoded, so later tests decode it again.
 */
#include "core/CModuleLibrary.h"

#include "core/CSha256.h"
#include "core/CXPArchive.h"
#include "devices/ModuleInfo.h"
#include "devices/WuxOutputLimits.h"
#include "devices/WuxOutputProcObjs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr std::string_view MANUFACTURER_PREFIX = "// Manufacturer: ";
constexpr std::string_view RELATIVE_PATH_PREFIX = "// Relative path: ";
constexpr std::string_view CHECKSUM_PREFIX = "// SHA256 Checksum: ";
// The lengths of "// Version: " and "// Version Notes: ", which the header lines start with.
constexpr size_t VERSION_SKIP = 12;
constexpr size_t VERSION_NOTES_SKIP = 18;
constexpr std::string_view MODULE_EXTENSION = ".Kobmod";
constexpr char PATH_SEPARATOR = '\\';
constexpr const char* DEFAULT_FOLDER = "Default folder";

constexpr int32_t USABLE_DATA_VERSION = 1;
constexpr uint32_t MODULE_RECORD_VERSION = 1;
constexpr uint32_t MOK_POSITIVE_COEFFICIENT_LIMIT = 256;

struct FamilyBit
{
    uint32_t ulFamily;
    uint32_t ulBit;
};
// vAddModule stores a bit for each family listed here and bFitsFamily looks it up in the same
// table, so a family added here needs a bit of its own.
constexpr std::array<FamilyBit, 4> FAMILY_BITS = {{{DEVICE_FAMILY_MOK, CModuleLibraryEntry::COMPATIBLE_MOK},
                                                   {DEVICE_FAMILY_JUX, CModuleLibraryEntry::COMPATIBLE_JUX},
                                                   {DEVICE_FAMILY_WUX, CModuleLibraryEntry::COMPATIBLE_WUX},
                                                   {DEVICE_FAMILY_TARSK, CModuleLibraryEntry::COMPATIBLE_TARSK}}};

bool bStartsWith(const std::string& strLine, std::string_view strPrefix)
{
    // compare stops at the end of a line shorter than the prefix, so such a line just differs and
    // nothing is thrown.
    return strLine.compare(0, strPrefix.size(), strPrefix) == 0;
}

// A data line is an archive image holding a string record of Base64 text; the text decodes to the module
// bytes, which the decoder hands over as int32 length and bytes. Reading starts behind that length word.
class CModuleDataReader
{
public:
    explicit CModuleDataReader(const CXPString& strData) : m_vecBytes(vecDecodeModuleData(strData))
    {
        // Data that does not decode leaves the archive null. bReadInfo tests for that but
        // bReadChannels does not, so bReadChannels may be called only after bReadInfo has returned
        // true.
        if (m_vecBytes.empty())
            return;
        m_pcArchive = std::make_unique<CXPArchive>(m_vecBytes.data(), static_cast<uint32_t>(m_vecBytes.size()));
        int32_t lLength = 0;
        m_pcArchive->bRead(lLength);
    }

    // Reads the data version and the module description; false when the data does not decode that far.
    bool bReadInfo(int32_t& lDataVersion, ModuleInfo& cInfo)
    {
        if (!m_pcArchive || !m_pcArchive->bRead(lDataVersion))
            return false;
        vSerialiseModuleInfo(cInfo, *m_pcArchive);
        return m_pcArchive->bIsGood();
    }

    // Reads the limits and the settings of each module channel; false when the data ends early or a record
    // is not one this reader knows, which a record reader would skip and leave at its defaults.
    bool bReadChannels(uint32_t ulNumChannels, std::vector<WuxOutputProcObjs>& cChannels)
    {
        // The limits are read just to move past them, so one object is reused for all channels. As
        // each channel needs a known record here, a channel count larger than the data holds fails
        // before the resize below asks for memory.
        WuxOutputLimits cLimits;
        for (uint32_t ulChannel = 0; ulChannel < ulNumChannels; ++ulChannel)
        {
            if (!bNextRecordIsKnown())
                return false;
            cLimits.vSerialise(*m_pcArchive);
        }
        cChannels.resize(ulNumChannels);
        for (WuxOutputProcObjs& cChannel : cChannels)
        {
            if (!bNextRecordIsKnown())
                return false;
            cChannel.vSerialise(*m_pcArchive);
        }
        return m_pcArchive->bIsGood();
    }

private:
    // Whether the next record starts with version word 1; read from the bytes without moving the archive.
    bool bNextRecordIsKnown() const
    {
        uint32_t ulVersion = 0;
        // The archive was built over the whole of m_vecBytes, so its position is also the offset
        // there. The remaining bytes are checked before the copy to keep it inside the buffer.
        const int32_t lPosition = m_pcArchive->lGetPosition();
        if (!m_pcArchive->bIsGood() || m_pcArchive->ulGetRemaining() < sizeof(ulVersion))
            return false;
        std::memcpy(&ulVersion, m_vecBytes.data() + lPosition, sizeof(ulVersion));
        return ulVersion == MODULE_RECORD_VERSION;
    }

    std::vector<uint8_t> m_vecBytes;
    std::unique_ptr<CXPArchive> m_pcArchive;
};

uint32_t ulCountPositive(const WuxOutputProcObjs& cChannel)
{
    return static_cast<uint32_t>(std::count_if(cChannel.m_alFIRCoefficients.begin(), cChannel.m_alFIRCoefficients.end(),
                                               [](int32_t lCoefficient) { return lCoefficient > 0; }));
}

// Appends a module when its data line hashes to the checksum.
void vAddModule(CModuleLibraryFolder& cFolder, const std::string& strPathLine, const std::string& strChecksumLine,
                const std::string& strData)
{
    CSha256 cState;
    const CXPString strChecksum = strParseChecksumLine(CXPString(strChecksumLine));
    // An empty checksum is refused first. The rest is an exact text comparison, so letter case and
    // trailing characters count.
    if (strChecksum.bIsEmpty() || strSha256Hex(cState, strData.data(), strData.size()) != strChecksum.m_strString)
        return;
    auto pcEntry = std::make_unique<CModuleLibraryEntry>();
    pcEntry->m_strFileName = strGetPathFileName(CXPString(strPathLine));
    pcEntry->m_strData = CXPString(strData);
    // m_strData must be set before this line and the loop below, as both decode it. A module that
    // fits none of the families is still added, with no bits set.
    pcEntry->m_strModuleText = strGetModuleNotes(pcEntry->m_strData);
    for (const FamilyBit& cFamily : FAMILY_BITS)
        if (bIsModuleCompatible(*pcEntry, cFamily.ulFamily))
            pcEntry->m_ulCompatibility |= cFamily.ulBit;
    cFolder.m_cModules.push_back(std::move(pcEntry));
}
} // namespace

CXPString strParseChecksumLine(const CXPString& strLine)
{
    if (!bStartsWith(strLine.m_strString, CHECKSUM_PREFIX))
        return CXPString();
    return CXPString(strLine.m_strString.substr(CHECKSUM_PREFIX.size()));
}

CXPString strGetPathFolderName(const CXPString& strLine)
{
    const std::string& strText = strLine.m_strString;
    const size_t ulLast = strText.rfind(PATH_SEPARATOR);
    if (ulLast == std::string::npos)
        return CXPString();
    // With the only backslash at position 0, ulLast - 1 would wrap round and rfind would find that
    // same backslash again, making the file name pass for the folder. A path of "\Subs\A.Kobmod"
    // gives "Subs".
    const size_t ulBefore = ulLast == 0 ? std::string::npos : strText.rfind(PATH_SEPARATOR, ulLast - 1);
    if (ulBefore == std::string::npos)
        return CXPString(DEFAULT_FOLDER);
    return CXPString(strText.substr(ulBefore + 1, ulLast - ulBefore - 1));
}

CXPString strGetPathFileName(const CXPString& strLine)
{
    const std::string& strText = strLine.m_strString;
    const size_t ulLast = strText.rfind(PATH_SEPARATOR);
    if (ulLast == std::string::npos)
        return CXPString();
    std::string strName = strText.substr(ulLast + 1);
    const size_t ulDot = strName.rfind('.');
    // Only the part from the last dot is compared, and case counts: "A.v2.Kobmod" becomes "A.v2",
    // while "A.v2" and "A.kobmod" stay whole.
    if (ulDot != std::string::npos && std::string_view(strName).substr(ulDot) == MODULE_EXTENSION)
        strName.erase(ulDot);
    return CXPString(strName);
}

std::vector<uint8_t> vecDecodeModuleData(const CXPString& strData)
{
    CXPArchive cLine(strData.pchGetBytes(), strData.ulGetLength());
    const std::unique_ptr<CXPArchive> pcDecoded = pcReadBase64Archive(cLine);
    if (!pcDecoded)
        return {};
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBytes = pcDecoded->pchGetContents(ulLength);
    return std::vector<uint8_t>(pchBytes.get(), pchBytes.get() + ulLength);
}

CXPString strGetModuleNotes(const CXPString& strData)
{
    CModuleDataReader cReader(strData);
    int32_t lDataVersion = 0;
    ModuleInfo cInfo;
    // The data version is not tested here, so a module of another version can still show its notes
    // although bIsModuleCompatible refuses it for every family.
    if (!cReader.bReadInfo(lDataVersion, cInfo))
        return CXPString();
    return cInfo.m_strNotes;
}

bool bIsModuleCompatible(const CModuleLibraryEntry& cEntry, uint32_t ulFamily)
{
    CModuleDataReader cReader(cEntry.m_strData);
    int32_t lDataVersion = 0;
    ModuleInfo cInfo;
    std::vector<WuxOutputProcObjs> cChannels;
    if (!cReader.bReadInfo(lDataVersion, cInfo) || lDataVersion != USABLE_DATA_VERSION ||
        !cReader.bReadChannels(cInfo.m_ulNumChannels, cChannels))
        return false;
    // The limits hold for each channel, not for their sum: two channels with 200 positive
    // coefficients each pass for Mok, but one with 257 fails. A single positive one is enough to
    // fail Jux and Tarsk. A module that decodes with no channels passes for any family.
    for (const WuxOutputProcObjs& cChannel : cChannels)
    {
        const bool bLimiterOn = cChannel.m_cLimiter.bIsEnabled();
        const uint32_t ulPositive = ulCountPositive(cChannel);
        if ((ulFamily == DEVICE_FAMILY_JUX || ulFamily == DEVICE_FAMILY_TARSK) && (bLimiterOn || ulPositive > 0))
            return false;
        if (ulFamily == DEVICE_FAMILY_MOK && (bLimiterOn || ulPositive > MOK_POSITIVE_COEFFICIENT_LIMIT))
            return false;
    }
    return true;
}

bool CModuleLibraryEntry::bFitsFamily(uint32_t ulFamily) const
{
    for (const FamilyBit& cFamily : FAMILY_BITS)
        if (cFamily.ulFamily == ulFamily)
            return (m_ulCompatibility & cFamily.ulBit) != 0;
    return bIsModuleCompatible(*this, ulFamily);
}

void vReadModuleLibraries(std::istream& cInput, std::vector<std::unique_ptr<CModuleLibrary>>& cLibraries)
{
    // These point at objects owned through unique_ptr, so they stay valid when the vectors holding
    // the owners grow.
    CModuleLibrary* pcLibrary = nullptr;
    CModuleLibraryFolder* pcFolder = nullptr;
    std::string strLine;
    while (std::getline(cInput, strLine))
    {
        if (bStartsWith(strLine, MANUFACTURER_PREFIX))
        {
            // Modules never land in the library or folder of an earlier header block.
            pcLibrary = nullptr;
            pcFolder = nullptr;
            std::string strVersion;
            std::string strNotes;
            // The length tests keep the substr calls below in range; a version line of exactly 12
            // characters gives an empty version. After a refusal pcLibrary stays null, which makes
            // the loop pass over the path lines up to the next accepted header.
            if (!std::getline(cInput, strVersion) || strVersion.size() < VERSION_SKIP ||
                !std::getline(cInput, strNotes) || strNotes.size() < VERSION_NOTES_SKIP)
                continue;
            auto pcNew = std::make_unique<CModuleLibrary>();
            pcNew->m_strManufacturer = CXPString(strLine.substr(MANUFACTURER_PREFIX.size()));
            pcNew->m_strVersion = CXPString(strVersion.substr(VERSION_SKIP));
            pcNew->m_strVersionNotes = CXPString(strNotes.substr(VERSION_NOTES_SKIP));
            pcLibrary = pcNew.get();
            cLibraries.push_back(std::move(pcNew));
        }
        else if (pcLibrary != nullptr && bStartsWith(strLine, RELATIVE_PATH_PREFIX))
        {
            const CXPString strFolder = strGetPathFolderName(CXPString(strLine));
            // Only the current folder is compared, so modules listed under A, B and A again make
            // three folders. The folder is added before the module is checked and can therefore
            // stay empty.
            if (pcFolder == nullptr || pcFolder->m_strName != strFolder)
            {
                auto pcNew = std::make_unique<CModuleLibraryFolder>();
                pcNew->m_strName = strFolder;
                pcFolder = pcNew.get();
                pcLibrary->m_cFolders.push_back(std::move(pcNew));
            }
            std::string strChecksumLine;
            std::string strData;
            // The input ended inside a module, so there is nothing left to read; what was added so
            // far is kept.
            if (!std::getline(cInput, strChecksumLine) || !std::getline(cInput, strData))
                return;
            vAddModule(*pcFolder, strLine, strChecksumLine, strData);
        }
    }
}
