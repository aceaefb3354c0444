/*
 * Carries a change made on one linked device or channel over to the other members of its link. The
 * first member's device is the reference: its link flags, together with the link's options, decide
 * whether a change is copied. Copies go back through the core's message handling, addressed to
 * each member in turn. The same member list is saved and loaded with the document, under version
 * numbers for the link and for each member.
 */
#include "core/CLink.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "platform/CPlatformServices.h"

#include <array>

namespace
{
constexpr int32_t LINK_VERSION = 1;
constexpr int32_t MEMBER_VERSION = 1;
// A stored member: version and six words.
constexpr uint32_t MIN_MEMBER_SIZE = 28;

enum class ESide
{
    INPUT,
    OUTPUT,
    ANY
};

// What each exclusion bit of "Link All Except" leaves on its device.
struct CExclusion
{
    int32_t lBit;
    int32_t lObject;
    ESide eSide;
};

// Several entries share an object and differ only in side, so gains, EQ, delays and DEQ can be
// left out for inputs and outputs separately.
constexpr std::array<CExclusion, 12> EXCLUSIONS = {{
    {CLink::OPTION_INPUT_GAINS, 0, ESide::INPUT},
    {CLink::OPTION_INPUT_COMPRESSORS, 5, ESide::INPUT},
    {CLink::OPTION_INPUT_EQ, 3, ESide::INPUT},
    {CLink::OPTION_INPUT_DELAYS, 2, ESide::INPUT},
    {CLink::OPTION_INPUT_DEQ, 6, ESide::INPUT},
    {CLink::OPTION_MATRIX, 1, ESide::ANY},
    {CLink::OPTION_OUTPUT_GAINS, 0, ESide::OUTPUT},
    {CLink::OPTION_OUTPUT_LIMITERS, 4, ESide::OUTPUT},
    {CLink::OPTION_OUTPUT_EQ, 3, ESide::OUTPUT},
    {CLink::OPTION_OUTPUT_DELAYS, 2, ESide::OUTPUT},
    {CLink::OPTION_OUTPUT_DEQ, 6, ESide::OUTPUT},
    {CLink::OPTION_INPUT_GEQ, 11, ESide::INPUT},
}};

const char* const NOT_ON_LINKED_DEVICES = "This function will not be executed on linked devices";
} // namespace

bool CLink::bIsMember(const CControlMessage& cMessage) const
{
    for (const CControlBinding& cMember : m_cMembers)
    {
        // A device link compares the target alone, so a change on any channel belongs to it; a
        // channel link needs the channel to match too.
        if (m_lKind == KIND_DEVICE && cMember.m_lTarget == cMessage.m_lTarget)
            return true;
        if (m_lKind == KIND_CHANNEL && cMember.m_lTarget == cMessage.m_lTarget &&
            cMember.m_lChannel == cMessage.m_lChannel)
            return true;
    }
    return false;
}

CControlBinding CLink::cGetMember(uint32_t ulIndex) const
{
    // An index past the end gives a default binding, not an error.
    return ulIndex < m_cMembers.size() ? m_cMembers[ulIndex] : CControlBinding();
}

void CLink::vRemoveMember(uint32_t ulIndex)
{
    // The members of the document's links are walked by the communications thread.
    std::unique_lock<std::recursive_mutex> cLock;
    // The lock stays empty when there is no core; otherwise it is held until the member is erased.
    if (g_pcCore != nullptr)
        cLock = g_pcCore->cLockListsForChange();
    if (ulIndex < m_cMembers.size())
        m_cMembers.erase(m_cMembers.begin() + ulIndex);
}

