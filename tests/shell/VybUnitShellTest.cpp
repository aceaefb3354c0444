/*
 * Runs the program against a simulated Vyb panel on the network and checks discovery, the PIN, the
 * firmware offer, and the editing of panes and timed presets. The fixtures fill the simulated unit
 * before it starts; a test then goes online, waits until the device object has loaded, and works
 * the sidebar and editor with mouse and keys. An edit runs from the editor to the device object
 * and by its message queue to the unit, so the tests wait for an empty queue before comparing the
 * two. Device state is read under the device's mutex, which is released between polls so that
 * events can be processed. The read-back tests wipe the device object and reconnect, leaving the
 * unit as the only source of the data.
 */
#include "shell/AppDelegate.h"

#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CScrollableListControl.h"
#include "controls/CTextControl.h"
#include "controls/CVybTimedPresetListControl.h"
#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/NumericHelpers.h"
#include "devices/rav/CRavDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devsim/CSimVybUnit.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "panels/CSidebarView.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "platform/qt/CQtColourPanel.h"
#include "platform/qt/CQtFolderServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLabel>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace
{
using ByteVector = std::vector<uint8_t>;

// A Vyb panel on the network with two panes, a user and a timed preset.
class VybUnitShellTest : public CUnitShellFixture
{
protected:
    explicit VybUnitShellTest(uint32_t ulType = 405) : CUnitShellFixture(ulType) {}

    // The unit gets all its contents before bStart, so whatever discovers it finds the complete
    // panel.
    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        m_cFleet.cUnit(0).vSetDeviceInfo(CSimVybUnit::achDeviceInfo("Atrium Vyb", {0x02, 0, 0, 0, 0, 5}, 10203004));
        // The pages' order comes from this table, not from the slots. The top byte of each entry
        // matches a slot filled below: 5 comes first, so "Level" is pane 0 although it lies in
        // slot 5, and "Lights" from slot 1 is pane 1.
        CSimVybUnit::CPageTable cPageTable{0x05000102, 0x01000105};
        CSimVybUnit::CPanes cPanes;
        // The slot is given twice, as the index and inside the record, and the two must agree.
        cPanes[5] = VybPaneRecord::vecBuild(CVybGainChangeItemData("Level"), 5);
        cPanes[1] = VybPaneRecord::vecBuild(CVybIPCommandItemData("Lights"), 1);
        m_cUnit.vSetPanes(cPageTable, cPanes);
        ByteVector vecUsers{1, 0, 0, 0, 'A', 'n', 'n'};
        m_cUnit.vSetUsers(vecUsers);
        CVybTimedPresetRecallItemData cTimed;
        cTimed.m_strName = "Opening";
        cTimed.m_ucScheduleFlags = 1;
        CSimVybUnit::CTimedPresets cTimedPresets;
        // Index 1 is the second timed preset. The others stay without a record, and vecUnitRecords
        // counts those as blank.
        cTimedPresets[1] = VybPaneRecord::vecBuildTimedPreset(cTimed, 1);
        m_cUnit.vSetTimedPresets(cTimedPresets);
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    }

    // Searches the core's devices anew on each call and returns null until the Vyb has been
    // discovered.
    CVybDevice* pcVyb()
    {
        for (const std::unique_ptr<CDevice>& pcDevice : cCore().cGetDevices())
            if (auto* pcFound = dynamic_cast<CVybDevice*>(pcDevice.get()))
                return pcFound;
        return nullptr;
    }

    // Waits for the Vyb to be found and, read under its mutex, to be as fnReady wants it.
    bool bWaitForVyb(const std::function<bool(CVybDevice&)>& fnReady)
    {
        return bProcessEventsUntil(
            [&]
            {
                CVybDevice* pcDevice = pcVyb();
                if (pcDevice == nullptr)
                    return false;
                // The lock lasts for one check only, so the device can go on with its messages
                // between polls. fnReady runs with the mutex held and reads the fields directly.
                std::lock_guard cLock(pcDevice->m_cMutex);
                return fnReady(*pcDevice);
            });
    }

    CSimVybUnit m_cUnit{m_cFleet.cUnit(0)};
};

