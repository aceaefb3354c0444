// Loudspeaker modules of a Wux device: loading a module into chosen outputs, unloading the modules in its way,
// exporting a slot to a module file, and the order the slots are shown in.
#include "devices/wux/CWuxDevice.h"

#include "core/Base64.h"
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RunAfterRelease.h"
#include "devices/wux/WuxCodes.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "panels/CBaseControlPanel.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <set>
#include <string>

namespace
{
constexpr int32_t MODULE_FORMAT_VERSION = 1;
constexpr int32_t NO_SELECTION = -1;
// A module from the library leaves its outputs' first source selects at their defaults.
constexpr uint32_t RESET_SOURCE_SELECTS = 4;
// What a password-opened module unlocks: the bits each lock word keeps.
constexpr uint32_t LEVEL_KEPT_LOCKS = 0x81;
// The OPENED masks work the other way round from the KEPT ones: they name the bits to clear. With
// 0x6, a lock word of 0x7 becomes 0x1.
constexpr uint32_t DELAY_OPENED_LOCKS = 0x6;
constexpr uint32_t BAND_OPENED_LOCKS = 0x1FF8;
constexpr uint32_t CROSSOVER_KEPT_LOCKS = 0x81;
constexpr uint32_t LIMITER_KEPT_LOCKS = 0xF0000003;

// The selections the channel-assignment window made: the first entries up to the first -1.
std::vector<uint32_t> vecSelectedOutputs(const CModuleChannelSelection& alSelection)
{
    std::vector<uint32_t> vecOutputs;
    for (const int32_t lOutput : alSelection)
    {
        if (lOutput == NO_SELECTION)
            break;
        // An out-of-range entry other than -1 is skipped without ending the scan, so an index into
        // the result need not be the way's index in the selection.
        if (lOutput >= 0 && lOutput < static_cast<int32_t>(WuxProcObjs::NUM_OUTPUTS))
            vecOutputs.push_back(static_cast<uint32_t>(lOutput));
    }
    return vecOutputs;
}

// Caps the channel count at the size of the per-channel arrays, so loops over ways stay inside
// them whatever count a block claims.
uint32_t ulWays(const ModuleInfo& cModule)
{
    return std::min(cModule.m_ulNumChannels, ModuleInfo::MAX_CHANNELS);
}

// A module as its block holds it: the description, then per way its limits and its output settings.
struct ModuleBlock
{
    // Entry n of both vectors belongs to way n of cInfo, and bReadModuleBlock sizes both to the
    // capped channel count.
    ModuleInfo cInfo;
    std::vector<WuxOutputLimits> vecLimits;
    std::vector<WuxOutputProcObjs> vecOutputs;
};

// The block behind the archive's length word and format version, its gain, delay and output settings held to their
// ranges; false when any part of it does not read.
bool bReadModuleBlock(CXPArchive& cArchive, ModuleBlock& cBlock)
{
    int32_t lLength = 0;
    int32_t lFormat = 0;
    if (!cArchive.bRead(lLength) || !cArchive.bRead(lFormat))
        return false;
    vSerialiseModuleInfo(cBlock.cInfo, cArchive);
    if (!cArchive.bIsGood())
        return false;
    // Has to come before the count is taken, since the count decides how many limits and outputs
    // are read next. All limits are stored first, then all outputs, and vSaveModuleFile writes
    // them in that order.
    cBlock.cInfo.vHoldToRanges();
    const uint32_t ulCount = ulWays(cBlock.cInfo);
    cBlock.vecLimits.resize(ulCount);
    for (WuxOutputLimits& cLimits : cBlock.vecLimits)
        cLimits.vSerialise(cArchive);
    cBlock.vecOutputs.resize(ulCount);
    for (WuxOutputProcObjs& cOutput : cBlock.vecOutputs)
    {
        // Starts from the same base an unloaded output gets, defaults plus the level offset, and
        // then reads the stored settings over it.
        cOutput.vSetDefaults();
        cOutput.m_cLimiter.vApplyLevelOffset(WuxCodes::LEVEL_OFFSET);
        cOutput.vSerialise(cArchive);
        cOutput.bHoldToRanges();
    }
    // The two loops do not test the archive themselves; a failed read inside them is reported
    // here.
    return cArchive.bIsGood();
}

// The module data a module file carries: its Base64 text decoded, behind the archive word and length word.
std::vector<uint8_t> vecReadModuleFile(const std::wstring& strPath)
{
    CXPArchive cFile(strPath, CXPArchive::MODE_LOAD);
    if (!cFile.bIsGood())
        return {};
    const std::unique_ptr<CXPArchive> pcDecoded = pcReadBase64Archive(cFile);
    if (!pcDecoded)
        return {};
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBytes = pcDecoded->pchGetContents(ulLength);
    return std::vector<uint8_t>(pchBytes.get(), pchBytes.get() + ulLength);
}

} // namespace

