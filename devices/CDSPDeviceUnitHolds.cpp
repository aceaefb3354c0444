// The values a unit reports, held to their blocks' ranges before they are kept, and the lines that tell what the hold
// changed. Nothing goes back to the unit: a report is taken with sending off, as the protocol has no checksum and a
// damaged record cannot be told from the unit's own values.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "devices/CProcObj.h"
#include "devices/HeldValueText.h"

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

// What the unit sent of a block (parameter, kind and value, in turn) as a block answers it: a flag is on or off
// however the record carries it, so that a block reported in records of two layouts is the same report.
std::vector<int32_t> vecAsAnswered(std::vector<int32_t> vecSent)
{
    for (size_t ulAt = 0; ulAt + 2 < vecSent.size(); ulAt += 3)
        if (vecSent[ulAt + 1] == VALUE_FLAG)
            vecSent[ulAt + 2] = vecSent[ulAt + 2] != 0 ? 1 : 0;
    return vecSent;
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
    if (bCrossesUserEdit(cEdit))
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
    // The block is named by an edit that was held: a lock byte's edit carries no value to tell.
    if (cReported.vecSent.empty() || (bHeld && !cReported.bHeld))
        cReported.cEdit = cEdit;
    if (!bLock)
        cReported.vecSent.insert(cReported.vecSent.end(), {cEdit.m_lParameter, cEdit.m_lValueKind, lSent});
    cReported.bHeld = cReported.bHeld || bHeld;
}

void CDSPDevice::vNoteHeldBlock(const CControlMessage& cEdit, const HeldBlockNotes& vecNotes)
{
    const CProcObj* pcBlock = pcGetBlock(cEdit);
    if (pcBlock == nullptr)
        return;
    CReported& cReported = m_mapReportedBlocks[pcBlock];
    if (!cReported.bHeld)
        cReported.cEdit = cEdit;
    cReported.bHeld = true;
    cReported.vecHeld.insert(cReported.vecHeld.end(), vecNotes.begin(), vecNotes.end());
}

void CDSPDevice::vNoteHeldBlock(const UnitRecords::CBlock& cFields, const UnitRecords::CPlace& cPlace,
                                const HeldBlockNotes& vecNotes)
{
    const UnitRecords::CField& cFirst = cFields.cFields.front();
    CControlMessage cEdit(CControlBinding(static_cast<int32_t>(m_ulDeviceID), cPlace.lChannel, cPlace.lObject,
                                          cFirst.lParameter, cPlace.lIndex, cPlace.lSubIndex));
    cEdit.m_lValueKind = cFirst.lKind;
    vNoteHeldBlock(cEdit, vecNotes);
}

void CDSPDevice::vNoteReportedSection(uint32_t ulSet, uint32_t ulSection, std::span<const uint8_t> achSent,
                                      const HeldBlockNotes& vecHeld)
{
    CReported& cReported = m_mapReportedSections[{ulSet, ulSection}];
    cReported.vecSent.assign(achSent.begin(), achSent.end());
    cReported.bHeld = !vecHeld.empty();
    cReported.vecHeld = vecHeld;
}

void CDSPDevice::vTookUserEdit(const CControlMessage& cMessage)
{
    if (const CProcObj* pcBlock = pcGetBlock(cMessage))
    {
        m_cHeldBlocks.vEnd(pcBlock);
        m_mapUserEdits[pcBlock] = {m_fnHeldClock(), std::nullopt};
    }
}

bool CDSPDevice::bCrossesUserEdit(const CControlMessage& cEdit)
{
    const CProcObj* pcBlock = pcGetBlock(cEdit);
    const auto it = m_mapUserEdits.find(pcBlock);
    if (it == m_mapUserEdits.end())
        return false;
    CUserEdit& cUserEdit = it->second;
    if (cUserEdit.oAskedInReport)
    {
        // The same report goes on saying otherwise; a later one may answer the read, and is taken.
        if (*cUserEdit.oAskedInReport == m_ulReports)
            return lValueOf(pcBlock->cGetParameter(cEdit)) != lValueOf(cEdit);
        m_mapUserEdits.erase(it);
        return false;
    }
    const bool bSending = m_pcOutstandingMessage || !m_cMessageQueue.empty();
    if (!bSending && m_fnHeldClock() - cUserEdit.tEdit >= USER_EDIT_SETTLES)
    {
        m_mapUserEdits.erase(it);
        return false;
    }
    const CControlMessage cShown = pcBlock->cGetParameter(cEdit);
    if (cShown.m_lValueKind != cEdit.m_lValueKind || lValueOf(cShown) == lValueOf(cEdit))
        return false;
    // A channel the device cannot ask for by itself is taken as it comes.
    if (cEdit.m_lChannel < 0 || static_cast<uint32_t>(cEdit.m_lChannel) >= ulGetNumChannels())
    {
        m_mapUserEdits.erase(it);
        return false;
    }
    cUserEdit.oAskedInReport = m_ulReports;
    std::printf("\"%s\" %s: the unit's report crosses the user's edit; the unit is read again\n",
                m_strName.m_strString.c_str(), strDescribeHeldBlock(*pcBlock, cEdit).c_str());
    vReadChannelAgain(static_cast<uint32_t>(cEdit.m_lChannel));
    return true;
}

