/*
 * Reads a speaker module's data and loads its channels into a processor's outputs. The bytes are
 * first parsed into a separate structure, so data that does not read never touches the device.
 * Each selected channel then has its blocks copied, locked and held to their ranges, and names and
 * linked outputs follow. What differs between families, such as where the blocks lie and which
 * outputs are linked, comes in through the callbacks of ModuleOutputLoad.
 */
#include "devices/ModuleOutputChannels.h"

#include "core/CXPArchive.h"
#include "core/Utf8Text.h"
#include "devices/CFilterObj.h"
#include "devices/CLimiterObj.h"
#include "devices/HoldToRanges.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace
{
// The module data's length word and data version come before the description.
constexpr uint32_t MODULE_HEADER_BYTES = 8;
// Module limiter parameters and the processor limiter parameters they set.
constexpr std::array<std::pair<int32_t, int32_t>, 6> LIMITER_PARAMETERS = {
    {{1, 0}, {2, 1}, {3, 2}, {7, 3}, {8, 4}, {11, 5}}};
// Lock word bits of the module limits that lock a block.
constexpr uint32_t GAIN_LOCK_BITS[3] = {0x80000012, 0x80000024, 0x80000048};
constexpr uint32_t DELAY_LOCKS = 0x80000006;
constexpr uint32_t CROSSOVER_LOCKS = 0x8000007E;
constexpr uint32_t LIMITER_LOCKS = 0x8AA8D544;
constexpr uint32_t BAND_LOCKS = 0x80001FF8;
constexpr uint8_t LOCKED = 0x80;

// Any one bit of the mask is enough to lock the whole block.
uint8_t ucLockByte(uint32_t ulLockWord, uint32_t ulMask)
{
    return (ulLockWord & ulMask) != 0 ? LOCKED : 0;
}
} // namespace

std::optional<ModuleOutputChannels> oReadModuleOutputChannels(const uint8_t* pchData, uint32_t ulSize,
                                                              const std::function<int32_t(uint32_t)>& fnLimiterOffset)
{
    if (pchData == nullptr || ulSize < MODULE_HEADER_BYTES)
        return std::nullopt;
    CXPArchive cArchive(pchData + MODULE_HEADER_BYTES, ulSize - MODULE_HEADER_BYTES);
    ModuleOutputChannels cModule;
    vSerialiseModuleInfo(cModule.cInfo, cArchive);
    // A failed description counts as no channels, so its channel count is not used to size the
    // vectors and the loops below do not run.
    const uint32_t ulChannels =
        cArchive.bIsGood() ? std::min(cModule.cInfo.m_ulNumChannels, ModuleInfo::MAX_CHANNELS) : 0;
    // The limits of all channels come before the settings of the first one, hence two loops rather
    // than one.
    cModule.vecLimits.resize(ulChannels);
    for (WuxOutputLimits& cLimits : cModule.vecLimits)
        cLimits.vSerialise(cArchive);
    cModule.vecChannels.resize(ulChannels);
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        WuxOutputProcObjs& cChannel = cModule.vecChannels[ulChannel];
        // The defaults and the level offset must be in place before the record is read over them.
        cChannel.vSetDefaults();
        cChannel.m_cLimiter.vApplyLevelOffset(fnLimiterOffset(ulChannel));
        cChannel.vSerialise(cArchive);
    }
    // Tested once after all records: a module cut short in its last channel is dropped entirely,
    // not returned with the channels that did read.
    if (!cArchive.bIsGood() || ulChannels == 0)
        return std::nullopt;
    return cModule;
}

std::optional<ModuleInfo> oReadModuleDescription(const std::vector<uint8_t>& vecData)
{
    if (vecData.size() < MODULE_HEADER_BYTES)
        return std::nullopt;
    CXPArchive cArchive(vecData.data() + MODULE_HEADER_BYTES,
                        static_cast<uint32_t>(vecData.size() - MODULE_HEADER_BYTES));
    ModuleInfo cInfo;
    vSerialiseModuleInfo(cInfo, cArchive);
    if (!cArchive.bIsGood())
        return std::nullopt;
    return cInfo;
}

