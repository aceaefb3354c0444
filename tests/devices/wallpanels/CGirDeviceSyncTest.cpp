/*
 * Runs a Gir wall panel device of the application against a simulated unit on loopback and checks
 * that pages, name, lock word, firmware, picture and touches end up equal on both sides. The
 * fixture starts the simulated fleet first, then hands the panel device and a Rav processor to the
 * core and keeps plain pointers to them. A test typically prepares one side, goes online through
 * bSynchronised and pumps the main-thread queue until the device is idle and a condition holds.
 * Page contents are compared as slot-indexed records built by cRecords, so a page in the wrong
 * slot counts as a difference.
 */
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimGirUnit.h"
#include "devsim/CSimLoopbackBlock.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// Ties three things together: the targets built by cRavGain, the Rav device added in SetUp, and
// the bytes written by hand in the gain item test. A change here must be made in those
// hand-written bytes too, or the item names no device of the core.
const MACAddress RAV_MAC{0x00, 0x1B, 0x50, 0x00, 0x00, 0x21};

// The pages as the panel holds them: records without the trailing zero word.
CSimGirUnit::CPages cRecords(const CGirDevice& cDevice)
{
    CSimGirUnit::CPages cPages;
    // Null slots are skipped and nothing is written for them, so a gap stays a gap in the result.
    // Pages in slots 0 and 2 give records at 0 and 2, and comparing two results also compares
    // where the gaps are.
    for (uint32_t ulSlot = 0; ulSlot < CGirDevice::MAX_PAGES; ++ulSlot)
        if (cDevice.m_apcPages[ulSlot] != nullptr)
        {
            // The slot number goes into the record as well as choosing its place, so the record
            // has to be built again for the new slot when a page moves.
            cPages[ulSlot] = GirPageRecord::vecBuild(*cDevice.m_apcPages[ulSlot], ulSlot);
            // Cuts the last 4 bytes, the zero word that the built record carries and the panel
            // does not keep; without this no comparison with the unit's pages could match.
            cPages[ulSlot].resize(cPages[ulSlot].size() - 4);
        }
    return cPages;
}

CGainTarget cRavGain(int32_t lChannel)
{
    CGainTarget cGain;
    cGain.m_cMAC = RAV_MAC;
    // The same type code that pcCreateDevice is given to make the Rav processor; together with the
    // MAC address it names the target device.
    cGain.m_lTypeCode = 201;
    cGain.m_lChannel = lChannel;
    return cGain;
}

