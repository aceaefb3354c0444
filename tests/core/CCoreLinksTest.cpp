/*
 * Checks how the core keeps its links and racks and what a change to them triggers. The tests
 * either send a core method as a control message or call the core directly, then compare the
 * lists, the document's dirty flag and the event codes that reached the window. Those codes arrive
 * only when the queue is run, and taking them empties the list, so an event check covers just what
 * happened since the previous take. Every test starts from devices 1, 2 and 3, no links and a
 * clean document.
 */
#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gtest/gtest.h>

namespace
{
CControlMessage cCoreMethod(int32_t lMethod, int32_t lIndex = 0, int32_t lValue = 0)
{
    // The method number travels in the binding's fourth field, where a device binding has its
    // parameter, and the index follows it.
    CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, lIndex, 0));
    cMessage.m_lValue = lValue;
    return cMessage;
}

// A test device of another class: a family of its own as far as copying goes.
class COtherFamilyDevice : public CTestDevice
{
public:
    using CTestDevice::CTestDevice;
};

// Gives each test a fresh core on scripted services, with helpers that send, read and query core
// methods the way a control would.
class CCoreLinksTest : public testing::Test
{
protected:
    CCoreLinksTest()
    {
        for (uint32_t ulID : {1, 2, 3})
            m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, ulID), 0, false);
        // Whatever adding the devices posted or marked is dropped here, so that a test sees only
        // its own events and its own changes to the dirty flag.
        vRunPosted();
        m_cCore.vClearDocumentDirty();
    }

    // The ID must belong to a device still in the document, since the result of the search is
    // dereferenced unchecked.
    CTestDevice& cDevice(uint32_t ulID) { return static_cast<CTestDevice&>(*m_cCore.pcFindDevice(ulID)); }

    // Events the method posts stay queued until vRunPosted, so the codes of several calls in a row
    // come back together in one list.
    void vRun(int32_t lMethod, int32_t lIndex = 0, int32_t lValue = 0)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cCoreMethod(lMethod, lIndex, lValue), cRects, nullptr, true, false, true);
    }
    CControlMessage cRead(int32_t lMethod, int32_t lIndex = 0)
    {
        return m_cCore.cGetControlValue(cCoreMethod(lMethod, lIndex));
    }
    bool bEnabled(int32_t lMethod, int32_t lIndex = 0)
    {
        return m_cCore.bIsControlEnabled(cCoreMethod(lMethod, lIndex));
    }
    // The queue has to run before the codes are read, because posted events reach the window only
    // then. Tests also call this and ignore the result, to discard events of their preparation.
    std::vector<uint32_t> vRunPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }
    std::vector<std::string> cLinkNames() const
    {
        std::vector<std::string> cNames;
        for (const std::unique_ptr<CLink>& pcLink : m_cCore.cGetLinks())
            cNames.push_back(pcLink->m_strName.m_strString);
        return cNames;
    }

    // Declared before the core, so the scripted queue and window exist when the core is built and
    // are destroyed after it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreLinksTest, NewLinksAreNamedByTheCountAfterAppendingAndMarkTheDocument)
{
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    // The toolbar is redrawn only because the list was empty before; the second link below redraws
    // the main view alone.
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_TOOLBAR}));
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_MAIN_VIEW}));
    // Deletes index 0, "Device Link 1". One link is left, so the next one added makes two and is
    // again named "Device Link 2": names can repeat.
    vRun(CORE_METHOD_DELETE_LINK);
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    vRun(CORE_METHOD_ADD_OBJECT_LINK);
    vRun(CORE_METHOD_ADD_PARAMETER_LINK);
    EXPECT_EQ(cLinkNames(), (std::vector<std::string>{"Device Link 2", "Device Link 2", "Channel Link 3",
                                                      "Object Link 4", "Parameter Link 5"}));
    // Device and channel links start with "Link All" (1), object and parameter links with no
    // option at all.
    const std::vector<int32_t> alOptions = {1, 1, 1, 0, 0};
    for (size_t ulIndex = 0; ulIndex < alOptions.size(); ++ulIndex)
        EXPECT_EQ(m_cCore.pcGetLink(static_cast<uint32_t>(ulIndex))->m_lOptions, alOptions[ulIndex]);
    EXPECT_EQ(m_cCore.strGetLinkName(2), "Channel Link 3");
    // Five links have indexes 0 to 4, so 5 is the first one outside: the name is empty and the
    // pointer null.
    EXPECT_EQ(m_cCore.strGetLinkName(5), "");
    EXPECT_EQ(m_cCore.pcGetLink(5), nullptr);
    EXPECT_EQ(cRead(CORE_METHOD_ADD_DEVICE_LINK).m_lValueKind, VALUE_FLAG);
}

