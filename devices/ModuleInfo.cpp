/*
 * Fills a module description with defaults, moves it to and from an archive, and turns it into the
 * request for the channel-assignment window. One function serves both storing and loading, so the
 * order of its calls is the stored layout. A load refused part way has already replaced the
 * members read before that point.
 */
#include "devices/ModuleInfo.h"

#include "core/Base64.h"
#include "core/CXPArchive.h"

#include <string>

namespace
{
constexpr uint32_t MODULE_INFO_VERSION_WITHOUT_NUMBERS = 1;
constexpr uint32_t MODULE_INFO_VERSION_WRITTEN = 2;

// The bare string form, as opposed to the string record that the encoded text goes through.
void vSerialiseText(CXPString& strText, CXPArchive& cArchive)
{
    if (cArchive.bIsStoring())
        cArchive.vWriteString(strText.m_strString);
    else
        cArchive.vReadString(strText.m_strString);
}
} // namespace

void ModuleInfo::vSetDefault(uint32_t ulSlot)
{
    // Slots count from 0 and names from 1: slot 2 gives "Module 3", "Output 3", output byte 2 and
    // a GUID ending in 3.
    const std::string strNumber = std::to_string(ulSlot + 1);
    m_strName = "Module " + strNumber;
    m_strDescription = "Default 1-Way Module";
    m_astrChannelNames.fill(CXPString());
    m_astrChannelNames[0] = "Output " + strNumber;
    m_strNotes = "Module notes";
    m_aucChannelOutputs.fill(NO_OUTPUT);
    m_aucChannelOutputs[0] = static_cast<uint8_t>(ulSlot);
    m_ulNumChannels = 1;
    m_cGUID.fill(0);
    m_cGUID.back() = static_cast<uint8_t>(ulSlot + 1);
    m_ulNumber2 = 0;
    m_strText.vClear();
    m_cGain.vSetDefaults();
    m_cDelay.vSetDefaults();
    m_aulNumbers = {1, 0, 0, 0};
    m_ucFlag = 0;
    m_ulLastNumber = 0;
}

void ModuleInfo::vHoldToRanges()
{
    m_cGain.vHoldToRanges();
    m_cDelay.vHoldToRanges();
}

void vSerialiseModuleInfo(ModuleInfo& cInfo, CXPArchive& cArchive)
{
    uint32_t ulVersion = MODULE_INFO_VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && ulVersion != MODULE_INFO_VERSION_WITHOUT_NUMBERS &&
        ulVersion != MODULE_INFO_VERSION_WRITTEN)
        return;
    vSerialiseText(cInfo.m_strName, cArchive);
    vSerialiseText(cInfo.m_strDescription, cArchive);
    vSerialiseText(cInfo.m_strNotes, cArchive);

    // Read into a local so that a refused count never reaches cInfo. The range test runs when
    // storing too, so a description with 0 or 7 channels fails the archive.
    uint32_t ulNumChannels = cInfo.m_ulNumChannels;
    if (!cArchive.bSerialise(ulNumChannels))
        return;
    if (ulNumChannels < 1 || ulNumChannels > ModuleInfo::MAX_CHANNELS)
    {
        cArchive.vSetFailed();
        return;
    }
    cInfo.m_ulNumChannels = ulNumChannels;
    cArchive.bSerialise(cInfo.m_ulNumber2);

    CXPString strEncoded;
    if (cArchive.bIsStoring())
        strEncoded = strBase64Encode(cInfo.m_strText);
    if (strEncoded.bSerialise(cArchive) && cArchive.bIsLoading())
        cInfo.m_strText = strBase64Decode(strEncoded);

    cArchive.bSerialise(cInfo.m_aucChannelOutputs);
    for (CXPString& strName : cInfo.m_astrChannelNames)
        vSerialiseText(strName, cArchive);
    // After a load ulVersion is the record's own version. A version 1 record leaves these three
    // members as the caller had them.
    if (ulVersion == MODULE_INFO_VERSION_WRITTEN)
    {
        cArchive.bSerialise(cInfo.m_aulNumbers);
        cArchive.bSerialise(cInfo.m_ucFlag);
        cArchive.bSerialise(cInfo.m_ulLastNumber);
    }
    cInfo.m_cGain.vSerialise(cArchive);
    cInfo.m_cDelay.vSerialise(cArchive);
    vSerialiseGUID(cInfo.m_cGUID, cArchive);
}

std::unique_ptr<CXPArchive> pcReadBase64Archive(CXPArchive& cArchive)
{
    CXPString strText;
    if (!strText.bSerialise(cArchive))
        return nullptr;
    auto pcDecoded = std::make_unique<CXPArchive>();
    pcDecoded->vWriteString(strBase64Decode(strText).m_strString);
    return pcDecoded;
}

CModuleAssignRequest cMakeModuleAssignRequest(uint32_t ulDeviceID, const ModuleInfo& cInfo,
                                              std::vector<uint8_t> cModuleData, const std::wstring& strFilename,
                                              bool bCanExport)
{
    CModuleAssignRequest cRequest;
    cRequest.ulDeviceID = ulDeviceID;
    cRequest.ulNumChannels = cInfo.m_ulNumChannels;
    // The scan covers all six slots whatever the channel count, and the names close up: outputs
    // {4, 255, 5, 255, 255, 255} put the names of slots 0 and 2 at entries 0 and 1.
    for (uint32_t ulSlot = 0; ulSlot < ModuleInfo::MAX_CHANNELS; ++ulSlot)
        if (cInfo.m_aucChannelOutputs[ulSlot] != 255)
            cRequest.cChannelNames.push_back(cInfo.m_astrChannelNames[ulSlot].m_strString);
    cRequest.cModuleData = std::move(cModuleData);
    cRequest.strFilename = strFilename;
    cRequest.bCanExport = bCanExport;
    return cRequest;
}