// One Gir panel of the document pointed at a simulated Gir unit, with a Rav processor beside it.
class CGirDeviceSyncTest : public testing::Test
{
protected:
    // The order matters: the fleet must be running before its unit 0 is given device information
    // and wrapped as a Gir unit, and the device needs both addresses before a test takes it
    // online. Gir type code 401 is used for the fleet and the created device alike, so the two
    // ends match.
    void SetUp() override
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, 1, 401, 11);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        m_pcFleet->cUnit(0).vSetDeviceInfo(CSimGirUnit::achDeviceInfo("Lobby", {0x02, 0, 0, 0, 0, 7}, 10203004));
        m_pcUnit = std::make_unique<CSimGirUnit>(m_pcFleet->cUnit(0));
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(401, 0, "", "");
        // The typed pointer is taken before the unique_ptr is moved into the core. Moving the
        // pointer leaves the object where it is, so m_pcDevice stays usable for as long as the
        // core keeps the device.
        m_pcDevice = dynamic_cast<CGirDevice*>(pcDevice.get());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
        std::unique_ptr<CDevice> pcRav = m_cCore.pcCreateDevice(201, 0, "", "");
        m_pcRav = dynamic_cast<CRavDevice*>(pcRav.get());
        m_pcRav->m_cMACAddress = RAV_MAC;
        m_cCore.vAddDevice(std::move(pcRav), 0, false);
    }

    void TearDown() override
    {
        // The device leaves the connection before the simulated units stop, so it is not still
        // talking to a unit that is going away.
        m_pcDevice->vGoOffline();
        m_pcFleet->vStop();
    }

    // Goes online in the mode and waits until the device is idle with fCondition true, going online again when
    // the connection gave up; false at the time-out.
    template <typename F> bool bSynchronised(uint32_t ulMode, F fCondition)
    {
        // Mode 0 is used by the tests that take the panel's pages, mode 1 by the one that sends
        // the document's pages. The same mode is used again when the loop below has to reconnect.
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
        const auto tDeadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < tDeadline)
        {
            // Work posted to the main thread runs only while this queue is pumped, so the wait is
            // made of 20 ms slices with a look at the device's state after each.
            m_cServices.cQueue().vRunFor(20ms);
            bool bIdle = false;
            bool bDropped = false;
            {
                // The lock covers only the sampling of the state. It is released before fCondition
                // runs, because conditions such as those calling cDevicePages take the same mutex
                // themselves.
                std::lock_guard cLock(m_pcDevice->m_cMutex);
                bIdle =
                    m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
                // Being offline is not enough to count as dropped: while a socket still exists the
                // connection attempt may be under way, and going online again would disturb it.
                bDropped = !m_pcDevice->m_bOnline && !m_pcDevice->m_pcSocket;
            }
            if (bDropped)
                m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
            else if (bIdle && fCondition())
                return true;
        }
        return false;
    }

    void vSpoilATenthBothWays()
    {
        // Both directions get the same four faults, so requests and answers suffer alike. They
        // stay in force until vClearFaults is called, which the firmware test does before it
        // installs a milder set.
        CSimUnit& cUnit = m_pcFleet->cUnit(0);
        for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
        {
            cUnit.vInjectFault({ESimFault::Drop, eDirection, 0, 4, 0, -1});
            cUnit.vInjectFault({ESimFault::Duplicate, eDirection, 0, 2, 0, -1});
            cUnit.vInjectFault({ESimFault::Delay, eDirection, 0, 2, 400, -1});
            cUnit.vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, 8});
        }
    }

    CSimGirUnit::CPages cDevicePages()
    {
        // Takes the device's mutex, so a caller must not already hold it. The result is built from
        // scratch and can be compared after the lock is gone.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return cRecords(*m_pcDevice);
    }

    // Declaration order is part of the design: members are destroyed in reverse, so the scripted
    // services outlive the core, and the Gir unit goes before the fleet whose unit it was built
    // on.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::unique_ptr<CSimGirUnit> m_pcUnit;
    // Neither pointer owns its device; the unique_ptr was moved into the core in SetUp.
    CGirDevice* m_pcDevice = nullptr;
    CRavDevice* m_pcRav = nullptr;
};
} // namespace

TEST_F(CGirDeviceSyncTest, ReadingThePanelTakesItsPagesInTheirSlotsThroughSpoiltDatagrams)
{
    // This second Gir device is never added to the core. It serves only to hold pages from which
    // cRecords builds the contents expected on the panel.
    std::unique_ptr<CDevice> pcSource = m_cCore.pcCreateDevice(401, 0, "", "");
    auto& cSource = dynamic_cast<CGirDevice&>(*pcSource);
    cSource.m_apcPages[0] = std::make_unique<CGirPresetRecallItemData>("Scenes");
    auto pcGain = std::make_unique<CGirGainChangeItemData>("Level");
    pcGain->m_vGains = {cRavGain(3)};
    cSource.m_apcPages[2] = std::move(pcGain);
    const CSimGirUnit::CPages cPanel = cRecords(cSource);
    m_pcUnit->vSetPages(cPanel);
    // Occupies the slot that is a gap on the panel. The condition can hold only if reading clears
    // this page as well as filling slots 0 and 2.
    m_pcDevice->m_apcPages[1] = std::make_unique<CGirPresetRecallItemData>("Gone");
    vSpoilATenthBothWays();
    ASSERT_TRUE(bSynchronised(0, [&] { return cDevicePages() == cPanel; }));
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    // Name and firmware version come from the device information that SetUp gave the simulated
    // unit, so they show that it was read along with the pages.
    EXPECT_EQ(m_pcDevice->m_strName.strGetString(), "Lobby");
    EXPECT_EQ(m_pcDevice->ulGetFirmwareVersion(), 10203004u);
}

