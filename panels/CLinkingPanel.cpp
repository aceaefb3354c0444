/*
 * Edits the links between devices or between channels. The selection, the links and the devices
 * live in the core; the panel asks for them anew each time. vUpdateLists rebuilds the lists from
 * that state, and the add and remove methods act on the selected rows, change the link's members
 * under the core's list lock, mark the document dirty and rebuild the lists. A link's first member
 * sets the terms for the rest: it decides what may join, and its settings are copied to a joiner.
 * Device and channel controls share one place, so only one set shows at a time.
 */
#include "panels/CLinkingPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CChannelListControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CDeviceListControl.h"
#include "controls/CLinkListControl.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CLink.h"
#include "core/CoreMethods.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CorePanels.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t WALL_PANEL_FAMILY = 4;
constexpr uint32_t OPTION_BOX_STYLE = 0x440000;
const char* const LOCKED_DEVICE = "Cannot add a locked device to a link - unlock the device first";
const CXPColour WHITE{255, 255, 255, 255};

struct COption
{
    const char* pchText;
    int32_t lBit;
};

// In the order the boxes are created; the first nine are the left column, the rest the right one.
constexpr std::array<COption, CLinkingPanel::OPTION_COUNT> OPTIONS = {{
    {"Link All", CLink::OPTION_LINK_ALL},
    {"Link All Except", CLink::OPTION_LINK_ALL_EXCEPT},
    {"Input Gains", CLink::OPTION_INPUT_GAINS},
    {"Input Delays", CLink::OPTION_INPUT_DELAYS},
    {"Input Compressors", CLink::OPTION_INPUT_COMPRESSORS},
    {"Input EQ", CLink::OPTION_INPUT_EQ},
    {"Input DEQ", CLink::OPTION_INPUT_DEQ},
    {"Input GEQ", CLink::OPTION_INPUT_GEQ},
    {"Matrix", CLink::OPTION_MATRIX},
    {"Output Gains", CLink::OPTION_OUTPUT_GAINS},
    {"Output Delays", CLink::OPTION_OUTPUT_DELAYS},
    {"Output Limiters", CLink::OPTION_OUTPUT_LIMITERS},
    {"Output EQ", CLink::OPTION_OUTPUT_EQ},
    {"Output DEQ", CLink::OPTION_OUTPUT_DEQ},
}};
// Index of "Output Gains" in OPTIONS. vSetSize starts the right column here, so a row added or
// removed above it must move this number too.
constexpr size_t FIRST_OUTPUT_OPTION = 9;

// What the linking rules read of a device, under its lock.
struct CDeviceShape
{
    uint32_t ulFamily = 0;
    uint32_t ulInputs = 0;
    uint32_t ulOutputs = 0;
    uint32_t ulChannels = 0;
    bool bLocked = false;
};

// Returns a copy, so the device's mutex is free again before the caller compares anything. Callers
// that need two devices read them one after the other and never hold both locks.
CDeviceShape cReadShape(CDevice& cDevice)
{
    CDeviceLock cLock(cDevice.m_cMutex);
    return CDeviceShape{cDevice.ulGetDeviceFamily(), cDevice.ulGetNumInputs(), cDevice.ulGetNumOutputs(),
                        cDevice.ulGetNumChannels(), cDevice.bIsLocked()};
}

// The comparisons are strict: rectangles that only share an edge don't meet, so one ending at x
// 195 misses one starting there.
bool bMeets(const CXPRect& cFirst, const CXPRect& cSecond)
{
    return cFirst.left < cSecond.right && cSecond.left < cFirst.right && cFirst.top < cSecond.bottom &&
           cSecond.top < cFirst.bottom;
}

// Channels are numbered with the inputs first. With 4 inputs and 8 outputs, 0 to 3 are inputs, 4
// to 11 are outputs and 12 is neither. The sign test must precede the cast, which would turn -1
// into a huge number.
bool bIsInput(const CDeviceShape& cShape, int32_t lChannel)
{
    return lChannel >= 0 && static_cast<uint32_t>(lChannel) < cShape.ulInputs;
}

bool bIsOutput(const CDeviceShape& cShape, int32_t lChannel)
{
    // The end of the outputs is added up in 64 bits, so the sum of the two counts can't wrap.
    return lChannel >= 0 && static_cast<uint32_t>(lChannel) >= cShape.ulInputs &&
           static_cast<uint64_t>(lChannel) < static_cast<uint64_t>(cShape.ulInputs) + cShape.ulOutputs;
}
} // namespace

