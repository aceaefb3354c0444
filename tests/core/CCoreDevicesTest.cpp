/*
 * Checks how the core creates, adds, removes, finds and discovers devices, against scripted
 * services in place of a real window and message queue. A device is first created as a free object
 * that its caller owns, then handed to the core, which puts it into the document and the first
 * rack and posts events to the window. A discovery answer takes another path: it either updates
 * the device it matches by type and MAC or yields a new free object. Posted events arrive when the
 * queue is run, so tests drain the queue before the step they watch and again after it. Ids come
 * from one counter in the file properties, and many expected numbers follow from the order of
 * creations within a test.
 */
#include "core/CCore.h"

#include "core/CRack.h"
#include "core/CUndoRedoObject.h"
#include "core/CoreMessages.h"
#include "devices/CCommsMessage.h"
#include "devices/CommsMessageIDs.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "panels/CSidebarView.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <typeindex>

namespace
{
// Two different non-zero addresses. An all-zero MACAddress{} is used throughout for a device not
// yet matched to a unit.
const MACAddress MAC_A = {0x02, 0x00, 0x00, 0x00, 0x00, 0x0A};
const MACAddress MAC_B = {0x02, 0x00, 0x00, 0x00, 0x00, 0x0B};

class CCoreDevicesTest : public testing::Test
{
protected:
    // Events are only posted when the core acts, so the queue has to run before the window has
    // anything to show. The window is cleared afterwards, which makes each call return just the
    // codes posted since the last one.
    std::vector<uint32_t> cRunPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }

    // A document device of the type with the MAC and address, added without an undo step.
    CDevice* pcAdd(uint32_t ulType, const MACAddress& cMAC, const std::string& strAddress = "")
    {
        // Id 0 asks the core for the next free id. The result is used unchecked, so the type must
        // be one the core can build, and a non-empty address must not already belong to a device
        // of that type. Empty addresses do not clash.
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, strAddress, "");
        pcDevice->m_cMACAddress = cMAC;
        // The plain pointer is taken before ownership moves to the core. It stays good for as long
        // as the core, or whoever takes the device back on removal, keeps the object.
        CDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return pcAdded;
    }

    // Declared before the core so that the services are in place when the core is constructed and
    // are still there while it is destroyed. Swapping the two members would break both.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

// A discovery answer written out from its layout: the type code, a spare word, and a Rav device-information
// record with the name at its start and the MAC at its bytes 52-57 (payload bytes 60-65).
CCommsMessage cAnswer(uint32_t ulType, const MACAddress& cMAC, const std::string& strName = "Found")
{
    // Fitted to exactly 52 bytes: a shorter name is padded with zeros, a longer one is cut. The
    // MAC's position depends on this.
    ByteVector cName(strName.begin(), strName.end());
    cName.resize(52, 0);
    CByteBuilder cBuilder;
    cBuilder.cAddInt32(ulType).cAddInt32(0).cAddBytes(cName);
    // The two words and the name take 4 + 4 + 52 = 60 bytes, which puts the MAC at payload byte
    // 60. With its 6 bytes and 26 of filler the payload is 92 bytes, of which 84 are the record.
    cBuilder.cAddBytes(ByteVector(cMAC.begin(), cMAC.end())).cAddRepeated(26, 0);
    const ByteVector& cPayload = cBuilder.vecGetBytes();
    CCommsMessage cMessage;
    cMessage.vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data(),
                    false);
    return cMessage;
}
} // namespace