// Looks only at the ways a module really has, so leftover output bytes beyond its channel count do
// not match. Should two slots name the same output, the lower slot is returned; -1 means no module
// holds it.
int32_t CWuxDevice::lModuleSlotHolding(uint32_t ulOutput) const
{
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
    {
        const ModuleInfo& cModule = m_acModules[ulSlot];
        for (uint32_t ulWay = 0; ulWay < ulWays(cModule); ++ulWay)
            if (cModule.m_aucChannelOutputs[ulWay] == ulOutput)
                return static_cast<int32_t>(ulSlot);
    }
    return NO_SELECTION;
}

// Asks before vUnloadModulesAt takes modules away, and returns the user's answer. With no output
// selected nothing would be unloaded, so it agrees without asking.
bool CWuxDevice::bConfirmModuleLoad(const CModuleChannelSelection& alSelection)
{
    const std::vector<uint32_t> vecOutputs = vecSelectedOutputs(alSelection);
    if (vecOutputs.empty())
        return true;
    std::string strText;
    for (const uint32_t ulOutput : vecOutputs)
    {
        const int32_t lSlot = lModuleSlotHolding(ulOutput);
        if (lSlot < 0)
            continue;
        // Outputs count from 0 but are shown from 1, so output 3 reads "Channel 4". A module
        // holding two of the chosen outputs gets a line for each.
        strText += "Channel " + std::to_string(ulOutput + 1) +
                   " is currently used by: " + m_acModules[static_cast<size_t>(lSlot)].m_strName.strGetString() + "\n";
    }
    strText += "\nThe above modules will be unloaded. Do you want to continue?";
    return bShowMessageBox(strText, 1);
}

// Takes a module already decoded in memory. Null data is passed on as size 0, so it ends in the
// same alert as a damaged block. The last argument to vApplyModule resets the first source selects
// of the outputs.
void CWuxDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                             bool bCanExport)
{
    ModuleBlock cBlock;
    CXPArchive cArchive(pchData, pchData != nullptr ? ulSize : 0);
    if (!bReadModuleBlock(cArchive, cBlock))
    {
        cWindowServices().vShowAlert("Error", "Load Failed - Module file corrupt");
        return;
    }
    vApplyModule(cBlock.cInfo, cBlock.vecLimits, cBlock.vecOutputs, alSelection, bCanExport, true);
}

// Same path for a module on disk, except that the source selects stored in the file are kept.
void CWuxDevice::vLoadModuleFile(const std::wstring& strPath, const CModuleChannelSelection& alSelection,
                                 bool bCanExport)
{
    const std::vector<uint8_t> vecData = vecReadModuleFile(strPath);
    ModuleBlock cBlock;
    CXPArchive cArchive(vecData.data(), static_cast<uint32_t>(vecData.size()));
    if (vecData.empty() || !bReadModuleBlock(cArchive, cBlock))
    {
        cWindowServices().vShowAlert("Error", "Load Failed - Module file corrupt");
        return;
    }
    vApplyModule(cBlock.cInfo, cBlock.vecLimits, cBlock.vecOutputs, alSelection, bCanExport, false);
}