// Creates the controls at the origin with their sizes only; vSetSize gives them their places. The
// buttons, boxes and lists are bound to core methods, not to methods of this panel.
CLinkingPanel::CLinkingPanel(CCore* pcCore) : CBaseControlPanel(pcCore)
{
    m_pcAddDeviceLinkButton = pcAddButton("Add Device Link", 120, 20, CORE_METHOD_ADD_DEVICE_LINK);
    m_pcAddChannelLinkButton = pcAddButton("Add Channel Link", 120, 20, CORE_METHOD_ADD_CHANNEL_LINK);
    m_pcDeleteLinkButton = pcAddButton("Delete Link", 120, 20, CORE_METHOD_DELETE_LINK);
    for (CButtonControl* pcButton : {m_pcAddDeviceLinkButton, m_pcAddChannelLinkButton, m_pcDeleteLinkButton})
        pcButton->m_ulFontSize = 9;
    const uint32_t ulAccent = pcCore->ulGetAccentColour();
    // Bound to the same core method that pcGetCurrentLink reads, which is how this list's
    // selection decides the link the rest of the panel works on.
    m_pcLinkList = pcAddControl(std::make_unique<CLinkListControl>(
        this, CXPRect{0, 0, ulScale(200), ulScale(250)}, CorePanels::cCoreBinding(CORE_METHOD_SELECT_LINK), 0));
    m_pcLinkList->vSetSelectedRowColour(ulAccent);
    for (size_t ulOption = 0; ulOption < OPTION_COUNT; ++ulOption)
        m_apcOptions[ulOption] = pcAddControl(std::make_unique<CCheckBoxControl>(
            this, OPTIONS[ulOption].pchText,
            CorePanels::cCoreBinding(CORE_METHOD_SET_LINK_OPTION, OPTIONS[ulOption].lBit),
            CXPRect{0, 0, ulScale(150), ulScale(15)}, OPTION_BOX_STYLE));
    const CXPRect cListRect{0, 0, ulScale(180), ulScale(200)};
    // The list of members and the list of candidates have the same binding, so the binding can't
    // tell them apart; the add and remove methods ask the list object itself for its selected row.
    m_pcDevicesInLink = pcAddControl(
        std::make_unique<CDeviceListControl>(this, cListRect, CorePanels::cCoreBinding(CORE_METHOD_DEVICE_LIST), 0));
    m_pcAvailableDevices = pcAddControl(
        std::make_unique<CDeviceListControl>(this, cListRect, CorePanels::cCoreBinding(CORE_METHOD_DEVICE_LIST), 0));
    m_pcChannelsInLink = pcAddControl(
        std::make_unique<CChannelListControl>(this, cListRect, CorePanels::cCoreBinding(CORE_METHOD_CHANNEL_LIST), 0));
    m_pcAvailableChannels = pcAddControl(
        std::make_unique<CChannelListControl>(this, cListRect, CorePanels::cCoreBinding(CORE_METHOD_CHANNEL_LIST), 0));
    // The casts give the braced list one element type; the device and channel lists have only the
    // base class in common here.
    for (CScrollableListControl* pcList : {static_cast<CScrollableListControl*>(m_pcDevicesInLink),
                                           static_cast<CScrollableListControl*>(m_pcAvailableDevices),
                                           static_cast<CScrollableListControl*>(m_pcChannelsInLink),
                                           static_cast<CScrollableListControl*>(m_pcAvailableChannels)})
        pcList->vSetSelectedRowColour(ulAccent);
    m_pcAddDeviceButton = pcAddButton("<<", 30, 30, CORE_METHOD_ADD_DEVICE_TO_LINK);
    m_pcRemoveDeviceButton = pcAddButton(">>", 30, 30, CORE_METHOD_REMOVE_DEVICE_FROM_LINK);
    m_pcAddChannelButton = pcAddButton("<<", 30, 30, CORE_METHOD_ADD_CHANNEL_TO_LINK);
    m_pcRemoveChannelButton = pcAddButton(">>", 30, 30, CORE_METHOD_REMOVE_CHANNEL_FROM_LINK);
}