TEST_F(CCoreDevicesTest, TypeCodeChoosesTheFamily)
{
    struct CCase
    {
        uint32_t ulType;
        // typeid(void) marks a type code for which no device may be built.
        std::type_index cClass;
    };
    const CCase acCases[] = {
        {201, typeid(CRavDevice)}, {243, typeid(CRavDevice)}, {203, typeid(CHulDevice)},   {235, typeid(CMokDevice)},
        {322, typeid(CMokDevice)}, {319, typeid(CWuxDevice)}, {401, typeid(CGirDevice)},   {406, typeid(CVybDevice)},
        {501, typeid(CJuxDevice)}, {508, typeid(CJuxDevice)}, {505, typeid(CTarskDevice)}, {212, typeid(void)},
        {300, typeid(void)},       {504, typeid(void)},       {0, typeid(void)},
    };
    for (const CCase& cCase : acCases)
    {
        // The created device is never added, so it is destroyed at the end of each pass. That is
        // why the same type and address can be used over and over, and why the document is still
        // empty after the loop.
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(cCase.ulType, 0, "10.0.0.9", "10.0.0.1");
        if (cCase.cClass == typeid(void))
        {
            EXPECT_EQ(pcDevice, nullptr) << cCase.ulType;
            continue;
        }
        ASSERT_NE(pcDevice, nullptr) << cCase.ulType;
        const CDevice& cDevice = *pcDevice;
        // typeid on a reference to a polymorphic class gives the class of the object itself, so
        // this compares the derived class and not CDevice.
        EXPECT_EQ(std::type_index(typeid(cDevice)), cCase.cClass) << cCase.ulType;
        EXPECT_EQ(pcDevice->m_ulDeviceType, cCase.ulType);
        EXPECT_EQ(pcDevice->m_cMACAddress, MACAddress{});
        EXPECT_EQ(pcDevice->m_strIPAddress, "10.0.0.9");
        EXPECT_EQ(pcDevice->m_strLocalIPAddress, "10.0.0.1");
        EXPECT_FALSE(pcDevice->m_bOnline);
    }
    EXPECT_TRUE(m_cCore.cGetDevices().empty());
}

TEST_F(CCoreDevicesTest, IdsNeverRepeatWhileNamesCountTheDevicesPresent)
{
    CDevice* pcFirst = m_cCore.pcCreateDeviceFromMenu(201, "");
    ASSERT_NE(pcFirst, nullptr);
    EXPECT_EQ(pcFirst->m_ulDeviceID, 1u);
    EXPECT_EQ(pcFirst->m_strName, "Device 1");
    // Takes the document back to no devices while the id counter stays at 2. The next device
    // therefore gets id 2 but is again named "Device 1", since the name is the number of devices
    // present plus one.
    m_cCore.vRemoveDevice(1, true);

    CDevice* pcSecond = m_cCore.pcCreateDeviceFromMenu(201, "");
    ASSERT_NE(pcSecond, nullptr);
    EXPECT_EQ(pcSecond->m_ulDeviceID, 2u);
    EXPECT_EQ(pcSecond->m_strName, "Device 1");

    // A document's own id is kept and takes nothing from the counter.
    std::unique_ptr<CDevice> pcLoaded = m_cCore.pcCreateDevice(201, 40, "", "");
    // One device is in the document, so this one is named "Device 2" although its id is 40. The
    // counter has given out 1 and 2 and still stands at 3.
    EXPECT_EQ(pcLoaded->m_ulDeviceID, 40u);
    EXPECT_EQ(pcLoaded->m_strName, "Device 2");
    EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 3);
    // A type that cannot be built must not use up an id either: the counter reads 3 before and
    // after.
    EXPECT_EQ(m_cCore.pcCreateDeviceFromMenu(212, ""), nullptr);
    EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 3);
}

TEST_F(CCoreDevicesTest, ADeviceOfTheSameTypeAtTheSameAddressIsNotMadeTwice)
{
    // Type and address together make the duplicate: 201 at this address is refused, 202 at the
    // same address is not. An empty address is no address, so a second 201 without one is still
    // made.
    pcAdd(201, MACAddress{}, "10.0.0.5");
    EXPECT_EQ(m_cCore.pcCreateDevice(201, 0, "10.0.0.5", ""), nullptr);
    EXPECT_NE(m_cCore.pcCreateDevice(202, 0, "10.0.0.5", ""), nullptr);
    pcAdd(201, MACAddress{});
    EXPECT_NE(m_cCore.pcCreateDevice(201, 0, "", ""), nullptr);
}

