// Speaker modules loaded into Tarsk outputs: a module's channels carry the settings of the Wux family's outputs,
// which are mapped onto the Tarsk blocks with the module's locks and channel names.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ModuleInfo.h"
#include "devices/WuxOutputLimits.h"
#include "devices/WuxOutputProcObjs.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace
{
// The module data's length word and data version come before the description.
constexpr uint32_t MODULE_HEADER_BYTES = 8;
constexpr int32_t MODULE_LIMITER_LEVEL_OFFSET = 2200;
// Module limiter parameters and the Tarsk limiter parameters they set.
constexpr std::array<std::pair<int32_t, int32_t>, 6> LIMITER_PARAMETERS = {
    {{1, 0}, {2, 1}, {3, 2}, {7, 3}, {8, 4}, {11, 5}}};
// Lock word bits of the module limits that lock a Tarsk block.
constexpr uint32_t GAIN_LOCK_BITS[3] = {0x80000012, 0x80000024, 0x80000048};
constexpr uint32_t DELAY_LOCKS = 0x80000006;
constexpr uint32_t CROSSOVER_LOCKS = 0x8000007E;
constexpr uint32_t LIMITER_LOCKS = 0x8AA8D544;
constexpr uint32_t BAND_LOCKS = 0x80001FF8;
constexpr uint8_t LOCKED = 0x80;

uint8_t ucLockByte(uint32_t ulLockWord, uint32_t ulMask)
{
    return (ulLockWord & ulMask) != 0 ? LOCKED : 0;
}

// The selected outputs, each once, in selection order; entries outside the outputs select nothing.
std::vector<uint32_t> vecSelected(const CModuleChannelSelection& alSelection)
{
    std::vector<uint32_t> vecOutputs;
    for (const int32_t lOutput : alSelection)
        if (lOutput >= 0 && lOutput < static_cast<int32_t>(CTarskDevice::NUM_OUTPUTS))
            vecOutputs.push_back(static_cast<uint32_t>(lOutput));
    return vecOutputs;
}
} // namespace

bool CTarskDevice::bAreChannelsUnlinked(const CModuleChannelSelection& alSelection)
{
    const std::vector<uint32_t> vecOutputs = vecSelected(alSelection);
    for (const uint32_t ulOutput : vecOutputs)
        for (const uint32_t ulOther : vecOutputs)
            if (ulOther != ulOutput && bIsOutputLinked(ulOutput, ulOther))
                return false;
    return true;
}

bool CTarskDevice::bConfirmModuleLoad(const CModuleChannelSelection& alSelection)
{
    if (!bAreChannelsUnlinked(alSelection))
    {
        bShowMessageBox("Cannot load module as 2 or more of the selected channels are linked together.\n", 0);
        return false;
    }
    std::set<uint32_t> cReached;
    for (const uint32_t ulOutput : vecSelected(alSelection))
        for (uint32_t ulMember = 0; ulMember < NUM_OUTPUTS; ++ulMember)
            if (bIsOutputLinked(ulOutput, ulMember))
                cReached.insert(ulMember);
    std::string strText = "Loading this module will overwrite any changes made to the following output channels:\n";
    for (const uint32_t ulOutput : cReached)
        strText += "Channel " + std::to_string(ulOutput + 1) + "\n";
    return bShowMessageBox(strText.c_str(), 1);
}

void CTarskDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                               bool)
{
    if (pchData == nullptr || ulSize < MODULE_HEADER_BYTES)
        return;
    // The whole module is read before anything changes: one that does not read whole loads nothing.
    CXPArchive cArchive(pchData + MODULE_HEADER_BYTES, ulSize - MODULE_HEADER_BYTES);
    ModuleInfo cInfo;
    vSerialiseModuleInfo(cInfo, cArchive);
    const uint32_t ulChannels = cArchive.bIsGood() ? std::min(cInfo.m_ulNumChannels, ModuleInfo::MAX_CHANNELS) : 0;
    std::vector<WuxOutputLimits> vecLimits(ulChannels);
    for (WuxOutputLimits& cLimits : vecLimits)
        cLimits.vSerialise(cArchive);
    auto pcChannels = std::make_unique<std::vector<WuxOutputProcObjs>>(ulChannels);
    for (WuxOutputProcObjs& cChannel : *pcChannels)
    {
        cChannel.vSetDefaults();
        cChannel.m_cLimiter.vApplyLevelOffset(MODULE_LIMITER_LEVEL_OFFSET);
        cChannel.vSerialise(cArchive);
    }
    if (!cArchive.bIsGood() || ulChannels == 0)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        TarskProcObjs& cImage = m_cCurrentProcObjs;
        std::vector<std::pair<uint32_t, uint32_t>> vecTargets;
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
            if (alSelection[ulChannel] >= 0 && alSelection[ulChannel] < static_cast<int32_t>(NUM_OUTPUTS))
                vecTargets.emplace_back(ulChannel, static_cast<uint32_t>(alSelection[ulChannel]));
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            const WuxOutputProcObjs& cChannel = (*pcChannels)[ulChannel];
            cImage.m_acOutputGain[ulOutput] = cChannel.m_cGain;
            cImage.m_acDelay[ulOutput] = cChannel.m_cDelay;
            cImage.m_acHighPass[ulOutput] = cChannel.m_cHighPass;
            cImage.m_acLowPass[ulOutput] = cChannel.m_cLowPass;
            for (const auto& [lFrom, lTo] : LIMITER_PARAMETERS)
            {
                CControlMessage cValue =
                    cChannel.m_cLimiter.cGetParameter(CControlMessage(CControlBinding(0, 0, 0, lFrom, 0, 0)));
                cValue.m_lParameter = lTo;
                cImage.m_acLimiter[ulOutput].pcSetParameter(cValue, false);
            }
            for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
                cImage.m_acEQ[ulOutput][ulBand] = static_cast<const CFilterObj&>(cChannel.m_acEQ[ulBand]);
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            const WuxOutputLimits& cLimits = vecLimits[ulChannel];
            uint8_t ucGainLock = 0;
            for (uint32_t ulBit = 0; ulBit < std::size(GAIN_LOCK_BITS); ++ulBit)
                if ((cLimits.m_cLevel.m_ulLockWord & GAIN_LOCK_BITS[ulBit]) != 0)
                    ucGainLock |= static_cast<uint8_t>(1u << ulBit);
            cImage.m_acOutputGain[ulOutput].vSetLockByte(ucGainLock);
            cImage.m_acDelay[ulOutput].vSetLockByte(ucLockByte(cLimits.m_cDelay.m_ulLockWord, DELAY_LOCKS));
            cImage.m_acHighPass[ulOutput].vSetLockByte(ucLockByte(cLimits.m_cHighPass.m_ulLockWord, CROSSOVER_LOCKS));
            cImage.m_acLowPass[ulOutput].vSetLockByte(ucLockByte(cLimits.m_cLowPass.m_ulLockWord, CROSSOVER_LOCKS));
            cImage.m_acLimiter[ulOutput].vSetLockByte(ucLockByte(cLimits.m_cLimiter.m_ulLockWord, LIMITER_LOCKS));
            for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
                cImage.m_acEQ[ulOutput][ulBand].vSetLockByte(
                    ucLockByte(cLimits.m_acBands[ulBand].m_ulLockWord, BAND_LOCKS));
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            char* pchName = m_cCurrentMemoryInfo.ucChannelNames[ulOutput];
            std::memset(pchName, 0, TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
            const std::string& strName = cInfo.m_astrChannelNames[ulChannel].m_strString;
            std::memcpy(pchName, strName.data(),
                        std::min<size_t>(strName.size(), TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES - 1));
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
            for (uint32_t ulMember = 0; ulMember < NUM_OUTPUTS; ++ulMember)
                if (ulMember != ulOutput && bIsOutputLinked(ulOutput, ulMember))
                {
                    vCopyOutput(ulOutput, ulMember);
                    std::memcpy(m_cCurrentMemoryInfo.ucChannelNames[ulMember],
                                m_cCurrentMemoryInfo.ucChannelNames[ulOutput],
                                TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
                }
        for (const uint32_t ulSection : {SECTION_MEMORY_INFO, 0u, 6u, 7u, 8u, 9u})
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    vRefreshPanel();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CTarskDevice::vLoadLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    ModuleInfo cInfo;
    bool bRead = false;
    if (!vecData.empty())
    {
        CXPArchive cArchive(vecData.data(), static_cast<uint32_t>(vecData.size()));
        int32_t lLength = 0;
        int32_t lDataVersion = 0;
        if (cArchive.bRead(lLength) && cArchive.bRead(lDataVersion))
            vSerialiseModuleInfo(cInfo, cArchive);
        bRead = cArchive.bIsGood();
    }
    if (bRead)
        ulRunTarskModuleAssignDialog(*this, std::move(vecData), cInfo, cInfo.m_strText.bIsEmpty());
    vRunOnPanel(
        [](CTarskControlPanel& cPanel)
        {
            cPanel.vSetLibraryViewShown(false);
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        });
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}
