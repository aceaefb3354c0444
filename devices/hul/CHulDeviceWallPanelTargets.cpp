// What a wall panel can act on in a Hul unit, the names the wall-panel editors show for it, and the wall panels'
// actions on it.
#include "devices/hul/CHulDevice.h"

#include "devices/CDeviceMutex.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <span>

namespace
{
// The gain points: a channel's gain block, a crosspoint of the matrix.
constexpr uint32_t HUL_CHANNEL_KIND = 0;
constexpr uint32_t HUL_CROSSPOINT_KIND = 1;
// Names a target this unit does not have.
constexpr uint32_t HUL_NO_TARGET_KIND = 0xFFFFFFFF;
} // namespace

CXPString CHulDevice::strGetPresetDescription(uint32_t ulSlot)
{
    CDeviceLock cLock(m_cMutex);
    if (ulSlot >= NUM_DEVICE_PRESETS || m_abPresetStored[ulSlot] == 0)
        return strDescribePreset(nullptr);
    return strDescribePreset(m_acPresetMemoryInfo[ulSlot].ucName, HulDeviceMemoryInfo::NAME_BYTES);
}

void CHulDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    CDeviceLock cLock(m_cMutex);
    vAppendPresetTargets(vTargets, std::span<const uint8_t>(m_abPresetStored.data(), NUM_DEVICE_PRESETS));
}

bool CHulDevice::bHasPoint(uint32_t ulChannel, uint32_t ulKind, uint32_t ulSource) const
{
    const uint32_t ulInputs = ulGetInputCount();
    if (ulChannel >= ulInputs + ulGetOutputCount())
        return false;
    return ulKind == HUL_CHANNEL_KIND ||
           (ulKind == HUL_CROSSPOINT_KIND && ulChannel >= ulInputs && ulSource < ulInputs);
}

CXPString CHulDevice::strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind, bool bMute)
{
    CDeviceLock cLock(m_cMutex);
    // A target read from a stored page may name a channel or source this model does not have.
    return strDescribeMixTarget(ulChannel, ulSource,
                                bHasPoint(ulChannel, ulKind, ulSource) ? ulKind : HUL_NO_TARGET_KIND, bMute);
}

CXPString CHulDevice::strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind)
{
    return strDescribePoint(ulChannel, ulSource, ulKind, false);
}

void CHulDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection)
{
    vAppendMixGainTargets(vTargets, ulSelection, ulGetInputCount(), ulGetInputCount(), ulGetOutputCount());
}

CXPString CHulDevice::strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind)
{
    return strDescribePoint(ulChannel, ulSource, ulKind, true);
}

void CHulDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    vAppendMixMuteTargets(vTargets, ulGetInputCount(), ulGetInputCount(), ulGetOutputCount());
}

void CHulDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    vActOnMixWallPanelItem(
        ulPayloadLength, pchPayload,
        {.fnRecallPreset =
             [this](uint32_t ulSlot)
         {
             if (bRecallPreset(ulSlot))
                 vRefreshPanel();
         },
         .fnApply =
             [this](int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lSubIndex,
                    int32_t lKind, int32_t lValue)
         {
             const auto ulChannel = static_cast<uint32_t>(lChannel);
             if (!bHasPoint(ulChannel, static_cast<uint32_t>(lObject), static_cast<uint32_t>(lSubIndex)))
                 return;
             // The wall panel's value is held to the gain's range as any unit's is.
             const CControlMessage cHeld = cUnitEdit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue);
             vDispatchEdit(ulChannel, lObject, lParameter, lIndex, lSubIndex, lKind,
                           lKind == VALUE_GAIN ? cHeld.m_lValue2 : cHeld.m_lValue, true);
         }});
}