// Removes whole modules, not single outputs: if a module drives outputs 0 and 1 and only 1 is
// asked for, both go back to defaults and the slot is emptied.
void CWuxDevice::vUnloadModulesAt(const std::vector<uint32_t>& vecOutputs)
{
    // The slots are collected before anything is cleared, because lModuleSlotHolding would no
    // longer find a module once its slot is empty. Each slot is listed once even when several
    // outputs lead to it.
    std::vector<uint32_t> vecSlots;
    for (const uint32_t ulOutput : vecOutputs)
    {
        const int32_t lSlot = lModuleSlotHolding(ulOutput);
        if (lSlot >= 0 && std::find(vecSlots.begin(), vecSlots.end(), static_cast<uint32_t>(lSlot)) == vecSlots.end())
            vecSlots.push_back(static_cast<uint32_t>(lSlot));
    }
    // An unloaded module's block leaves the system view with it.
    for (const uint32_t ulSlot : vecSlots)
        vShowModuleBlock(ulSlot, false);
    CDeviceLock cLock(m_cMutex);
    for (const uint32_t ulSlot : vecSlots)
    {
        ModuleInfo& cModule = m_acModules[ulSlot];
        for (uint32_t ulWay = 0; ulWay < ulWays(cModule); ++ulWay)
        {
            const uint32_t ulOutput = cModule.m_aucChannelOutputs[ulWay];
            if (ulOutput >= WuxProcObjs::NUM_OUTPUTS)
                continue;
            const uint32_t ulChannel = WuxProcObjs::NUM_INPUTS + ulOutput;
            WuxOutputProcObjs& cOutput = m_cProcObjs.m_acOutputs[ulOutput];
            cOutput.vSetDefaults();
            cOutput.m_cLimiter.vApplyLevelOffset(WuxCodes::LEVEL_OFFSET);
            vIfPanelBuilt<CWuxControlPanel>([ulChannel](CWuxControlPanel& cPanel)
                                            { cPanel.vSelectEQBand(static_cast<int32_t>(ulChannel), -1); });
            // Queued after the settings are reset, so that the unit is sent the defaults.
            vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, 0));
            m_acOutputLimits[ulOutput].vSetDefaults();
            vAddCommsMessage(pcBuildChannelLimitsMessage(ulChannel, 0));
        }
        // Must wait until the loop over the ways is done, as the loop takes its count and outputs
        // from this very slot.
        vClearModuleSlot(cModule);
        vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, 0));
        vRemoveModuleFromOrder(ulSlot);
    }
}