// The size is in design units and is scaled here, so callers pass it unscaled. Both image pointers
// are null, which leaves the caption to tell the button's purpose.
CButtonControl* CLinkingPanel::pcAddButton(const char* pchText, int32_t lWidth, int32_t lHeight, int32_t lMethod)
{
    CButtonControl* pcButton = pcAddControl(std::make_unique<CButtonControl>(
        this, CXPRect{0, 0, ulScale(lWidth), ulScale(lHeight)}, CorePanels::cCoreBinding(lMethod), nullptr, nullptr,
        m_pcCore->ulGetButtonColour(), CButtonControl::STYLE_NO_UNDO));
    pcButton->m_strText = pchText;
    return pcButton;
}

// The selection is kept as a value in the core and used as the link's number. The result can be
// null, and each caller tests for that before using the link.
CLink* CLinkingPanel::pcGetCurrentLink() const
{
    const CControlMessage cSelected =
        m_pcCore->cGetControlValue(CControlMessage(CorePanels::cCoreBinding(CORE_METHOD_SELECT_LINK)));
    return m_pcCore->pcGetLink(static_cast<uint32_t>(cSelected.m_lValue));
}

// Places everything from the view's width and then refills the lists. Many positions are taken
// from the rectangle of the control placed just before, so the order of the moves matters.
void CLinkingPanel::vSetSize(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const int32_t lRight = lWidth - ulScale(30);
    // The 250 is the left edge of the lists (180) plus the gap for the arrow buttons (70). At a
    // scale of 1 and a width of 1000, lRight is 970 and lHalf 360, so the lists span 180 to 540
    // and 610 to 970.
    const int32_t lHalf = (lRight - ulScale(250)) / 2;

    CorePanels::vMoveTo(m_pcAddDeviceLinkButton, ulScale(30), ulScale(50));
    CorePanels::vMoveTo(m_pcAddChannelLinkButton, ulScale(30), m_pcAddDeviceLinkButton->m_cRect.bottom + ulScale(10));
    CorePanels::vMoveTo(m_pcDeleteLinkButton, ulScale(30), m_pcAddChannelLinkButton->m_cRect.bottom + ulScale(10));
    m_pcLinkList->vSetRect(
        CXPRect{ulScale(30), m_pcDeleteLinkButton->m_cRect.bottom + ulScale(30), ulScale(165), ulScale(500)});

    CorePanels::vMoveTo(m_apcOptions[0], ulScale(210), ulScale(70));
    CorePanels::vMoveTo(m_apcOptions[1], ulScale(210), m_apcOptions[0]->m_cRect.bottom + ulScale(10));
    // Boxes 2 to 8 are indented by 15 under the two "Link All" choices. Each hangs from the bottom
    // of the one before it.
    for (size_t ulOption = 2; ulOption < FIRST_OUTPUT_OPTION; ++ulOption)
        CorePanels::vMoveTo(m_apcOptions[ulOption], ulScale(225),
                            m_apcOptions[ulOption - 1]->m_cRect.bottom + ulScale(10));
    const int32_t lOutputX = m_apcOptions[FIRST_OUTPUT_OPTION - 1]->m_cRect.right + ulScale(15);
    // The right column starts level with box 2, the first indented box, and not with "Link All".
    CorePanels::vMoveTo(m_apcOptions[FIRST_OUTPUT_OPTION], lOutputX, m_apcOptions[2]->m_cRect.top);
    for (size_t ulOption = FIRST_OUTPUT_OPTION + 1; ulOption < OPTION_COUNT; ++ulOption)
        CorePanels::vMoveTo(m_apcOptions[ulOption], lOutputX, m_apcOptions[ulOption - 1]->m_cRect.bottom + ulScale(10));

    // The device lists and the channel lists get the same two rectangles, which works because
    // vUpdateLists shows only one kind.
    const CXPRect cInLink{ulScale(180), ulScale(320), ulScale(180) + lHalf, ulScale(485)};
    const CXPRect cAvailable{lRight - lHalf, ulScale(320), lRight, ulScale(485)};
    m_pcDevicesInLink->vSetRect(cInLink);
    m_pcChannelsInLink->vSetRect(cInLink);
    m_pcAvailableDevices->vSetRect(cAvailable);
    m_pcAvailableChannels->vSetRect(cAvailable);
    // Half of the 70-unit gap. In the example above the centre is 575, so a button 30 wide spans
    // 560 to 590.
    const int32_t lCentreX = cInLink.right + ulScale(35);
    // The add button ends 10 above this line and the remove button starts 10 below it. At a scale
    // of 1 the line is (320 + 485) / 2 = 402, so they cover 362 to 392 and 412 to 442.
    const int32_t lMiddleY = (cInLink.top + cInLink.bottom) / 2;
    for (auto [pcAdd, pcRemove] : {std::pair{m_pcAddDeviceButton, m_pcRemoveDeviceButton},
                                   std::pair{m_pcAddChannelButton, m_pcRemoveChannelButton}})
    {
        const CXPRect& cSize = pcAdd->m_cRect;
        CorePanels::vMoveTo(pcAdd, lCentreX - (cSize.right - cSize.left) / 2,
                            lMiddleY - ulScale(10) - (cSize.bottom - cSize.top));
        CorePanels::vMoveTo(pcRemove, lCentreX - (pcRemove->m_cRect.right - pcRemove->m_cRect.left) / 2,
                            lMiddleY + ulScale(10));
    }
    // Comes after the lists have their new rectangles, since it ends by clamping their scroll
    // positions.
    vUpdateLists();
    CBaseControlPanel::vSetSize(cViewRect);
}

