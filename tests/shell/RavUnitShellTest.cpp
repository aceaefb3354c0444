/*
 * Works the program's windows with synthetic mouse events while a simulated Rav unit answers on a
 * loopback network, and checks both what the program shows and what the unit received. The fixture
 * goes online by the toolbar and waits until the device has finished loading before a test starts.
 * Tests then click, process events until a condition holds, and compare. Handlers for modal
 * windows are armed before the click or event that raises them. To show that something does not
 * happen, tests let further discovery rounds pass before they look.
 */
#include "UnitShellFixture.h"
#include "shell/AppDelegate.h"

#include "ShellUnitTypes.h"
#include "controls/CButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRavUnit.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CToolbarView.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
constexpr int32_t RAV_STORE = 12;
constexpr int32_t SWITCH_SAMPLE_RATE = 19;
constexpr int32_t RAV_LOCK = 31;

// The unit-wide buttons of a Rav editor, each bound to its device command.
class CUnitButtonsPanel : public CBaseControlPanel
{
public:
    CUnitButtonsPanel(CCore* pcCore, int32_t lDevice) : CBaseControlPanel(pcCore)
    {
        m_lMinWidth = 300;
        m_lMinHeight = 200;
        int32_t lTop = 20;
        // The tops come out at 20, 70 and 120, in the order of this list; cButton takes its index
        // from the same order.
        for (const int32_t lCode : {RAV_STORE, SWITCH_SAMPLE_RATE, RAV_LOCK})
        {
            pcAddControl(std::make_unique<CButtonControl>(this, CXPRect{20, lTop, 120, lTop + 30},
                                                          CControlBinding(lDevice, -1, 0, lCode, 0, 0), nullptr,
                                                          nullptr, 0xFF811B50u, CButtonControl::STYLE_NO_UNDO));
            lTop += 50;
        }
    }
    CXPString strGetTitle() override { return "Unit"; }
    // The centre of a button as the constructor lays them out: x is midway between 20 and 120, y
    // is the top plus half the height of 30. Index 2 gives (70, 135). Change both together.
    static QPoint cButton(int32_t lIndex) { return QPoint(70, 35 + 50 * lIndex); }
};

