/*
 * Runs the steps common to all blocks' edits, builds their messages and answers, and starts their
 * archive records. An edit is applied, then held to the ranges, then told to the panels, and only
 * then packed for the unit, so that panels and unit both get the held values. Refreshes asked for
 * during the apply step wait in a list belonging to the current thread; the callback that receives
 * them is shared by all blocks.
 */
#include "devices/CProcObj.h"

#include "core/CXPArchive.h"

#include <utility>
#include <vector>

namespace
{
// A static inside the function is built on first use, so the callback exists even when called for
// during another file's static initialisation.
CProcObj::PanelRefresh& fnPanelRefresh()
{
    static CProcObj::PanelRefresh fnRefresh;
    return fnRefresh;
}

// The refreshes a change asks for while a block applies it, told once the block is held, so that the panels see the
// values it keeps.
thread_local std::vector<CControlMessage>* t_pvecPendingRefreshes = nullptr;

// Collects refreshes for as long as it lives and then puts the previous list back. An edit made
// inside another on the same thread so keeps its own list, and an exception from the apply step
// leaves no pointer to a dead one. Copying is barred because the thread's pointer refers to this
// object's own member.
class CPendingRefreshes
{
public:
    CPendingRefreshes() : m_pvecOuter(std::exchange(t_pvecPendingRefreshes, &m_vecQueries)) {}
    ~CPendingRefreshes() { t_pvecPendingRefreshes = m_pvecOuter; }
    CPendingRefreshes(const CPendingRefreshes&) = delete;
    CPendingRefreshes& operator=(const CPendingRefreshes&) = delete;

    std::vector<CControlMessage> vecTake() { return std::move(m_vecQueries); }

private:
    std::vector<CControlMessage> m_vecQueries;
    std::vector<CControlMessage>* m_pvecOuter;
};
} // namespace

void CProcObj::vSetPanelRefresh(PanelRefresh fnRefresh)
{
    fnPanelRefresh() = std::move(fnRefresh);
}

std::unique_ptr<CCommsMessage> CProcObj::pcSetParameter(const CControlMessage& cChange, bool bSend)
{
    if (cChange.m_lParameter == PARAMETER_WHOLE_BLOCK)
        return pcMakeBlockRequest(cChange);
    // The list is moved out of the inner scope so that collecting has ended before the callback
    // runs; a refresh asked for from there goes out directly.
    std::vector<CControlMessage> vecRefreshes;
    {
        CPendingRefreshes cPending;
        vApplyChange(cChange);
        vecRefreshes = cPending.vecTake();
    }
    // This must come before the refreshes and the record, as both read the block's fields. cChange
    // still carries the value as it was asked for, which may lie outside the range.
    vHoldToRanges();
    if (const PanelRefresh& fnRefresh = fnPanelRefresh())
        for (const CControlMessage& cQuery : vecRefreshes)
            fnRefresh(cGetParameter(cQuery));
    return bSend ? pcMakeEditRecord(cChange) : nullptr;
}

CControlMessage CProcObj::cRebasedFrom(const CControlMessage& cChange, const CProcObj& cFrom) const
{
    CControlMessage cRebased = cChange;
    const std::optional<int32_t> oFromOffset = cFrom.oGetLevelOffset(cChange.m_lParameter);
    const std::optional<int32_t> oToOffset = oGetLevelOffset(cChange.m_lParameter);
    // The level is read from cFrom instead of the change, since cFrom may have clamped it. A
    // threshold of -500 under offset 400 gives the unit -900; under offset 1000 it becomes 100,
    // which still gives -900.
    if (oFromOffset && oToOffset)
        cRebased.m_lValue2 = lRebaseThreshold(cFrom.cGetParameter(cChange).m_lValue2, *oFromOffset, *oToOffset);
    return cRebased;
}

CProcObj::LockState CProcObj::cGetLockState(const CControlMessage&) const
{
    return {};
}