// Rebuilds the four lists from the core's present state and shows the controls that fit the
// selected link's kind. It must run after each change to a link's members, or the rows would still
// show the old ones.
void CLinkingPanel::vUpdateLists()
{
    m_pcDevicesInLink->vClear();
    m_pcAvailableDevices->vClear();
    m_pcChannelsInLink->vClear();
    m_pcAvailableChannels->vClear();

    const CLink* pcLink = pcGetCurrentLink();
    // Each arrow button is shown and hidden together with the lists it works between.
    const auto vShow = [this](bool bDevices, bool bChannels)
    {
        for (CBaseControl* pcControl :
             {static_cast<CBaseControl*>(m_pcDevicesInLink), static_cast<CBaseControl*>(m_pcAvailableDevices),
              static_cast<CBaseControl*>(m_pcAddDeviceButton), static_cast<CBaseControl*>(m_pcRemoveDeviceButton)})
            pcControl->vSetVisible(bDevices);
        for (CBaseControl* pcControl :
             {static_cast<CBaseControl*>(m_pcChannelsInLink), static_cast<CBaseControl*>(m_pcAvailableChannels),
              static_cast<CBaseControl*>(m_pcAddChannelButton), static_cast<CBaseControl*>(m_pcRemoveChannelButton)})
            pcControl->vSetVisible(bChannels);
    };
    if (pcLink == nullptr)
        vShow(false, false);
    else if (pcLink->m_lKind == CLink::KIND_CHANNEL)
    {
        // A member whose device has gone (only a damaged document keeps one) gets no row.
        for (const CControlBinding& cMember : pcLink->m_cMembers)
            if (CDevice* pcDevice = m_pcCore->pcFindDevice(static_cast<uint32_t>(cMember.m_lTarget)))
                m_pcChannelsInLink->vAddChannel(pcDevice, cMember.m_lChannel);
        vShow(false, true);
    }
    else if (pcLink->m_lKind == CLink::KIND_DEVICE)
    {
        for (const CControlBinding& cMember : pcLink->m_cMembers)
            if (CDevice* pcDevice = m_pcCore->pcFindDevice(static_cast<uint32_t>(cMember.m_lTarget)))
                m_pcDevicesInLink->vAddDevice(pcDevice);
        vShow(true, false);
    }

    // Both candidate lists are filled whatever the link's kind; the one that doesn't fit is hidden
    // by now. A device already in some device link is left out, while one that only has channels
    // in channel links is still offered.
    for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
        if (!bIsDeviceInDeviceLink(pcDevice.get()) && bIsDeviceLinkable(pcDevice.get(), pcLink))
            m_pcAvailableDevices->vAddDevice(pcDevice.get());
    for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
    {
        // Only the count is kept. The device's lock is released before the loop, in which
        // bIsChannelLinkable takes it again.
        const uint32_t ulChannels = cReadShape(*pcDevice).ulChannels;
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        {
            const auto lChannel = static_cast<int32_t>(ulChannel);
            if (!bIsChannelInChannelLink(pcDevice.get(), lChannel) &&
                bIsChannelLinkable(pcDevice.get(), lChannel, pcLink))
                m_pcAvailableChannels->vAddChannel(pcDevice.get(), lChannel);
        }
    }

    // Clamped only now, because the number of rows is known once the lists are filled.
    m_pcDevicesInLink->vClampScroll();
    m_pcAvailableDevices->vClampScroll();
    m_pcChannelsInLink->vClampScroll();
    m_pcAvailableChannels->vClampScroll();
}