// The same on a panel that also takes the Vek panes.
class VybVekUnitShellTest : public VybUnitShellTest
{
protected:
    // The type number is the only difference from the base fixture; the unit's contents are the
    // same.
    VybVekUnitShellTest() : VybUnitShellTest(406) {}

    // Offline processors of two other families join the document, to offer targets.
    void vAddProcessors()
    {
        // The last MAC bytes, 0x21 and 0x22, are how the pane test later recognises that a target
        // names one of these processors.
        for (const auto& [ulType, ucLast] : {std::pair{201u, uint8_t{0x21}}, std::pair{502u, uint8_t{0x22}}})
        {
            std::unique_ptr<CDevice> pcProcessor = cCore().pcCreateDevice(ulType, 0, "", "");
            pcProcessor->m_cMACAddress = {0x00, 0x1B, 0x50, 0, 0, ucLast};
            if (auto* pcRav = dynamic_cast<CRavDevice*>(pcProcessor.get()))
                pcRav->m_abPresetStored[2] = 1;
            cCore().vAddDevice(std::move(pcProcessor), 0, false);
        }
    }

    // True when the device is online with no message awaiting its answer and none queued, so
    // earlier edits have gone out. The caller holds the device's mutex, as bWaitForVyb arranges.
    bool bIdle(CVybDevice& cVyb)
    {
        return cVyb.m_bOnline && !cVyb.m_pcOutstandingMessage && cVyb.m_cMessageQueue.empty();
    }
    CScrollableListControl& cList(int32_t lCode)
    {
        // The editor must be open, and the code must belong to a list: a cast to a reference
        // throws for a control of another type.
        return dynamic_cast<CScrollableListControl&>(*pcVyb()->pcGetEditor()->pcGetControl(lCode));
    }
    // Clicks the row once the list shows it.
    void vClickRow(QWidget& cView, int32_t lCode, uint32_t ulRow)
    {
        CScrollableListControl& cRows = cList(lCode);
        // Rows count from 0, so row 2 needs at least three. The row's rectangle is read only after
        // this wait, since opening a tree row adds others.
        ASSERT_TRUE(bProcessEventsUntil([&] { return cRows.bIsVisible() && cRows.ulGetRowCount() > ulRow; }))
            << "list " << lCode << " row " << ulRow;
        vClick(cView, cMiddle(cRows.cGetRowRect(ulRow)));
    }
    // Clicks the control of the code once one shows; true once the list of lListed holds ulRows rows.
    bool bClickUntilRows(QWidget& cView, int32_t lCode, int32_t lListed, uint32_t ulRows)
    {
        CBaseControl* pcShown = nullptr;
        // Looks through all the editor's controls for a visible one with the code; if several
        // match in a pass, the last is taken. Going by the code alone could give one that is
        // hidden and can't be clicked.
        const auto fnShown = [&]
        {
            for (CBaseControl* pcControl : pcVyb()->pcGetEditor()->cGetControls())
                if (pcControl->m_cBinding.m_lParameter == lCode && pcControl->bIsVisible())
                    pcShown = pcControl;
            return pcShown != nullptr;
        };
        if (!bProcessEventsUntil(fnShown))
            return false;
        vClick(cView, cMiddle(pcShown->m_cRect));
        // The count must match exactly: with 1 expected, a click that added nothing and one that
        // added two entries both fail.
        return bProcessEventsUntil([&] { return cList(lListed).ulGetRowCount() == ulRows; });
    }
    // Adds a pane of the menu's entry with the pane "+"; true once it is the selected pane, of the kind.
    bool bAddPane(QWidget& cView, const QString& strEntry, uint32_t ulKind)
    {
        uint32_t ulPanes = 0;
        {
            // The number of pages is noted before the click, under a lock that ends with this
            // block; the wait below locks the mutex again for itself.
            std::lock_guard cLock(pcVyb()->m_cMutex);
            ulPanes = pcVyb()->ulGetNumPages();
        }
        bool bAdded = false;
        // The click that opens the menu and the wait for the new pane both run inside the action
        // handed over, with strEntry as the choice to make. bAdded is filled in there and read
        // once the call returns.
        cPickPopupEntry(
            [&]
            {
                vClick(cView, cMiddle(pcVyb()->pcGetEditor()->m_pcAddPaneButton->m_cRect));
                bAdded = bWaitForVyb(
                    [&](CVybDevice& cFound)
                    {
                        // The new pane must also be the selected one, because the steps that
                        // follow in a test edit the selected pane. No selection gives null, which
                        // counts as not yet added.
                        const CVybItemData* pcPane = cFound.pcGetSelectedPane();
                        return cFound.ulGetNumPages() == ulPanes + 1 && pcPane != nullptr &&
                               pcPane->ulGetItemType() == ulKind;
                    });
            },
            strEntry);
        return bAdded;
    }
    // Every pane record by slot, the page table and every timed preset record, as the device holds them.
    std::vector<ByteVector> vecRecords(CVybDevice& cVyb)
    {
        std::vector<ByteVector> vecAll;
        for (uint32_t ulSlot = 0; ulSlot < CSimVybUnit::NUM_SLOTS; ++ulSlot)
            vecAll.push_back(cVyb.m_apcPanes[ulSlot] != nullptr
                                 ? VybPaneRecord::vecBuild(*cVyb.m_apcPanes[ulSlot], ulSlot)
                                 : ByteVector{});
        // The table is compared as raw memory; both sides hold it in the same process, so byte
        // order plays no part.
        const auto* pchTable = reinterpret_cast<const uint8_t*>(cVyb.m_aulPageTable.data());
        vecAll.emplace_back(pchTable, pchTable + sizeof(cVyb.m_aulPageTable));
        for (uint32_t ulIndex = 0; ulIndex < CVybDevice::NUM_TIMED_PRESETS; ++ulIndex)
            vecAll.push_back(VybPaneRecord::vecBuildTimedPreset(cVyb.m_acTimedPresets[ulIndex], ulIndex));
        return vecAll;
    }
    // A timed preset as a new device holds it.
    static CVybTimedPresetRecallItemData cBlankTimedPreset(uint32_t ulIndex)
    {
        CVybTimedPresetRecallItemData cBlank;
        // Names count from 1 while indexes count from 0: index 3 is "Timed Preset 4".
        cBlank.m_strName = "Timed Preset " + std::to_string(ulIndex + 1);
        return cBlank;
    }
    // The same as the panel stores them; a timed preset it holds no record of is a blank one.
    std::vector<ByteVector> vecUnitRecords()
    {
        const CSimVybUnit::CPanes cPanes = m_cUnit.cPanes();
        std::vector<ByteVector> vecAll(cPanes.begin(), cPanes.end());
        const CSimVybUnit::CPageTable cTable = m_cUnit.cPageTable();
        const auto* pchTable = reinterpret_cast<const uint8_t*>(cTable.data());
        vecAll.emplace_back(pchTable, pchTable + sizeof(cTable));
        const CSimVybUnit::CTimedPresets cTimed = m_cUnit.cTimedPresets();
        // The device holds a named blank where the unit holds nothing, so a blank record is built
        // for comparison; an empty vector here would never equal it.
        for (uint32_t ulIndex = 0; ulIndex < CSimVybUnit::NUM_TIMED_PRESETS; ++ulIndex)
            vecAll.push_back(cTimed[ulIndex].empty()
                                 ? VybPaneRecord::vecBuildTimedPreset(cBlankTimedPreset(ulIndex), ulIndex)
                                 : cTimed[ulIndex]);
        return vecAll;
    }
};
} // namespace

