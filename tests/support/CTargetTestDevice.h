#pragma once

#include "support/CTestDevice.h"

#include <vector>

// A processor that offers wall-panel targets: two inputs (channels 0, 1), two outputs (2, 3), their four
// cross-points and two stored presets (3 and 7), all named by its MAC 00:00:00:00:00:ucMAC.
class CTargetTestDevice : public CTestDevice
{
public:
    CTargetTestDevice(CCore* pcCore, uint32_t ulDeviceID, uint8_t ucMAC, uint32_t ulDeviceType = TYPE_CODE)
        : CTestDevice(pcCore, ulDeviceID, {}, ulDeviceType)
    {
        m_cMACAddress = {0, 0, 0, 0, 0, ucMAC};
    }
    uint32_t ulGetNumInputs() override { return 2; }
    uint32_t ulGetNumOutputs() override { return 2; }
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override
    {
        for (const uint32_t ulPreset : {3u, 7u})
            vTargets.push_back(CPresetTarget{m_cMACAddress, ulPreset, m_ulDeviceID});
    }
    // Kinds: 0 every point, 1 outputs, 2 cross-points, 3 inputs.
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulKind) override
    {
        const auto fnAdd = [&](int32_t lObject, int32_t lChannel, int32_t lSource)
        {
            vTargets.push_back(
                CGainTarget{m_cMACAddress, 201, lObject, lChannel, lSource, 0, static_cast<int32_t>(m_ulDeviceID)});
        };
        if (ulKind == 0 || ulKind == 3)
            for (const int32_t lInput : {0, 1})
                fnAdd(0, lInput, 0);
        if (ulKind == 0 || ulKind == 1)
            for (const int32_t lOutput : {2, 3})
                fnAdd(0, lOutput, 0);
        if (ulKind == 0 || ulKind == 2)
            for (const int32_t lOutput : {2, 3})
                for (const int32_t lInput : {0, 1})
                    fnAdd(1, lOutput, lInput);
    }
};
