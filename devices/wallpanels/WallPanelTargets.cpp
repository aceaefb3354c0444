/*
 * Matches wall-panel targets and moves them, with their settings, through an archive. Each
 * serialise function serves both saving and loading, so its sequence of calls is the stored format
 * and cannot be reordered without breaking saved data. Lists are built up from the single-entry
 * functions, and the caller's word order is handed down through them unchanged.
 */
#include "devices/wallpanels/WallPanelTargets.h"

#include <algorithm>

namespace
{
// The MAC form: version word and six bytes.
constexpr uint32_t MAC_FORM_SIZE = 10;
} // namespace

// This target's own MAC decides how devices are compared: when zero the device IDs must agree,
// otherwise the MACs must, whatever the IDs say. Swapping the two targets can therefore change the
// answer. Type code and state are not compared.
bool CGainTarget::bMatches(const CGainTarget& cListed) const
{
    const bool bSameDevice =
        bIsMACZero(m_cMAC) ? m_lDeviceID == cListed.m_lDeviceID : bMACAddressesEqual(m_cMAC, cListed.m_cMAC);
    return bSameDevice && m_lObjectCode == cListed.m_lObjectCode && m_lChannel == cListed.m_lChannel &&
           m_lIndex == cListed.m_lIndex;
}

void CIPCommandInfo::vSetName(const std::string& strName)
{
    // Clearing first removes the tail of a longer old name, and copying at most NAME_SIZE - 1
    // bytes keeps a terminating NUL.
    m_achName.fill('\0');
    std::copy_n(strName.begin(), std::min(strName.size(), NAME_SIZE - 1), m_achName.begin());
}

CIPCommandInfo CIPCommandInfo::cNewButton(const std::string& strName)
{
    CIPCommandInfo cInfo;
    cInfo.vSetName(strName);
    cInfo.m_lCommandLength = 0;
    cInfo.m_lPort = 1;
    return cInfo;
}

void vSerialiseIPCommand(CIPCommandInfo& cInfo, CXPArchive& cArchive)
{
    cArchive.bSerialise(cInfo.m_lFormat);
    cArchive.bSerialise(cInfo.m_achName);
    cArchive.bSerialise(cInfo.m_achCommand);
    cArchive.bSerialise(cInfo.m_lCommandLength);
    cArchive.bSerialise(cInfo.m_ulIPAddress);
    cArchive.bSerialise(cInfo.m_lPort);
    cArchive.bSerialise(cInfo.m_lProtocol);
    if (!cArchive.bIsLoading())
        return;
    // Loaded data may lack the terminator, so the last byte is forced to NUL.
    cInfo.m_achName.back() = '\0';
    // A length outside 0 to COMMAND_SIZE would let later users run past the command buffer, so it
    // is reset to 0 and the whole archive is marked failed.
    if (cInfo.m_lCommandLength < 0 || cInfo.m_lCommandLength > static_cast<int32_t>(CIPCommandInfo::COMMAND_SIZE))
    {
        cInfo.m_lCommandLength = 0;
        cArchive.vSetFailed();
    }
}

void vSerialiseString(std::string& strValue, CXPArchive& cArchive)
{
    if (cArchive.bIsStoring())
        cArchive.vWriteString(strValue);
    else if (cArchive.bIsLoading())
        cArchive.vReadString(strValue);
}

void vSerialiseColour(CXPColour& cColour, CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return;
    std::array<uint8_t, 4> achBytes{cColour.ucAlpha, cColour.ucRed, cColour.ucGreen, cColour.ucBlue};
    // The colour is replaced only after all four bytes were loaded; storing or a failed read
    // leaves it untouched.
    if (!cArchive.bSerialise(achBytes) || !cArchive.bIsLoading())
        return;
    cColour = {achBytes[0], achBytes[1], achBytes[2], achBytes[3]};
}

// When storing, puts out ulWritten; when loading, returns the version found. 0 stands for a failed
// archive, so it cannot serve as a real version.
uint32_t ulSerialiseVersion(CXPArchive& cArchive, uint32_t ulWritten)
{
    uint32_t ulVersion = ulWritten;
    if (!cArchive.bSerialise(ulVersion))
        return 0;
    return ulVersion;
}

