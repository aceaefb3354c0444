// The values a unit reports, held to their blocks' ranges before they are kept, and what the hold changed sent back
// to the unit once it reports the same values again, so that the unit, the editor and the files agree.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "devices/CCompressorObj.h"
#include "devices/CDBLimiterObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CProcObj.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
int32_t lValueOf(const CControlMessage& cMessage)
{
    return cMessage.m_lValueKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue;
}

void vSetValue(CControlMessage& cMessage, int32_t lValue)
{
    if (cMessage.m_lValueKind == VALUE_GAIN)
        cMessage.m_lValue2 = lValue;
    else
        cMessage.m_lValue = lValue;
}

// Whether the block, given the unit's value (cTrial: a copy of cBlock that took cSent), keeps another one as a hold
// does: it answers another value, and taking that one leaves it the same. A block that keeps a value as it came but
// answers it otherwise (a flag word of 2 answers 1) keeps what the unit sent.
bool bKeepsAnother(const CProcObj& cBlock, const CProcObj& cTrial, const CControlMessage& cSent)
{
    CControlMessage cKept = cTrial.cGetParameter(cSent);
    if (cKept.m_lValueKind == 0 || lValueOf(cKept) == lValueOf(cSent))
        return false;
    const std::unique_ptr<CProcObj> pcAlike = cBlock.pcClone();
    CControlMessage cAlike = cSent;
    vSetValue(cAlike, lValueOf(cKept));
    pcAlike->pcSetParameter(cAlike, false);
    return cTrial.cSlotBytes() == pcAlike->cSlotBytes();
}

// What the line about a held block calls it.
std::string strDescribeBlock(const CProcObj& cBlock, const CControlBinding& cBinding)
{
    const std::string strBand = std::to_string(cBinding.m_lIndex + 1);
    if (const auto* pcFilter = dynamic_cast<const CFilterObj*>(&cBlock))
        return pcFilter->bIsHighPassType()  ? "high-pass filter"
               : pcFilter->bIsLowPassType() ? "low-pass filter"
                                            : "EQ band " + strBand;
    if (dynamic_cast<const CDEQObj*>(&cBlock) != nullptr)
        return "dynamic EQ band " + strBand;
    if (dynamic_cast<const CCompressorObj*>(&cBlock) != nullptr)
        return "compressor";
    if (dynamic_cast<const CLimiterObj*>(&cBlock) != nullptr || dynamic_cast<const CDBLimiterObj*>(&cBlock) != nullptr)
        return "limiter";
    if (dynamic_cast<const CDelayObj*>(&cBlock) != nullptr)
        return "delay";
    // A gain addressed by a device and an input is a crosspoint of the matrix.
    if (cBinding.m_lIndex != 0 || cBinding.m_lSubIndex != 0)
        return "matrix gain from input " + std::to_string(cBinding.m_lSubIndex + 1);
    return "gain";
}
} // namespace

CControlMessage CDSPDevice::cUnitEdit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                      int32_t lSubIndex, int32_t lKind, int32_t lValue, bool* pbHeld)
{
    CControlMessage cMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    vSetValue(cMessage, lValue);
    bool bHeld = false;
    if (CProcObj* pcBlock = pcGetBlock(cMessage))
        if (const std::unique_ptr<CProcObj> pcTrial = pcBlock->pcClone())
        {
            pcTrial->pcSetParameter(cMessage, false);
            bHeld = bKeepsAnother(*pcBlock, *pcTrial, cMessage);
            const CControlMessage cHeld = pcTrial->cGetParameter(cMessage);
            if (bHeld && cHeld.m_lValueKind == lKind)
            {
                cMessage.m_lValue = cHeld.m_lValue;
                cMessage.m_lValue2 = cHeld.m_lValue2;
            }
        }
    if (pbHeld != nullptr)
        *pbHeld = bHeld;
    return cMessage;
}

void CDSPDevice::vApplyFromUnit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                int32_t lSubIndex, int32_t lKind, int32_t lValue, bool bLock)
{
    CUnitReport cReport(*this);
    bool bHeld = false;
    const CControlMessage cEdit = cUnitEdit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue, &bHeld);
    if (bUserChangeOnItsWay(pcGetBlock(cEdit)))
        return;
    // Noted before the edit is applied: a block found by its place finds the same one afterwards.
    vNoteReported(cEdit, lValue, bHeld, bLock);
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cEdit, cRects, nullptr, false, false, true);
}