// A panel's pages keep its slots, gaps included: an add fills the gap, a delete takes exactly the selected page and
// moves the later ones down a slot, and the panel ends with the application's pages and no other change.
TEST_F(CGirDeviceSyncTest, AddingAndDeletingOnAPanelWithAGapChangeNoOtherPage)
{
    std::unique_ptr<CDevice> pcSource = m_cCore.pcCreateDevice(401, 0, "", "");
    auto& cSource = dynamic_cast<CGirDevice&>(*pcSource);
    auto pcScenes = std::make_unique<CGirPresetRecallItemData>("Scenes");
    pcScenes->m_vPresets.resize(2);
    cSource.m_apcPages[0] = std::move(pcScenes);
    auto pcGain = std::make_unique<CGirGainChangeItemData>("Level");
    pcGain->m_vGains = {cRavGain(3)};
    cSource.m_apcPages[2] = std::move(pcGain);
    auto pcMutes = std::make_unique<CGirRoutingChangeItemData>("Mutes");
    pcMutes->m_vMutes.resize(1);
    cSource.m_apcPages[3] = std::move(pcMutes);
    m_pcUnit->vSetPages(cRecords(cSource));
    // Brings both sides to the same start, Scenes, gap, Level, Mutes in slots 0 to 3, so that what
    // differs later comes from the edits below.
    ASSERT_TRUE(bSynchronised(0, [&] { return cDevicePages() == cRecords(cSource); }));

    // The new page lands in the gap at slot 1, giving Scenes, Routing Change, Level, Mutes. It is
    // called without the mutex, unlike vSetParameter in the helper below.
    m_pcDevice->vAddPage(5);
    const auto fnCommand = [this](int32_t lCode, int32_t lValue)
    {
        CControlMessage cMessage(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), -1, 0, lCode, 0, 0));
        cMessage.m_lValue = lValue;
        // vSetParameter is called with the device's lock held, here and in the drag test.
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vSetParameter(cMessage, true, false);
    };
    // Code 9 with value 2 selects Level and code 6 then deletes the selected page, so the two
    // commands must stay in this order. Mutes moves from slot 3 to slot 2.
    fnCommand(9, 2);
    fnCommand(6, 0);

    cSource.m_apcPages[1] = std::make_unique<CGirRoutingChangeItemData>("Routing Change");
    // The move destroys the old Level page and leaves slot 3 null, so cRecords writes nothing for
    // it. The expected panel therefore ends at slot 2, and a leftover copy of Mutes in slot 3
    // would fail the comparison.
    cSource.m_apcPages[2] = std::move(cSource.m_apcPages[3]);
    const CSimGirUnit::CPages cExpected = cRecords(cSource);
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->cPages() == cExpected; }));
    EXPECT_EQ(cDevicePages(), cExpected);
    // The selection keeps its slot number when its page is deleted, and so now rests on Mutes,
    // which moved into that slot.
    EXPECT_EQ(m_pcDevice->m_lSelectedPage, 2);
}

// A page dragged into a gap of the panel's pages moves on the panel too: its old slot is emptied there.
TEST_F(CGirDeviceSyncTest, APageMovedIntoAGapLeavesNoCopyBehindOnThePanel)
{
    std::unique_ptr<CDevice> pcSource = m_cCore.pcCreateDevice(401, 0, "", "");
    auto& cSource = dynamic_cast<CGirDevice&>(*pcSource);
    cSource.m_apcPages[0] = std::make_unique<CGirPresetRecallItemData>("Scenes");
    cSource.m_apcPages[2] = std::make_unique<CGirRoutingChangeItemData>("Mutes");
    m_pcUnit->vSetPages(cRecords(cSource));
    ASSERT_TRUE(bSynchronised(0, [&] { return cDevicePages() == cRecords(cSource); }));

    // Code 49 carries the destination slot in its value and moves the selected page there: page 0
    // goes to slot 1, while Mutes in slot 2 stays.
    CControlMessage cDrag(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), -1, 0, 49, 0, 0));
    cDrag.m_lValue = 1;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        // The selection is set under the same lock as the command that uses it, so nothing can
        // change it in between.
        m_pcDevice->m_lSelectedPage = 0;
        m_pcDevice->vSetParameter(cDrag, true, false);
    }
    // Leaves slot 0 null in the source, so the expected panel has no record there; that is how a
    // copy left behind in the old slot is detected.
    cSource.m_apcPages[1] = std::move(cSource.m_apcPages[0]);
    const CSimGirUnit::CPages cExpected = cRecords(cSource);
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->cPages() == cExpected; }));
    EXPECT_EQ(cDevicePages(), cExpected);
}