TEST_F(CCoreLinksTest, SelectingALinkOutsideTheListKeepsTheSelectionButStillRedraws)
{
    for (int i = 0; i < 3; ++i)
        vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    vRunPosted();
    vRun(CORE_METHOD_SELECT_LINK, 0, 2);
    EXPECT_EQ(cRead(CORE_METHOD_SELECT_LINK).m_lValue, 2);
    EXPECT_EQ(cRead(CORE_METHOD_SELECT_LINK).m_lValueKind, VALUE_MULTIPLE);
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_MAIN_VIEW}));
    // One past the last index and one below the first.
    for (int32_t lOutside : {3, -1})
    {
        vRun(CORE_METHOD_SELECT_LINK, 0, lOutside);
        EXPECT_EQ(cRead(CORE_METHOD_SELECT_LINK).m_lValue, 2);
        EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_MAIN_VIEW}));
    }
}

TEST_F(CCoreLinksTest, DeletingTheSelectedLinkKeepsTheIndexAndTheLastOneRedrawsTheToolbar)
{
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    vRun(CORE_METHOD_SELECT_LINK, 0, 1);
    EXPECT_TRUE(bEnabled(CORE_METHOD_DELETE_LINK));
    vRunPosted();
    m_cCore.vClearDocumentDirty();

    vRun(CORE_METHOD_DELETE_LINK);
    EXPECT_EQ(cLinkNames(), (std::vector<std::string>{"Device Link 1"}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_MAIN_VIEW}));
    // The selection still names index 1, which no longer exists.
    EXPECT_FALSE(bEnabled(CORE_METHOD_DELETE_LINK));
    // The selection must be moved to an existing link first, or the delete would have nothing to
    // act on.
    vRun(CORE_METHOD_SELECT_LINK, 0, 0);
    vRun(CORE_METHOD_DELETE_LINK);
    EXPECT_TRUE(m_cCore.cGetLinks().empty());
    // The first main view redraw comes from the selection, the second from the deletion; the
    // toolbar follows because the list is now empty.
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_MAIN_VIEW,
                                                   CORE_MESSAGE_REDRAW_TOOLBAR}));
}

TEST_F(CCoreLinksTest, OptionsSetTheModeOrAnExclusionAndReadBackAsFlags)
{
    // Without a selected link nothing changes and everything reads 0.
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL_EXCEPT, 1);
    EXPECT_EQ(cRead(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL).m_lValue, 0);
    EXPECT_FALSE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL));
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());

    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    CLink& cLink = *m_cCore.pcGetLink(0);
    m_cCore.vClearDocumentDirty();
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_EQ, 1);
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_MATRIX | CLink::OPTION_OUTPUT_GAINS, 1);
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL_EXCEPT, 0);
    // The new link began at 1. The two calls add 16 and then 128 and 256 together, as one message
    // may carry several bits. Choosing the mode replaces 1 by 2 even though its value was 0.
    EXPECT_EQ(cLink.m_lOptions, 2 | 16 | 128 | 256);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    // Any value but 1 clears.
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_MATRIX, 2);
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL, 0);
    // The matrix bit (128) is cleared and the mode goes from 2 back to 1; the other exclusions
    // survive the change of mode.
    EXPECT_EQ(cLink.m_lOptions, 1 | 16 | 256);
    EXPECT_EQ(cRead(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_EQ).m_lValue, 1);
    EXPECT_EQ(cRead(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_MATRIX).m_lValue, 0);
    EXPECT_EQ(cRead(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL).m_lValueKind, VALUE_FLAG);
}