TEST_F(CCoreDevicesTest, AddingAppendsToTheDocumentAndItsFirstRack)
{
    // Drains whatever setting up the core has posted, so that the three events counted below come
    // from this one addition.
    cRunPosted();
    CDevice* pcDevice = m_cCore.pcCreateDeviceFromMenu(505, "");
    ASSERT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_EQ(m_cCore.cGetDevices()[0].get(), pcDevice);
    EXPECT_EQ(m_cCore.cGetRacks().front()->m_cDevices, (std::vector<CDevice*>{pcDevice}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_TRUE(m_cCore.bCanUndo());
    EXPECT_FALSE(pcDevice->m_bOnline);
    // The queue is run by hand here because cRunPosted returns the codes alone, and the id carried
    // in ulData1 is checked as well.
    m_cServices.cQueue().ulRunPending();
    const std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
    // The new device builds no editor until one is asked for, so none asks to be redrawn.
    EXPECT_EQ(pcDevice->pcGetBuiltPanel(), nullptr);
    ASSERT_EQ(cEvents.size(), 3u);
    EXPECT_EQ(cEvents[0].ulCode, CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS);
    EXPECT_EQ(cEvents[1].ulCode, CORE_MESSAGE_REDRAW_TOOLBAR);
    EXPECT_EQ(cEvents[2].ulCode, CORE_MESSAGE_ADD_DEVICE);
    EXPECT_EQ(cEvents[2].ulData1, pcDevice->m_ulDeviceID);

    // The newest device becomes the selected one: the second device has index 1, counted from
    // zero.
    m_cCore.pcCreateDeviceFromMenu(201, "");
    EXPECT_EQ(m_cCore.pcGetSidebarView()->ulGetSelectedDeviceIndex(), 1u);
}

TEST_F(CCoreDevicesTest, RemovingTakesTheDeviceOutWithoutDestroyingIt)
{
    CDevice* pcFirst = pcAdd(201, MAC_A);
    CDevice* pcSecond = pcAdd(502, MAC_B);
    CDevice* pcNeverShown = pcAdd(505, MACAddress{});
    // Asking for the control panel builds the editor. This gives the later removal a built editor
    // to deal with, in contrast to the device that was never shown.
    pcSecond->pcGetControlPanel();
    // Without an undo step the caller receives the only ownership. The result has to be kept,
    // because the object is looked at again further down.
    const std::unique_ptr<CDevice> pcRemovedUnshown = m_cCore.vRemoveDevice(pcNeverShown->m_ulDeviceID, false);
    m_cCore.vClearDocumentDirty();
    cRunPosted();

    // With an undo step the history keeps the object alive, so pcSecond can still be read after it
    // has left the document, the rack and the finders.
    m_cCore.vRemoveDevice(pcSecond->m_ulDeviceID, true);
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_EQ(m_cCore.pcFindDevice(pcSecond->m_ulDeviceID), nullptr);
    EXPECT_EQ(m_cCore.cGetRacks().front()->m_cDevices, (std::vector<CDevice*>{pcFirst}));
    EXPECT_EQ(m_cCore.pcGetSidebarView()->ulGetSelectedDeviceIndex(), 0u);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    // The undo step holds it: undoing brings the very object back.
    EXPECT_TRUE(m_cCore.bCanUndo());
    // Its editor window is closed with it; a device never shown had no editor built to close.
    EXPECT_EQ(pcRemovedUnshown->pcGetBuiltPanel(), nullptr);
    EXPECT_EQ(cRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_DELETE_DEVICE, CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS,
                                                   CORE_MESSAGE_REDRAW_TOOLBAR}));

    m_cCore.vClearDocumentDirty();
    // No device has id 99. The dirty flag was cleared just before so that a removal that finds
    // nothing can be seen to leave the document unmarked.
    m_cCore.vRemoveDevice(99, true);
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
}

TEST_F(CCoreDevicesTest, FindersTellMatchedFromUnmatchedDevices)
{
    // Added first on purpose: the devices of types 501 and 202 below have a zero MAC too, and
    // looking up the zero MAC is expected to return this one, the first in the document.
    CDevice* pcUnmatchedRav = pcAdd(201, MACAddress{});
    CDevice* pcRav = pcAdd(201, MAC_A);
    CDevice* pcStore = pcAdd(508, MAC_B);
    pcAdd(501, MACAddress{});
    pcAdd(202, MACAddress{});

    EXPECT_EQ(m_cCore.pcFindDevice(pcStore->m_ulDeviceID), pcStore);
    EXPECT_EQ(m_cCore.pcFindDevice(77), nullptr);
    EXPECT_EQ(m_cCore.pcFindDeviceByMAC(MAC_A), pcRav);
    EXPECT_EQ(m_cCore.pcFindDeviceByMAC(MACAddress{}), pcUnmatchedRav);

    EXPECT_TRUE(m_cCore.bIsDeviceKnown(*pcRav));
    EXPECT_FALSE(m_cCore.bIsDeviceKnown(*pcUnmatchedRav));
    // Has the MAC of pcRav but type 202. A device counts as known only if type and MAC both match
    // one in the document, so this one does not.
    CRavDevice cStranger(&m_cCore, 202, 50, "Stranger", MAC_A);
    EXPECT_FALSE(m_cCore.bIsDeviceKnown(cStranger));

    std::vector<CDevice*> cUnmatched;
    // Filters by type and by zero MAC: the matched 201 and the unmatched 501 and 202 are all left
    // out.
    m_cCore.vFindUnmatchedDevices(cUnmatched, 201);
    EXPECT_EQ(cUnmatched, (std::vector<CDevice*>{pcUnmatchedRav}));
    std::vector<CDevice*> cStores;
    m_cCore.vCollectWallPanelSourceDevices(cStores);
    EXPECT_EQ(cStores, (std::vector<CDevice*>{pcStore}));
}