// Shared end of both load paths: clears the way, takes a free slot, copies the module and its
// per-way settings in, queues the messages, and only then opens locks and refreshes the panel. The
// two vectors must hold at least one entry per way of cInfo.
void CWuxDevice::vApplyModule(const ModuleInfo& cInfo, const std::vector<WuxOutputLimits>& vecLimits,
                              const std::vector<WuxOutputProcObjs>& vecOutputs,
                              const CModuleChannelSelection& alSelection, bool bCanExport, bool bResetSources)
{
    // Done before the search for a free slot, so a slot emptied here can take the new module.
    vUnloadModulesAt(vecSelectedOutputs(alSelection));
    CDeviceLock cLock(m_cMutex);
    // The slot number is worked out from the element's position in the array, since the predicate
    // receives only the module.
    const auto itFree =
        std::find_if(m_acModules.begin(), m_acModules.end(),
                     [this](const ModuleInfo& cModule)
                     { return !bIsModuleSlotUsed(static_cast<uint32_t>(&cModule - m_acModules.data())); });
    if (itFree == m_acModules.end())
    {
        // The mutex is held here, so the alert is handed over to run after release instead of
        // being shown under the lock.
        vRunAfterReleaseAs(*this, [](CWuxDevice&) { cWindowServices().vShowAlert("Error", "No free module slot"); });
        return;
    }
    const auto ulSlot = static_cast<uint32_t>(itFree - m_acModules.begin());
    ModuleInfo& cModule = *itFree;
    cModule = cInfo;
    // Outputs stored in the module are discarded; the selection alone decides them. With a
    // selection of 3, 4, -1, way 0 goes to output 3, way 1 to output 4, and a third way stays at
    // NO_OUTPUT.
    cModule.m_aucChannelOutputs.fill(ModuleInfo::NO_OUTPUT);
    const uint32_t ulCount = ulWays(cInfo);
    for (uint32_t ulWay = 0; ulWay < ulCount; ++ulWay)
        if (alSelection[ulWay] >= 0 && alSelection[ulWay] < static_cast<int32_t>(WuxProcObjs::NUM_OUTPUTS))
            cModule.m_aucChannelOutputs[ulWay] = static_cast<uint8_t>(alSelection[ulWay]);
    cModule.m_strName = cModule.m_strDescription;
    for (uint32_t ulWay = 0; ulWay < ulCount; ++ulWay)
    {
        const uint32_t ulOutput = cModule.m_aucChannelOutputs[ulWay];
        if (ulOutput >= WuxProcObjs::NUM_OUTPUTS)
            continue;
        m_acOutputLimits[ulOutput] = vecLimits[ulWay];
        // vSaveModuleFile writes its limits from this copy. Without this line an export would
        // carry the limits of whatever was on the output before.
        m_acLimitsEditCopy[ulOutput] = vecLimits[ulWay];
        WuxOutputProcObjs& cOutput = m_cProcObjs.m_acOutputs[ulOutput];
        cOutput = vecOutputs[ulWay];
        if (bResetSources)
            for (uint32_t ulSelect = 0; ulSelect < RESET_SOURCE_SELECTS; ++ulSelect)
                cOutput.m_acSourceSelect[ulSelect].vSetDefaults();
        vIfPanelBuilt<CWuxControlPanel>(
            [ulOutput](CWuxControlPanel& cPanel)
            { cPanel.vSelectEQBand(static_cast<int32_t>(WuxProcObjs::NUM_INPUTS + ulOutput), -1); });
    }
    vBindOutputLimits();
    // Taken after the outputs and the name are final, so that the staged module matches the slot.
    m_acStagedModules[ulSlot] = cModule;
    vAddModuleToOrder(ulSlot);
    vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, 0));
    // The module record is queued first, then settings and limits for each way that has an output.
    for (uint32_t ulWay = 0; ulWay < ulCount; ++ulWay)
    {
        const uint32_t ulOutput = cModule.m_aucChannelOutputs[ulWay];
        if (ulOutput >= WuxProcObjs::NUM_OUTPUTS)
            continue;
        vAddCommsMessage(pcBuildChannelDataMessage(WuxProcObjs::NUM_INPUTS + ulOutput, 0));
        vAddCommsMessage(pcBuildChannelLimitsMessage(WuxProcObjs::NUM_INPUTS + ulOutput, 0));
    }
    m_abCanExport[ulSlot] = bCanExport ? 1 : 0;
    // Comes after the limits messages were built and touches m_acOutputLimits only. The edit copy
    // keeps the original lock words, and those are what a later export writes.
    if (!cModule.m_strText.bIsEmpty() && bCanExport)
        for (uint32_t ulWay = 0; ulWay < ulCount; ++ulWay)
            if (cModule.m_aucChannelOutputs[ulWay] < WuxProcObjs::NUM_OUTPUTS)
                vOpenModuleLocks(m_acOutputLimits[cModule.m_aucChannelOutputs[ulWay]]);
    // Unloading a module can free more outputs than the new one takes, so the ones left over are
    // given default modules.
    vGiveFreeOutputsDefaultModules();
    // A module whose file asks for its block shows it on the system view.
    const bool bDisplay = cModule.m_ucFlag != 0;
    // Cleared before the block is shown or hidden, and the staged copy then takes over whatever
    // value the slot holds after that call.
    cModule.m_ucFlag = 0;
    vShowModuleBlock(ulSlot, bDisplay);
    m_acStagedModules[ulSlot].m_ucFlag = cModule.m_ucFlag;
    vIfPanelBuilt<CWuxControlPanel>([](CWuxControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    vSettingsReplaced();
}

// Each step is an AND, so a lock can be removed here but not added. Level, crossovers and limiter
// keep just the bits in their mask; delay and bands lose just the bits in theirs.
void CWuxDevice::vOpenModuleLocks(WuxOutputLimits& cLimits)
{
    cLimits.m_cLevel.m_ulLockWord &= LEVEL_KEPT_LOCKS;
    cLimits.m_cDelay.m_ulLockWord &= ~DELAY_OPENED_LOCKS;
    for (BandLimitsEntry& cBand : cLimits.m_acBands)
        cBand.m_ulLockWord &= ~BAND_OPENED_LOCKS;
    cLimits.m_cHighPass.m_ulLockWord &= CROSSOVER_KEPT_LOCKS;
    cLimits.m_cLowPass.m_ulLockWord &= CROSSOVER_KEPT_LOCKS;
    cLimits.m_cLimiter.m_ulLockWord &= LIMITER_KEPT_LOCKS;
}

void CWuxDevice::vGiveFreeOutputsDefaultModules()
{
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        if (lModuleSlotHolding(ulOutput) >= 0)
            continue;
        // The output's own slot when it is free, else the first free one: a used slot is never overwritten.
        uint32_t ulSlot = ulOutput;
        for (uint32_t ulOther = 0; bIsModuleSlotUsed(ulSlot) && ulOther < NUM_MODULE_SLOTS; ++ulOther)
            ulSlot = ulOther;
        // Still used after the search means that all slots are taken, so the remaining outputs
        // could not be served either.
        if (bIsModuleSlotUsed(ulSlot))
            return;
        m_acModules[ulSlot].vSetDefault(ulOutput);
        // Keeps the staged copy in step, so that selecting and exporting this slot works on the
        // default module.
        m_acStagedModules[ulSlot] = m_acModules[ulSlot];
        vAddModuleToOrder(ulSlot);
        vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, 0));
    }
}