TEST_F(VybUnitShellTest, AVybFoundOnlineShowsInTheSidebarWithThePanelsPanesUsersAndTimedPresets)
{
    cCore().vGoOnline(true);
    // Waits for one item from each part of the load: name, panes, users and timed presets. They
    // arrive by separate messages, so one alone wouldn't show that the rest are there.
    ASSERT_TRUE(bWaitForVyb(
        [](CVybDevice& cFound)
        {
            return cFound.m_strName == "Atrium Vyb" && cFound.pcGetPane(1) != nullptr &&
                   cFound.pcGetPane(0) != nullptr && cFound.ulGetNumUsers() == 1 &&
                   cFound.m_acTimedPresets[1].m_strName == "Opening";
        }));
    CVybDevice& cDevice = *pcVyb();
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        EXPECT_EQ(cDevice.pcGetPane(0)->m_strName, "Level");
        EXPECT_EQ(cDevice.pcGetPane(1)->m_strName, "Lights");
        EXPECT_EQ(cDevice.m_acUsers[0]->m_strName, "Ann");
    }
    // A rectangle with some height shows that the sidebar has a row for the device.
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
    EXPECT_GT(cRow.bottom, cRow.top);
    // The first wait doesn't ask whether the device is online, so that gets a wait of its own.
    EXPECT_TRUE(bProcessEventsUntil([&] { return cDevice.m_bOnline.load(); }));
}