bool CDSPDevice::bHandleChannelMessage(const CCommsMessage& cMessage)
{
    CUnitReport cReport(*this);
    return bTakeChannelRecord(cMessage);
}

void CDSPDevice::vNoteReported(const CControlMessage& cEdit, int32_t lSent, bool bHeld, bool bLock)
{
    const CProcObj* pcBlock = pcGetBlock(cEdit);
    if (pcBlock == nullptr)
        return;
    CReported& cReported = m_mapReportedBlocks[pcBlock];
    // The block is named by an edit that was held: a lock byte's edit carries no value to send.
    if (cReported.vecSent.empty() || (bHeld && !cReported.bHeld))
        cReported.cEdit = cEdit;
    if (!bLock)
    {
        cReported.vecSent.push_back(cEdit.m_lParameter);
        cReported.vecSent.push_back(lSent);
    }
    cReported.bHeld = cReported.bHeld || bHeld;
    cReported.oCurrentSection = m_oCurrentSection;
}

void CDSPDevice::vNoteHeldBlock(const CControlMessage& cEdit)
{
    const CProcObj* pcBlock = pcGetBlock(cEdit);
    if (pcBlock == nullptr || bUserChangeOnItsWay(pcBlock))
        return;
    CReported& cReported = m_mapReportedBlocks[pcBlock];
    if (!cReported.bHeld)
        cReported.cEdit = cEdit;
    cReported.bHeld = true;
}

void CDSPDevice::vNoteHeldBlock(const UnitRecords::CBlock& cFields, const UnitRecords::CPlace& cPlace)
{
    const UnitRecords::CField& cFirst = cFields.cFields.front();
    CControlMessage cEdit(CControlBinding(static_cast<int32_t>(m_ulDeviceID), cPlace.lChannel, cPlace.lObject,
                                          cFirst.lParameter, cPlace.lIndex, cPlace.lSubIndex));
    cEdit.m_lValueKind = cFirst.lKind;
    vNoteHeldBlock(cEdit);
}

void CDSPDevice::vNoteReportedSection(uint32_t ulSet, uint32_t ulSection, bool bHeld, std::span<const uint8_t> achSent)
{
    CReported& cReported = m_mapReportedSections[{ulSet, ulSection}];
    cReported.vecSent.assign(achSent.begin(), achSent.end());
    cReported.bHeld = bHeld;
}

void CDSPDevice::vTookUserEdit(const CControlMessage& cMessage)
{
    const CProcObj* pcBlock = pcGetBlock(cMessage);
    if (pcBlock == nullptr)
        return;
    m_cHeldBlocks.vEnd(pcBlock);
    if (!m_setChannelsAskedAgain.empty() || !m_setCurrentSectionsAskedAgain.empty())
        m_setChangedWhileAsked.insert(pcBlock);
}

bool CDSPDevice::bUserChangeOnItsWay(const CProcObj* pcBlock)
{
    if (!m_pcOutstandingMessage && m_cMessageQueue.empty())
        m_setChangedWhileAsked.clear();
    return pcBlock != nullptr && m_setChangedWhileAsked.contains(pcBlock);
}

std::unique_ptr<CCommsMessage> CDSPDevice::pcBuildHeldBlockRecord(const CProcObj& cBlock, const CControlMessage& cEdit)
{
    // Built on a copy: the block keeps exactly what it holds.
    const std::unique_ptr<CProcObj> pcCopy = cBlock.pcClone();
    return pcCopy ? pcCopy->pcSetParameter(cEdit, true) : nullptr;
}

std::string CDSPDevice::strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding)
{
    return strNameHeldChannel(cBinding) + " " + strDescribeBlock(cBlock, cBinding);
}

std::string CDSPDevice::strNameHeldChannel(const CControlBinding& cBinding)
{
    const std::string strChannel = strGetChannelName(static_cast<uint32_t>(cBinding.m_lChannel)).m_strString;
    return strChannel.empty() ? "channel " + std::to_string(cBinding.m_lChannel + 1) : strChannel;
}