bool CLink::bPassesCopyTest(const CControlMessage& cMessage, CDevice& cReference) const
{
    uint32_t ulLinkFlags = 0;
    uint32_t ulInputs = 0;
    {
        // Both values are read under one lock, which is released before the options are weighed.
        CDeviceLock cLock(cReference.m_cMutex);
        ulLinkFlags = cReference.ulGetLinkFlags(cMessage);
        ulInputs = cReference.ulGetNumInputs();
    }
    // Unless "Link All Except" is set, the reference device's copy flag decides alone. It also
    // decides for messages to the device as a whole, which have no input or output side.
    if ((m_lOptions & OPTION_LINK_ALL_EXCEPT) == 0 || cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return (ulLinkFlags & LINK_FLAG_COPY) != 0;

    // Inputs are numbered before outputs: with 8 inputs, channel 7 is an input and channel 8 an
    // output.
    const bool bInput = cMessage.m_lChannel >= 0 && static_cast<uint32_t>(cMessage.m_lChannel) < ulInputs;
    for (const CExclusion& cExclusion : EXCLUSIONS)
    {
        if ((m_lOptions & cExclusion.lBit) == 0 || cExclusion.lObject != cMessage.m_lObject)
            continue;
        // With only the input EQ bit set and 8 inputs, a change to object 3 on channel 2 stops
        // here, while the same change on channel 9 is copied.
        if (cExclusion.eSide == ESide::ANY || (cExclusion.eSide == ESide::INPUT) == bInput)
            return false;
    }
    return true;
}

void CLink::vApplyToMembers(const CControlMessage& cMessage, std::vector<CXPRect>& cRects,
                            CBaseControlPanel* pcSourcePanel, bool bSend, bool bExempt) const
{
    // Whether the message's own target belongs to the link is not tested here; bIsMember answers
    // that.
    if (m_cMembers.empty() || (m_lKind != KIND_DEVICE && m_lKind != KIND_CHANNEL))
        return;
    // A link whose reference device has left (only a damaged document makes one) carries nothing over.
    CDevice* pcReference = g_pcCore->pcFindDevice(static_cast<uint32_t>(m_cMembers.front().m_lTarget));
    if (pcReference == nullptr)
        return;

    if (m_lKind == KIND_DEVICE)
    {
        uint32_t ulLinkFlags = 0;
        {
            // Released before the message box below, so the device is not kept locked while the
            // user reads it.
            CDeviceLock cLock(pcReference->m_cMutex);
            ulLinkFlags = pcReference->ulGetLinkFlags(cMessage);
        }
        // The warning answers a user's edit; a unit's report on the communications thread shows nothing.
        const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
        if ((ulLinkFlags & LINK_FLAG_WARN) != 0 && pcQueue != nullptr && pcQueue->bIsMainThread())
            bShowMessageBox(NOT_ON_LINKED_DEVICES, 0);
    }

    if (!bPassesCopyTest(cMessage, *pcReference))
        return;
    // The members are copied first: a change may reach code that edits the links.
    const std::vector<CControlBinding> cMembers = m_cMembers;
    for (const CControlBinding& cMember : cMembers)
    {
        // Each member gets a fresh copy in which only the address changes; the rest of the message
        // stays as it came.
        CControlMessage cCopy = cMessage;
        if (m_lKind == KIND_DEVICE)
        {
            // The member the change came from is skipped. The channel is kept, so a change on
            // channel 3 reaches channel 3 of the other devices.
            if (cMember.m_lTarget == cMessage.m_lTarget)
                continue;
            cCopy.m_lTarget = cMember.m_lTarget;
        }
        else
        {
            // Both parts must match to skip: with members 5/1, 5/2 and 7/1, a change on 5/2 is
            // copied to 5/1 and 7/1.
            if (cMember.m_lTarget == cMessage.m_lTarget && cMember.m_lChannel == cMessage.m_lChannel)
                continue;
            cCopy.m_lTarget = cMember.m_lTarget;
            cCopy.m_lChannel = cMember.m_lChannel;
        }
        g_pcCore->vHandleControlMessage(cCopy, cRects, pcSourcePanel, bSend, bExempt, false);
    }
}

bool CLink::bSerialise(CXPArchive& cArchive)
{
    int32_t lVersion = LINK_VERSION;
    if (!cArchive.bSerialise(lVersion) || lVersion != LINK_VERSION || !cArchive.bSerialise(m_lKind))
        return false;

    if (cArchive.bIsStoring())
    {
        // The count comes first because loading sizes the list from it.
        if (!cArchive.bWrite(static_cast<int32_t>(m_cMembers.size())))
            return false;
        for (CControlBinding& cMember : m_cMembers)
            vSerialiseMember(cMember, cArchive);
    }
    else
    {
        uint32_t ulCount = 0;
        // A refused count ends the load before the list is resized.
        if (!cArchive.bReadCount(ulCount, MIN_MEMBER_SIZE))
            return false;
        m_cMembers.assign(ulCount, CControlBinding());
        for (CControlBinding& cMember : m_cMembers)
            vSerialiseMember(cMember, cArchive);
    }
    // vSerialiseMember returns nothing, so a member that failed shows up only in the archive's
    // state, tested here before the name and options.
    return cArchive.bIsGood() && m_strName.bSerialise(cArchive) && cArchive.bSerialise(m_lOptions);
}

void CLink::vSerialiseMember(CControlBinding& cMember, CXPArchive& cArchive)
{
    int32_t lVersion = MEMBER_VERSION;
    if (!cArchive.bSerialise(lVersion))
        return;
    if (lVersion != MEMBER_VERSION)
    {
        // Marking the archive as failed is how an unknown member version reaches bSerialise.
        cArchive.vSetFailed();
        return;
    }
    // The order of these six words is the stored layout; changing it would make existing documents
    // load with their fields mixed up.
    for (int32_t* plWord : {&cMember.m_lTarget, &cMember.m_lChannel, &cMember.m_lObject, &cMember.m_lParameter,
                            &cMember.m_lIndex, &cMember.m_lSubIndex})
        if (!cArchive.bSerialise(*plWord))
            return;
}
