/*
 * Shows and edits the lock bits in the caller's copies of a device's blocks. Each constructor runs
 * vBind, which gathers for every usable output a list of lock-byte handles and a pointer to its
 * link mask, so the code after it treats the four families alike. Queries read the selected
 * output's bytes, while changes go through cSelectedGroup to the whole group. The FIR lock is the
 * exception: it is one flag for the whole device and ignores selection and group.
 */
#include "core/CLockedPresetEditor.h"

#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/RavProcObjs.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"

#include <algorithm>

namespace
{
constexpr uint8_t WHOLE_BLOCK = 0x80;
constexpr uint8_t GAIN_LEVEL = 0x01;
constexpr uint8_t GAIN_MUTE = 0x02;
constexpr uint8_t GAIN_POLARITY = 0x04;
constexpr uint32_t FIR_ALL_FILTERS = 0x2;

// Where each lock lives among an output's blocks, and which bit of the block's lock byte it is.
enum EBlock : size_t
{
    // These values index cBlocks, so their order must match the order in which vBind appends.
    // BAND_GAIN_BLOCK stays last because only the Jux constructor adds it, after vBind has run.
    LIMITER_BLOCK,
    DELAY_BLOCK,
    HIGH_PASS_BLOCK,
    LOW_PASS_BLOCK,
    GAIN_BLOCK,
    BAND_GAIN_BLOCK
};

struct CLockPlace
{
    EBlock eBlock;
    uint8_t ucBit;
};

CLockPlace cPlaceOf(CLockedPresetEditor::ELock eLock)
{
    using ELock = CLockedPresetEditor::ELock;
    switch (eLock)
    {
    case ELock::LIMITER:
        return {LIMITER_BLOCK, WHOLE_BLOCK};
    case ELock::DELAY:
        return {DELAY_BLOCK, WHOLE_BLOCK};
    case ELock::HIGH_PASS:
        return {HIGH_PASS_BLOCK, WHOLE_BLOCK};
    case ELock::LOW_PASS:
        return {LOW_PASS_BLOCK, WHOLE_BLOCK};
    case ELock::GAIN:
        return {GAIN_BLOCK, GAIN_LEVEL};
    case ELock::MUTE:
        return {GAIN_BLOCK, GAIN_MUTE};
    case ELock::PHASE:
        return {GAIN_BLOCK, GAIN_POLARITY};
    // BAND_GAIN takes the return below. ALL_FIR_FILTERS has no place among the blocks; bIsLocked
    // and vSetLock deal with it before they call this.
    case ELock::BAND_GAIN:
    case ELock::ALL_FIR_FILTERS:
        break;
    }
    return {BAND_GAIN_BLOCK, GAIN_LEVEL};
}

bool bIsGainBlock(EBlock eBlock)
{
    return eBlock == GAIN_BLOCK || eBlock == BAND_GAIN_BLOCK;
}

// The channel of output slot 0, whose gain and delay follow the inputs' among the channels: behind every input slot,
// or behind the model's inputs where the family keeps fewer than it has slots for.
template <typename TObjs> constexpr uint32_t ulFirstOutputChannel()
{
    if constexpr (requires { TObjs::FIRST_OUTPUT_CHANNEL; })
        return TObjs::FIRST_OUTPUT_CHANNEL;
    else
        return TObjs::NUM_INPUTS;
}
} // namespace

// T is known only here: the lambdas capture nothing, so they become plain function pointers that
// cast the stored address back to T. One vector can thus hold blocks of different classes. The
// handle does not own its block, which must stay at the same address.
template <typename T>
CLockedPresetEditor::CLockByte::CLockByte(T& cObj)
    : m_pvObj(&cObj), m_fnGet([](const void* pv) { return static_cast<const T*>(pv)->ucGetLockByte(); }),
      m_fnSet([](void* pv, uint8_t ucByte) { static_cast<T*>(pv)->vSetLockByte(ucByte); })
{
}

CLockedPresetEditor::CLockedPresetEditor(CDevice& cDevice, RavProcObjs& cObjs, RavDeviceMemoryInfo& cInfo)
{
    vBind(cDevice, cObjs, cInfo);
}