TEST_F(VybUnitShellTest, DoubleClickingALockedVybInTheSidebarAsksItsPinAndShiftShowsTheClockCalibration)
{
    // The PIN is written low byte first: 2468 is 0x09A4, so the bytes are 0xA4, 0x09, 0, 0. It
    // must be there before going online, when the device info is read.
    m_cFleet.cUnit(0).vPatchDeviceInfo(76, {2468 & 0xFF, 2468 >> 8, 0, 0});
    cCore().vGoOnline(true);
    ASSERT_TRUE(bWaitForVyb([](CVybDevice& cFound) { return cFound.m_bOnline.load() && cFound.bIsLocked(); }));
    CVybDevice& cDevice = *pcVyb();
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
    const QPoint cPoint(50, (cRow.top + cRow.bottom) / 2);

    QString strPrompt;
    QString strRefusal;
    // Collects the text of every label before typing, because the dialog is gone once the PIN is
    // entered.
    const auto fnReadPrompt = [&strPrompt](QWidget* pcDialog)
    {
        for (const QLabel* pcLabel : pcDialog->findChildren<QLabel*>())
            strPrompt += pcLabel->text();
        fnTypePin("1111")(pcDialog);
    };
    // The handlers are set up before the double click that raises the dialogs, in the order they
    // appear: first the PIN prompt, then the refusal.
    vWhenModalsShown({fnReadPrompt, fnEndMessageBox("OK", nullptr, &strRefusal)});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(strPrompt.contains("Enter PIN to open control panel"));
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");
    // Wrong attempts are recorded by MAC address, so it is copied out under the lock for the
    // lookups below.
    MACAddress cMAC{};
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cMAC = cDevice.m_cMACAddress;
    }
    // A MAC without a record counts as 0, so the check after the right PIN holds whether the
    // record is reset or removed.
    const auto fnWrongCount = [this, cMAC]
    {
        for (const CPinAttemptRegister::CAttemptRecord& cRecord : cCore().cGetPinAttemptRegister().cGetEntries())
            if (cRecord.cMAC == cMAC)
                return cRecord.lWrongCount;
        return 0;
    };
    EXPECT_EQ(fnWrongCount(), 1);

    // The right PIN, Shift held: the count is cleared and the clock calibration shown.
    bool bAsked = false;
    // Only one handler this time: the right PIN must bring no message box after the prompt.
    vWhenModalsShown({[&bAsked](QWidget* pcDialog)
                      {
                          bAsked = true;
                          fnTypePin("2468")(pcDialog);
                      }});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint, Qt::ShiftModifier);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bAsked && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(fnWrongCount(), 0);
    std::lock_guard cLock(cDevice.m_cMutex);
    EXPECT_TRUE(cDevice.m_bCalibrationShown);
}