// The program online with one simulated Rav unit, worked through its windows as a user would.
class RavUnitShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        m_cDelegate.pcGetMainWindow()->resize(1280, 800);
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        // Built once the fleet has started, hence the pointer, where the other members are built
        // with the fixture.
        m_pcRav = std::make_unique<CSimRavUnit>(m_cFleet.cUnit(0));
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        // The null check must come first, because bIdle uses the device without testing it.
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }));
    }

    void TearDown() override
    {
        // Loops over a copy of the list, since closing a window takes its panel out of the list
        // being walked.
        for (ControlPanel* pcPanel : std::vector<ControlPanel*>(m_cDelegate.cGetControlPanels()))
            pcPanel->panelSubView()->window()->close();
        bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); });
        // The buttons panel is released after the wait for its window to go, because the window
        // shows this object without owning it.
        m_pcButtons.reset();
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    CRavDevice* pcDevice()
    {
        // Null while there is no device, and also when the first device is not a Rav.
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CRavDevice*>(cCore().cGetDevices()[0].get());
    }
    // True when the device is online, has loaded its settings and has no message outstanding or
    // queued. The device's mutex is held so that all four are read at one moment. Needs a device
    // to exist.
    bool bIdle()
    {
        CRavDevice* pcRav = pcDevice();
        std::lock_guard cLock(pcRav->m_cMutex);
        return pcRav->m_bOnline && !pcRav->m_bLoadingSettings && !pcRav->m_pcOutstandingMessage &&
               pcRav->m_cMessageQueue.empty();
    }
    // The discovery requests the unit has taken.
    size_t ulDiscoveryRounds()
    {
        // The count covers what the unit has on record at the moment, so callers take a first
        // count and wait for it to grow by some rounds.
        const std::vector<CSimDatagram> vecReceived = m_cFleet.cUnit(0).cReceived();
        return static_cast<size_t>(std::count_if(vecReceived.begin(), vecReceived.end(),
                                                 [](const CSimDatagram& cDatagram)
                                                 { return cDatagram.m_cLocal.port() == SIM_DISCOVERY_PORT; }));
    }
    // The going-online dialog, when it shows, is answered taking the settings from the devices.
    static void vAnswerGoOnlineTakingTheDevicesSettings()
    {
        vWhenModalShown(
            [](QWidget* pcDialog)
            {
                // The choice is found by its label, so a change of that wording leaves the
                // dialog's default in force.
                for (QRadioButton* pcChoice : pcDialog->findChildren<QRadioButton*>())
                    if (pcChoice->text() == "Get the settings from the devices")
                        pcChoice->click();
                pcFindButton(pcDialog, "Go Online")->click();
            });
    }
    // The user goes offline, then online again taking the settings from the devices.
    void vGoOnlineAgain()
    {
        // The same button toggles the state: this click goes offline, the one below online. The
        // dialog comes up the second time because the document now holds a device, so its answer
        // is armed in between.
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_FALSE(cCore().bIsOnline());
        vAnswerGoOnlineTakingTheDevicesSettings();
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_TRUE(cCore().bIsOnline());
    }
    // A field of the unit's device-information record.
    uint32_t ulUnitInfo(size_t ulOffset, size_t ulBytes)
    {
        const std::vector<uint8_t> achPayload = m_cFleet.cUnit(0).achDeviceInfoPayload();
        uint32_t ulValue = 0;
        // Joins the bytes lowest first, starting 8 bytes into the payload, where the record
        // begins. A rate of 96000 (0x17700) at offset 64 is read from payload bytes 72 to 75 as 00
        // 77 01 00. A field may have at most 4 bytes, and at() throws if the payload is too short.
        for (size_t ulByte = 0; ulByte < ulBytes; ++ulByte)
            ulValue |= static_cast<uint32_t>(achPayload.at(8 + ulOffset + ulByte)) << (8 * ulByte);
        return ulValue;
    }

    void vMouse(QWidget& cView, QEvent::Type eType, QPoint cPoint, uint64_t ulTime)
    {
        // Qt wants two things: the button that caused the event, which is none for a move, and the
        // buttons held after it, which are none after a release.
        const Qt::MouseButtons eButtons = eType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons,
                           Qt::NoModifier);
        // The time stamp is set by hand, so the spacing of clicks does not depend on how fast the
        // test runs.
        cEvent.setTimestamp(ulTime);
        QApplication::sendEvent(&cView, &cEvent);
    }
    void vClick(QWidget& cView, QPoint cPoint)
    {
        // Each gesture starts 1000 ms after the start of the one before, which keeps two single
        // clicks from being close enough to pass for a double click.
        m_ulTime += 1000;
        vMouse(cView, QEvent::MouseMove, cPoint, m_ulTime);
        vMouse(cView, QEvent::MouseButtonPress, cPoint, m_ulTime);
        vMouse(cView, QEvent::MouseButtonRelease, cPoint, m_ulTime + 10);
    }
    void vDoubleClick(QWidget& cView, QPoint cPoint)
    {
        // Follows the order in which Qt delivers a double click: press, release, double-click
        // event in place of a second press, release. All four fall within 60 ms.
        m_ulTime += 1000;
        vMouse(cView, QEvent::MouseButtonPress, cPoint, m_ulTime);
        vMouse(cView, QEvent::MouseButtonRelease, cPoint, m_ulTime + 20);
        vMouse(cView, QEvent::MouseButtonDblClick, cPoint, m_ulTime + 40);
        vMouse(cView, QEvent::MouseButtonRelease, cPoint, m_ulTime + 60);
    }
    void vClickToolbar(int32_t lMethod)
    {
        // Finds the button by the method in its binding, not by position, and clicks the middle of
        // its rectangle. If none matches, the test is marked as failed but goes on.
        for (CBaseControl* pcControl : cCore().pcGetToolbarView()->cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod)
            {
                const CXPRect& cRect = pcControl->m_cRect;
                vClick(*m_cDelegate.pcGetMainWindow()->pcGetToolBarView(),
                       QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2));
                return;
            }
        ADD_FAILURE() << "no toolbar button for method " << lMethod;
    }

    // Shows the unit's buttons in a window of their own; the view that hosts them.
    QWidget& cShowButtons()
    {
        // The fixture keeps ownership and the core gets a bare pointer, so the panel has to
        // outlive its window; TearDown sees to that order.
        m_pcButtons = std::make_unique<CUnitButtonsPanel>(&cCore(), static_cast<int32_t>(pcDevice()->m_ulDeviceID));
        cCore().vShowDeviceControlPanel(m_pcButtons.get());
        QWidget* pcView = nullptr;
        EXPECT_TRUE(bProcessEventsUntil(
            [&]
            {
                for (ControlPanel* pcPanel : m_cDelegate.cGetControlPanels())
                    if (pcPanel->panelSubView()->isVisible() && pcPanel->panelSubView()->width() >= 200)
                        pcView = pcPanel->panelSubView();
                return pcView != nullptr;
            }));
        return *pcView;
    }

    // Declared in order of need: the network and fleet use the block. The application is declared
    // after them and so is destroyed before them, and the buttons panel before the application.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, RAV_TYPE};
    std::unique_ptr<CSimRavUnit> m_pcRav;
    AppDelegate m_cDelegate;
    std::unique_ptr<CUnitButtonsPanel> m_pcButtons;
    uint64_t m_ulTime = 100000;
};
} // namespace

