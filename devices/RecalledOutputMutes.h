#pragma once

#include "core/CCore.h"
#include "devices/RunAfterRelease.h"

#include <vector>

// The outputs of a preset recalled from the panel, muted through the dispatcher once the device mutex is released,
// so that the open panels and the linked devices follow; the unit mutes itself on a recall and is not told. The
// family's flag pbQuiet, which keeps the mutes from marking the recalled preset modified, is set meanwhile.
// Output k is channel ulFirstChannel + k.
template <class TDevice>
void vMuteRecalledOutputs(TDevice& cDevice, bool TDevice::*pbQuiet, uint32_t ulFirstChannel, uint32_t ulOutputs,
                          int32_t lGainObject, int32_t lMuteParameter)
{
    vRunAfterReleaseAs<TDevice>(
        cDevice,
        [pbQuiet, ulFirstChannel, ulOutputs, lGainObject, lMuteParameter](TDevice& cFound)
        {
            cFound.*pbQuiet = true;
            for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            {
                CControlMessage cMute(CControlBinding(static_cast<int32_t>(cFound.m_ulDeviceID),
                                                      static_cast<int32_t>(ulFirstChannel + ulOutput), lGainObject,
                                                      lMuteParameter, 0, 0));
                cMute.m_lValueKind = VALUE_FLAG;
                cMute.m_lValue = 1;
                std::vector<CXPRect> cRects;
                cFound.m_pcCore->vHandleControlMessage(cMute, cRects, nullptr, false, false, true);
            }
            cFound.*pbQuiet = false;
        });
}