std::string CDSPDevice::strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding)
{
    std::string strBlock = strHeldBlockKind(cBlock, cBinding.m_lIndex + 1);
    // A gain addressed by a device and an input is a crosspoint of the matrix.
    if (strBlock == "gain" && (cBinding.m_lIndex != 0 || cBinding.m_lSubIndex != 0))
        strBlock = "matrix gain from input " + std::to_string(cBinding.m_lSubIndex + 1);
    return strNameHeldChannel(cBinding) + " " + strBlock;
}

std::string CDSPDevice::strNameHeldChannel(const CControlBinding& cBinding)
{
    const std::string strChannel = strGetChannelName(static_cast<uint32_t>(cBinding.m_lChannel)).m_strString;
    return strChannel.empty() ? "channel " + std::to_string(cBinding.m_lChannel + 1) : strChannel;
}

std::string CDSPDevice::strHeldBlockLine(const CProcObj& cBlock, const CReported& cReported)
{
    // Each value the unit sent that the block shows otherwise, once however often it came.
    std::vector<std::pair<std::string, std::string>> vecPairs;
    for (size_t ulAt = 0; ulAt + 2 < cReported.vecSent.size(); ulAt += 3)
    {
        CControlMessage cQuery = cReported.cEdit;
        cQuery.m_lParameter = cReported.vecSent[ulAt];
        const int32_t lKind = cReported.vecSent[ulAt + 1];
        const int32_t lSent = cReported.vecSent[ulAt + 2];
        const CControlMessage cShown = cBlock.cGetParameter(cQuery);
        const int32_t lShown = lValueOf(cShown);
        const std::pair<std::string, std::string> cPair{strHeldValueText(lKind, lSent),
                                                        strHeldValueText(lKind, lShown)};
        if (cShown.m_lValueKind == lKind && lShown != lSent &&
            std::find(vecPairs.begin(), vecPairs.end(), cPair) == vecPairs.end())
            vecPairs.push_back(cPair);
    }
    std::string strValues = strHeldValuePairs(vecPairs);
    if (vecPairs.empty() && !cReported.vecHeld.empty())
        strValues = "the unit's " + cReported.vecHeld.front();
    return "\"" + m_strName.m_strString + "\" " + strDescribeHeldBlock(cBlock, cReported.cEdit) + ": " + strValues;
}

void CDSPDevice::vSettleHeldValues()
{
    const std::map<const CProcObj*, CReported> mapBlocks = std::move(m_mapReportedBlocks);
    const std::map<std::pair<uint32_t, uint32_t>, CReported> mapSections = std::move(m_mapReportedSections);
    m_mapReportedBlocks.clear();
    m_mapReportedSections.clear();
    const std::chrono::steady_clock::time_point tNow = m_fnHeldClock();
    for (const auto& [pcBlock, cReported] : mapBlocks)
        if (m_cHeldBlocks.bTakeReport(pcBlock, cReported.bHeld, vecAsAnswered(cReported.vecSent), tNow))
            std::printf("%s\n", strHeldBlockLine(*pcBlock, cReported).c_str());
    for (const auto& [cSection, cReported] : mapSections)
        if (m_cHeldSections.bTakeReport(cSection, cReported.bHeld, cReported.vecSent, tNow))
        {
            std::string strNotes;
            for (const std::string& strNote : cReported.vecHeld)
                strNotes += (strNotes.empty() ? "" : "; ") + strNote;
            std::printf("\"%s\" preset %u: the unit's values out of range are shown held: %s\n",
                        m_strName.m_strString.c_str(), cSection.first, strNotes.c_str());
        }
}