CLockedPresetEditor::CLockedPresetEditor(CDevice& cDevice, MokProcObjs& cObjs, MokDeviceMemoryInfo& cInfo)
{
    vBind(cDevice, cObjs, cInfo);
    m_pulFIRConfigFlags = &cInfo.ulFIRConfigFlags;
}

CLockedPresetEditor::CLockedPresetEditor(CDevice& cDevice, JuxProcObjs& cObjs, JuxDeviceMemoryInfo& cInfo)
{
    vBind(cDevice, cObjs, cInfo);
    m_bHasBandGain = true;
    // vBind has appended five blocks, so this sixth one lands at index 5, BAND_GAIN_BLOCK.
    for (uint32_t ulOutput = 0; ulOutput < m_cOutputs.size(); ++ulOutput)
        m_cOutputs[ulOutput].cBlocks.emplace_back(cObjs.m_acOutputGain2[ulOutput]);
}

CLockedPresetEditor::CLockedPresetEditor(CDevice& cDevice, HulProcObjs& cObjs, HulDeviceMemoryInfo& cInfo)
{
    vBind(cDevice, cObjs, cInfo);
}

template <typename TObjs, typename TInfo> void CLockedPresetEditor::vBind(CDevice& cDevice, TObjs& cObjs, TInfo& cInfo)
{
    m_ulBandCount = TObjs::OUTPUT_EQ_BANDS;
    // The smallest count wins, so no loop below runs past the family's outputs. The cap of 8 also
    // keeps each output's bit inside the 8-bit link mask: output 7 is 0x80.
    const uint32_t ulOutputs = std::min({cDevice.ulGetNumOutputs(), CHANNEL_BUTTONS, TObjs::NUM_OUTPUTS});
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
    {
        // An output's link mask follows every input slot's in the memory information.
        const uint32_t ulChannel = ulFirstOutputChannel<TObjs>() + ulOutput;
        COutput cOutput;
        for (auto& cBand : cObjs.m_acOutputEQ[ulOutput])
            cOutput.cBands.emplace_back(cBand);
        cOutput.cBlocks.emplace_back(cObjs.m_acLimiter[ulOutput]);
        cOutput.cBlocks.emplace_back(cObjs.m_acDelay[ulChannel]);
        cOutput.cBlocks.emplace_back(cObjs.m_acHighPass[ulOutput]);
        cOutput.cBlocks.emplace_back(cObjs.m_acLowPass[ulOutput]);
        cOutput.cBlocks.emplace_back(cObjs.m_acChannelGain[ulChannel]);
        // The mask index counts from NUM_INPUTS even where gain and delay start at
        // FIRST_OUTPUT_CHANNEL, so ulChannel cannot stand in for it.
        cOutput.pucLinkMask = &cInfo.ucLinkMasks[TObjs::NUM_INPUTS + ulOutput];
        m_cOutputs.push_back(std::move(cOutput));
    }
}

bool CLockedPresetEditor::bHasLock(ELock eLock) const
{
    if (eLock == ELock::BAND_GAIN)
        return m_bHasBandGain;
    if (eLock == ELock::ALL_FIR_FILTERS)
        return m_pulFIRConfigFlags != nullptr;
    return true;
}

void CLockedPresetEditor::vSelectOutput(uint32_t ulOutput)
{
    // An index past the end keeps the old selection, so m_ulSelectedOutput stays valid whenever
    // there is at least one output.
    if (ulOutput < m_cOutputs.size())
        m_ulSelectedOutput = ulOutput;
}

bool CLockedPresetEditor::bIsInSelectedGroup(uint32_t ulOutput) const
{
    if (ulOutput >= m_cOutputs.size())
        return false;
    // An output is always in its own group, also where a unit or a file left its mask without its own bit: the
    // locks the user sets on it are never lost.
    const uint32_t ulGroup = *m_cOutputs[m_ulSelectedOutput].pucLinkMask | (1u << m_ulSelectedOutput);
    // With output 2 selected and a mask of 0x03, the group is 0x07, outputs 0 to 2. The mask of
    // ulOutput itself is not consulted.
    return (ulGroup & (1u << ulOutput)) != 0;
}