TEST_F(CGirDeviceSyncTest, SendingTheDocumentLeavesThePanelWithItsPagesOnly)
{
    CSimGirUnit::CPages cPanel;
    // Fills slots 0 to 4, while the document below has pages in slots 0 and 1 only. Sending must
    // therefore overwrite two pages and remove three.
    for (uint32_t ulSlot = 0; ulSlot < 5; ++ulSlot)
    {
        CGirRoutingChangeItemData cOld("Old");
        cPanel[ulSlot] = GirPageRecord::vecBuild(cOld, ulSlot);
        cPanel[ulSlot].resize(cPanel[ulSlot].size() - 4);
    }
    m_pcUnit->vSetPages(cPanel);
    auto pcSource = std::make_unique<CGirSourceSelectItemData>("Source");
    pcSource->m_vOutputs = {cRavGain(8)};
    pcSource->m_vStates = {{"Mic", {cRavGain(8)}}};
    m_pcDevice->m_apcPages[0] = std::move(pcSource);
    m_pcDevice->m_apcPages[1] = std::make_unique<CGirGainChangeItemData>("Level");
    m_pcDevice->m_strName = "Foyer";
    vSpoilATenthBothWays();
    ASSERT_TRUE(bSynchronised(1, [&] { return m_pcUnit->cPages() == cDevicePages(); }));
    // The name is read as a zero-terminated string starting 8 bytes into the payload. The unit
    // began as Lobby, so finding Foyer shows that the document's data travelled to the panel and
    // not the other way.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_pcFleet->cUnit(0).achDeviceInfoPayload().data() + 8)),
              "Foyer");
}

TEST_F(CGirDeviceSyncTest, AnItemFromThePanelChangesTheRavGainItNames)
{
    ASSERT_TRUE(bSynchronised(0, [] { return true; }));
    // The panel's gain change: its type, the count at 80, 26-byte targets from 84, then the gain and a word.
    CByteBuilder cItem;
    // Two 4-byte words and 72 zero bytes make 80, which puts the count at its offset. Two targets
    // of 6 + 5 * 4 = 26 bytes follow from 84 to 136, then the gain at 136 and the last word at
    // 140, 144 bytes in all.
    cItem.cAddInt32(0).cAddInt32(2).cAddRepeated(72, 0).cAddInt32(2);
    for (const uint32_t ulChannel : {5u, 6u})
        cItem.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 0x21})
            .cAddInt32(201)
            .cAddInt32(0)
            .cAddInt32(ulChannel)
            .cAddInt32(0)
            .cAddInt32(0);
    // The cast keeps the two's complement bits, 4294966646 for -650, which the receiver reads back
    // as a signed gain.
    cItem.cAddInt32(static_cast<uint32_t>(-650)).cAddInt32(0);
    ASSERT_TRUE(m_pcFleet->cUnit(0).bSendWallPanelItem(cItem.vecGetBytes()));
    const auto fnGain = [this](int32_t lChannel)
    {
        std::lock_guard cLock(m_pcRav->m_cMutex);
        CControlMessage cQuery(
            CControlBinding(static_cast<int32_t>(m_pcRav->m_ulDeviceID), lChannel, CRavDevice::OBJECT_GAIN, 0, 0, 0));
        return m_pcRav->cGetParameter(cQuery).m_lValue2;
    };
    // Waits on channel 5 only. Channel 6 is named by the same item, so it is checked straight
    // afterwards without a second wait.
    ASSERT_TRUE(m_cServices.cQueue().bRunUntil([&] { return fnGain(5) == -650; }));
    EXPECT_EQ(fnGain(6), -650);
}

