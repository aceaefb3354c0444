/*
 * Answers a simulated unit's settings requests out of one in-memory image and writes the
 * application's changes back into it. The constructor registers a member function for each message
 * id on the unit, and the destructor takes them off again. Handlers that take arguments check them
 * against the image, and a request that is too short or out of range is acknowledged without
 * changing anything. The handlers share the image with cImage, vSetImage and tChange, so after
 * construction it is reached only under m_cMutex.
 */
#include "devsim/CSimSectionedUnit.h"

#include <algorithm>

namespace
{
constexpr uint32_t NAME_BYTES = 64;
constexpr uint32_t NAMES_PER_GROUP = 8;

// Starts an answer on the device channel with the request's block and id, so a handler only has to
// add the payload. cAckFor, in contrast, keeps the request's channel.
CSimRecord cReply(const CSimRecord& cRequest)
{
    return CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
}

// The request's first payload word, or false when it has none.
bool bFirstWord(const CSimRecord& cRequest, uint32_t& ulWord)
{
    // A shorter payload leaves ulWord as the caller set it; bytes behind the first four are
    // ignored.
    if (cRequest.m_achPayload.size() < 4)
        return false;
    ulWord = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    return true;
}
} // namespace

CSimSectionedUnit::CSimSectionedUnit(CSimUnit& cUnit, CSimSectionedImage cImage, FApplyRecord fnApplyRecord)
    : m_cUnit(cUnit), m_fnApplyRecord(std::move(fnApplyRecord)), m_cImage(std::move(cImage))
{
    using FAnswer = std::vector<CSimRecord> (CSimSectionedUnit::*)(const CSimRecord&);
    // Ties a message id to a member function and notes the id in m_aulHandled. The destructor
    // clears just the ids in that list, so handlers have to be installed through here.
    auto fnInstall = [this](uint32_t ulID, FAnswer pfnAnswer)
    {
        m_cUnit.vSetHandler(ulID,
                            [this, pfnAnswer](const CSimRecord& cRequest) { return (this->*pfnAnswer)(cRequest); });
        m_aulHandled.push_back(ulID);
    };
    fnInstall(SIM_MSG_GET_PRESET_DIRECTORY, &CSimSectionedUnit::cPresetDirectory);
    fnInstall(SIM_MSG_GET_PRESET_INFO, &CSimSectionedUnit::cPresetInfo);
    fnInstall(SIM_MSG_GET_PRESET_DATA, &CSimSectionedUnit::cPresetData);
    fnInstall(SIM_MSG_GET_CURRENT_SETTINGS_SECTION, &CSimSectionedUnit::cCurrentSection);
    fnInstall(SIM_MSG_GET_MODE_BYTES, &CSimSectionedUnit::cModeBytes);
    fnInstall(SIM_MSG_SET_MEMORY_INFO, &CSimSectionedUnit::cSetMemoryInfo);
    fnInstall(SIM_MSG_SET_PRESET_DATA_BLOCK, &CSimSectionedUnit::cSetSection);
    fnInstall(SIM_MSG_DELETE_PRESET, &CSimSectionedUnit::cDeletePreset);
    // Reads the member, since the parameter has been moved from. The name ids are fixed at this
    // point: an image passed to vSetImage later must still hold each of them, because cNames finds
    // its list with at(), which throws on a missing id.
    for (const auto& [ulRequest, astrNames] : m_cImage.m_cNames)
        fnInstall(ulRequest, &CSimSectionedUnit::cNames);
    m_cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
}

