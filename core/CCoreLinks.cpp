/*
 * Maintains the document's links and racks and decides which link options can be set. Links are
 * owned by m_cLinks, which changes under the lists' change lock, while the membership queries go
 * through it under the walk lock. m_lSelectedLink is an index into that list, and pcGetLink turns
 * it into a link or null. Edits mark the document dirty and post redraw messages instead of
 * drawing.
 */
#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CoreMessages.h"
#include "devices/CDevice.h"
#include "panels/CLinkingPanel.h"

#include <array>
#include <boost/format.hpp>
#include <typeinfo>

namespace
{
// Indexed by a link's kind, so the order must follow the values of CLink's KIND constants.
constexpr std::array<const char*, 4> LINK_NAME_PATTERNS = {"Device Link %d", "Channel Link %d", "Object Link %d",
                                                           "Parameter Link %d"};

// The exclusion bits that a channel link of a family may offer, by the reference channel's side.
constexpr uint32_t RAV_FAMILY = 1;
constexpr uint32_t MOK_FAMILY = 2;
constexpr int32_t RAV_INPUT_OPTIONS = CLink::OPTION_INPUT_GAINS | CLink::OPTION_INPUT_COMPRESSORS |
                                      CLink::OPTION_INPUT_EQ | CLink::OPTION_INPUT_DELAYS | CLink::OPTION_INPUT_DEQ;
constexpr int32_t RAV_OUTPUT_OPTIONS = CLink::OPTION_OUTPUT_GAINS | CLink::OPTION_OUTPUT_LIMITERS |
                                       CLink::OPTION_OUTPUT_EQ | CLink::OPTION_OUTPUT_DELAYS | CLink::OPTION_OUTPUT_DEQ;
constexpr int32_t MOK_INPUT_OPTIONS = RAV_INPUT_OPTIONS | CLink::OPTION_INPUT_GEQ;
// Unlike the RAV outputs, these leave out the DEQ bit.
constexpr int32_t MOK_OUTPUT_OPTIONS =
    CLink::OPTION_OUTPUT_GAINS | CLink::OPTION_OUTPUT_LIMITERS | CLink::OPTION_OUTPUT_EQ | CLink::OPTION_OUTPUT_DELAYS;

// A family's copy operations read the source as their own class.
bool bSameFamily(CDevice& cFirst, CDevice& cSecond)
{
    // Both tests are needed: typeid compares the dynamic classes, and the family can still differ
    // between two devices of one class.
    return typeid(cFirst) == typeid(cSecond) && cFirst.ulGetDeviceFamily() == cSecond.ulGetDeviceFamily();
}
} // namespace

void CCore::vAddLink(std::unique_ptr<CLink> pcLink)
{
    auto cLock = cLockListsForChange();
    m_cLinks.push_back(std::move(pcLink));
}

// Callers cast the signed selection to unsigned, so the single upper bound also catches negatives:
// -1 becomes 4294967295 and gives null.
CLink* CCore::pcGetLink(uint32_t ulIndex) const
{
    return ulIndex < m_cLinks.size() ? m_cLinks[ulIndex].get() : nullptr;
}

CXPString CCore::strGetLinkName(uint32_t ulIndex) const
{
    const CLink* pcLink = pcGetLink(ulIndex);
    return pcLink != nullptr ? pcLink->m_strName : CXPString();
}

// Links of any kind count here, unlike in bIsChannelLinked. Members store a device ID, so each is
// looked up before the comparison.
bool CCore::bIsDeviceLinked(const CDevice* pcDevice) const
{
    auto cWalk = cLockListsForWalk();
    for (const std::unique_ptr<CLink>& pcLink : m_cLinks)
        for (const CControlBinding& cMember : pcLink->m_cMembers)
            if (pcFindDevice(static_cast<uint32_t>(cMember.m_lTarget)) == pcDevice)
                return true;
    return false;
}

