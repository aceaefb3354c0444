/*
 * Moves the controls of a remote file to and from an archive, and prints them for debugging. A
 * control is stored in two parts, each behind its own version word: the base part with name and
 * colour, then the part of its kind. Every override calls the base first to keep that order.
 * vSerialise returns nothing, so a caller learns of a failure only from the archive.
 */
#include "devices/wallpanels/CRemoteControlItemData.h"

#include <cstdio>
#include <iterator>

namespace
{
// The kind's own part follows only a version 1 word.
bool bOwnPartReadable(CXPArchive& cArchive)
{
    // When storing, this same call puts the version word into the archive, so it must run exactly
    // once for each part, ahead of the part's fields.
    return ulSerialiseVersion(cArchive, 1) == 1;
}
} // namespace

CRemoteControlItemData::CRemoteControlItemData(const std::string& strName, uint32_t ulARGB)
    : m_strName(strName), m_cColour(CXPColour::cFromARGB(ulARGB))
{
}

void CRemoteControlItemData::vSerialise(CXPArchive& cArchive)
{
    if (!bOwnPartReadable(cArchive))
        return;
    vSerialiseString(m_strName, cArchive);
    vSerialiseColour(m_cColour, cArchive);
}

void CRemoteControlItemData::vPrintDebug() const
{
    static const char* const apchKinds[] = {"Preset Recall", "Gain Change", "Routing Change",
                                            "Source Select", "IP Command",  "Meters"};
    const uint32_t ulType = ulGetItemType();
    // Type codes start at 1 and the table at 0, so 1 prints "Preset Recall" from entry 0 and 6
    // prints "Meters" from entry 5. A code outside the table prints nothing, and the table's order
    // must follow the codes.
    if (ulType < 1 || ulType > std::size(apchKinds))
        return;
    std::printf("%s Control : %s, colour = 0x%0X\n", apchKinds[ulType - 1], m_strName.c_str(), m_cColour.ulGetARGB());
}

std::unique_ptr<CRemoteControlItemData> pcCreateRemoteItem(uint32_t ulItemType)
{
    return CItemKinds<CRemotePresetRecallItemData, CRemoteGainChangeItemData, CRemoteRoutingChangeItemData,
                      CRemoteSourceSelectItemData, CRemoteIPCommandItemData,
                      CRemoteMetersItemData>::pcCreate<CRemoteControlItemData>(ulItemType);
}

void CRemotePresetRecallItemData::vSerialise(CXPArchive& cArchive)
{
    CRemoteControlItemData::vSerialise(cArchive);
    // The flag is the one CGirPresetRecallItemData passes for its version 2; here version 1
    // already has that layout.
    if (bOwnPartReadable(cArchive))
        vSerialisePresetTargets(m_vPresets, cArchive, true);
}

void CRemoteGainChangeItemData::vSerialise(CXPArchive& cArchive)
{
    CRemoteControlItemData::vSerialise(cArchive);
    if (!bOwnPartReadable(cArchive))
        return;
    m_cSettings.vSerialise(cArchive);
    vSerialiseGainTargets(m_vGains, cArchive, TYPE_CODE_FIRST);
}

void CRemoteRoutingChangeItemData::vSerialise(CXPArchive& cArchive)
{
    CRemoteControlItemData::vSerialise(cArchive);
    if (bOwnPartReadable(cArchive))
        vSerialiseMuteTargets(m_vMutes, cArchive, TYPE_CODE_FIRST);
}

void CRemoteSourceSelectItemData::vSerialise(CXPArchive& cArchive)
{
    CRemoteControlItemData::vSerialise(cArchive);
    if (!bOwnPartReadable(cArchive))
        return;
    vSerialiseGainTargets(m_vOutputs, cArchive, TYPE_CODE_FIRST);
    vSerialiseSourceStates(m_vStates, cArchive, TYPE_CODE_FIRST);
}

void CRemoteIPCommandItemData::vSerialise(CXPArchive& cArchive)
{
    CRemoteControlItemData::vSerialise(cArchive);
    if (!bOwnPartReadable(cArchive))
        return;
    vSerialiseIPCommand(m_cCommand, cArchive);
}

void CRemoteMetersItemData::vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC)
{
    vAssignTargetsMAC(m_vMeters, ulDeviceID, cMAC);
}

void CRemoteMetersItemData::vSerialise(CXPArchive& cArchive)
{
    CRemoteControlItemData::vSerialise(cArchive);
    if (!bOwnPartReadable(cArchive))
        return;
    // These values sit between the version word and the targets, so they must stay in the format
    // even though they do not change; without them the meter targets would be read from the wrong
    // place.
    cArchive.bSerialise(m_alSettings);
    vSerialiseGainTargets(m_vMeters, cArchive, TYPE_CODE_FIRST);
}