// A newer Vyb image in the firmware folder: the editor offers "Upgrade Firmware"; a firmware window closed
// without a load leaves the panel's version, and the offer stands.
TEST_F(VybUnitShellTest, AFirmwareWindowClosedWithoutALoadLeavesThePanelsVersionAndTheOffer)
{
    const std::string strResources = strMakeTestFolder("vybfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    // The program is about to be pointed at a test folder for all its resources, so the real
    // images are linked in to keep them available.
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    std::vector<uint8_t> achImage(512 + 40);
    // The version, 20000000, is above the unit's 10203004, which makes the image count as an
    // upgrade.
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), 20000000};
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    // The header is filled in plainly and then each of its bytes has its bits reversed, as the
    // file stores them: 0x01 becomes 0x80. The bytes after the header stay zero.
    for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
        achImage[ulByte] = ucReverseBits(achImage[ulByte]);
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the folder is scanned.
    std::ofstream(strResources + "/Firmware/Vyb-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    // The folder must be set before the scan, which would otherwise search the old one.
    cQtFolderServices().vSetResourcesFolder(strResources);
    cCore().vScanFirmwareFolder();
    cCore().vGoOnline(true);
    ASSERT_TRUE(bWaitForVyb(
        [](CVybDevice& cFound)
        {
            // Waiting for an empty queue keeps the load's own messages from mixing with what the
            // test does next.
            return cFound.m_bOnline.load() && cFound.ulGetFirmwareVersion() == 10203004 &&
                   !cFound.m_pcOutstandingMessage && cFound.m_cMessageQueue.empty();
        }));
    CVybDevice& cDevice = *pcVyb();
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    CVybControlPanel& cEditor = *cDevice.pcGetEditor();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcUpgradeFirmwareButton->bIsVisible(); }));

    bool bShown = false;
    vWhenModalShown(
        [&bShown](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            // Set only after the cast has shown that this is the firmware window, so another
            // dialog can't satisfy the wait below.
            bShown = true;
            // Rejecting closes the window as a user's cancel would, with no load begun.
            pcDialog->reject();
        });
    vClick(*pcView, cMiddle(cEditor.m_pcUpgradeFirmwareButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bShown && !QApplication::activeModalWidget(); }));
    std::lock_guard cLock(cDevice.m_cMutex);
    // Both halves matter: the version is still the unit's own, and the newer image is still on
    // offer.
    EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 10203004u);
    EXPECT_TRUE(cDevice.bIsFirmwareUpdateAvailable());
}