// Looks through the device links of the whole document, not just the selected one, so a device in
// another link isn't offered either.
bool CLinkingPanel::bIsDeviceInDeviceLink(CDevice* pcDevice)
{
    for (const std::unique_ptr<CLink>& pcLink : m_pcCore->cGetLinks())
        if (pcLink->m_lKind == CLink::KIND_DEVICE)
            for (const CControlBinding& cMember : pcLink->m_cMembers)
                if (static_cast<uint32_t>(cMember.m_lTarget) == pcDevice->m_ulDeviceID)
                    return true;
    return false;
}

// Device and channel must both match: channel 2 of one device being linked leaves channel 2 of
// another, and channel 3 of the same device, free.
bool CLinkingPanel::bIsChannelInChannelLink(CDevice* pcDevice, int32_t lChannel)
{
    for (const std::unique_ptr<CLink>& pcLink : m_pcCore->cGetLinks())
        if (pcLink->m_lKind == CLink::KIND_CHANNEL)
            for (const CControlBinding& cMember : pcLink->m_cMembers)
                if (static_cast<uint32_t>(cMember.m_lTarget) == pcDevice->m_ulDeviceID &&
                    cMember.m_lChannel == lChannel)
                    return true;
    return false;
}

// Decides on the family of the link's first member. With no link, or one without members, there is
// nothing to compare with and every device passes.
bool CLinkingPanel::bIsDeviceLinkable(CDevice* pcDevice, const CLink* pcLink)
{
    if (pcLink == nullptr || pcLink->m_cMembers.empty())
        return true;
    CDevice* pcFirst = m_pcCore->pcFindDevice(static_cast<uint32_t>(pcLink->m_cMembers.front().m_lTarget));
    // Without the first member's device there is no family to compare with, so nothing may join.
    if (pcFirst == nullptr)
        return false;
    const uint32_t ulFamily = cReadShape(*pcDevice).ulFamily;
    return ulFamily != WALL_PANEL_FAMILY && ulFamily == cReadShape(*pcFirst).ulFamily;
}

// Adds to the family rule that inputs link only with inputs and outputs only with outputs. The
// channel numbers needn't be equal: input 0 may join a link that starts with input 3.
bool CLinkingPanel::bIsChannelLinkable(CDevice* pcDevice, int32_t lChannel, const CLink* pcLink)
{
    if (pcLink == nullptr || pcLink->m_cMembers.empty())
        return true;
    const CControlBinding& cFirstMember = pcLink->m_cMembers.front();
    CDevice* pcFirst = m_pcCore->pcFindDevice(static_cast<uint32_t>(cFirstMember.m_lTarget));
    if (pcFirst == nullptr)
        return false;
    const CDeviceShape cShape = cReadShape(*pcDevice);
    const CDeviceShape cFirstShape = cReadShape(*pcFirst);
    if (cShape.ulFamily == WALL_PANEL_FAMILY || cShape.ulFamily != cFirstShape.ulFamily)
        return false;
    // Each channel is judged by its own device's counts, as two devices of one family are not
    // assumed to have the same number of inputs.
    if (bIsInput(cShape, lChannel))
        return bIsInput(cFirstShape, cFirstMember.m_lChannel);
    if (bIsOutput(cShape, lChannel))
        return bIsOutput(cFirstShape, cFirstMember.m_lChannel);
    // The channel is neither an input nor an output of its device, so it has no counterpart to
    // link with.
    return false;
}

// The checks shared by both add methods. A non-null result also means that pcDevice is not null,
// so callers need to test only the link.
CLink* CLinkingPanel::pcGetLinkToJoin(CDevice* pcDevice)
{
    if (pcDevice == nullptr)
        return nullptr;
    // cReadShape has let go of the device's mutex by the time the message box opens, so the mutex
    // isn't held while the user reads it.
    if (cReadShape(*pcDevice).bLocked)
    {
        bShowMessageBox(LOCKED_DEVICE, 0);
        return nullptr;
    }
    return pcGetCurrentLink();
}

