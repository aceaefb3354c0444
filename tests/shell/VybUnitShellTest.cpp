#include "shell/AppDelegate.h"

#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CTextControl.h"
#include "controls/CVybTimedPresetListControl.h"
#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devsim/CSimVybUnit.h"
#include "panels/CSidebarView.h"
#include "panels/wallpanels/CVybControlPanel.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace
{
using ByteVector = std::vector<uint8_t>;

// A Vyb panel on the network with two panes, a user and a timed preset.
class VybUnitShellTest : public CUnitShellFixture
{
protected:
    VybUnitShellTest() : CUnitShellFixture(405) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        m_cFleet.cUnit(0).vSetDeviceInfo(CSimVybUnit::achDeviceInfo("Atrium Vyb", {0x02, 0, 0, 0, 0, 5}, 10203004));
        CSimVybUnit::CPageTable cPageTable{0x05000102, 0x01000105};
        CSimVybUnit::CPanes cPanes;
        cPanes[5] = VybPaneRecord::vecBuild(CVybGainChangeItemData("Level"), 5);
        cPanes[1] = VybPaneRecord::vecBuild(CVybIPCommandItemData("Lights"), 1);
        m_cUnit.vSetPanes(cPageTable, cPanes);
        ByteVector vecUsers{1, 0, 0, 0, 'A', 'n', 'n'};
        m_cUnit.vSetUsers(vecUsers);
        CVybTimedPresetRecallItemData cTimed;
        cTimed.m_strName = "Opening";
        cTimed.m_ucScheduleFlags = 1;
        CSimVybUnit::CTimedPresets cTimedPresets;
        cTimedPresets[1] = VybPaneRecord::vecBuildTimedPreset(cTimed, 1);
        m_cUnit.vSetTimedPresets(cTimedPresets);
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    }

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
                std::lock_guard cLock(pcDevice->m_cMutex);
                return fnReady(*pcDevice);
            },
            20000);
    }

    CSimVybUnit m_cUnit{m_cFleet.cUnit(0)};
};
} // namespace

TEST_F(VybUnitShellTest, AVybFoundOnlineShowsInTheSidebarWithThePanelsPanesUsersAndTimedPresets)
{
    cCore().vGoOnline(true);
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
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
    EXPECT_GT(cRow.bottom, cRow.top);
    EXPECT_TRUE(bProcessEventsUntil([&] { return cDevice.m_bOnline.load(); }));
}

TEST_F(VybUnitShellTest, DoubleClickingALockedVybInTheSidebarAsksItsPinAndShiftShowsTheClockCalibration)
{
    m_cFleet.cUnit(0).vPatchDeviceInfo(76, {2468 & 0xFF, 2468 >> 8, 0, 0});
    cCore().vGoOnline(true);
    ASSERT_TRUE(bWaitForVyb([](CVybDevice& cFound) { return cFound.m_bOnline.load() && cFound.bIsLocked(); }));
    CVybDevice& cDevice = *pcVyb();
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
    const QPoint cPoint(50, (cRow.top + cRow.bottom) / 2);

    QString strPrompt;
    QString strRefusal;
    const auto fnReadPrompt = [&strPrompt](QWidget* pcDialog)
    {
        for (const QLabel* pcLabel : pcDialog->findChildren<QLabel*>())
            strPrompt += pcLabel->text();
        fnTypePin("1111")(pcDialog);
    };
    vWhenModalsShown({fnReadPrompt, fnEndMessageBox("OK", nullptr, &strRefusal)});
    vDoubleClick(*cWindow().pcGetSideBarView(), cPoint);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(strPrompt.contains("Enter PIN to open control panel"));
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");
    MACAddress cMAC{};
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cMAC = cDevice.m_cMACAddress;
    }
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

TEST_F(VybUnitShellTest, ATimedPresetScheduledInTheEditorOpenedAfterThePinIsStoredOnThePanelUndoneAndReadBackEqual)
{
    m_cFleet.cUnit(0).vPatchDeviceInfo(76, {2468 & 0xFF, 2468 >> 8, 0, 0});
    cCore().vGoOnline(true);
    ASSERT_TRUE(bWaitForVyb(
        [](CVybDevice& cFound)
        {
            return cFound.m_bOnline.load() && cFound.bIsLocked() && !cFound.m_pcOutstandingMessage &&
                   cFound.m_cMessageQueue.empty() && cFound.m_acTimedPresets[1].m_strName == "Opening";
        }));
    CVybDevice& cDevice = *pcVyb();
    vWhenModalsShown({fnTypePin("2468")});
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    CVybControlPanel& cEditor = *cDevice.pcGetEditor();

    // The fourth timed preset switched on from its row's box on the "Timed Presets" page, then set for 07:30 on
    // Wednesdays.
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetsTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcTimedPresetList->bIsVisible(); }));
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetList->cGetCheckBoxRect(3)));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor.m_pcTimedPresetHourText->bIsVisible(); }, 5000));
    vClick(*pcView, cMiddle(cEditor.m_pcTimedPresetDayCheckBoxes[2]->cGetBoxRect()));
    for (const auto& [pcField, strText] : {std::pair{cEditor.m_pcTimedPresetHourText, QString("7")},
                                           std::pair{cEditor.m_pcTimedPresetMinuteText, QString("30")}})
    {
        const QPoint cField = cMiddle(pcField->m_cRect);
        vMouse(*pcView, QEvent::MouseMove, cField, Qt::NoButton);
        vDoubleClick(*pcView, cField);
        vTypeIntoField(*pcView, strText);
    }
    const auto fnBuilt = [&cDevice]
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return VybPaneRecord::vecBuildTimedPreset(cDevice.m_acTimedPresets[3], 3);
    };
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
    ASSERT_TRUE(bWaitForVyb(
        [this](CVybDevice& cFound)
        {
            const CVybTimedPresetRecallItemData& cTimed = cFound.m_acTimedPresets[3];
            return cTimed.m_ucHour == 7 && cTimed.m_ucMinute == 0 && !cFound.m_pcOutstandingMessage &&
                   cFound.m_cMessageQueue.empty() &&
                   m_cUnit.cTimedPresets()[3] == VybPaneRecord::vecBuildTimedPreset(cTimed, 3);
        }));
    const ByteVector vecStored = fnBuilt();

    // Read back from the panel, the timed preset is the one stored.
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.m_acTimedPresets[3] = CVybTimedPresetRecallItemData();
    }
    cDevice.vGoOffline();
    cDevice.vGoOnline(cCore().cGetIOContext(), 0);
    ASSERT_TRUE(
        bWaitForVyb([&](CVybDevice& cFound)
                    { return VybPaneRecord::vecBuildTimedPreset(cFound.m_acTimedPresets[3], 3) == vecStored; }));
}