// Leaves zero channels and an all-zero GUID, the form vHandleModuleInfo accepts as an empty slot.
// The fields are emptied one by one, so the result does not depend on what a newly built
// ModuleInfo contains.
void CWuxDevice::vClearModuleSlot(ModuleInfo& cModule)
{
    cModule = ModuleInfo();
    cModule.m_strName = CXPString();
    cModule.m_strDescription = CXPString();
    cModule.m_strNotes = CXPString();
    for (CXPString& strName : cModule.m_astrChannelNames)
        strName = CXPString();
    cModule.m_aucChannelOutputs.fill(ModuleInfo::NO_OUTPUT);
    cModule.m_ulNumChannels = 0;
    cModule.m_cGUID.fill(0);
}

bool CWuxDevice::vSaveModuleFile(const std::wstring& strPath)
{
    // The file holds what the slot and its outputs' limits are about to become; the device takes them only once
    // the file is safely written, so a failed export leaves the unit and the can-export flag as they were.
    uint32_t ulSlot = 0;
    ModuleInfo cModule;
    std::vector<uint32_t> vecOutputs;
    std::vector<WuxOutputLimits> vecLimits;
    CXPArchive cFile;
    {
        // This first lock covers taking the copies and building the file text in memory.
        // Everything after the block works on the local copies.
        CDeviceLock cLock(m_cMutex);
        // The remainder keeps the index inside the slot arrays whatever the panel reports as
        // selected.
        ulSlot = ulSelectedModule() % NUM_MODULE_SLOTS;
        cModule = m_acStagedModules[ulSlot];
        // Raised on the local copy, so the slot takes the new number only if the file gets
        // written.
        ++cModule.m_ulNumber2;
        // The last byte is left out of the test: a GUID with nothing but its last byte set still
        // counts as missing and gets a new one.
        if (std::all_of(cModule.m_cGUID.begin(), cModule.m_cGUID.end() - 1, [](uint8_t ucByte) { return ucByte == 0; }))
            vGenerateGUID(cModule.m_cGUID, false);
        for (uint32_t ulWay = 0; ulWay < ulWays(cModule); ++ulWay)
            if (cModule.m_aucChannelOutputs[ulWay] < WuxProcObjs::NUM_OUTPUTS)
                vecOutputs.push_back(cModule.m_aucChannelOutputs[ulWay]);
        for (const uint32_t ulOutput : vecOutputs)
            vecLimits.push_back(m_acLimitsEditCopy[ulOutput]);
        // The order written here must match bReadModuleBlock: format version, description, all
        // limits, then all output settings.
        CXPArchive cBlock;
        int32_t lFormat = MODULE_FORMAT_VERSION;
        cBlock.bWrite(lFormat);
        vSerialiseModuleInfo(cModule, cBlock);
        for (WuxOutputLimits& cLimits : vecLimits)
            cLimits.vSerialise(cBlock);
        for (const uint32_t ulOutput : vecOutputs)
            m_cProcObjs.m_acOutputs[ulOutput].vSerialise(cBlock);
        uint32_t ulLength = 0;
        // The contents are binary, so the text is built from a pointer and a length; a zero byte
        // inside does not cut it short.
        const std::unique_ptr<char[]> pchBytes = cBlock.pchGetContents(ulLength);
        // Behind the memory archive's own word.
        CXPString strFileText = strBase64Encode(CXPString(std::string(pchBytes.get() + 4, ulLength - 4)));
        strFileText.bSerialise(cFile);
    }
    // The disk is written with the mutex released, so a slow drive does not hold up other users of
    // the device.
    if (!cFile.bWriteToFile(strPath))
        return false;
    // Second lock, for taking over the result: the slot, then the limits of each output, each with
    // its message to the unit.
    CDeviceLock cLock(m_cMutex);
    m_acModules[ulSlot] = cModule;
    vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, 0));
    for (size_t ulWay = 0; ulWay < vecOutputs.size(); ++ulWay)
    {
        m_acOutputLimits[vecOutputs[ulWay]] = vecLimits[ulWay];
        vAddCommsMessage(pcBuildChannelLimitsMessage(WuxProcObjs::NUM_INPUTS + vecOutputs[ulWay], 0));
    }
    // Once written, a module with this text can no longer be exported from this slot until it is
    // loaded again with permission.
    if (!cModule.m_strText.bIsEmpty())
        m_abCanExport[ulSlot] = 0;
    return true;
}