CSimSectionedUnit::~CSimSectionedUnit()
{
    // The installed handlers capture this, so they are replaced by empty ones before the object
    // goes away.
    for (const uint32_t ulID : m_aulHandled)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

CSimSectionedImage CSimSectionedUnit::cImage() const
{
    // The copy to return is made before the lock is released, so the caller gets a consistent
    // snapshot.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimSectionedUnit::vSetImage(const CSimSectionedImage& cImage)
{
    // A handler holds the same lock while it reads, so it sees either the old image or the new one
    // and no mixture.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

std::vector<CSimRecord> CSimSectionedUnit::cPresetDirectory(const CSimRecord& cRequest)
{
    CSimRecord cAnswer = cReply(cRequest);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, m_cImage.ulNumPresets());
    // Starts at 1 because set 0 is the current settings. With three presets of which only the
    // second is stored, the payload is the word 3 and then the bytes 0, 1, 0.
    for (uint32_t ulPreset = 1; ulPreset <= m_cImage.ulNumPresets(); ++ulPreset)
        cAnswer.m_achPayload.push_back(m_cImage.cSet(ulPreset).m_bStored ? 1 : 0);
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cPresetInfo(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    uint32_t ulSet = 0;
    // The word is a set number, so 0 reads the current settings and the preset count itself is
    // still valid. cPresetData and cDeletePreset count presets from 0 instead.
    if (!bFirstWord(cRequest, ulSet) || ulSet > m_cImage.ulNumPresets())
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer = cReply(cRequest);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    const auto& achInfo = m_cImage.cSet(ulSet).m_achMemoryInfo;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achInfo.begin(), achInfo.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cPresetData(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 8)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulIndex = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // The index leaves out the current settings, hence the + 1 below: with 10 presets, index 9
    // reads set 10 and index 10 is refused. The stored flag is not consulted, so a deleted preset
    // still returns its bytes.
    if (ulIndex >= m_cImage.ulNumPresets() || ulSection >= m_cImage.ulNumSections())
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer = cReply(cRequest);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulIndex);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, m_cImage.ulSectionSize(ulSection));
    const std::vector<uint8_t>& achSection = m_cImage.cSet(ulIndex + 1).m_cSections[ulSection];
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSection.begin(), achSection.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cCurrentSection(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    uint32_t ulSection = 0;
    if (!bFirstWord(cRequest, ulSection) || ulSection >= m_cImage.ulNumSections())
        return {CSimRecord::cAckFor(cRequest)};
    // One word shorter than the answer of cPresetData, as there is no preset index to echo.
    CSimRecord cAnswer = cReply(cRequest);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, m_cImage.ulSectionSize(ulSection));
    const std::vector<uint8_t>& achSection = m_cImage.cSet(0).m_cSections[ulSection];
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSection.begin(), achSection.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cModeBytes(const CSimRecord& cRequest)
{
    CSimRecord cAnswer = cReply(cRequest);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    cAnswer.m_achPayload.assign(m_cImage.m_aucModeBytes.begin(), m_cImage.m_aucModeBytes.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cNames(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const std::vector<std::string>& astrNames = m_cImage.m_cNames.at(cRequest.m_ulMessageID);
    uint32_t ulGroup = 0;
    // The division rounds down, so only full groups can be read: 20 names give groups 0 and 1, and
    // the last four names are out of reach. This keeps the eight reads below inside the list.
    if (!bFirstWord(cRequest, ulGroup) || ulGroup >= astrNames.size() / NAMES_PER_GROUP)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer = cReply(cRequest);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulGroup);
    for (uint32_t ulName = 0; ulName < NAMES_PER_GROUP; ++ulName)
    {
        // The field starts zeroed and takes at most 63 bytes, so a longer name is cut and the last
        // byte stays 0 as its terminator.
        std::vector<uint8_t> achName(NAME_BYTES, 0);
        const std::string& strName = astrNames[NAMES_PER_GROUP * ulGroup + ulName];
        std::copy_n(strName.begin(), std::min<size_t>(strName.size(), NAME_BYTES - 1), achName.begin());
        cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achName.begin(), achName.end());
    }
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cSetMemoryInfo(const CSimRecord& cRequest)
{
    const std::vector<uint8_t>& achPayload = cRequest.m_achPayload;
    // The exact size, 8 + 512 = 520 bytes, lets the copy below fill the array without running past
    // it. A refused write gets the same acknowledgement as an accepted one.
    if (achPayload.size() == 8 + CSimSectionedImage::MEMORY_INFO_SIZE &&
        CSimRecord::ulReadWord(achPayload.data() + 4) == CSimSectionedImage::MEMORY_INFO_SIZE)
    {
        const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulSet <= m_cImage.ulNumPresets())
        {
            CSimSectionedImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
            std::copy(achPayload.begin() + 8, achPayload.end(), cSet.m_achMemoryInfo.begin());
            cSet.m_bStored = true;
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimSectionedUnit::cSetSection(const CSimRecord& cRequest)
{
    const std::vector<uint8_t>& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 12)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(achPayload.data() + 4);
    const uint32_t ulCount = CSimRecord::ulReadWord(achPayload.data() + 8);
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        // The count must equal the section's own size, because the read handlers state
        // ulSectionSize in front of the stored bytes. A 256-byte section therefore needs a payload
        // of 12 + 256 = 268 bytes. The section number is tested first, since ulSectionSize throws
        // on one out of range.
        if (ulSet > m_cImage.ulNumPresets() || ulSection >= m_cImage.ulNumSections() ||
            ulCount != m_cImage.ulSectionSize(ulSection) || achPayload.size() != 12 + ulCount)
            return {CSimRecord::cAckFor(cRequest)};
        CSimSectionedImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        cSet.m_cSections[ulSection].assign(achPayload.begin() + 12, achPayload.end());
        cSet.m_bStored = true;
    }
    // Reached only after the section was replaced, so this answer, unlike the acknowledgement
    // above, tells that the write took effect.
    CSimRecord cAnswer = cReply(cRequest);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    return {cAnswer};
}

std::vector<CSimRecord> CSimSectionedUnit::cDeletePreset(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    uint32_t ulPreset = 0;
    // Clears only the flag. The sections and memory information stay until they are overwritten,
    // and the next write to the preset sets the flag again.
    if (bFirstWord(cRequest, ulPreset) && ulPreset < m_cImage.ulNumPresets())
        m_cImage.cSet(ulPreset + 1).m_bStored = false;
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimSectionedUnit::cChannel(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // The function has to work on the reference it is given: calling cImage, vSetImage or tChange
    // from inside it would lock the non-recursive mutex a second time. The acknowledgement does
    // not depend on whether the record changed anything.
    if (m_fnApplyRecord)
        m_fnApplyRecord(m_cImage, cRequest);
    return {CSimRecord::cAckFor(cRequest)};
}
