/*
 * Tests the dialog that pairs a newly found unit with a device in the document. The fixture fills
 * a core with four document devices and one discovered device, and the dialog reads both from that
 * core. A test either inspects an unopened dialog or works it through vRun, then checks what the
 * core holds. Matching hands the unit's addresses to an existing device, while creating moves the
 * found device into the document; both empty the discovered list.
 */
#include "dialogs/MatchDeviceWindowController.h"

#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "shell/SyncSheetWrapper.h"
#include "support/CTestDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{
const MACAddress FOUND_MAC = {0x00, 0x1C, 0x22, 0x40, 0x12, 0x02};

class MatchDeviceTest : public testing::Test
{
protected:
    // An all-zero MAC address marks a document device as having no unit, so the nonzero one on
    // "Matched" must keep it out of the list although its model fits.
    MatchDeviceTest()
    {
        // The document: two devices of the found model without a unit, one with a unit, one of another model.
        pcAddToDocument("Stage Left", 201, {});
        pcAddToDocument("Matched", 201, {9, 9, 9, 9, 9, 9});
        pcAddToDocument("Other Model", 202, {});
        pcAddToDocument("Stage Right", 201, {});
        // No device type is set here, so the unit keeps the one CTestDevice starts with. The list
        // test depends on that being 201, the type of the two devices it expects.
        auto pcFound = std::make_unique<CTestDevice>(&m_cCore, 90);
        pcFound->m_strName = "Found Unit";
        pcFound->m_cMACAddress = FOUND_MAC;
        pcFound->vSetAddresses("127.40.12.2", "127.40.12.1");
        m_cCore.vAddDiscoveredDevice(std::move(pcFound));
    }

    // The raw pointer is taken before the move, since pcDevice is null afterwards. The core owns
    // the device from then on.
    CDevice* pcAddToDocument(const char* pchName, uint32_t ulType, const MACAddress& cMAC)
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, 0);
        pcDevice->m_strName = pchName;
        pcDevice->m_ulDeviceType = ulType;
        pcDevice->m_cMACAddress = cMAC;
        CDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return pcAdded;
    }

    // Returns the first device with that name, or null when there is none. The tests use the
    // result unchecked, so the names they ask for must exist.
    CDevice* pcDocumentDevice(const std::string& strName)
    {
        for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
            if (pcDevice->m_strName.m_strString == strName)
                return pcDevice.get();
        return nullptr;
    }

    // Runs the dialog while fnAct works it; fnAct must end it.
    void vRun(std::function<void(MatchDeviceWindowController&)> fnAct)
    {
        // The dialog lives on this stack frame; the callback may hold a reference to it because
        // the modal run ends before the frame does.
        MatchDeviceWindowController cDialog(m_cCore);
        vWhenModalShown([&cDialog, fnAct](QWidget*) { fnAct(cDialog); });
        SyncSheetWrapper::iRunModalSheet(cDialog);
    }

    // Matches buttons by their visible text. If no button has that text nothing is clicked and no
    // failure is recorded, so the later expectations must catch it.
    static void vPress(MatchDeviceWindowController& cDialog, const QString& strButton)
    {
        for (QPushButton* pcButton : cDialog.findChildren<QPushButton*>())
            if (pcButton->text() == strButton)
                pcButton->click();
    }

    CCore m_cCore;
};
} // namespace

// Needs no modal run, because the label and the list are already filled once the dialog is
// constructed. It also expects the first row to be preselected.
TEST_F(MatchDeviceTest, ShowsTheFoundDeviceAndOnlyTheUnmatchedDevicesOfItsModel)
{
    MatchDeviceWindowController cDialog(m_cCore);
    EXPECT_EQ(cDialog.pcGetDeviceLabel()->text(), "Found Unit");
    QStringList cNames;
    for (int i = 0; i < cDialog.pcGetDeviceList()->count(); ++i)
        cNames << cDialog.pcGetDeviceList()->item(i)->text();
    EXPECT_EQ(cNames, (QStringList{"Stage Left", "Stage Right"}));
    EXPECT_EQ(cDialog.pcGetDeviceList()->currentRow(), 0);
}