bool CCore::bIsChannelLinked(const CDevice* pcDevice, int32_t lChannel) const
{
    auto cWalk = cLockListsForWalk();
    for (const std::unique_ptr<CLink>& pcLink : m_cLinks)
        for (const CControlBinding& cMember : pcLink->m_cMembers)
        {
            if (pcFindDevice(static_cast<uint32_t>(cMember.m_lTarget)) != pcDevice)
                continue;
            // A device link covers every channel of its members, a channel link just the channel
            // that the member names. Object and parameter links don't count.
            if (pcLink->m_lKind == CLink::KIND_DEVICE ||
                (pcLink->m_lKind == CLink::KIND_CHANNEL && cMember.m_lChannel == lChannel))
                return true;
        }
    return false;
}

// The links themselves stay, even with no members left. If the first member goes, the next one
// becomes the reference that bIsLinkOptionEnabled reads.
void CCore::vRemoveDeviceFromLinks(int32_t lDeviceID)
{
    auto cLock = cLockListsForChange();
    for (const std::unique_ptr<CLink>& pcLink : m_cLinks)
        std::erase_if(pcLink->m_cMembers,
                      [lDeviceID](const CControlBinding& cMember) { return cMember.m_lTarget == lDeviceID; });
}

void CCore::vAddNewLink(int32_t lKind)
{
    auto pcLink = std::make_unique<CLink>(lKind);
    if (lKind == CLink::KIND_DEVICE || lKind == CLink::KIND_CHANNEL)
        pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
    // Numbered by the count it makes: names are not reused, so two links can share one.
    pcLink->m_strName = (boost::format(LINK_NAME_PATTERNS[static_cast<size_t>(lKind)]) % (m_cLinks.size() + 1)).str();
    // Ownership moves into the list here, so pcLink is null from this line on.
    vAddLink(std::move(pcLink));
    vSetDocumentDirty();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    // The first link turns the flag that cGetCoreMethodValue reports for the linking panel from 0
    // to 1, hence the extra toolbar redraw; vDeleteSelectedLink does the same when the last link
    // goes.
    if (m_cLinks.size() == 1)
    {
        if (lKind == CLink::KIND_DEVICE || lKind == CLink::KIND_CHANNEL)
            m_pcLinkingPanel->vUpdateLists();
        vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
    }
}

void CCore::vDeleteSelectedLink()
{
    const auto ulSelected = static_cast<uint32_t>(m_lSelectedLink);
    if (ulSelected < m_cLinks.size())
    {
        // Declared outside the locked block, so the link is destroyed after the lock has been
        // released.
        std::unique_ptr<CLink> pcDeleted;
        {
            auto cLock = cLockListsForChange();
            pcDeleted = std::move(m_cLinks[ulSelected]);
            // Later links move down by one while the selected index stays: deleting link 1 of 0 to
            // 2 selects the former link 2, and deleting the last one leaves an index that
            // pcGetLink answers with null.
            m_cLinks.erase(m_cLinks.begin() + ulSelected);
        }
        vSetDocumentDirty();
    }
    m_pcLinkingPanel->vUpdateLists();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    if (m_cLinks.empty())
        vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

// lIndex holds option bits, not a position. The two modes exclude each other, so choosing one
// clears the mode bits first, ignores lValue and keeps the exclusion bits. For an exclusion bit,
// lValue 1 sets it and any other value clears it.
void CCore::vSetSelectedLinkOption(int32_t lIndex, int32_t lValue)
{
    CLink* pcLink = pcGetLink(static_cast<uint32_t>(m_lSelectedLink));
    if (pcLink == nullptr)
        return;
    if (lIndex == CLink::OPTION_LINK_ALL || lIndex == CLink::OPTION_LINK_ALL_EXCEPT)
        pcLink->m_lOptions = (pcLink->m_lOptions & ~CLink::OPTION_MODE_MASK) | lIndex;
    else if (lValue == 1)
        pcLink->m_lOptions |= lIndex;
    else
        pcLink->m_lOptions &= ~lIndex;
    vSetDocumentDirty();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

// The modes can be chosen whenever a link is selected. Exclusions depend on the kind: a device
// link offers them in the all-except mode, a channel link offers those that suit its first
// member's device family and channel side.
bool CCore::bIsLinkOptionEnabled(int32_t lIndex)
{
    const CLink* pcLink = pcGetLink(static_cast<uint32_t>(m_lSelectedLink));
    if (pcLink == nullptr)
        return false;
    if (lIndex == CLink::OPTION_LINK_ALL || lIndex == CLink::OPTION_LINK_ALL_EXCEPT)
        return true;
    if (pcLink->m_lKind == CLink::KIND_DEVICE)
        return (pcLink->m_lOptions & CLink::OPTION_MODE_MASK) == CLink::OPTION_LINK_ALL_EXCEPT;
    if (pcLink->m_lKind != CLink::KIND_CHANNEL || (pcLink->m_lOptions & CLink::OPTION_LINK_ALL) != 0 ||
        pcLink->m_cMembers.empty())
        return false;

    const CControlBinding& cReference = pcLink->m_cMembers.front();
    CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cReference.m_lTarget));
    if (pcDevice == nullptr || cReference.m_lChannel < 0)
        return false;
    uint32_t ulFamily = 0, ulChannels = 0, ulInputs = 0;
    {
        // The three values are copied under the device's mutex, so they belong together and the
        // lock isn't held for the decision below.
        CDeviceLock cLock(pcDevice->m_cMutex);
        ulFamily = pcDevice->ulGetDeviceFamily();
        ulChannels = pcDevice->ulGetNumChannels();
        ulInputs = pcDevice->ulGetNumInputs();
    }
    const auto ulChannel = static_cast<uint32_t>(cReference.m_lChannel);
    if (ulChannel >= ulChannels)
        return false;
    // Channels are numbered with the inputs first. With 4 inputs and 10 channels, 3 is an input, 4
    // is an output, and 10 was turned away above.
    const bool bInput = ulChannel < ulInputs;
    // A family without a table keeps 0, which disables every exclusion.
    int32_t lOffered = 0;
    if (ulFamily == RAV_FAMILY)
        lOffered = bInput ? RAV_INPUT_OPTIONS : RAV_OUTPUT_OPTIONS;
    else if (ulFamily == MOK_FAMILY)
        lOffered = bInput ? MOK_INPUT_OPTIONS : MOK_OUTPUT_OPTIONS;
    return (lIndex & lOffered) != 0;
}