TEST_F(CCoreLinksTest, DeviceLinkOptionsAreOfferedOnlyInLinkAllExcept)
{
    // The link has no members: for a device link the mode alone decides, unlike the channel link
    // in the next test.
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    EXPECT_TRUE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL));
    EXPECT_TRUE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL_EXCEPT));
    EXPECT_FALSE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_GAINS));
    vRun(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_LINK_ALL_EXCEPT, 1);
    EXPECT_TRUE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_GAINS));
    EXPECT_TRUE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_GEQ));
}

TEST_F(CCoreLinksTest, ChannelLinkOptionsFollowTheReferenceChannelsFamilyAndSide)
{
    vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    CLink& cLink = *m_cCore.pcGetLink(0);
    EXPECT_FALSE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_GAINS)); // "Link All" is set
    // Written directly into the link, so neither the selection nor the option method plays a part.
    cLink.m_lOptions = CLink::OPTION_LINK_ALL_EXCEPT;
    EXPECT_FALSE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_GAINS)); // no members yet

    struct CCase
    {
        uint32_t ulFamily;
        int32_t lChannel;
        int32_t lOption;
        bool bEnabled;
    };
    // The same option can differ by family: input GEQ is refused for family 1 and offered for
    // family 2. Within family 1, channel 0 is offered input options and channel 4 output options.
    const CCase acCases[] = {
        {1, 0, CLink::OPTION_INPUT_DEQ, true},      {1, 0, CLink::OPTION_INPUT_GEQ, false},
        {1, 0, CLink::OPTION_OUTPUT_GAINS, false},  {1, 4, CLink::OPTION_OUTPUT_DEQ, true},
        {1, 4, CLink::OPTION_INPUT_GAINS, false},   {1, 4, CLink::OPTION_MATRIX, false},
        {2, 3, CLink::OPTION_INPUT_GEQ, true},      {2, 5, CLink::OPTION_OUTPUT_DEQ, false},
        {2, 5, CLink::OPTION_OUTPUT_DELAYS, true},  {3, 0, CLink::OPTION_INPUT_GAINS, false},
        {1, 12, CLink::OPTION_OUTPUT_GAINS, false}, // beyond the channels
    };
    for (const CCase& cCase : acCases)
    {
        cDevice(2).m_ulFamily = cCase.ulFamily;
        // The first member is the reference. The second stays on channel 0 throughout, yet the
        // rows with channel 4 or 5 are offered output options.
        cLink.m_cMembers = {{2, cCase.lChannel, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}};
        EXPECT_EQ(bEnabled(CORE_METHOD_SET_LINK_OPTION, cCase.lOption), cCase.bEnabled)
            << cCase.ulFamily << "/" << cCase.lChannel << "/" << cCase.lOption;
    }
    // No device has ID 99, so there is no reference channel to go by.
    cLink.m_cMembers = {{99, 0, 0, 0, 0, 0}};
    EXPECT_FALSE(bEnabled(CORE_METHOD_SET_LINK_OPTION, CLink::OPTION_INPUT_GAINS));
}