TEST_F(MatchDeviceTest, SendSettingsGivesTheChosenDeviceTheUnitsIdentityAndEndsTheDialog)
{
    // A wall panel's page names the chosen device by its id alone.
    std::unique_ptr<CDevice> pcPanel = m_cCore.pcCreateDevice(401, 0, "", "");
    // The reference stays good after the panel is handed to the core, as moving a unique_ptr does
    // not move the object it points to.
    auto& cGir = dynamic_cast<CGirDevice&>(*pcPanel);
    auto pcPage = std::make_unique<CGirGainChangeItemData>("Level");
    pcPage->m_vGains.emplace_back();
    // Only the id is set, so the MAC address checked at the end must have been written during the
    // matching.
    pcPage->m_vGains[0].m_lDeviceID = static_cast<int32_t>(pcDocumentDevice("Stage Right")->m_ulDeviceID);
    cGir.m_apcPages[0] = std::move(pcPage);
    m_cCore.vAddDevice(std::move(pcPanel), 0, false);
    bool bEndedWhileUp = false;
    vRun(
        [&](MatchDeviceWindowController& cDialog)
        {
            // Row 1 is "Stage Right", because the matched device and the other model are not
            // listed. Choosing it over the preselected row shows that the selection counts.
            cDialog.pcGetDeviceList()->setCurrentRow(1);
            vPress(cDialog, "Send Settings");
            // Read inside the callback, so the button press itself must have hidden the dialog
            // before returning.
            bEndedWhileUp = !cDialog.isVisible();
        });
    EXPECT_TRUE(bEndedWhileUp);
    CDevice* pcChosen = pcDocumentDevice("Stage Right");
    EXPECT_EQ(pcChosen->m_cMACAddress, FOUND_MAC);
    EXPECT_EQ(pcChosen->m_strIPAddress, "127.40.12.2");
    EXPECT_EQ(pcChosen->m_strLocalIPAddress, "127.40.12.1");
    EXPECT_EQ(pcDocumentDevice("Stage Left")->m_cMACAddress, MACAddress{});
    EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 0u);
    // Four fixture devices plus the panel make five: the found unit was merged into a device, not
    // added beside it.
    EXPECT_EQ(m_cCore.cGetDevices().size(), 5u);
    EXPECT_EQ(dynamic_cast<CGirGainChangeItemData&>(*cGir.m_apcPages[0]).m_vGains[0].m_cMAC, FOUND_MAC);
}

TEST_F(MatchDeviceTest, CreateNewDeviceTakesTheFoundDeviceIntoTheDocumentWithAnUndoStep)
{
    vRun([](MatchDeviceWindowController& cDialog) { vPress(cDialog, "Create New Device"); });
    // An assertion that stops the test, since the next lines read the last element. The fixture's
    // four devices plus the new one make five, and the new one is expected at the end.
    ASSERT_EQ(m_cCore.cGetDevices().size(), 5u);
    EXPECT_EQ(m_cCore.cGetDevices().back()->m_strName.m_strString, "Found Unit");
    EXPECT_EQ(m_cCore.cGetDevices().back()->m_cMACAddress, FOUND_MAC);
    EXPECT_TRUE(m_cCore.bCanUndo());
    EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 0u);
}

TEST_F(MatchDeviceTest, IdentifyEscapeAndClosingLeaveTheDialogUpAndTheListAsItIs)
{
    bool bStillUp = false;
    vRun(
        [&](MatchDeviceWindowController& cDialog)
        {
            vPress(cDialog, "Identify");
            vPress(cDialog, "Identify");
            // Sent straight to the dialog and handled before sendEvent returns, so the later
            // visibility check already reflects it.
            QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&cDialog, &cEscape);
            cDialog.close();
            bStillUp = cDialog.isVisible();
            // Escape and close are expected to be ignored, so the callback has to end the dialog
            // itself or vRun would not return.
            cDialog.accept();
        });
    EXPECT_TRUE(bStillUp);
    EXPECT_EQ(m_cCore.ulGetDiscoveredDeviceCount(), 1u);
    EXPECT_EQ(m_cCore.cGetDevices().size(), 4u);
}
