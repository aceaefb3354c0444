/*
 * Reads and writes the pages of a Gir panel, each kind through one bSerialise that serves both
 * directions. A kind first runs CGirItemData::bSerialise for the shared name, then handles a
 * version word of its own, which decides how its targets are laid out. Older data can so be
 * loaded, while storing uses the newest layout. Type codes reach the target lists through
 * vSetTargetTypeCode, by MAC and not by device ID.
 */
#include "devices/wallpanels/CGirItemData.h"

bool CGirItemData::bSerialise(CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    vSerialiseString(m_strName, cArchive);
    return cArchive.bIsGood();
}

std::unique_ptr<CGirItemData> pcCreateGirItem(uint32_t ulItemType)
{
    return CItemKinds<CGirPresetRecallItemData, CGirGainChangeItemData, CGirRoutingChangeItemData,
                      CGirSourceSelectItemData>::pcCreate<CGirItemData>(ulItemType);
}

bool CGirPresetRecallItemData::bSerialise(CXPArchive& cArchive)
{
    CGirItemData::bSerialise(cArchive);
    const uint32_t ulVersion = ulSerialiseVersion(cArchive, 2);
    // An unknown version leaves m_vPresets as it was, and the result then tells only whether the
    // archive is still good.
    if (ulVersion == 1 || ulVersion == 2)
        vSerialisePresetTargets(m_vPresets, cArchive, ulVersion == 2);
    return cArchive.bIsGood();
}

void CGirGainChangeItemData::vSetTargetTypeCode(uint32_t, const MACAddress& cMAC, int32_t lTypeCode)
{
    vSetTargetsTypeCode(m_vGains, cMAC, lTypeCode);
}

bool CGirGainChangeItemData::bSerialise(CXPArchive& cArchive)
{
    CGirItemData::bSerialise(cArchive);
    const uint32_t ulVersion = ulSerialiseVersion(cArchive, 3);
    if (ulVersion < 1 || ulVersion > 3)
        return cArchive.bIsGood();
    // The two changes came one version apart: version 1 passes false here and uses
    // POINT_AND_STATE, version 2 passes true with the same target order, and version 3 also moves
    // to STATE_BEFORE_TYPE_CODE.
    m_cSettings.vSerialise(cArchive, ulVersion > 1);
    vSerialiseGainTargets(m_vGains, cArchive, ulVersion == 3 ? STATE_BEFORE_TYPE_CODE : POINT_AND_STATE);
    return cArchive.bIsGood();
}

void CGirRoutingChangeItemData::vSetTargetTypeCode(uint32_t, const MACAddress& cMAC, int32_t lTypeCode)
{
    vSetTargetsTypeCode(m_vMutes, cMAC, lTypeCode);
}

bool CGirRoutingChangeItemData::bSerialise(CXPArchive& cArchive)
{
    CGirItemData::bSerialise(cArchive);
    const uint32_t ulVersion = ulSerialiseVersion(cArchive, 2);
    if (ulVersion == 1 || ulVersion == 2)
        vSerialiseMuteTargets(m_vMutes, cArchive, ulVersion == 2 ? STATE_BEFORE_TYPE_CODE : POINT_AND_STATE);
    return cArchive.bIsGood();
}

void CGirSourceSelectItemData::vSetTargetTypeCode(uint32_t, const MACAddress& cMAC, int32_t lTypeCode)
{
    vSetTargetsTypeCode(m_vOutputs, cMAC, lTypeCode);
    // Each state keeps a gain list of its own beside the outputs, so the type code has to reach
    // those too.
    for (CSourceListEntry& cState : m_vStates)
        vSetTargetsTypeCode(cState.m_vGains, cMAC, lTypeCode);
}

bool CGirSourceSelectItemData::bSerialise(CXPArchive& cArchive)
{
    CGirItemData::bSerialise(cArchive);
    const uint32_t ulVersion = ulSerialiseVersion(cArchive, 2);
    if (ulVersion != 1 && ulVersion != 2)
        return cArchive.bIsGood();
    // One order governs both lists, so the outputs and the states of an item share a layout.
    const TargetWordOrder cOrder = ulVersion == 2 ? TYPE_CODE_BEFORE_STATE : POINT_TYPE_CODE_AND_STATE;
    vSerialiseGainTargets(m_vOutputs, cArchive, cOrder);
    vSerialiseSourceStates(m_vStates, cArchive, cOrder);
    return cArchive.bIsGood();
}