TEST_F(RavUnitShellTest, TheUnitsButtonsStoreAPresetSwitchTheRateAndLockItAndItsPanelThenAsksThePin)
{
    QWidget& cButtons = cShowButtons();
    vClick(cButtons, CUnitButtonsPanel::cButton(0));
    // The store is judged on the unit's side, by set 1 of its image, and the device must be idle
    // again before the next button is pressed.
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcRav->cImage().cSet(1).m_bStored && bIdle(); }));

    QString strQuestion;
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strQuestion));
    vClick(cButtons, CUnitButtonsPanel::cButton(1));
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulUnitInfo(64, 4) == 96000 && bIdle(); }));
    EXPECT_EQ(strQuestion.toStdString(), "This will halt the device and it will need rebooting for the sample rate "
                                         "change to take effect. Continue?");

    // Locking asks for the PIN twice, so both windows are given the same digits.
    vWhenModalsShown({fnTypePin("2468"), fnTypePin("2468")});
    vClick(cButtons, CUnitButtonsPanel::cButton(2));
    // The unit holds the PIN as a number in the 2 bytes at offset 72 of its record.
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulUnitInfo(72, 2) == 2468 && bIdle(); }));
    EXPECT_TRUE(pcDevice()->bIsLocked());
    // With the buttons window gone the list of panels is empty, so the checks below count just the
    // panel that the double click opens.
    m_pcButtons->vCloseWindow();
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); }));

    // A double click on the unit in the sidebar asks its PIN before its panel opens.
    QWidget& cSidebar = *m_cDelegate.pcGetMainWindow()->pcGetSideBarView();
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice());
    const QPoint cRowCentre(50, (cRow.top + cRow.bottom) / 2 - cCore().pcGetSidebarView()->lGetScrollPosY());
    QString strRefusal;
    // A wrong PIN raises two windows in turn, the PIN window and then the refusal. Both are
    // answered during the double click, so the results are checked without a further wait.
    vWhenModalsShown({fnTypePin("1357"), fnEndMessageBox("OK", nullptr, &strRefusal)});
    vDoubleClick(cSidebar, cRowCentre);
    EXPECT_EQ(strRefusal.toStdString(), "Wrong PIN number");
    EXPECT_TRUE(m_cDelegate.cGetControlPanels().empty());

    vWhenModalsShown({fnTypePin("2468")});
    vDoubleClick(cSidebar, cRowCentre);
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().size() == 1; }));
}