TEST_F(VybUnitShellTest, ATimedPresetScheduledInTheEditorOpenedAfterThePinIsStoredOnThePanelUndoneAndReadBackEqual)
{
    m_cFleet.cUnit(0).vPatchDeviceInfo(76, {2468 & 0xFF, 2468 >> 8, 0, 0});
    cCore().vGoOnline(true);
    ASSERT_TRUE(bWaitForVyb(
        [](CVybDevice& cFound)
        {
            // The lock guards the editor, not the loading: a locked panel's timed presets are read
            // before any PIN is typed.
            return cFound.m_bOnline.load() && cFound.bIsLocked() && !cFound.m_pcOutstandingMessage &&
                   cFound.m_cMessageQueue.empty() && cFound.m_acTimedPresets[1].m_strName == "Opening";
        }));
    CVybDevice& cDevice = *pcVyb();
    // Opening the editor raises the PIN prompt, so the answer has to be in place first.
    vWhenModalsShown({fnTypePin("2468")});
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    CVybControlPanel& cEditor = *cDevice.pcGetEditor();

    // The fourth timed preset switched on from its row's box on the "Timed Presets" page, then set for 07:30 on
    // Wednesdays.
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetsTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcTimedPresetList->bIsVisible(); }));
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetList->cGetCheckBoxRect(3)));
    // Ticking the row's box also selects that preset, which brings up its fields. The wait further
    // down checks both, the selection and the flag.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcTimedPresetHourText->bIsVisible(); }));
    // The day boxes start at Monday, so Wednesday is index 2. In the schedule flags a day lies one
    // bit above its index, because bit 0 is the preset's own switch; switched on for Wednesdays is
    // 1 | 1 << 3, or 9.
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetDayCheckBoxes[2]->cGetBoxRect()));
    for (const auto& [pcField, strText] : {std::pair{cEditor.m_pcTimedPresetHourText, QString("7")},
                                           std::pair{cEditor.m_pcTimedPresetMinuteText, QString("30")}})
    {
        const QPoint cField = cMiddle(pcField->m_cRect);
        // The pointer is moved onto the field first, as it would be by hand, and the double click
        // then opens it for typing.
        vMouse(*pcView, QEvent::MouseMove, cField, Qt::NoButton);
        vDoubleClick(*pcView, cField);
        vTypeIntoField(*pcView, strText);
    }
    // Takes the device's mutex itself, so it is called outside the waits, whose checks already
    // hold it.
    const auto fnBuilt = [&cDevice]
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return VybPaneRecord::vecBuildTimedPreset(cDevice.m_acTimedPresets[3], 3);
    };
    // The edit is done only when three things agree: the device has the values, its queue is
    // empty, and the unit's stored record is byte for byte what the device would build.
    ASSERT_TRUE(bWaitForVyb(
        [this](CVybDevice& cFound)
        {
            const CVybTimedPresetRecallItemData& cTimed = cFound.m_acTimedPresets[3];
            return cFound.m_ulSelectedTimedPreset == 3 && cTimed.m_ucHour == 7 && cTimed.m_ucMinute == 30 &&
                   cTimed.m_ucScheduleFlags == (1 | 1 << 3) && !cFound.m_pcOutstandingMessage &&
                   cFound.m_cMessageQueue.empty() &&
                   m_cUnit.cTimedPresets()[3] == VybPaneRecord::vecBuildTimedPreset(cTimed, 3);
        }));

    // Undo takes the minutes back, on the panel too.
    vClickToolbar(CORE_METHOD_UNDO);
    // Hour and minutes are separate undo steps. The minutes were typed last, so one undo turns
    // 07:30 into 07:00 and leaves the hour.
    ASSERT_TRUE(bWaitForVyb(
        [this](CVybDevice& cFound)
        {
            const CVybTimedPresetRecallItemData& cTimed = cFound.m_acTimedPresets[3];
            return cTimed.m_ucHour == 7 && cTimed.m_ucMinute == 0 && !cFound.m_pcOutstandingMessage &&
                   cFound.m_cMessageQueue.empty() &&
                   m_cUnit.cTimedPresets()[3] == VybPaneRecord::vecBuildTimedPreset(cTimed, 3);
        }));
    // Taken after the undo, so the state to be read back is 07:00 on Wednesdays.
    const ByteVector vecStored = fnBuilt();

    // Read back from the panel, the timed preset is the one stored.
    {
        // The device's own copy is wiped so that the match below can only come from what the panel
        // sends.
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.m_acTimedPresets[3] = CVybTimedPresetRecallItemData();
    }
    cDevice.vGoOffline();
    cDevice.vGoOnline(cCore().cGetIOContext(), 0);
    ASSERT_TRUE(
        bWaitForVyb([&](CVybDevice& cFound)
                    { return VybPaneRecord::vecBuildTimedPreset(cFound.m_acTimedPresets[3], 3) == vecStored; }));
}