// The link must have at least one member, since front() of an empty vector is undefined; the
// callers handle the empty link first. If the first member's device can't be found there is no
// question, and the answer is false.
bool CLinkingPanel::bConfirmCopy(const CLink& cLink, const CDevice& cDevice)
{
    const CDevice* pcFirst = m_pcCore->pcFindDevice(static_cast<uint32_t>(cLink.m_cMembers.front().m_lTarget));
    return pcFirst != nullptr &&
           bShowMessageBox("This will copy current settings from " + pcFirst->m_strName.strGetString() + " to " +
                               cDevice.m_strName.strGetString(),
                           1);
}

// The last step of each add. A device link passes channel 0, which vDeleteDeviceLink later ignores
// when it looks for the member.
void CLinkingPanel::vAppendMember(CLink& cLink, const CDevice& cDevice, int32_t lChannel)
{
    {
        // The lock covers just the change to the vector. It ends with the block, before the
        // document is marked and the lists are rebuilt.
        auto cLock = m_pcCore->cLockListsForChange();
        cLink.m_cMembers.push_back(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, 0, 0, 0, 0));
    }
    m_pcCore->vSetDocumentDirty();
    vUpdateLists();
}

// The first member joins without a question, because there are no settings to copy yet; from the
// second on, the user must agree to the copy. Duplicates are kept out by vUpdateLists, which
// doesn't offer devices that are already linked.
void CLinkingPanel::vAddDeviceLink(const CControlMessage&)
{
    CDevice* pcDevice = m_pcAvailableDevices->pcGetSelectedDevice();
    CLink* pcLink = pcGetLinkToJoin(pcDevice);
    if (pcLink == nullptr)
        return;
    if (pcLink->m_cMembers.empty())
        vAppendMember(*pcLink, *pcDevice, 0);
    else if (bConfirmCopy(*pcLink, *pcDevice))
        vCopyAndAddDeviceMember(pcDevice, pcLink);
}

// Needs a link that already has a member. The copy runs before the append, so front() is still the
// source and not the device that is joining.
void CLinkingPanel::vCopyAndAddDeviceMember(CDevice* pcDevice, CLink* pcLink)
{
    // The copy reads the first member under its mutex, releases it, then takes the joining device's.
    if (CDevice* pcFirst = m_pcCore->pcFindDevice(static_cast<uint32_t>(pcLink->m_cMembers.front().m_lTarget)))
        m_pcCore->bCopyDeviceSettings(*pcDevice, *pcFirst, static_cast<uint32_t>(pcLink->m_lOptions));
    vAppendMember(*pcLink, *pcDevice, 0);
}

void CLinkingPanel::vAddChannelLink(const CControlMessage&)
{
    CDevice* pcDevice = m_pcAvailableChannels->pcGetSelectedDevice();
    // Read before the checks, but used only after them: with no selected device pcGetLinkToJoin
    // returns null and the method ends.
    const int32_t lChannel = m_pcAvailableChannels->ulGetSelectedChannel();
    CLink* pcLink = pcGetLinkToJoin(pcDevice);
    if (pcLink == nullptr)
        return;
    if (pcLink->m_cMembers.empty())
        vAppendMember(*pcLink, *pcDevice, lChannel);
    else if (bConfirmCopy(*pcLink, *pcDevice))
        vCopyAndAddChannelMember(pcDevice, lChannel, pcLink);
}

void CLinkingPanel::vCopyAndAddChannelMember(CDevice* pcDevice, int32_t lChannel, CLink* pcLink)
{
    const CControlBinding cFirstMember = pcLink->m_cMembers.front();
    // The devices are passed as target, then source, but the channels the other way round: the
    // first member's channel, then the joining one. The link's options say which settings to copy.
    if (CDevice* pcFirst = m_pcCore->pcFindDevice(static_cast<uint32_t>(cFirstMember.m_lTarget)))
        m_pcCore->bCopyChannelSettings(*pcDevice, *pcFirst, static_cast<uint32_t>(cFirstMember.m_lChannel),
                                       static_cast<uint32_t>(lChannel), static_cast<uint32_t>(pcLink->m_lOptions));
    vAppendMember(*pcLink, *pcDevice, lChannel);
}

void CLinkingPanel::vDeleteDeviceLink()
{
    // Without a channel the member is found by its device alone.
    vRemoveMember(m_pcDevicesInLink->pcGetSelectedDevice(), std::nullopt);
}