void CDSPDevice::vSettleHeldValues()
{
    const std::map<const CProcObj*, CReported> mapBlocks = std::move(m_mapReportedBlocks);
    const std::map<std::pair<uint32_t, uint32_t>, CReported> mapSections = std::move(m_mapReportedSections);
    m_mapReportedBlocks.clear();
    m_mapReportedSections.clear();
    const boost::posix_time::ptime tNow = m_fnHeldClock();
    for (const auto& [pcBlock, cReported] : mapBlocks)
    {
        // The report answers what was asked of its channel or section.
        if (cReported.oCurrentSection)
            m_setCurrentSectionsAskedAgain.erase(*cReported.oCurrentSection);
        else
            m_setChannelsAskedAgain.erase(static_cast<uint32_t>(cReported.cEdit.m_lChannel));
        if (cReported.bHeld)
            m_mapHeldBlocks.insert_or_assign(pcBlock, cReported);
        if (m_cHeldBlocks.bTakeReport(pcBlock, cReported.bHeld, cReported.vecSent, tNow))
            vSendHeldBlock(cReported.cEdit);
    }
    for (const auto& [cSection, cReported] : mapSections)
        if (m_cHeldSections.bTakeReport(cSection, cReported.bHeld, cReported.vecSent, tNow))
            vSendHeldSection(cSection.first, cSection.second);
    if (m_bLoadingSettings)
        return;
    // One request a channel or section of the current settings, however many of its blocks are asked for; each
    // block is asked for as it came, so that the answer carries it.
    std::vector<uint32_t> vecChannels;
    std::vector<uint32_t> vecCurrentSections;
    const auto fnOnce = [](std::vector<uint32_t>& vecAsks, uint32_t ulAsk)
    {
        if (std::find(vecAsks.begin(), vecAsks.end(), ulAsk) == vecAsks.end())
            vecAsks.push_back(ulAsk);
    };
    for (const CProcObj* pcBlock : m_cHeldBlocks.vecTakeAsks())
    {
        const CReported& cHeld = m_mapHeldBlocks.at(pcBlock);
        if (cHeld.oCurrentSection)
            fnOnce(vecCurrentSections, *cHeld.oCurrentSection);
        else
            fnOnce(vecChannels, static_cast<uint32_t>(cHeld.cEdit.m_lChannel));
    }
    m_setChannelsAskedAgain.insert(vecChannels.begin(), vecChannels.end());
    m_setCurrentSectionsAskedAgain.insert(vecCurrentSections.begin(), vecCurrentSections.end());
    for (const uint32_t ulChannel : vecChannels)
        vAskChannelAgain(ulChannel);
    for (const uint32_t ulSection : vecCurrentSections)
        vAskCurrentSectionAgain(ulSection);
    for (const auto& [ulSet, ulSection] : m_cHeldSections.vecTakeAsks())
        vAskSectionAgain(ulSet, ulSection);
}

void CDSPDevice::vSendHeldBlock(const CControlMessage& cNoted)
{
    const CProcObj* pcBlock = pcGetBlock(cNoted);
    if (pcBlock == nullptr)
        return;
    // The edit of the noted parameter to the value the block keeps.
    const CControlMessage cEdit = pcBlock->cGetParameter(cNoted);
    std::unique_ptr<CCommsMessage> pcRecord =
        cEdit.m_lValueKind != 0 ? pcBuildHeldBlockRecord(*pcBlock, cEdit) : nullptr;
    if (!pcRecord)
        return;
    std::printf("\"%s\" %s: the unit's values were out of range; the held values are sent back\n",
                m_strName.m_strString.c_str(), strDescribeHeldBlock(*pcBlock, cNoted).c_str());
    vAddCommsMessage(std::move(pcRecord));
}

void CDSPDevice::vSendHeldSection(uint32_t ulSet, uint32_t ulSection)
{
    std::unique_ptr<CCommsMessage> pcSection = pcBuildPresetDataMessage(ulSet, ulSection);
    if (!pcSection)
        return;
    std::printf("\"%s\" preset %u: the unit's values were out of range; the held values are sent back\n",
                m_strName.m_strString.c_str(), ulSet);
    vAddCommsMessage(std::move(pcSection));
}
