#pragma once

#include "core/CXPArchive.h"
#include "devices/CDevice.h"
#include "devices/ModuleInfo.h"
#include "devices/WuxOutputLimits.h"
#include "devices/WuxOutputProcObjs.h"
#include "support/ArchiveBytes.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The module's channels go to the outputs in order; the rest of the selection is -1.
inline CModuleChannelSelection alSelect(std::initializer_list<int32_t> cOutputs)
{
    CModuleChannelSelection alSelection;
    alSelection.fill(-1);
    std::copy(cOutputs.begin(), cOutputs.end(), alSelection.begin());
    return alSelection;
}

struct ModuleChannel
{
    std::string strName;
    int32_t lGain = 0;
    uint32_t ulDelay = 0;
    // Lock words of the module limits.
    uint32_t ulGainLock = 0;
    uint32_t ulBand3Lock = 0;
    uint32_t ulHighPassLock = 0;
    // Coefficient k is the mark plus k; without a mark the coefficients keep their defaults.
    std::optional<int32_t> lFIRMark{};
};

// Module data as a library entry decodes to and the assignment window hands it over: the archive's version word, a
// length word, the data version, the description, the limits of each channel and the settings of each channel.
inline ByteVector vecModule(const std::vector<ModuleChannel>& vecChannels)
{
    ModuleInfo cInfo;
    cInfo.m_ulNumChannels = static_cast<uint32_t>(vecChannels.size());
    for (size_t ulChannel = 0; ulChannel < vecChannels.size(); ++ulChannel)
        cInfo.m_astrChannelNames[ulChannel] = vecChannels[ulChannel].strName;
    CXPArchive cArchive;
    int32_t lLength = 0;
    int32_t lDataVersion = 1;
    cArchive.bWrite(lLength);
    cArchive.bWrite(lDataVersion);
    vSerialiseModuleInfo(cInfo, cArchive);
    for (const ModuleChannel& cSpec : vecChannels)
    {
        WuxOutputLimits cLimits;
        cLimits.m_cLevel.m_ulLockWord = cSpec.ulGainLock;
        cLimits.m_acBands[3].m_ulLockWord = cSpec.ulBand3Lock;
        cLimits.m_cHighPass.m_ulLockWord = cSpec.ulHighPassLock;
        cLimits.vSerialise(cArchive);
    }
    for (const ModuleChannel& cSpec : vecChannels)
    {
        WuxOutputProcObjs cChannel;
        cChannel.vSetDefaults();
        CControlMessage cGain(CControlBinding(0, 0, 0, 0, 0, 0));
        cGain.m_lValueKind = VALUE_GAIN;
        cGain.m_lValue2 = cSpec.lGain;
        cChannel.m_cGain.pcSetParameter(cGain, false);
        CControlMessage cDelay(CControlBinding(0, 0, 0, 0, 0, 0));
        cDelay.m_lValue = static_cast<int32_t>(cSpec.ulDelay);
        cChannel.m_cDelay.pcSetParameter(cDelay, false);
        if (cSpec.lFIRMark)
            for (int32_t lCoefficient = 0; lCoefficient < 1024; ++lCoefficient)
                cChannel.m_alFIRCoefficients[static_cast<size_t>(lCoefficient)] = *cSpec.lFIRMark + lCoefficient;
        cChannel.vSerialise(cArchive);
    }
    return vecArchiveContents(cArchive);
}