TEST_F(CGirDeviceSyncTest, LockCodeFirmwareAndPictureReachThePanelThroughSpoiltDatagrams)
{
    ASSERT_TRUE(bSynchronised(0, [] { return true; }));
    vSpoilATenthBothWays();
    m_pcDevice->vLockDevice(4321);
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->ulLockWord() == 4321; }));
    m_pcDevice->vUnlockDevice();
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->ulLockWord() == 0; }));

    // Firmware and picture: each answer asks for the next block, so an answer delayed past its resend, or doubled,
    // would skip one.
    m_pcFleet->cUnit(0).vClearFaults();
    for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
    {
        m_pcFleet->cUnit(0).vInjectFault({ESimFault::Drop, eDirection, 0, 4, 0, -1});
        m_pcFleet->cUnit(0).vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, 8});
    }
    // Three full blocks of 512 bytes and a last one of 100, 1636 bytes in total. The comparison
    // with the stored firmware includes the length, so the short last block must arrive without
    // padding.
    std::vector<uint8_t> achImage(3 * 512 + 100);
    for (size_t i = 0; i < achImage.size(); ++i)
        achImage[i] = static_cast<uint8_t>(i * 7);
    const std::string strPath = std::string(std::getenv("TMPDIR")) + "/Gir1-test.bin";
    // The stream is a temporary, closed at the end of this statement, so the whole image is on
    // disk before the upgrade opens the file.
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    ASSERT_TRUE(m_pcDevice->vStartFirmwareUpgrade(strUtf8ToWide(strPath)));
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->cFirmware().bRebooted(); }));
    EXPECT_EQ(m_pcUnit->cFirmware().achFirmware(), achImage);

    // Registers the picture with the scripted graphics under the path that CXPImage is given
    // further down; no real file is involved.
    auto pcPicture = m_cServices.cGraphics().pcAddImageFile("/pictures/logo.bmp", 128, 128);
    std::vector<uint32_t> aulExpected(128 * 128);
    for (uint32_t i = 0; i < aulExpected.size(); ++i)
    {
        // The product wraps at 32 bits and the shift leaves 24 bits of colour under a fixed top
        // byte: pixel 1 becomes 0xFF9E3779. Neighbouring pixels differ widely, so a missing or
        // misplaced block shows. Index 130 lies at column 2, row 1.
        aulExpected[i] = 0xFF000000u | (i * 2654435761u >> 8);
        pcPicture->vSetPixel(i % 128, i / 128, aulExpected[i]);
    }
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        // The image and the block counter must be in place before block 0 is sent, since the
        // answers to it drive the sending of the later blocks.
        m_pcDevice->m_cPageBitmap = CXPImage(std::wstring(L"/pictures/logo.bmp"));
        m_pcDevice->m_ulBitmapBlock = 0;
        m_pcDevice->vSendBitmapBlock(0);
    }
    ASSERT_TRUE(bSynchronised(0, [&] { return m_pcUnit->aulPicture() == aulExpected; }));
}

TEST_F(CGirDeviceSyncTest, AFirmwareErrorStopsTheUploadBeforeTheReboot)
{
    ASSERT_TRUE(bSynchronised(0, [] { return true; }));
    m_pcUnit->cFirmware().vSetPlan({0, 1, 5, -1});
    const std::string strPath = std::string(std::getenv("TMPDIR")) + "/Gir1-error.bin";
    std::ofstream(strPath, std::ios::binary) << std::string(4 * 512, 'f');
    ASSERT_TRUE(m_pcDevice->vStartFirmwareUpgrade(strUtf8ToWide(strPath)));
    // Waits for the upload to end by itself; the condition does not say whether it succeeded,
    // which the two checks below settle.
    ASSERT_TRUE(bSynchronised(0, [&] { return !m_pcDevice->m_bFirmwareUpgradeActive; }));
    // Two of the four blocks written to the file, 1024 of 2048 bytes, had been stored when the
    // error ended the upload.
    EXPECT_EQ(m_pcUnit->cFirmware().achFirmware().size(), 2u * 512);
    EXPECT_FALSE(m_pcUnit->cFirmware().bRebooted());
}