TEST_F(RavUnitShellTest, AUnitSwappedInAtItsAddressTakesTheDeviceOfflineTellsTheUserAndGetsNoEdit)
{
    // The reference is used to the end of the test: this device stays in the document as the first
    // one, even after going offline and online.
    CRavDevice& cDevice = *pcDevice();
    const std::string strName = cDevice.m_strName.strGetString();
    QWidget& cButtons = cShowButtons();
    // Another unit at the unit's address, which the program's next rounds of discovery find.
    const MACAddress cSwapped = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x99};
    // Overwrites the 6 bytes of the MAC address at offset 52 in what the unit reports about
    // itself; its network address stays the same.
    m_cFleet.cUnit(0).vPatchDeviceInfo(52, std::vector<uint8_t>(cSwapped.begin(), cSwapped.end()));
    // Empties the record of received datagrams, so the search for a store at the end covers just
    // the time after the swap.
    m_cFleet.cUnit(0).vClearReceived();
    QString strAlert;
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strAlert));
    ASSERT_TRUE(bProcessEventsUntil([&] { return !cDevice.m_bOnline && !strAlert.isEmpty(); }));
    EXPECT_EQ(strAlert.toStdString(), "\"" + strName + "\" is now offline: another unit, with the MAC address " +
                                          strMACAddressText(cSwapped) + ", answers at its address " +
                                          m_cBlock.strUnitAddress(0) + ".");

    // The store pressed now reaches no unit. The address gave its one new device while online, so the other unit
    // joins the document, under its own MAC, once the user goes offline and online again.
    vClick(cButtons, CUnitButtonsPanel::cButton(0));
    const auto ulRounds = ulDiscoveryRounds();
    // Three more rounds give a stray store or a wrongly added device the time to show before the
    // counts are checked.
    ASSERT_TRUE(bProcessEventsUntil([&] { return ulDiscoveryRounds() >= ulRounds + 3; }));
    EXPECT_EQ(cCore().cGetDevices().size(), 1u);
    EXPECT_EQ(cCore().ulGetDiscoveredDeviceCount(), 0u);
    // Online again, the device is told of the other unit again.
    CAlertWatch cAlerts;
    vGoOnlineAgain();
    ASSERT_TRUE(bProcessEventsUntil(
        [this]
        {
            const std::vector<std::unique_ptr<CDevice>>& cDevices = cCore().cGetDevices();
            if (cDevices.size() != 2)
                return false;
            // The newcomer is second in the list. These are the conditions of bIdle, spelled out
            // here because bIdle looks at the first device.
            CDevice& cFound = *cDevices[1];
            std::lock_guard cLock(cFound.m_cMutex);
            return cFound.m_bOnline && !cFound.m_bLoadingSettings && !cFound.m_pcOutstandingMessage &&
                   cFound.m_cMessageQueue.empty();
        }));
    EXPECT_EQ(cCore().cGetDevices()[1]->m_cMACAddress, cSwapped);
    EXPECT_FALSE(cDevice.m_bOnline);
    // A datagram can hold several records, so each is parsed and every record in it is checked.
    for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            EXPECT_NE(cRecord.m_ulMessageID, SIM_MSG_STORE_PRESET);
}