void vLoadModuleChannel(const ModuleOutputChannels& cModule, uint32_t ulChannel, const ModuleOutputTarget& cTarget)
{
    // ulChannel must be below the module's channel count; at() throws otherwise.
    const WuxOutputProcObjs& cChannel = cModule.vecChannels.at(ulChannel);
    const WuxOutputLimits& cLimits = cModule.vecLimits.at(ulChannel);
    cTarget.cGain = cChannel.m_cGain;
    cTarget.cDelay = cChannel.m_cDelay;
    cTarget.cHighPass = cChannel.m_cHighPass;
    cTarget.cLowPass = cChannel.m_cLowPass;
    // The limiter goes over value by value, since the two kinds number their parameters
    // differently: the value read as module parameter 7 is renumbered and set as processor
    // parameter 3.
    for (const auto& [lFrom, lTo] : LIMITER_PARAMETERS)
    {
        CControlMessage cValue =
            cChannel.m_cLimiter.cGetParameter(CControlMessage(CControlBinding(0, 0, 0, lFrom, 0, 0)));
        cValue.m_lParameter = lTo;
        cTarget.cLimiter.pcSetParameter(cValue, false);
    }
    // The cast assigns only the CFilterObj part of a module band.
    for (uint32_t ulBand = 0; ulBand < WuxOutputProcObjs::NUM_BANDS; ++ulBand)
        cTarget.pcBands[ulBand] = static_cast<const CFilterObj&>(cChannel.m_acEQ[ulBand]);

    // The gain lock byte has one bit per mask, unlike the other blocks' single LOCKED value. Lock
    // word 0x20 meets only the second mask and gives 2; the top bit is in all three masks and
    // gives 7.
    uint8_t ucGainLock = 0;
    for (uint32_t ulBit = 0; ulBit < std::size(GAIN_LOCK_BITS); ++ulBit)
        if ((cLimits.m_cLevel.m_ulLockWord & GAIN_LOCK_BITS[ulBit]) != 0)
            ucGainLock |= static_cast<uint8_t>(1u << ulBit);
    cTarget.cGain.vSetLockByte(ucGainLock);
    cTarget.cDelay.vSetLockByte(ucLockByte(cLimits.m_cDelay.m_ulLockWord, DELAY_LOCKS));
    cTarget.cHighPass.vSetLockByte(ucLockByte(cLimits.m_cHighPass.m_ulLockWord, CROSSOVER_LOCKS));
    cTarget.cLowPass.vSetLockByte(ucLockByte(cLimits.m_cLowPass.m_ulLockWord, CROSSOVER_LOCKS));
    cTarget.cLimiter.vSetLockByte(ucLockByte(cLimits.m_cLimiter.m_ulLockWord, LIMITER_LOCKS));
    for (uint32_t ulBand = 0; ulBand < WuxOutputProcObjs::NUM_BANDS; ++ulBand)
        cTarget.pcBands[ulBand].vSetLockByte(ucLockByte(cLimits.m_acBands[ulBand].m_ulLockWord, BAND_LOCKS));

    // A module file holds what its maker put there: the output keeps only what its readers take.
    bHoldBlocksToRanges(cTarget.cGain, cTarget.cDelay, cTarget.cHighPass, cTarget.cLowPass, cTarget.cLimiter);
    for (uint32_t ulBand = 0; ulBand < WuxOutputProcObjs::NUM_BANDS; ++ulBand)
        cTarget.pcBands[ulBand].vHoldToRanges();
}

bool bLoadModuleOutputs(CDevice& cDevice, const uint8_t* pchData, uint32_t ulSize,
                        const CModuleChannelSelection& alSelection, const ModuleOutputLoad& cLoad)
{
    // Parsing, and with it fnLimiterOffset, runs before the device mutex is taken.
    const std::optional<ModuleOutputChannels> oModule =
        oReadModuleOutputChannels(pchData, ulSize, cLoad.fnLimiterOffset);
    if (!oModule)
        return false;
    // The targets are settled before anything is written, so a refusal leaves the device as it
    // was. With 8 outputs, the selection {4, -1, 9} pairs channel 0 with output 4 and skips
    // channel 1; the 9 refuses the module or, without bStrayOutputRefuses, drops channel 2 alone.
    // Entries beyond the module's channels are not looked at.
    std::vector<std::pair<uint32_t, uint32_t>> vecTargets;
    for (uint32_t ulChannel = 0; ulChannel < oModule->vecChannels.size() && ulChannel < alSelection.size(); ++ulChannel)
    {
        const int32_t lOutput = alSelection[ulChannel];
        if (lOutput == -1)
            continue;
        if (lOutput >= 0 && lOutput < static_cast<int32_t>(cLoad.ulOutputs))
            vecTargets.emplace_back(ulChannel, static_cast<uint32_t>(lOutput));
        else if (cLoad.bStrayOutputRefuses)
            return false;
    }
    CDeviceLock cLock(cDevice.m_cMutex);
    for (const auto& [ulChannel, ulOutput] : vecTargets)
    {
        vLoadModuleChannel(*oModule, ulChannel, cLoad.fnBlocks(ulOutput));
        if (cLoad.fnAlsoLoad)
            cLoad.fnAlsoLoad(*oModule, ulChannel, ulOutput);
    }
    for (const auto& [ulChannel, ulOutput] : vecTargets)
        vCopyTextField(cLoad.fnName(ulOutput), cLoad.ulNameBytes,
                       oModule->cInfo.m_astrChannelNames[ulChannel].m_strString);
    // Copying waits until every target has its blocks and name, so linked outputs receive finished
    // settings. If two targets are linked with each other, the earlier one in the selection is
    // copied over the later one first, and its settings are what both end up with.
    for (const auto& [ulChannel, ulOutput] : vecTargets)
        for (uint32_t ulMember = 0; ulMember < cLoad.ulOutputs; ++ulMember)
            if (ulMember != ulOutput && cLoad.fnLinked(ulOutput, ulMember))
            {
                cLoad.fnCopyOutput(ulOutput, ulMember);
                std::copy_n(cLoad.fnName(ulOutput), cLoad.ulNameBytes, cLoad.fnName(ulMember));
            }
    cLoad.fnQueue();
    return true;
}