// The order byte is read as signed, so a stored 255 comes back as -1, the same answer as for a
// position out of range.
int32_t CWuxDevice::lGetModuleAtPosition(uint32_t ulPosition) const
{
    if (ulPosition >= NUM_MODULE_SLOTS)
        return NO_SELECTION;
    return static_cast<int8_t>(m_cMemoryInfo.ucModuleOrder[ulPosition]);
}

// The reverse of lGetModuleAtPosition: with an order of 2, 0, 1, slot 0 is at position 1. A slot
// that is not listed gives -1.
int32_t CWuxDevice::lGetModulePosition(uint32_t ulSlot) const
{
    const auto* pucAt =
        std::find(std::begin(m_cMemoryInfo.ucModuleOrder), std::end(m_cMemoryInfo.ucModuleOrder), ulSlot);
    return pucAt == std::end(m_cMemoryInfo.ucModuleOrder)
               ? NO_SELECTION
               : static_cast<int32_t>(pucAt - std::begin(m_cMemoryInfo.ucModuleOrder));
}

// Both arguments are positions in the shown order, not slot numbers. If either is out of range,
// nothing changes and no message is queued.
void CWuxDevice::vSwapModulePositions(uint32_t ulFirst, uint32_t ulSecond)
{
    if (ulFirst >= NUM_MODULE_SLOTS || ulSecond >= NUM_MODULE_SLOTS)
        return;
    std::swap(m_cMemoryInfo.ucModuleOrder[ulFirst], m_cMemoryInfo.ucModuleOrder[ulSecond]);
    vAddCommsMessage(pcBuildMemoryInfoMessage(0));
}