TEST_F(VybVekUnitShellTest, PanesOfEveryKindBuiltInTheEditorAreStoredOnThePanelAndReadBackEqual)
{
    cCore().vGoOnline(true);
    // The load has to be finished before anything is added, or its messages could still be
    // changing the panes while the editor is at work.
    ASSERT_TRUE(bWaitForVyb([this](CVybDevice& cFound)
                            { return bIdle(cFound) && cFound.m_acTimedPresets[1].m_strName == "Opening"; }));
    // The processors join before the editor opens, so its trees have devices to show.
    vAddProcessors();
    CVybDevice& cDevice = *pcVyb();
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    CVybControlPanel& cEditor = *cDevice.pcGetEditor();

    // A preset of a processor recalled, a gain and a mute of one changed: each target opened in its tree (device,
    // group, point) and moved over with the pane's add button.
    ASSERT_TRUE(bAddPane(*pcView, "Add Preset Recall Pane", 1));
    // List 13 offers the presets, button 14 moves the picked one over, and list 12 holds those
    // chosen, which must then have one row.
    vClickRow(*pcView, 13, 0);
    ASSERT_TRUE(bClickUntilRows(*pcView, 14, 12, 1));
    // After the menu entry and the pane's kind come three codes: the tree to pick from, the add
    // button, and the list of chosen targets.
    for (const auto& [pchEntry, ulKind, lTree, lAdd, lChosen] :
         {std::tuple{"Add Gain Change Pane", 2u, 17, 18, 16}, std::tuple{"Add Routing Change Pane", 3u, 23, 24, 22}})
    {
        ASSERT_TRUE(bAddPane(*pcView, pchEntry, ulKind));
        // Clicking row 0 opens the device, row 1 its first group, and row 2 is the first point in
        // that group. Each click makes the next row appear, and vClickRow waits for it.
        for (const uint32_t ulRow : {0u, 1u, 2u})
            vClickRow(*pcView, lTree, ulRow);
        ASSERT_TRUE(bClickUntilRows(*pcView, lAdd, lChosen, 1)) << pchEntry;
    }

    // The routing pane's colour picked in the colour panel its swatch opens.
    vClick(*pcView, cMiddle(cEditor.m_pcRoutingPaneColourButton->m_cRect));
    QColorDialog* pcColours = nullptr;
    // The colour panel is looked for until it exists, and the assignment inside the check keeps
    // the pointer for the steps below.
    ASSERT_TRUE(bProcessEventsUntil([&] { return (pcColours = CQtColourPanel::pcGetOpenPanel()) != nullptr; }));
    pcColours->setCurrentColor(QColor(0x12, 0x34, 0x56));
    pcColours->accept();
    // The picked colour has no alpha of its own, and the pane stores it as fully opaque, hence the
    // leading FF.
    ASSERT_TRUE(bWaitForVyb([](CVybDevice& cFound)
                            { return cFound.pcGetSelectedPane()->m_cColour.ulGetARGB() == 0xFF123456; }));

    // A source select pane: an output, a state, and a source into it.
    ASSERT_TRUE(bAddPane(*pcView, "Add Source Select Pane", 4));
    vClickRow(*pcView, 37, 0);
    // The order counts here: the output goes into list 36, button 45 then makes a state in list
    // 44, and only then is there a state for the source to go into, shown in list 40.
    ASSERT_TRUE(bClickUntilRows(*pcView, 38, 36, 1));
    ASSERT_TRUE(bClickUntilRows(*pcView, 45, 44, 1));
    vClickRow(*pcView, 41, 0);
    ASSERT_TRUE(bClickUntilRows(*pcView, 42, 40, 1));

    // An IP command pane whose first command is enabled, which opens its fields, and named.
    ASSERT_TRUE(bAddPane(*pcView, "Add IP Command Pane", 5));
    // The name field is used only after its command has been enabled, since that is what opens the
    // fields.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcIpCommandEnableCheckBoxes[0]->bIsVisible(); }));
    vClick(*pcView, cMiddle(cEditor.m_pcIpCommandEnableCheckBoxes[0]->cGetBoxRect()));
    const QPoint cName = cMiddle(cEditor.m_pcIpCommandNameTexts[0]->m_cRect);
    vMouse(*pcView, QEvent::MouseMove, cName, Qt::NoButton);
    vDoubleClick(*pcView, cName);
    vTypeIntoField(*pcView, "Blinds");
    ASSERT_TRUE(bWaitForVyb(
        [](CVybDevice& cFound)
        {
            // The cast gives null for a pane of another kind. The name is a character array, and
            // building a string from its data stops at the terminating zero.
            const auto* pcPane = dynamic_cast<const CVybIPCommandItemData*>(cFound.pcGetSelectedPane());
            return pcPane != nullptr && pcPane->m_acCommands[0].m_ucEnabled != 0 &&
                   std::string(pcPane->m_acCommands[0].m_achName.data()) == "Blinds";
        }));

    // The Vek panes: an entry; a state with a source.
    ASSERT_TRUE(bAddPane(*pcView, "Add Vek Gain Change Pane", 6));
    // The Vek panes need no row picked from a tree first: their add buttons make an entry
    // directly.
    ASSERT_TRUE(bClickUntilRows(*pcView, 117, 116, 1));
    ASSERT_TRUE(bAddPane(*pcView, "Add Vek Source Select Pane", 7));
    ASSERT_TRUE(bClickUntilRows(*pcView, 111, 110, 1));
    ASSERT_TRUE(bClickUntilRows(*pcView, 113, 121, 1));

    // The fifth timed preset, switched on from its row's box, recalls a processor's preset.
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetsTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcTimedPresetList->bIsVisible(); }));
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetList->cGetCheckBoxRect(4)));
    // Here list 79 is the tree of presets, button 80 adds, and list 78 holds the chosen ones.
    vClickRow(*pcView, 79, 0);
    ASSERT_TRUE(bClickUntilRows(*pcView, 80, 78, 1));

    // The panel holds what the editor built.
    std::vector<ByteVector> vecBuilt;
    ASSERT_TRUE(bWaitForVyb(
        [&](CVybDevice& cFound)
        {
            // Built afresh on every poll, so when the wait succeeds vecBuilt is exactly the state
            // that matched the unit and can serve as the reference for the read-back.
            vecBuilt = vecRecords(cFound);
            return bIdle(cFound) && vecBuilt == vecUnitRecords();
        }));
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        // Two panes were there from the start and seven were added, one of each kind from 1 to 7.
        EXPECT_EQ(cDevice.ulGetNumPages(), 9u);
        // The targets name the processors by MAC.
        const auto fnOnProcessor = [](const MACAddress& cMAC) { return cMAC[5] == 0x21 || cMAC[5] == 0x22; };
        // Added panes follow the two original ones, so pages 2 to 5 are the preset recall, gain,
        // routing and source select panes in the order they were made. A pane of another type or
        // an empty target list throws here and fails the test.
        EXPECT_TRUE(fnOnProcessor(
            dynamic_cast<const CVybPresetRecallItemData&>(*cDevice.pcGetPane(2)).m_vPresets.at(0).m_cMAC));
        EXPECT_TRUE(
            fnOnProcessor(dynamic_cast<const CVybGainChangeItemData&>(*cDevice.pcGetPane(3)).m_vGains.at(0).m_cMAC));
        EXPECT_TRUE(
            fnOnProcessor(dynamic_cast<const CVybRoutingChangeItemData&>(*cDevice.pcGetPane(4)).m_vMutes.at(0).m_cMAC));
        EXPECT_TRUE(fnOnProcessor(
            dynamic_cast<const CVybSourceSelectItemData&>(*cDevice.pcGetPane(5)).m_vOutputs.at(0).m_cMAC));
        EXPECT_TRUE(fnOnProcessor(cDevice.m_acTimedPresets[4].m_vPresets.at(0).m_cMAC));
        // Everything that vecRecords compares is cleared, so nothing left over can pass for data
        // read from the panel.
        for (std::unique_ptr<CVybItemData>& pcPane : cDevice.m_apcPanes)
            pcPane.reset();
        cDevice.m_aulPageTable.fill(0);
        for (uint32_t ulIndex = 0; ulIndex < CVybDevice::NUM_TIMED_PRESETS; ++ulIndex)
            cDevice.m_acTimedPresets[ulIndex] = cBlankTimedPreset(ulIndex);
    }

    // Read back from the panel, everything is as built.
    cDevice.vGoOffline();
    cDevice.vGoOnline(cCore().cGetIOContext(), 0);
    // Idle is required as well as equal, so the reading has ended and no later message can still
    // alter the result.
    ASSERT_TRUE(bWaitForVyb([&](CVybDevice& cFound) { return bIdle(cFound) && vecRecords(cFound) == vecBuilt; }));
}