bool CCore::bCopyDeviceSettings(CDevice& cTarget, CDevice& cSource, uint32_t ulOptions)
{
    if (!bSameFamily(cTarget, cSource))
        return false;
    cTarget.vCopyDeviceSettings(&cSource, ulOptions);
    return true;
}

// The devices come target first, but the channels source first; mind the order when calling. False
// means that the devices differ in class or family and nothing was copied.
bool CCore::bCopyChannelSettings(CDevice& cTarget, CDevice& cSource, uint32_t ulSourceChannel, uint32_t ulTargetChannel,
                                 uint32_t ulOptions)
{
    if (!bSameFamily(cTarget, cSource))
        return false;
    cTarget.vCopyChannelSettings(&cSource, ulSourceChannel, ulTargetChannel, ulOptions);
    return true;
}

void CCore::vAddRack()
{
    auto pcRack = std::make_unique<CRack>(this);
    // Numbered by count like the links, so names can repeat: after deleting Rack 2 of three, the
    // next one is Rack 3 again.
    pcRack->m_strName = (boost::format("Rack %d") % (m_cRacks.size() + 1)).str();
    m_cRacks.push_back(std::move(pcRack));
    vSetDocumentDirty();
    vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
}

// The first rack can't be deleted, so there is one left to take the devices. A pointer that isn't
// in the list changes nothing.
void CCore::vDeleteRack(CRack* pcRack)
{
    if (pcRack == nullptr || m_cRacks.size() < 2 || pcRack == m_cRacks.front().get())
        return;
    for (size_t ulIndex = 1; ulIndex < m_cRacks.size(); ++ulIndex)
    {
        if (m_cRacks[ulIndex].get() != pcRack)
            continue;
        CRack& cBefore = *m_cRacks[ulIndex - 1];
        // The devices move to the preceding rack before the erase, which destroys pcRack and its
        // list of pointers.
        for (CDevice* pcDevice : pcRack->m_cDevices)
            cBefore.vAddDevice(pcDevice);
        m_cRacks.erase(m_cRacks.begin() + static_cast<std::ptrdiff_t>(ulIndex));
        vSetDocumentDirty();
        for (uint32_t ulCode :
             {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_UPDATE_SYSMON_METERS})
            vPostUIMessage(ulCode, 0, 0);
        return;
    }
}
