/*
 * Fetches the description of a preset, gain or mute target from the core. Each overload passes on
 * the parts that identify its target, and checks the core pointer first, so a caller without a
 * core gets an empty string.
 */
#include "controls/TargetDescriptions.h"

#include "core/CCore.h"
#include "devices/wallpanels/WallPanelTargets.h"

CXPString strDescribeTarget(CCore* pcCore, const CPresetTarget& cPreset)
{
    return pcCore != nullptr ? pcCore->strGetPresetDescription(cPreset.m_cMAC, cPreset.m_ulPreset, cPreset.m_ulDeviceID)
                             : CXPString();
}

CXPString strDescribeTarget(CCore* pcCore, const CGainTarget& cGain)
{
    // The target's codes are signed and cast without a check: a negative one would wrap to a large
    // unsigned number.
    return pcCore != nullptr
               ? pcCore->strGetGainDescription(cGain.m_cMAC, static_cast<uint32_t>(cGain.m_lObjectCode),
                                               static_cast<uint32_t>(cGain.m_lChannel),
                                               static_cast<uint32_t>(cGain.m_lIndex), cGain.ulGetDeviceID())
               : CXPString();
}

CXPString strDescribeTarget(CCore* pcCore, const CMuteTarget& cMute)
{
    return pcCore != nullptr
               ? pcCore->strGetMuteDescription(cMute.m_cMAC, static_cast<uint32_t>(cMute.m_lObjectCode),
                                               static_cast<uint32_t>(cMute.m_lChannel),
                                               static_cast<uint32_t>(cMute.m_lIndex), cMute.ulGetDeviceID())
               : CXPString();
}