TEST_F(RavUnitShellTest, AHostAnsweringWithANewMACEachRoundAddsNoDeviceAndIsToldOnce)
{
    CRavDevice& cDevice = *pcDevice();
    const std::string strName = cDevice.m_strName.strGetString();
    // Capturing starts before the MAC addresses begin to change, so the first notice printed is
    // included.
    testing::internal::CaptureStdout();
    CAlertWatch cAlerts;
    m_cFleet.cUnit(0).vTakeNewMACEachDiscovery(52);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !cAlerts.strSeen().empty() && !cDevice.m_bOnline; }));
    const auto ulRounds = ulDiscoveryRounds();
    // Each further round brings another new MAC address, so a program that reported every one
    // would have repeated itself by now.
    ASSERT_TRUE(bProcessEventsUntil([&] { return ulDiscoveryRounds() >= ulRounds + 4; }));
    // Pushes out what the C library still buffers before the captured text is read.
    std::fflush(stdout);
    const std::string strPrinted = testing::internal::GetCapturedStdout();

    EXPECT_EQ(cAlerts.strSeen().find(" / "), std::string::npos) << cAlerts.strSeen();
    // A result of 0 from rfind with position 0 means that the text starts with this. The MAC
    // address itself is left out because it changes with each round.
    EXPECT_EQ(cAlerts.strSeen().rfind("\"" + strName + "\" is now offline: another unit, with the MAC address ", 0), 0u)
        << cAlerts.strSeen();
    EXPECT_EQ(cCore().cGetDevices().size(), 1u);
    EXPECT_EQ(cCore().ulGetDiscoveredDeviceCount(), 0u);
    const std::string strIgnored = " at " + m_cBlock.strUnitAddress(0) + " ignored: ";
    const size_t ulFirst = strPrinted.find(strIgnored);
    EXPECT_NE(ulFirst, std::string::npos) << strPrinted;
    // Searching again from just past the first match shows that the line was printed once.
    EXPECT_EQ(strPrinted.find(strIgnored, ulFirst + 1), std::string::npos) << strPrinted;
}

TEST_F(RavUnitShellTest, AnotherUnitAnsweringTheConnectionAtItsAddressIsToldOnceOverTheRoundsOfDiscovery)
{
    CRavDevice& cDevice = *pcDevice();
    CSimUnit& cUnit = m_cFleet.cUnit(0);
    // Another unit shares the address: discovery reaches the Rav, the connection the other unit.
    CSimRavDeviceInfo cOther;
    cOther.m_strName = "Other Unit";
    cOther.m_aucMAC = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x99};
    // Changes the answer given over the connection and leaves the discovery answer alone, so the
    // two now disagree about the MAC address.
    cUnit.vSetConnectionDeviceInfo(cOther.achBytes());
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_FALSE(cCore().bIsOnline());

    const auto fnRounds = [&cUnit]
    {
        const std::vector<CSimDatagram> vecReceived = cUnit.cReceived();
        return std::count_if(vecReceived.begin(), vecReceived.end(),
                             [](const CSimDatagram& cDatagram)
                             { return cDatagram.m_cLocal.port() == SIM_DISCOVERY_PORT; });
    };
    // Watching starts before going online, so an alert raised during the connection is caught.
    CAlertWatch cAlerts;
    vAnswerGoOnlineTakingTheDevicesSettings();
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !cAlerts.strSeen().empty() && !cDevice.m_bOnline; }));
    const auto ulRounds = fnRounds();
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnRounds() >= ulRounds + 3; }));

    // Comparing the whole text also shows that the later rounds added no second alert.
    EXPECT_EQ(cAlerts.strSeen(),
              "\"" + cDevice.m_strName.strGetString() + "\" is now offline: another unit, with the MAC address " +
                  strMACAddressText(cOther.m_aucMAC) + ", answers at its address " + m_cBlock.strUnitAddress(0) + ".");
    EXPECT_FALSE(cDevice.m_bOnline);
    EXPECT_EQ(cCore().cGetDevices().size(), 1u);
    EXPECT_EQ(cCore().ulGetDiscoveredDeviceCount(), 0u);
}