// Puts the slot in the first free place. It does not look for an existing entry, so callers must
// pass a slot that is not yet in the order. With no free place the order stays as it is, but the
// message is still queued.
void CWuxDevice::vAddModuleToOrder(uint32_t ulSlot)
{
    auto& aucOrder = m_cMemoryInfo.ucModuleOrder;
    const auto* pucFree = std::find(std::begin(aucOrder), std::end(aucOrder), WuxDeviceMemoryInfo::NO_MODULE_SLOT);
    if (pucFree != std::end(aucOrder))
        aucOrder[pucFree - std::begin(aucOrder)] = static_cast<uint8_t>(ulSlot);
    vAddCommsMessage(pcBuildMemoryInfoMessage(0));
}

// Closes the gap so that free places stay at the end: removing 1 from 3, 1, 4, free leaves 3, 4,
// free, free.
void CWuxDevice::vRemoveModuleFromOrder(uint32_t ulSlot)
{
    auto& aucOrder = m_cMemoryInfo.ucModuleOrder;
    auto* pucAt = std::find(std::begin(aucOrder), std::end(aucOrder), ulSlot);
    if (pucAt == std::end(aucOrder))
        return;
    std::copy(pucAt + 1, std::end(aucOrder), pucAt);
    // The shift leaves the old last entry in place, so it has to be overwritten or that slot would
    // be listed twice.
    aucOrder[NUM_MODULE_SLOTS - 1] = WuxDeviceMemoryInfo::NO_MODULE_SLOT;
    vAddCommsMessage(pcBuildMemoryInfoMessage(0));
}

// The range test comes first, so a slot number beyond the array answers false without reading it.
bool CWuxDevice::bCanExportModule(uint32_t ulSlot) const
{
    return ulSlot < NUM_MODULE_SLOTS && m_abCanExport[ulSlot] != 0;
}

// Reads the file once to check it and to show its description; the dialog gets the path, not the
// block. Three cases follow: a module without the text opens with export allowed, one with it
// opens without export, and with Shift held it needs the password and then allows export.
void CWuxDevice::vOpenModuleFile(const std::wstring& strPath, bool bShift)
{
    const std::vector<uint8_t> vecData = vecReadModuleFile(strPath);
    ModuleBlock cBlock;
    CXPArchive cArchive(vecData.data(), static_cast<uint32_t>(vecData.size()));
    {
        // A failure is noted as zero channels, so that the alert is shown after the lock is
        // released. A readable module with no channels is refused in the same way.
        CDeviceLock cLock(m_cMutex);
        if (vecData.empty() || !bReadModuleBlock(cArchive, cBlock))
            cBlock.cInfo.m_ulNumChannels = 0;
    }
    if (cBlock.cInfo.m_ulNumChannels == 0)
    {
        cWindowServices().vShowAlert("Error", "Load Failed - Module file corrupt");
        return;
    }
    const bool bProtected = !cBlock.cInfo.m_strText.bIsEmpty();
    if (bProtected && bShift && !bCheckWuxModulePassword(*this, cBlock.cInfo.m_strText))
        return;
    ulRunWuxModuleAssignDialogForFile(*this, strPath, cBlock.cInfo, !bProtected || bShift);
    // Runs after the dialog whatever its result was, so lists, graphs and page show the present
    // state.
    vShowPanelAgain();
}