TEST_F(CCoreLinksTest, MembershipQueriesAndRemovalFollowTheLinkKinds)
{
    auto pcChannels = std::make_unique<CLink>(CLink::KIND_CHANNEL);
    pcChannels->m_cMembers = {{1, 2, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {1, 5, 0, 0, 0, 0}};
    m_cCore.vAddLink(std::move(pcChannels));
    auto pcDevices = std::make_unique<CLink>(CLink::KIND_DEVICE);
    pcDevices->m_cMembers = {{3, 0, 0, 0, 0, 0}};
    m_cCore.vAddLink(std::move(pcDevices));

    EXPECT_TRUE(m_cCore.bIsDeviceLinked(&cDevice(1)));
    EXPECT_TRUE(m_cCore.bIsChannelLinked(&cDevice(1), 5));
    EXPECT_FALSE(m_cCore.bIsChannelLinked(&cDevice(1), 3));
    // The member names channel 0, but a device link covers its device's other channels too, here
    // 7.
    EXPECT_TRUE(m_cCore.bIsChannelLinked(&cDevice(3), 7));

    m_cCore.vRemoveDeviceFromLinks(1);
    EXPECT_FALSE(m_cCore.bIsDeviceLinked(&cDevice(1)));
    // Both entries of device 1 are gone and only device 2's remains.
    EXPECT_EQ(m_cCore.pcGetLink(0)->m_cMembers.size(), 1u);

    // Leaving the document drops the memberships; the emptied link stays.
    EXPECT_NE(m_cCore.vRemoveDevice(3, false), nullptr);
    ASSERT_EQ(m_cCore.cGetLinks().size(), 2u);
    EXPECT_TRUE(m_cCore.pcGetLink(1)->m_cMembers.empty());
}

TEST_F(CCoreLinksTest, SettingsAreCopiedOnlyBetweenDevicesOfOneFamily)
{
    // These three are never added to the core; copying works on the objects it is handed.
    CTestDevice cSameClass(&m_cCore, 20);
    COtherFamilyDevice cOtherClass(&m_cCore, 21);
    CTestDevice cOtherNumber(&m_cCore, 22);
    // Same class but another family number: both have to match for a copy.
    cOtherNumber.m_ulFamily = 2;

    EXPECT_TRUE(m_cCore.bCopyDeviceSettings(cDevice(1), cSameClass, 7));
    EXPECT_TRUE(m_cCore.bCopyChannelSettings(cDevice(1), cSameClass, 2, 3, 9));
    EXPECT_FALSE(m_cCore.bCopyDeviceSettings(cDevice(1), cOtherClass, 7));
    EXPECT_FALSE(m_cCore.bCopyChannelSettings(cDevice(1), cOtherClass, 2, 3, 9));
    EXPECT_FALSE(m_cCore.bCopyDeviceSettings(cDevice(1), cOtherNumber, 7));
    // The source device records each copy it is asked to make. Two entries for five calls show
    // that the refused ones never reached it.
    ASSERT_EQ(cDevice(1).m_cCopies.size(), 2u);
    EXPECT_EQ(cDevice(1).m_cCopies[0], (std::pair<CDevice*, uint32_t>{&cSameClass, 7}));
    EXPECT_EQ(cDevice(1).m_cCopies[1], (std::pair<CDevice*, uint32_t>{&cSameClass, 9}));
}

TEST_F(CCoreLinksTest, RacksAreAddedByNumberAndDeletedIntoTheRackBefore)
{
    vRun(CORE_METHOD_ADD_RACK);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_RACK}));
    m_cCore.vAddRack();
    // A reference to the core's own list, so it follows the later additions and deletions.
    const auto& cRacks = m_cCore.cGetRacks();
    ASSERT_EQ(cRacks.size(), 3u);
    EXPECT_EQ(cRacks[1]->m_strName, "Rack 2");
    EXPECT_EQ(cRacks[2]->m_strName, "Rack 3");
    EXPECT_TRUE(bEnabled(CORE_METHOD_ADD_RACK));

    // Move devices 2 and 3 into the second rack, then delete it.
    CRack& cMain = *cRacks[0];
    // Not to be used once the rack has been deleted below.
    CRack* pcSecond = cRacks[1].get();
    for (uint32_t ulID : {2, 3})
    {
        cMain.bRemoveDevice(&cDevice(ulID));
        pcSecond->vAddDevice(&cDevice(ulID));
    }
    vRunPosted();
    m_cCore.vClearDocumentDirty();
    m_cCore.vDeleteRack(pcSecond);
    ASSERT_EQ(cRacks.size(), 2u);
    // The remaining rack moves up to index 1 but keeps its name.
    EXPECT_EQ(cRacks[1]->m_strName, "Rack 3");
    // The deleted rack's devices are appended to the rack before it, in their order.
    EXPECT_EQ(cMain.m_cDevices, (std::vector<CDevice*>{&cDevice(1), &cDevice(2), &cDevice(3)}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR,
                                                   CORE_MESSAGE_UPDATE_SYSMON_METERS}));

    // The first rack, a stranger and the last remaining rack are never deleted.
    CRack cStranger(&m_cCore);
    // Two racks exist at this point, so this is refused for being the first, not for being the
    // last one left.
    m_cCore.vDeleteRack(&cMain);
    m_cCore.vDeleteRack(&cStranger);
    m_cCore.vDeleteRack(nullptr);
    EXPECT_EQ(cRacks.size(), 2u);
    m_cCore.vDeleteRack(cRacks[1].get());
    m_cCore.vDeleteRack(cRacks[0].get());
    EXPECT_EQ(cRacks.size(), 1u);
}
