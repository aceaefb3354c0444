/*
 * Stores and restores the panes of a Vyb wall panel and its timed preset recalls. One routine per
 * kind serves both loading and saving, the archive deciding the direction, so the order of the
 * calls is itself the stored format. A pane runs the common part first, then its own version word
 * and its fields. The Vek kinds repeat the pattern inside their lists, with a version word in
 * front of each entry. Creating and copying panes both go through one list of kinds.
 */
#include "devices/wallpanels/CVybItemData.h"

#include <algorithm>

#include <boost/format.hpp>

namespace
{
using VybPaneKinds =
    CItemKinds<CVybPresetRecallItemData, CVybGainChangeItemData, CVybRoutingChangeItemData, CVybSourceSelectItemData,
               CVybIPCommandItemData, CVybVekGainChangeItemData, CVybVekSourceSelectItemData>;
} // namespace

void vSerialiseIPv4Address(IPv4Address& cAddress, CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return;
    // Works on a copy so that a failed read leaves the caller's address unchanged; when saving,
    // the copy is what gets written and nothing is assigned back.
    IPv4Address cRead = cAddress;
    if (cArchive.bSerialise(cRead) && cArchive.bIsLoading())
        cAddress = cRead;
}

CVybItemData::CVybItemData(const std::string& strName, uint32_t ulARGB)
    : m_strName(strName), m_cColour(CXPColour::cFromARGB(ulARGB))
{
}

bool CVybItemData::bSerialise(CXPArchive& cArchive)
{
    // The name and colour are touched only after the version matches, so a pane of another version
    // keeps both.
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    vSerialiseString(m_strName, cArchive);
    vSerialiseColour(m_cColour, cArchive);
    return cArchive.bIsGood();
}

std::unique_ptr<CVybItemData> pcCreateVybItem(uint32_t ulItemType)
{
    return VybPaneKinds::pcCreate<CVybItemData>(ulItemType);
}

std::unique_ptr<CVybItemData> pcCopyVybItem(const CVybItemData& cPane)
{
    return VybPaneKinds::pcCopy<CVybItemData>(cPane);
}

bool CVybPresetRecallItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    const uint32_t ulVersion = ulSerialiseVersion(cArchive, 2);
    // Version 1 passes false, the form the timed recall uses too, in which device ids are not
    // stored; version 2 passes true. Any other version leaves the preset list alone.
    if (ulVersion == 1 || ulVersion == 2)
        vSerialisePresetTargets(m_vPresets, cArchive, ulVersion == 2);
    return cArchive.bIsGood();
}

bool CVybGainChangeItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    // With another version the settings and gains stay as they were, and the result is the
    // archive's own state.
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return cArchive.bIsGood();
    m_cSettings.vSerialise(cArchive);
    vSerialiseGainTargets(m_vGains, cArchive, TYPE_CODE_FIRST);
    return cArchive.bIsGood();
}

bool CVybRoutingChangeItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    if (ulSerialiseVersion(cArchive, 1) == 1)
        vSerialiseMuteTargets(m_vMutes, cArchive, TYPE_CODE_FIRST);
    return cArchive.bIsGood();
}

bool CVybSourceSelectItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    const uint32_t ulVersion = ulSerialiseVersion(cArchive, 2);
    if (ulVersion != 1 && ulVersion != 2)
        return cArchive.bIsGood();
    // The two versions differ in where the type code stands within a target, and both lists below
    // must use the same order. A version 1 pane is read with the type code before the state, a
    // version 2 pane with the type code first.
    const TargetWordOrder cOrder = ulVersion == 2 ? TYPE_CODE_FIRST : TYPE_CODE_BEFORE_STATE;
    vSerialiseGainTargets(m_vOutputs, cArchive, cOrder);
    vSerialiseSourceStates(m_vStates, cArchive, cOrder);
    return cArchive.bIsGood();
}

CVybIPCommandItemData::CVybIPCommandItemData(const std::string& strName, uint32_t ulARGB)
    : CVybItemData(strName, ulARGB)
{
    // Button captions count from 1 while the array counts from 0, giving "Button 1" to "Button 3".
    for (size_t i = 0; i < NUM_BUTTONS; ++i)
        m_acCommands[i] = CIPCommandInfo::cNewButton((boost::format("Button %d") % (i + 1)).str());
}

bool CVybIPCommandItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return cArchive.bIsGood();
    // No count is stored, because the array has a fixed size; changing NUM_BUTTONS would change
    // the stored layout and need a new version.
    for (CIPCommandInfo& cCommand : m_acCommands)
    {
        cArchive.bSerialise(cCommand.m_ucEnabled);
        vSerialiseIPCommand(cCommand, cArchive);
    }
    return cArchive.bIsGood();
}

bool CVybVekGainChangeItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return cArchive.bIsGood();
    cArchive.bSerialise(m_lIncrement);
    cArchive.bSerialise(m_lDisplayOffset);
    cArchive.bSerialise(m_lFlags);
    vSerialiseList(cArchive, m_vChannels, 4,
                   [&](CVekGainTarget& cTarget)
                   {
                       // The entry has its own version word. An unknown one ends only this entry's
                       // callback, with none of its fields read.
                       if (ulSerialiseVersion(cArchive, 1) != 1)
                           return;
                       vSerialiseMAC(cTarget.m_cMAC, cArchive);
                       vSerialiseIPv4Address(cTarget.m_cIPAddress, cArchive);
                       cArchive.bSerialise(cTarget.m_lChannelMask);
                   });
    return cArchive.bIsGood();
}

bool CVybVekSourceSelectItemData::bSerialise(CXPArchive& cArchive)
{
    CVybItemData::bSerialise(cArchive);
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return cArchive.bIsGood();
    // Two levels of lists: a state holds a name and its sources, and states and sources each carry
    // their own version word.
    vSerialiseList(cArchive, m_vStates, 4,
                   [&](CVekSourceState& cState)
                   {
                       if (ulSerialiseVersion(cArchive, 1) != 1)
                           return;
                       vSerialiseString(cState.m_strName, cArchive);
                       vSerialiseList(cArchive, cState.m_vSources, 4,
                                      [&](CVekSourceTarget& cSource)
                                      {
                                          if (ulSerialiseVersion(cArchive, 1) != 1)
                                              return;
                                          vSerialiseMAC(cSource.m_cMAC, cArchive);
                                          vSerialiseIPv4Address(cSource.m_cIPAddress, cArchive);
                                          cArchive.bSerialise(cSource.m_lChannel);
                                          cArchive.bSerialise(cSource.m_lInput);
                                      });
                   });
    return cArchive.bIsGood();
}

void CVybTimedPresetRecallItemData::vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC)
{
    // Stored recalls carry no device ids, so the MAC assigned here is what ties a preset to its
    // device after loading.
    vAssignTargetsMAC(m_vPresets, ulDeviceID, cMAC);
}

bool CVybTimedPresetRecallItemData::bSerialise(CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    vSerialiseString(m_strName, cArchive);
    cArchive.bSerialise(m_ucScheduleFlags);
    cArchive.bSerialise(m_ucHour);
    cArchive.bSerialise(m_ucMinute);
    cArchive.bSerialise(m_ucSpare);
    // Limits the bytes just read: an hour of 24 becomes 23 and a minute of 75 becomes 59. They are
    // unsigned, so no lower limit is needed.
    m_ucHour = std::min<uint8_t>(m_ucHour, 23);
    m_ucMinute = std::min<uint8_t>(m_ucMinute, 59);
    // False selects the target form without device ids.
    vSerialisePresetTargets(m_vPresets, cArchive, false);
    return cArchive.bIsGood();
}