void CWuxDevice::vChooseModuleFile()
{
    // Read before the file dialog opens, because the user may well have let go of the key by the
    // time a file is picked.
    const bool bShift = bIsShiftKeyDown();
    const std::wstring strPath = strChooseWuxModuleFile(*this);
    // Only the part after the last dot counts, and upper and lower case must match. A path without
    // a dot opens nothing.
    const size_t ulDot = strPath.rfind(L'.');
    if (ulDot != std::wstring::npos && strPath.substr(ulDot + 1) == L"KobMod")
        vOpenModuleFile(strPath, bShift);
}

// The library's counterpart of vOpenModuleFile. There is no password step here: export is allowed
// only if the module carries no such text.
void CWuxDevice::vAssignLibraryModule(const CXPString& strData)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strData);
    ModuleBlock cBlock;
    CXPArchive cArchive(vecData.data(), static_cast<uint32_t>(vecData.size()));
    bool bRead = false;
    {
        // The lock covers the parsing alone and is gone before the dialog or the alert opens.
        CDeviceLock cLock(m_cMutex);
        bRead = !vecData.empty() && bReadModuleBlock(cArchive, cBlock);
    }
    if (bRead)
        ulRunWuxModuleAssignDialogForData(*this, std::move(vecData), cBlock.cInfo, cBlock.cInfo.m_strText.bIsEmpty());
    else
        cWindowServices().vShowAlert("Error", "Load Failed - Module file corrupt");
    // The lists are refilled after a failure too, not just after the dialog.
    vIfPanelBuilt<CWuxControlPanel>([this](CWuxControlPanel& cPanel) { vFillPanelModuleLists(cPanel); });
}

void CWuxDevice::vShowPanelAgain()
{
    vRefreshEditorGraphs();
    vIfPanelBuilt<CWuxControlPanel>(
        [this](CWuxControlPanel& cPanel)
        {
            vFillPanelModuleLists(cPanel);
            // Setting the page it is already on makes the panel build that page again with the new
            // lists.
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        });
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CWuxDevice::vExportSelectedModule()
{
    vExportWuxModuleFile(*this);
    // Built like a press of the Modules page control, with a flag value of 1, so the page is shown
    // again through the normal message path. The rectangles it collects are not used.
    CControlMessage cShow(CControlBinding(static_cast<int32_t>(m_ulDeviceID), DEVICE_LEVEL_CHANNEL, 0,
                                          CWuxControlPanel::PAGE_MODULES, 0, 0));
    cShow.m_lValueKind = VALUE_FLAG;
    cShow.m_lValue = 1;
    std::vector<CXPRect> vecRects;
    m_pcCore->vHandleControlMessage(cShow, vecRects, nullptr, false, false, true);
}

void CWuxDevice::vFillPanelModuleLists(CWuxControlPanel& cPanel) const
{
    std::array<std::string, NUM_MODULE_SLOTS> astrNames;
    // Unused slots keep an empty name instead of being left out, so the index in the list remains
    // the slot number.
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        if (bIsModuleSlotUsed(ulSlot))
            astrNames[ulSlot] = m_acModules[ulSlot].m_strName.strGetString();
    cPanel.vFillModuleList(astrNames);
    const uint32_t ulSlot = cPanel.ulGetSelectedModule();
    std::vector<std::pair<std::string, int32_t>> vecOutputs;
    if (ulSlot < NUM_MODULE_SLOTS)
    {
        const ModuleInfo& cModule = m_acModules[ulSlot];
        // The output byte is passed on as it is, so a way without an output reaches the panel as
        // NO_OUTPUT.
        for (uint32_t ulWay = 0; ulWay < std::min<uint32_t>(cModule.m_ulNumChannels, ModuleInfo::MAX_CHANNELS); ++ulWay)
            vecOutputs.emplace_back(cModule.m_astrChannelNames[ulWay].strGetString(),
                                    static_cast<int32_t>(cModule.m_aucChannelOutputs[ulWay]));
    }
    cPanel.vFillModuleOutputList(vecOutputs);
}