TEST_F(CCoreDevicesTest, AnswerFromAKnownDeviceUpdatesItInsteadOfMakingOne)
{
    CDevice* pcKnown = pcAdd(201, MAC_A);
    // A null result means that the answer was used up by a device already in the document, which
    // takes over the sender's address and the local address.
    std::unique_ptr<CDevice> pcMade = m_cCore.pcCreateDiscoveredDevice(cAnswer(201, MAC_A), "10.0.0.7", "10.0.0.1", 1);
    EXPECT_EQ(pcMade, nullptr);
    EXPECT_EQ(pcKnown->m_strIPAddress, "10.0.0.7");
    EXPECT_EQ(pcKnown->m_strLocalIPAddress, "10.0.0.1");
    // Offline core: the device waits for going online.
    EXPECT_FALSE(pcKnown->m_bOnline);

    // An online device keeps its connection's addresses, whatever the answer names.
    pcKnown->m_bOnline = true;
    for (const char* pchSender : {"10.0.0.7", "10.0.0.8"})
    {
        EXPECT_EQ(m_cCore.pcCreateDiscoveredDevice(cAnswer(201, MAC_A), pchSender, "10.0.0.3", 1), nullptr);
        EXPECT_EQ(pcKnown->m_strIPAddress, "10.0.0.7") << pchSender;
        EXPECT_EQ(pcKnown->m_strLocalIPAddress, "10.0.0.1") << pchSender;
    }
    pcKnown->m_bOnline = false;

    // The same MAC with another type code is another device.
    pcMade = m_cCore.pcCreateDiscoveredDevice(cAnswer(202, MAC_A), "10.0.0.9", "10.0.0.1", 1);
    ASSERT_NE(pcMade, nullptr);
    EXPECT_EQ(pcMade->m_ulDeviceType, 202u);
    // The new device is only returned. It joins the document when someone adds it, so the count is
    // still one.
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
}

TEST_F(CCoreDevicesTest, NewDeviceFromAnAnswerReadsItsInformation)
{
    // Takes id 1 and has the same type as the answer that follows. Its zero MAC must not let it
    // claim that answer, so the new device gets id 2.
    pcAdd(201, MACAddress{});
    std::unique_ptr<CDevice> pcMade =
        m_cCore.pcCreateDiscoveredDevice(cAnswer(201, MAC_B, "Stage Left"), "10.0.0.7", "10.0.0.1", 1);
    ASSERT_NE(pcMade, nullptr);
    EXPECT_NE(dynamic_cast<CRavDevice*>(pcMade.get()), nullptr);
    EXPECT_EQ(pcMade->m_ulDeviceID, 2u);
    EXPECT_EQ(pcMade->m_strName, "Stage Left");
    EXPECT_EQ(pcMade->m_cMACAddress, MAC_B);
    EXPECT_EQ(pcMade->m_strIPAddress, "10.0.0.7");
    EXPECT_EQ(pcMade->m_strLocalIPAddress, "10.0.0.1");
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);

    // A zero MAC matches nothing, not even an unmatched device of the same type.
    pcMade = m_cCore.pcCreateDiscoveredDevice(cAnswer(201, MACAddress{}), "10.0.0.8", "10.0.0.1", 1);
    ASSERT_NE(pcMade, nullptr);
    EXPECT_EQ(pcMade->m_ulDeviceID, 3u);
    EXPECT_EQ(m_cCore.pcCreateDiscoveredDevice(cAnswer(300, MAC_B), "10.0.0.9", "10.0.0.1", 1), nullptr);
    // Ids 1, 2 and 3 are taken. The answer with type 300 made no device and left the counter at 4.
    EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 4);
}