bool CLockedPresetEditor::bIsLocked(ELock eLock) const
{
    if (!bHasLock(eLock) || m_cOutputs.empty())
        return false;
    if (eLock == ELock::ALL_FIR_FILTERS)
        return (*m_pulFIRConfigFlags & FIR_ALL_FILTERS) != 0;
    const CLockPlace cPlace = cPlaceOf(eLock);
    const uint8_t ucByte = m_cOutputs[m_ulSelectedOutput].cBlocks[cPlace.eBlock].ucGet();
    // A gain block locked whole shows each of its parts locked.
    const uint8_t ucShown =
        bIsGainBlock(cPlace.eBlock) ? static_cast<uint8_t>(cPlace.ucBit | WHOLE_BLOCK) : cPlace.ucBit;
    // A gain byte of 0x80 shows level, mute and polarity all locked, while 0x01 shows just the
    // level locked.
    return (ucByte & ucShown) != 0;
}

bool CLockedPresetEditor::bIsBandLocked(uint32_t ulBand) const
{
    return !m_cOutputs.empty() && ulBand < m_ulBandCount &&
           (m_cOutputs[m_ulSelectedOutput].cBands[ulBand].ucGet() & WHOLE_BLOCK) != 0;
}

void CLockedPresetEditor::vSetLock(ELock eLock, bool bOn)
{
    if (!bHasLock(eLock))
        return;
    if (eLock == ELock::ALL_FIR_FILTERS)
    {
        *m_pulFIRConfigFlags =
            bOn ? (*m_pulFIRConfigFlags | FIR_ALL_FILTERS) : (*m_pulFIRConfigFlags & ~FIR_ALL_FILTERS);
        return;
    }
    // The warning stands before the loop so that it appears once per call, not once per output.
    // Its result is not used: the lock is set either way.
    if (eLock == ELock::MUTE && bOn)
        bShowMessageBox("Disabling mutes may cause problems if presets are recalled with mutes on", 0);
    const CLockPlace cPlace = cPlaceOf(eLock);
    for (const uint32_t ulOutput : cSelectedGroup())
        vSetBit(m_cOutputs[ulOutput].cBlocks[cPlace.eBlock], cPlace.ucBit, bOn);
}

void CLockedPresetEditor::vSetBandLock(uint32_t ulBand, bool bOn)
{
    if (ulBand >= m_ulBandCount)
        return;
    for (const uint32_t ulOutput : cSelectedGroup())
        vSetBit(m_cOutputs[ulOutput].cBands[ulBand], WHOLE_BLOCK, bOn);
}

void CLockedPresetEditor::vSetAllBandLocks(bool bOn)
{
    for (uint32_t ulBand = 0; ulBand < m_ulBandCount; ++ulBand)
        vSetBandLock(ulBand, bOn);
}

bool CLockedPresetEditor::bAcceptPassword(const std::string& strPassword) const
{
    if (!strPassword.empty())
        return true;
    bShowMessageBox("Must enter password to save a locked file", 0);
    return false;
}

std::vector<uint32_t> CLockedPresetEditor::cSelectedGroup() const
{
    std::vector<uint32_t> cGroup;
    for (uint32_t ulOutput = 0; ulOutput < m_cOutputs.size(); ++ulOutput)
        if (bIsInSelectedGroup(ulOutput))
            cGroup.push_back(ulOutput);
    return cGroup;
}

void CLockedPresetEditor::vSetBit(const CLockByte& cByte, uint8_t ucBit, bool bOn) const
{
    // The byte is read first so that the block's other locks survive: clearing 0x04 in 0x05 leaves
    // 0x01.
    const uint8_t ucByte = cByte.ucGet();
    cByte.vSet(static_cast<uint8_t>(bOn ? (ucByte | ucBit) : (ucByte & ~ucBit)));
}