// A touch of each kind on the panel, naming one processor of every family: each takes it into its copy as its
// unit did; the Hul family, whose units take no wall-panel items, takes it too and sends it on.
TEST_F(CGirDeviceSyncTest, EachKindOfTouchReachesTheProcessorItNamesInEveryFamily)
{
    // Creates a processor with its own MAC address, differing from the Rav's only in the last
    // byte, and sets it before the core gets the device. The reference stays valid after the move
    // because only the pointer changes hands.
    auto fnAdd = [this](uint32_t ulType, uint8_t ucLast) -> CDevice&
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        CDevice& cDevice = *pcDevice;
        cDevice.m_cMACAddress = {0x00, 0x1B, 0x50, 0x00, 0x00, ucLast};
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return cDevice;
    };
    // Casting to a reference throws if the type code yields another class, so a wrong code ends
    // the test here and not in a later check.
    auto& cTarsk = dynamic_cast<CTarskDevice&>(fnAdd(502, 0x22));
    auto& cMok = dynamic_cast<CMokDevice&>(fnAdd(301, 0x23));
    auto& cJux = dynamic_cast<CJuxDevice&>(fnAdd(501, 0x24));
    auto& cWux = dynamic_cast<CWuxDevice&>(fnAdd(319, 0x25));
    auto& cHul = dynamic_cast<CHulDevice&>(fnAdd(226, 0x26));
    // Each holds preset index 4, which the recall names.
    m_pcRav->m_abPresetStored[4] = 1;
    cTarsk.m_abPresetValid[4] = 1;
    cMok.m_abPresetValid[4] = 1;
    cJux.m_bPresetPresent[4] = 1;
    cWux.m_abPresetPresent[4] = 1;
    cHul.m_abPresetStored[4] = 1;
    struct CFamily
    {
        const char* pchName;
        CDevice* pcDevice;
        // An output channel, which the source selection routes.
        uint32_t ulOutput;
        // Brings the families' differing ways of storing the current preset to one zero-based
        // index, so that a single comparison with 4 serves them all.
        std::function<uint32_t()> fnCurrentPreset;
    };
    // The Rav must stay first: the wait in the touch loop looks at cFamilies.front() while holding
    // the Rav's mutex.
    const std::vector<CFamily> cFamilies = {
        {"Rav", m_pcRav, 5, [this] { return m_pcRav->ulGetCurrentPreset(); }},
        {"Tarsk", &cTarsk, 1, [&cTarsk] { return cTarsk.ulGetCurrentPreset(); }},
        {"Mok", &cMok, 5, [&cMok] { return cMok.ulGetCurrentPreset(); }},
        {"Jux", &cJux, 9, [&cJux] { return cJux.ulGetCurrentPreset(); }},
        {"Wux", &cWux, 9,
         [&cWux] { return CDevice::ulPresetFromCurrentByte(cWux.m_cDeviceInfo.ucCurrentPreset, 100); }},
        // The Hul's byte holds the slot itself.
        {"Hul", &cHul, 3,
         [&cHul]
         { return static_cast<uint32_t>(cHul.m_cDeviceInfo.ucCurrentPreset & HulDeviceInfo::CURRENT_PRESET_NUMBER); }},
    };
    auto fnMAC = [](const CDevice& cDevice)
    { return ByteVector(cDevice.m_cMACAddress.begin(), cDevice.m_cMACAddress.end()); };
    auto fnValue = [](CDevice& cDevice, int32_t lParameter)
    {
        // Asks about channel 1, the one named by the gain and mute targets below. Parameter 0, the
        // gain, is answered in m_lValue2 and parameter 1, the mute, in m_lValue. The caller holds
        // the device's mutex.
        const CControlMessage cAnswer = cDevice.cGetParameter(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 1, 0, lParameter, 0, 0)));
        return lParameter == 0 ? cAnswer.m_lValue2 : cAnswer.m_lValue;
    };
    auto fnStored = [](CDevice& cDevice)
    {
        // Takes the device's whole serialised state as bytes. The source selection is judged by
        // whether these bytes change, which avoids knowing how each family stores its routing.
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    };

    std::vector<ByteVector> cPresets;
    std::vector<ByteVector> cChannels;
    std::vector<ByteVector> cMutes;
    std::vector<ByteVector> cOutputs;
    std::vector<ByteVector> cOnStates;
    for (const CFamily& cFamily : cFamilies)
    {
        const ByteVector vecMAC = fnMAC(*cFamily.pcDevice);
        cPresets.push_back(CByteBuilder().cAddBytes(vecMAC).cAddInt32(4));
        cChannels.push_back(WallPanelItemBytes::vecTarget(vecMAC, 0, 1, 0, 0));
        // Differs from the gain target above only in the last argument, the mute state, which the
        // routing change check expects to read back as 1.
        cMutes.push_back(WallPanelItemBytes::vecTarget(vecMAC, 0, 1, 0, 1));
        cOutputs.push_back(WallPanelItemBytes::vecTarget(vecMAC, 0, cFamily.ulOutput, 0));
        // Input 3 of the output, in the local and the network matrix: a source no family routes there at first.
        for (const uint32_t ulKind : {1u, 12u})
            cOnStates.push_back(WallPanelItemBytes::vecTarget(vecMAC, ulKind, cFamily.ulOutput, 3));
    }
    // Pairs the bytes of one touch with the test for its effect. Only the source selection uses
    // vecBefore; the others look for a definite value.
    struct CTouch
    {
        const char* pchName;
        ByteVector vecItem;
        // What an acting family's copy shows once the touch has reached it.
        std::function<bool(const CFamily&, const ByteVector& vecBefore)> fnTaken;
    };
    const std::vector<CTouch> cTouches = {
        {"preset recall", WallPanelItemBytes::vecList(1, cPresets),
         [](const CFamily& cFamily, const ByteVector&) { return cFamily.fnCurrentPreset() == 4; }},
        {"gain change", WallPanelItemBytes::vecGainItem(-650, cChannels),
         [&](const CFamily& cFamily, const ByteVector&) { return fnValue(*cFamily.pcDevice, 0) == -650; }},
        {"routing change", WallPanelItemBytes::vecList(3, cMutes),
         [&](const CFamily& cFamily, const ByteVector&) { return fnValue(*cFamily.pcDevice, 1) == 1; }},
        {"source select", WallPanelItemBytes::vecSourceItem(cOutputs, cOnStates),
         [&](const CFamily& cFamily, const ByteVector& vecBefore) { return fnStored(*cFamily.pcDevice) != vecBefore; }},
    };

    ASSERT_TRUE(bSynchronised(0, [] { return true; }));
    // What the devices print while they take the touches; failures print outside it.
    std::string strPrinted;
    for (const CTouch& cTouch : cTouches)
    {
        SCOPED_TRACE(cTouch.pchName);
        // The snapshots are taken anew for each touch. Earlier touches have already altered the
        // stored state, so an older snapshot would make the source selection look taken before it
        // was sent.
        std::vector<ByteVector> cBefore;
        for (const CFamily& cFamily : cFamilies)
        {
            std::lock_guard cLock(cFamily.pcDevice->m_cMutex);
            cBefore.push_back(fnStored(*cFamily.pcDevice));
        }
        // Only one capture of standard output can be active at a time, so it must be closed in
        // every pass. That is why the outcome is kept in bTaken and asserted only after the
        // captured text has been fetched.
        testing::internal::CaptureStdout();
        // The core hands the item to every processor in one go on the main thread.
        const auto fnRavTook = [&]
        {
            std::lock_guard cLock(m_pcRav->m_cMutex);
            return cTouch.fnTaken(cFamilies.front(), cBefore.front());
        };
        // If the unit cannot send the item, the second operand is not evaluated and no time is
        // spent waiting for an effect.
        const bool bTaken =
            m_pcFleet->cUnit(0).bSendWallPanelItem(cTouch.vecItem) && m_cServices.cQueue().bRunUntil(fnRavTook);
        strPrinted += testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bTaken);
        for (size_t ulFamily = 0; ulFamily < cFamilies.size(); ++ulFamily)
        {
            const CFamily& cFamily = cFamilies[ulFamily];
            std::lock_guard cLock(cFamily.pcDevice->m_cMutex);
            EXPECT_TRUE(cTouch.fnTaken(cFamily, cBefore[ulFamily])) << cFamily.pchName;
        }
    }
    // The expected lines follow from the touches: preset index 4 is printed as 5, and the source
    // selection on the Rav's output 5 mutes input 1 and opens input 3, the input named in
    // cOnStates.
    const std::string strRav = "DeviceID = " + std::to_string(m_pcRav->m_ulDeviceID);
    for (const std::string& strLine :
         {std::string("RECALL_PRESET 5\n"), "GIR_GAIN_CHANGE_ITEM " + strRav + ", gain = -650\n",
          "GIR_ROUTING_CHANGE_ITEM " + strRav + ", mute = 1\n",
          "GIR_SOURCE_SELECT_ITEM routing change " + strRav + ", op=5, ip=1, matrix mute = 1\n",
          "GIR_SOURCE_SELECT_ITEM routing change " + strRav + ", op=5, ip=3, matrix mute = 0\n"})
        EXPECT_THAT(strPrinted, testing::HasSubstr(strLine));
}