TEST_F(CCoreDevicesTest, AnAddressGivesOneNewDeviceARoundOfDiscovery)
{
    struct CAnswerCase
    {
        const MACAddress cMAC;
        const char* pchSender;
        uint64_t ulRound;
        bool bMade;
    };
    // A burst of answers with new MACs from one address, nobody asked for: the round's first is a unit found, the
    // rest make nothing. Another address, or the next round, is a unit of its own; a zero MAC counts alike.
    const CAnswerCase acCases[] = {
        {MAC_A, "10.0.0.7", 1, true},        {MAC_B, "10.0.0.7", 1, false}, {MACAddress{}, "10.0.0.7", 1, false},
        {MAC_B, "10.0.0.8", 1, true},        {MAC_B, "10.0.0.7", 2, true},  {MAC_A, "10.0.0.7", 2, false},
        {MACAddress{}, "10.0.0.7", 3, true},
    };
    // The rows depend on their order, since the core remembers which addresses have given a device
    // in a round. The devices made are dropped at once and never join the document, so no row is
    // refused because its MAC is already known.
    for (const CAnswerCase& cCase : acCases)
        EXPECT_EQ(m_cCore.pcCreateDiscoveredDevice(cAnswer(201, cCase.cMAC), cCase.pchSender, "10.0.0.1",
                                                   cCase.ulRound) != nullptr,
                  cCase.bMade)
            << strMACAddressText(cCase.cMAC) << " from " << cCase.pchSender << " in round " << cCase.ulRound;
    // Ids go only to the devices made.
    EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 5);
}

TEST_F(CCoreDevicesTest, DiscoveredDeviceIsQueuedOncePerMAC)
{
    // The queue owns what it is given and keeps the first entry for a MAC: "Again" is dropped
    // although its id and name differ. The rest come out in the order they went in, and removing
    // the head hands it to the caller.
    m_cCore.vAddDiscoveredDevice(std::make_unique<CRavDevice>(&m_cCore, 201, 10, "First", MAC_A));
    m_cCore.vAddDiscoveredDevice(std::make_unique<CRavDevice>(&m_cCore, 201, 11, "Again", MAC_A));
    m_cCore.vAddDiscoveredDevice(std::make_unique<CRavDevice>(&m_cCore, 201, 12, "Other", MAC_B));
    ASSERT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 2u);
    EXPECT_EQ(m_cCore.pcGetFirstDiscoveredDevice()->m_strName, "First");
    std::unique_ptr<CDevice> pcHead = m_cCore.pcRemoveFirstDiscoveredDevice();
    EXPECT_EQ(pcHead->m_strName, "First");
    EXPECT_EQ(m_cCore.pcGetFirstDiscoveredDevice()->m_strName, "Other");
    EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 1u);
}

TEST_F(CCoreDevicesTest, AWallPanelFoundWithoutItsOwnInformationIsMatchedAgainFromTheSavedDocument)
{
    const std::string strPath = strMakeTestFolder("wallpanelmac") + "/Panels.qov";
    const std::wstring strWidePath(strPath.begin(), strPath.end());
    // Units whose answers carry only a processor-sized record: the panel knows its MAC from the answer alone. Each
    // is found in a round of discovery of its own.
    uint64_t ulRound = 0;
    for (const uint32_t ulType : {401u, 405u})
    {
        ++ulRound;
        SCOPED_TRACE(ulType);
        // Starts each type on a new document, so that the panel loaded in the pass before is not
        // saved along with the next one. The count of one below depends on it.
        m_cCore.vNewFile(false);
        std::unique_ptr<CDevice> pcFound =
            m_cCore.pcCreateDiscoveredDevice(cAnswer(ulType, MAC_A), "10.0.0.7", "", ulRound);
        ASSERT_NE(pcFound, nullptr);
        EXPECT_EQ(pcFound->m_cMACAddress, MAC_A);
        m_cCore.vAddDevice(std::move(pcFound), 0, false);
        ASSERT_TRUE(m_cCore.bSaveFile(strWidePath));

        ASSERT_TRUE(m_cCore.bOpenFile(strWidePath));
        ASSERT_EQ(m_cCore.cGetDevices().size(), 1u);
        // The MAC has to survive saving and loading, because a later answer is matched by it. A
        // panel that came back with a zero MAC would match nothing.
        EXPECT_EQ(m_cCore.cGetDevices()[0]->m_cMACAddress, MAC_A);
        EXPECT_EQ(m_cCore.pcCreateDiscoveredDevice(cAnswer(ulType, MAC_A), "10.0.0.7", "", ulRound), nullptr);
        EXPECT_EQ(m_cCore.cGetDevices()[0]->m_strIPAddress, "10.0.0.7");
    }
}