bool bReadEntryCount(CXPArchive& cArchive, uint32_t& ulCount, uint32_t ulMinEntrySize)
{
    ulCount = 0;
    int32_t lCount = 0;
    if (!cArchive.bRead(lCount))
        return false;
    // A zero or negative count is taken as an empty list, not as a failure.
    if (lCount < 1)
        return true;
    // Checked before the caller sizes anything by the count. The product is formed in 64 bits:
    // 500,000,000 entries of 10 bytes need 5,000,000,000, which would wrap in 32 bits. On failure
    // ulCount stays 0.
    if (!cArchive.bEnsureRemaining(static_cast<uint64_t>(lCount) * ulMinEntrySize))
        return false;
    ulCount = static_cast<uint32_t>(lCount);
    return true;
}

void vSerialiseGainTarget(CGainTarget& cTarget, CXPArchive& cArchive, TargetWordOrder cOrder)
{
    vSerialiseMAC(cTarget.m_cMAC, cArchive);
    // The order is a list of member pointers, so the caller picks which words are stored and in
    // what sequence; loading needs the same order as saving.
    for (int32_t CGainTarget::*pWord : cOrder)
        cArchive.bSerialise(cTarget.*pWord);
}

void vSerialiseGainTargets(std::vector<CGainTarget>& vTargets, CXPArchive& cArchive, TargetWordOrder cOrder)
{
    // The MAC form is only the fixed start of an entry, so its size is a lower bound; the words in
    // cOrder come on top.
    vSerialiseList(cArchive, vTargets, MAC_FORM_SIZE,
                   [&](CGainTarget& cTarget) { vSerialiseGainTarget(cTarget, cArchive, cOrder); });
}

void vSerialiseMuteTargets(std::vector<CMuteTarget>& vTargets, CXPArchive& cArchive, TargetWordOrder cOrder)
{
    vSerialiseList(cArchive, vTargets, MAC_FORM_SIZE,
                   [&](CMuteTarget& cTarget) { vSerialiseGainTarget(cTarget, cArchive, cOrder); });
}

void vSerialisePresetTargets(std::vector<CPresetTarget>& vTargets, CXPArchive& cArchive, bool bWithDeviceID)
{
    vSerialiseList(cArchive, vTargets, MAC_FORM_SIZE,
                   [&](CPresetTarget& cTarget)
                   {
                       vSerialiseMAC(cTarget.m_cMAC, cArchive);
                       cArchive.bSerialise(cTarget.m_ulPreset);
                       // The flag must be the same for saving and loading, or every later field is
                       // read from the wrong place.
                       if (bWithDeviceID)
                           cArchive.bSerialise(cTarget.m_ulDeviceID);
                   });
}

void vSerialiseSourceStates(std::vector<CSourceListEntry>& vStates, CXPArchive& cArchive, TargetWordOrder cOrder)
{
    vSerialiseList(cArchive, vStates, 8,
                   [&](CSourceListEntry& cState)
                   {
                       vSerialiseString(cState.m_strName, cArchive);
                       vSerialiseGainTargets(cState.m_vGains, cArchive, cOrder);
                   });
}

void vAssignStatesMAC(std::vector<CSourceListEntry>& vStates, uint32_t ulDeviceID, const MACAddress& cMAC)
{
    for (CSourceListEntry& cState : vStates)
        vAssignTargetsMAC(cState.m_vGains, ulDeviceID, cMAC);
}

void CGainChangeSettings::vSerialise(CXPArchive& cArchive, bool bAll)
{
    cArchive.bSerialise(m_lMaximum);
    cArchive.bSerialise(m_lMinimum);
    cArchive.bSerialise(m_lIncrement);
    // Without bAll the display offset and flags keep their present values, also on loading.
    if (!bAll)
        return;
    cArchive.bSerialise(m_lDisplayOffset);
    cArchive.bSerialise(m_lFlags);
}

bool bRemoveSourceTargetsNamingOnlyID(std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates,
                                      uint32_t ulDeviceID)
{
    bool bRemoved = bRemoveTargetsNamingOnlyID(vOutputs, ulDeviceID);
    // The |= evaluates its right side even when bRemoved is already true, so every state is
    // cleaned; a short-circuiting || would stop removing after the first hit.
    for (CSourceListEntry& cState : vStates)
        bRemoved |= bRemoveTargetsNamingOnlyID(cState.m_vGains, ulDeviceID);
    return bRemoved;
}