void CLinkingPanel::vDeleteChannelLink()
{
    vRemoveMember(m_pcChannelsInLink->pcGetSelectedDevice(), m_pcChannelsInLink->ulGetSelectedChannel());
}

// Serves both kinds of link: an empty lChannel matches on the device alone, a set one needs the
// channel too. No selected row, no selected link or no matching member leaves everything
// unchanged.
void CLinkingPanel::vRemoveMember(const CDevice* pcDevice, std::optional<int32_t> lChannel)
{
    CLink* pcLink = pcGetCurrentLink();
    if (pcDevice == nullptr || pcLink == nullptr)
        return;
    // The row's member is looked up by its device (and channel), so that a row of a list built before the
    // link changed never removes another member.
    const auto it = std::find_if(pcLink->m_cMembers.begin(), pcLink->m_cMembers.end(),
                                 [pcDevice, lChannel](const CControlBinding& cMember)
                                 {
                                     return static_cast<uint32_t>(cMember.m_lTarget) == pcDevice->m_ulDeviceID &&
                                            (!lChannel || cMember.m_lChannel == *lChannel);
                                 });
    if (it == pcLink->m_cMembers.end())
        return;
    {
        auto cLock = m_pcCore->cLockListsForChange();
        // The link removes by position, so the iterator becomes an index: the third member gives
        // 2. It is worked out before the erasure, while the iterator is still valid.
        pcLink->vRemoveMember(static_cast<uint32_t>(it - pcLink->m_cMembers.begin()));
    }
    m_pcCore->vSetDocumentDirty();
    vUpdateLists();
}

// The label fills the 20 units just above the list, so it follows the list wherever vSetSize puts
// it.
void CLinkingPanel::vDrawListLabel(CGraphicsContext& cContext, const CBaseControl& cList, const char* pchText)
{
    const CXPRect& cRect = cList.m_cRect;
    vDrawText(cContext, CXPRect{cRect.left, cRect.top - ulScale(20), cRect.left + ulScale(150), cRect.top}, "Oxygen",
              10, pchText, TEXT_MIDDLE | TEXT_LEFT, WHITE);
}

// Paints the background, the frame and the labels first; the base class draws afterwards, on top
// of them.
void CLinkingPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    cContext.vSaveState();
    vDrawGradientBackground(cContext, cDirty, 77 / 255.0, 16 / 255.0, 48 / 255.0);
    cContext.vClipToRect(cToDrawRect(cDirty));
    vDrawText(cContext, CXPRect{ulScale(30), ulScale(20), ulScale(250), ulScale(40)}, "Oxygen", 14, "Linking Manager",
              TEXT_MIDDLE | TEXT_LEFT, WHITE);
    // The right edge follows the panel's width: at 1000 and a scale of 1 the frame ends at 985, 15
    // beyond the lists.
    const CXPRect cFrame{ulScale(195), ulScale(25), m_lWidth - ulScale(15), ulScale(500)};
    if (bMeets(cFrame, cDirty))
    {
        vStrokeRoundedRect(cContext, cFrame, 5, 1, WHITE);
        vDrawText(cContext, CXPRect{ulScale(210), ulScale(25), ulScale(360), ulScale(55)}, "Oxygen", 10,
                  "Link Properties", TEXT_MIDDLE | TEXT_LEFT, WHITE);
    }
    vDrawListLabel(cContext, *m_pcLinkList, "Links");
    // Only the labels of the visible pair are drawn. The hidden pair has the same rectangles, so
    // its labels would land on the same spot.
    if (const CLink* pcLink = pcGetCurrentLink())
    {
        if (pcLink->m_lKind == CLink::KIND_CHANNEL)
        {
            vDrawListLabel(cContext, *m_pcChannelsInLink, "Channels In Link");
            vDrawListLabel(cContext, *m_pcAvailableChannels, "Available Channels");
        }
        else if (pcLink->m_lKind == CLink::KIND_DEVICE)
        {
            vDrawListLabel(cContext, *m_pcDevicesInLink, "Devices In Link");
            vDrawListLabel(cContext, *m_pcAvailableDevices, "Available Devices");
        }
    }
    // Undoes the clip before the base class draws, and must stay paired with the vSaveState at the
    // top.
    cContext.vRestoreState();
    CBaseControlPanel::vDraw(cContext, cDirty);
}