bool CProcObj::bIsValid() const
{
    return true;
}

std::unique_ptr<CCommsMessage> CProcObj::pcMakeBlockRequest(const CControlMessage& cChange)
{
    // Only channel and object come from the change; the payload is one zero word whatever value
    // the change held.
    const uint32_t ulZero = 0;
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(cChange.m_lChannel, static_cast<uint32_t>(cChange.m_lObject),
                      static_cast<uint32_t>(PARAMETER_WHOLE_BLOCK), sizeof(ulZero), &ulZero, false);
    pcMessage->m_ulTimeout = RECORD_TIMEOUT_MS;
    return pcMessage;
}

std::unique_ptr<CCommsMessage> CProcObj::pcMakeRecord(const CControlMessage& cChange, uint32_t ulMessageID,
                                                      const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(cChange.m_lChannel, static_cast<uint32_t>(cChange.m_lObject), ulMessageID,
                      static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), true);
    pcMessage->m_ulTimeout = ulTimeout;
    pcMessage->m_lIndex = cChange.m_lIndex;
    pcMessage->m_lSubIndex = cChange.m_lSubIndex;
    return pcMessage;
}

CControlMessage CProcObj::cMakeAnswer(const CControlMessage& cQuery, int32_t lKind, int32_t lValue)
{
    CControlMessage cAnswer;
    cAnswer.m_lTarget = cQuery.m_lTarget;
    cAnswer.m_lChannel = cQuery.m_lChannel;
    cAnswer.m_lObject = cQuery.m_lObject;
    cAnswer.m_lParameter = cQuery.m_lParameter;
    cAnswer.m_lIndex = cQuery.m_lIndex;
    cAnswer.m_lSubIndex = cQuery.m_lSubIndex;
    cAnswer.m_lValueKind = lKind;
    // bStoreIn reads a gain from value 2 and other kinds from value 1, so an answer can be passed
    // on as a change.
    if (lKind == VALUE_GAIN)
        cAnswer.m_lValue2 = lValue;
    else
        cAnswer.m_lValue = lValue;
    return cAnswer;
}

void CProcObj::vRefreshPanels(const CControlMessage& cChange, int32_t lParameterCode) const
{
    vRefreshPanels(cChange, lParameterCode, cChange.m_lIndex);
}

void CProcObj::vRefreshPanels(const CControlMessage& cChange, int32_t lParameterCode, int32_t lIndex) const
{
    const PanelRefresh& fnRefresh = fnPanelRefresh();
    if (!fnRefresh)
        return;
    CControlMessage cQuery = cChange;
    cQuery.m_lParameter = lParameterCode;
    cQuery.m_lIndex = lIndex;
    // During an edit only the query is queued, because the value may still be clamped;
    // pcSetParameter looks it up after the hold. Outside an edit the value is final and is told at
    // once.
    if (t_pvecPendingRefreshes != nullptr)
        t_pvecPendingRefreshes->push_back(cQuery);
    else
        fnRefresh(cGetParameter(cQuery));
}

bool CProcObj::bBeginArchiveRecord(CXPArchive& cArchive, uint32_t ulFieldBytes)
{
    if (cArchive.bIsStoring())
        return cArchive.bWrite(ARCHIVE_RECORD_VERSION);
    if (!cArchive.bIsLoading())
        return false;
    uint32_t ulVersion = 0;
    // False tells bSerialiseRecord to leave the fields alone, so the block keeps the values it
    // had.
    if (!cArchive.bRead(ulVersion) || ulVersion != ARCHIVE_RECORD_VERSION)
        return false;
    // All fields are checked for before the first is read, so a block is never half loaded. The
    // limiter needs 25 bytes; with 24 left none of them is taken.
    if (cArchive.ulGetRemaining() < ulFieldBytes)
    {
        cArchive.vSetFailed();
        return false;
    }
    return true;
}
