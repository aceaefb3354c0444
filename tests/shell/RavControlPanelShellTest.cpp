/*
 * Runs the whole application against a simulated Rav unit on loopback and works its control panel
 * with mouse and key events. An action usually goes from a click on a control's rectangle through
 * the program to the unit, and the test then looks at the unit's image, its device information or
 * the datagrams it received; changes made at the unit are followed the other way into the panel.
 * Everything in between is asynchronous, so steps are separated by waits that pump events until a
 * condition holds. Answers to dialogs are set up before the click that opens them, and received
 * records are cleared where an older one could satisfy a wait.
 */
#include "UnitShellFixture.h"
#include "shell/AppDelegate.h"

#include "ShellUnitTypes.h"
#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CTextControl.h"
#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/NumericHelpers.h"
#include "devices/CDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRavUnit.h"
#include "dialogs/ProgressDialogWindowController.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "panels/CSidebarView.h"
#include "panels/CToolbarView.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "platform/qt/CQtTextEditor.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <boost/asio/ip/address_v4.hpp>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
// Hands the next message box other than pcSkip to fnAct, polling every 10 ms up to iTries times.
void vWhenAnotherMessageBoxShown(QPointer<QWidget> pcSkip, std::function<void(QMessageBox*)> fnAct, int iTries)
{
    // A timer is used instead of a blocking wait so that the event loop, including that of an open
    // dialog, keeps running between looks. The arguments are captured by value because this call
    // returns at once.
    QTimer::singleShot(10,
                       [pcSkip, fnAct, iTries]
                       {
                           auto* pcBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           // The box to skip may still be the active one while it closes. Once it
                           // has been destroyed the guarded pointer is null and no longer excludes
                           // anything.
                           if (pcBox != nullptr && pcBox != pcSkip.data())
                               fnAct(pcBox);
                           else if (iTries > 0)
                               vWhenAnotherMessageBoxShown(pcSkip, fnAct, iTries - 1);
                           else
                               ADD_FAILURE() << "no further message box was shown";
                       });
}

// Notes each progress window the program shows: how many showed and closed, and the last one's result.
class CProgressWindowWatch : public QObject
{
public:
    // A filter on the application object sees events before the widget they are meant for, so a
    // progress window is noticed without the test holding a pointer to it.
    CProgressWindowWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~CProgressWindowWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    int m_iShown = 0;
    int m_iClosed = 0;
    uint32_t m_ulResult = 0;

protected:
    bool eventFilter(QObject* pcObject, QEvent* pcEvent) override
    {
        if (auto* pcDialog = qobject_cast<ProgressDialogWindowController*>(pcObject))
        {
            if (pcEvent->type() == QEvent::Show)
                ++m_iShown;
            else if (pcEvent->type() == QEvent::Hide)
            {
                ++m_iClosed;
                // Read as the window hides, while the dialog object still exists.
                m_ulResult = pcDialog->ulGetResult();
            }
        }
        // Returning false lets the event go on to its receiver; the watch only looks.
        return false;
    }
};

// A Rav unit on loopback, found by the running program and opened from the sidebar as a user would.
class RavControlPanelShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        // The sidebar needs its width before a click on one of its rows can land.
        ASSERT_TRUE(bProcessEventsUntil([this] { return cSidebarView().width() > 0; }));
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        // The fleet holds one unit, and this wrapper gives access to the Rav side of it.
        m_pcRav = std::make_unique<CSimRavUnit>(m_cFleet.cUnit(0));
    }

    void TearDown() override
    {
        // Takes back the folder that achInstallFirmware may have set, so that it does not outlast
        // the test.
        cQtFolderServices().vSetResourcesFolder("");
        // The program goes offline while the unit still answers; only then is the fleet stopped.
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }
    MainView& cSidebarView() { return *cWindow().pcGetSideBarView(); }

    // Sends one left-button event in view coordinates. eButtons is what is held after the event:
    // the left button for a press or a drag, nothing for a release or a plain move.
    void vMouse(QWidget& cView, QEvent::Type eType, QPoint cPoint, Qt::MouseButtons eButtons,
                Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
    {
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons, eModifiers);
        // Timestamps come from a made-up clock rather than the real one. A step of 300 per event
        // keeps separate clicks apart however fast the test runs.
        m_ulTime += 300;
        cEvent.setTimestamp(m_ulTime);
        QApplication::sendEvent(&cView, &cEvent);
    }
    // Sends press, release, press, release close together in time. Taking back 280 of each 300
    // leaves steps of 20: from a clock of 100000 the events are stamped 100300, 100320, 100340 and
    // 100360. The last line moves the clock on by 1000 so that the next click is not joined to
    // these.
    void vDoubleClick(QWidget& cView, QPoint cPoint)
    {
        vMouse(cView, QEvent::MouseButtonPress, cPoint, Qt::LeftButton);
        m_ulTime -= 280;
        vMouse(cView, QEvent::MouseButtonRelease, cPoint, Qt::NoButton);
        m_ulTime -= 280;
        vMouse(cView, QEvent::MouseButtonPress, cPoint, Qt::LeftButton);
        m_ulTime -= 280;
        vMouse(cView, QEvent::MouseButtonRelease, cPoint, Qt::NoButton);
        m_ulTime += 1000;
    }
    void vClick(QWidget& cView, QPoint cPoint, Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
    {
        // The move comes first, so the view knows where the pointer is before the button goes
        // down.
        vMouse(cView, QEvent::MouseMove, cPoint, Qt::NoButton, eModifiers);
        vMouse(cView, QEvent::MouseButtonPress, cPoint, Qt::LeftButton, eModifiers);
        vMouse(cView, QEvent::MouseButtonRelease, cPoint, Qt::NoButton, eModifiers);
    }
    // Whether the unit got a record on the channel and block, with the message id when one is given.
    bool bUnitReceived(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID = 0)
    {
        // Goes through everything the unit has received since the last vClearReceived. A datagram
        // can hold several records, so each is parsed before comparing. A message id of 0 stands
        // for any id.
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_lChannel == lChannel && cRecord.m_ulBlock == ulBlock &&
                    (ulMessageID == 0 || cRecord.m_ulMessageID == ulMessageID))
                    return true;
        return false;
    }
    void vClickToolbar(int32_t lMethod)
    {
        // A toolbar button is found by the method number in its binding's parameter, not by its
        // position, and is clicked in its middle.
        for (CBaseControl* pcControl : cCore().pcGetToolbarView()->cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod)
            {
                const CXPRect& cRect = pcControl->m_cRect;
                const QPoint cMiddle((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
                QWidget& cView = *cWindow().pcGetToolBarView();
                vMouse(cView, QEvent::MouseMove, cMiddle, Qt::NoButton);
                vMouse(cView, QEvent::MouseButtonPress, cMiddle, Qt::LeftButton);
                vMouse(cView, QEvent::MouseButtonRelease, cMiddle, Qt::NoButton);
                return;
            }
        ADD_FAILURE() << "no toolbar button for method " << lMethod;
    }
    static QPoint cMiddle(const CXPRect& cRect)
    {
        return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
    }

    // A field of the unit's device-information record.
    uint32_t ulUnitInfo(size_t ulOffset, size_t ulBytes)
    {
        // The field offset counts from behind the first 8 bytes of the payload, and the bytes are
        // put together lowest first. ulUnitInfo(72, 2) reads payload bytes 80 and 81: 0xA4 and
        // 0x09 give 2468. At most four bytes fit the result, and at() throws when the payload is
        // too short.
        const std::vector<uint8_t> achPayload = m_cFleet.cUnit(0).achDeviceInfoPayload();
        uint32_t ulValue = 0;
        for (size_t ulByte = 0; ulByte < ulBytes; ++ulByte)
            ulValue |= static_cast<uint32_t>(achPayload.at(8 + ulOffset + ulByte)) << (8 * ulByte);
        return ulValue;
    }

    // The unit's own input gain, in 1/100 dB.
    int32_t lUnitInputGain(uint32_t ulInput)
    {
        // The image is kept in a local variable so that the reference to its section stays valid.
        // Set 0 holds the settings the unit is working with.
        const CSimRavImage cImage = m_pcRav->cImage();
        const std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections[0];
        const size_t ulOffset = CSimRavImage::ulInputOffset(ulInput);
        uint32_t ulWord = 0;
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            ulWord |= static_cast<uint32_t>(achSection.at(ulOffset + ulByte)) << (8 * ulByte);
        // The word is stored lowest byte first in two's complement: A8 FD FF FF becomes -600,
        // which is -6 dB.
        return static_cast<int32_t>(ulWord);
    }
    // Where the unit's records have to go so that the program receives them.
    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    // Goes online, waits for the unit's settings and opens its panel with a double click on its sidebar row.
    ControlPanel* pcOpenPanel()
    {
        // Expects the program to be offline, as the toolbar button is what takes it online. The
        // result is null when no unit was found or no window opened, so callers check it before
        // going on.
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        EXPECT_TRUE(bProcessEventsUntil(
            [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
        if (cCore().cGetDevices().empty())
            return nullptr;
        CDevice* pcDevice = cCore().cGetDevices()[0].get();
        // Kept for the test, which finds the controls to click through it. It is null if the
        // device's panel is of another type.
        m_pcPanel = dynamic_cast<CRavControlPanel*>(pcDevice->pcGetControlPanel());
        const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice);
        vDoubleClick(cSidebarView(), QPoint(50, (cRow.top + cRow.bottom) / 2));
        EXPECT_TRUE(bProcessEventsUntil([this] { return !m_cDelegate.cGetControlPanels().empty(); }));
        return m_cDelegate.cGetControlPanels().empty() ? nullptr : m_cDelegate.cGetControlPanels().front();
    }

    // The unit's settings have been read and nothing waits to be sent: what the test sends next is not
    // overtaken by a late record of the read.
    bool bIdle()
    {
        CDevice& cDevice = *cCore().cGetDevices()[0];
        // All three conditions are read under one lock and so describe the same moment. Read
        // separately, a message on its way from the queue to outstanding could be missed in both
        // places. The function needs at least one device in the list.
        std::lock_guard cLock(cDevice.m_cMutex);
        return !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage && cDevice.m_cMessageQueue.empty();
    }

    void vSaveScreenshot(ControlPanel& cWindow, const char* pchName)
    {
        // Pending events are handled first so that the picture shows the current state. It is
        // written to the working directory and replaces a file of the same name.
        QCoreApplication::processEvents();
        EXPECT_TRUE(cWindow.grab().toImage().save(QString("rav-panel-%1.png").arg(pchName)));
    }

    // A resources folder whose firmware folder holds one Rav image of the version (the family's header layout,
    // every header byte bit-reversed); the program's own images stay reachable. The image's bytes.
    std::vector<uint8_t> achInstallFirmware(uint32_t ulVersion, size_t ulLength)
    {
        const std::string strResources = strMakeTestFolder("ravfirmware");
        std::filesystem::create_directories(strResources + "/Firmware");
        // Linked before the folder is switched below, since the path on the left is still that of
        // the program's own resources.
        std::filesystem::create_directory_symlink(cFolders().strGetResourcesFolder() + "/images",
                                                  strResources + "/images");
        std::vector<uint8_t> achImage(ulLength);
        // Fills the body with a running pattern; the header fields are then written over its
        // start. The length has to be at least the header size.
        for (size_t ulByte = 0; ulByte < ulLength; ++ulByte)
            achImage[ulByte] = static_cast<uint8_t>(ulByte * 5 + 1);
        const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), ulVersion};
        std::memcpy(achImage.data(), &aulHeader[0], 4);
        std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
        // Only the header is reversed. The returned bytes are those in the file, so they can be
        // compared directly with what the unit has received.
        for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
            achImage[ulByte] = ucReverseBits(achImage[ulByte]);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the folder is scanned.
        std::ofstream(strResources + "/Firmware/Rav-Update.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
        // The scan has to follow the switch, as it is what makes the program look into the new
        // folder.
        cQtFolderServices().vSetResourcesFolder(strResources);
        cCore().vScanFirmwareFolder();
        return achImage;
    }

    // The declaration order is also the order of building: the block comes first because the
    // network and the fleet are made from it. Destruction runs backwards, so the application goes
    // before the simulated unit and the network.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, RAV_TYPE};
    std::unique_ptr<CSimRavUnit> m_pcRav;
    AppDelegate m_cDelegate;
    // Set by pcOpenPanel and null until then. It points to a panel obtained from the device, which
    // the fixture does not own.
    CRavControlPanel* m_pcPanel = nullptr;
    // The made-up clock behind the mouse events' timestamps; it moves forward from one event to
    // the next.
    uint64_t m_ulTime = 100000;
};
} // namespace

TEST_F(RavControlPanelShellTest, TheOpenedPanelEditsTheUnitShowsItsChangesAndMovesItsMeters)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    ASSERT_NE(m_pcPanel, nullptr);
    EXPECT_EQ(pcWindow->getPanel(), m_pcPanel);
    QWidget& cView = *pcWindow->panelSubView();
    // Control rectangles are used directly as view coordinates, so the panel must have taken on
    // the view's width before anything is clicked.
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    EXPECT_EQ(m_pcPanel->ulGetCurrentPage(), CRavControlPanel::PAGE_MAIN);
    vSaveScreenshot(*pcWindow, "main");

    // A fader dragged upwards raises input A at the unit.
    const CXPRect cCap = m_pcPanel->m_pcGainFader[0]->cGetCapRect();
    const QPoint cGrab = cMiddle(cCap);
    vMouse(cView, QEvent::MouseMove, cGrab, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cGrab, Qt::LeftButton);
    // View coordinates grow downwards, so taking 40 from y moves the fader up. The left button
    // stays held during the move, which makes it a drag.
    vMouse(cView, QEvent::MouseMove, cGrab - QPoint(0, 40), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cGrab - QPoint(0, 40), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitInputGain(0) > 0; }));

    // A value typed into input B's gain field reaches the unit; undo takes it back there.
    const QPoint cField = cMiddle(m_pcPanel->m_pcGainText[1]->m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    // Looks the editor up afresh each time, because it exists only after the double click.
    const auto pcEditor = [&cView] { return cView.findChild<CQtTextEditor*>(); };
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcEditor() != nullptr; }));
    pcEditor()->setText("-6");
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pcEditor(), &cReturn);
    // Gains are in 1/100 dB, so the typed -6 arrives as -600.
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitInputGain(1) == -600; }));
    vClickToolbar(CORE_METHOD_UNDO);
    // Input B started at 0 and the typed value was its only change, so undo has to bring back
    // exactly 0.
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitInputGain(1) == 0; }));

    // A gain changed at the unit shows in the field.
    CSimRavImage cImage = m_pcRav->cImage();
    std::vector<uint8_t>& achSection = cImage.cSet(0).m_cSections[0];
    // -1200 is -12 dB; as an unsigned word it is 0xFFFFFB50, written by the loop below as 50 FB FF
    // FF.
    const auto ulLevel = static_cast<uint32_t>(-1200);
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achSection.at(CSimRavImage::ulInputOffset(2) + ulByte) = static_cast<uint8_t>(ulLevel >> (8 * ulByte));
    // Changing the image alone alters only the unit's own state. The record sent next is what
    // tells the program about input C.
    m_pcRav->vSetImage(cImage);
    m_pcRav->vSendChannelRecord(cApplication(), 2);
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return m_pcPanel->m_pcGainText[2]->strFormatValue().find("-12.0") != std::string::npos; }));

    // Meters follow the unit's readings.
    const CControlMessage cMeter(m_pcPanel->m_pcMeter[0]->m_cBinding);
    // The value before any reading serves as the baseline, so the test need not know the meter's
    // scale and only asks for a rise.
    const int32_t lSilent = cCore().cGetControlValue(cMeter).m_lValue2;
    std::vector<uint32_t> aulWords(56, 0);
    aulWords[0] = 0x800000;
    m_pcRav->vSendMeters(cApplication(), aulWords);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cCore().cGetControlValue(cMeter).m_lValue2 > lSilent; }));
}

TEST_F(RavControlPanelShellTest, ALockedUnitAsksItsPinAndEveryPageIsReachedFromTheTabs)
{
    // The unit is locked with PIN 1234 without a restricted panel: opening it asks for the PIN.
    std::vector<uint8_t> achInfo = CSimFleet::cUnitConfig(m_cBlock, 0, RAV_TYPE, 1).m_achDeviceInfo;
    // The PIN is stored lowest byte first: 1234 is 0x04D2, so byte 72 gets 0xD2 and byte 73 gets
    // 0x04. This is done before going online, so the program reads the unit as locked from the
    // start.
    achInfo.at(72) = 1234 & 0xFF;
    achInfo.at(73) = 1234 >> 8;
    m_cFleet.cUnit(0).vSetDeviceInfo(achInfo);
    // Set up before pcOpenPanel, because the question appears in answer to the double click made
    // there.
    vWhenModalShown(fnSetPin("1234"));
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));

    struct TabCase
    {
        CButtonControl* pcTab;
        uint32_t ulPage;
        const char* pchName;
    };
    for (const TabCase& cCase :
         std::vector<TabCase>{{m_pcPanel->m_pcEQTabButton, CRavControlPanel::PAGE_EQ, "eq"},
                              {m_pcPanel->m_pcDEQTabButton, CRavControlPanel::PAGE_DEQ, "deq"},
                              {m_pcPanel->m_pcPresetsTabButton, CRavControlPanel::PAGE_PRESETS, "presets"},
                              {m_pcPanel->m_pcSystemTabButton, CRavControlPanel::PAGE_SYSTEM, "system"},
                              {m_pcPanel->m_pcMonitorTabButton, CRavControlPanel::PAGE_MONITOR, "monitor"},
                              {m_pcPanel->m_pcLimitersViewButton, CRavControlPanel::PAGE_MAIN, "limiters"}})
    {
        // Adds the tab's name to a failure message, as the assertions in the loop are the same for
        // all of them.
        SCOPED_TRACE(cCase.pchName);
        ASSERT_TRUE(cCase.pcTab->bIsVisible());
        vClick(cView, cMiddle(cCase.pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == cCase.ulPage; }));
        vSaveScreenshot(*pcWindow, cCase.pchName);
    }
    // The last case leads back to the main page, where the page number alone does not tell which
    // view is up, so the view is checked as well.
    EXPECT_EQ(m_pcPanel->ulGetMainPageView(), CRavControlPanel::VIEW_LIMITERS);
}

TEST_F(RavControlPanelShellTest, AnEQBandIsDraggedOnTheGraphAndAPresetIsStoredAndRecalled)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));

    // The thumbnail of input B opens the EQ page on that input; its first band's handle is dragged.
    vClick(cView, cMiddle(m_pcPanel->m_pcEQThumbnailButton[1]->m_cRect));
    // Every later step relies on the thumbnail having selected channel 1, which is input B.
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_EQ; }));
    ASSERT_EQ(m_pcPanel->ulGetSelectedChannel(), 1u);
    CPEQControl& cGraph = *m_pcPanel->m_pcPEQGraph[1];
    ASSERT_TRUE(cGraph.bIsVisible());
    // The frequency field's binding gives the address of the band's frequency, so the value can be
    // read from the core without knowing its numbers.
    const CControlMessage cFrequency(m_pcPanel->m_pcInputEQFreqText[1][0]->m_cBinding);
    const CControlMessage cBefore = cCore().cGetControlValue(cFrequency);
    // Cleared so that the wait for a record on channel 1, block 3 can only be satisfied by the
    // drag.
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cHandle = cMiddle(cGraph.cGetHandleRect(0));
    vMouse(cView, QEvent::MouseMove, cHandle, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cHandle, Qt::LeftButton);
    // The handle is moved sideways as well as up; the sideways part is what has to change the
    // frequency.
    vMouse(cView, QEvent::MouseMove, cHandle + QPoint(30, -30), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cHandle + QPoint(30, -30), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(1, 3); }));
    const CControlMessage cAfter = cCore().cGetControlValue(cFrequency);
    // The check accepts a change in either value field, so it does not depend on which of them
    // carries the frequency.
    EXPECT_TRUE(cAfter.m_lValue != cBefore.m_lValue || cAfter.m_lValue2 != cBefore.m_lValue2);

    // On the presets page the first memory is selected, stored and recalled.
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetsTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_PRESETS; }));
    const CXPRect cRow = m_pcPanel->m_pcPresetList->cCalcRowRect(0);
    vClick(cView, QPoint(cRow.left + 20, (cRow.top + cRow.bottom) / 2));
    vClick(cView, cMiddle(m_pcPanel->m_pcStorePresetButton->m_cRect));
    // The first row of the list is set 1 in the unit, as set 0 holds the working settings. Waiting
    // for idle as well keeps the store's remaining traffic out of the next step.
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcRav->cImage().cSet(1).m_bStored && bIdle(); }));

    // A new preset's recall flags are 0: every box ticked, "Mute On Recall" with them. Unticked, the recall leaves
    // the outputs' mutes as they were, on the unit and in the program.
    CDevice& cDevice = *cCore().cGetDevices()[0];
    // Reads a value of object 0 from the core. Channel -1 is used for the recall flag, and 4 plus
    // the output's number for a mute.
    const auto fnValue = [&](int32_t lChannel, int32_t lParameter)
    {
        const CControlBinding cBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, 0, lParameter, 0, 0);
        return cCore().cGetControlValue(CControlMessage(cBinding)).m_lValue;
    };
    constexpr int32_t RECALL_FLAG = 18;
    EXPECT_EQ(fnValue(-1, RECALL_FLAG), 1);
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetList->cGetFlagBoxRect(0, 0)));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnValue(-1, RECALL_FLAG) == 0 && bIdle(); }));
    // The unit keeps the box inverted: ticked is a 0 in the lowest bit and unticked a 1, so
    // clearing the one box gives the word 1.
    EXPECT_EQ(CSimRecord::ulReadWord(m_pcRav->cImage().cSet(1).m_achMemoryInfo.data() + CSimRavImage::RECALL_FLAGS_AT),
              1u);
    // Gives two entries per output, the mute as the program holds it and the mute as the unit
    // holds it, so one comparison covers both sides.
    const auto fnMutes = [&]
    {
        std::vector<int32_t> vecMutes;
        for (uint32_t ulOutput = 0; ulOutput < cDevice.ulGetNumOutputs(); ++ulOutput)
        {
            vecMutes.push_back(fnValue(static_cast<int32_t>(4 + ulOutput), 1));
            // The flags are in the byte 12 places after the output's level offset in section 3,
            // and the lowest bit is the mute.
            const uint8_t ucUnitFlags =
                m_pcRav->cImage().cSet(0).m_cSections[3][CSimRavImage::ulLevelOffset(ulOutput) + 12];
            vecMutes.push_back(ucUnitFlags & 1);
        }
        return vecMutes;
    };
    // Taken right before the recall; the expected result is whatever the mutes are now, not a
    // fixed state.
    const std::vector<int32_t> vecMutesBefore = fnMutes();
    vClick(cView, cMiddle(m_pcPanel->m_pcRecallPresetButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(-1, 0, SIM_MSG_RECALL_PRESET) && bIdle(); }));
    EXPECT_EQ(fnMutes(), vecMutesBefore);

    // Ticked again, the recall mutes every output in the program; the unit mutes itself and is sent no mute.
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetList->cGetFlagBoxRect(0, 0)));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnValue(-1, RECALL_FLAG) == 1 && bIdle(); }));
    // Without this the record of the first recall would still be there and satisfy the wait for
    // the second one at once.
    m_cFleet.cUnit(0).vClearReceived();
    vClick(cView, cMiddle(m_pcPanel->m_pcRecallPresetButton->m_cRect));
    // True only when the program holds a mute of 1 for every output, the first being channel 4.
    const auto bAllMuted = [&]
    {
        for (uint32_t ulOutput = 0; ulOutput < cDevice.ulGetNumOutputs(); ++ulOutput)
            if (fnValue(static_cast<int32_t>(4 + ulOutput), 1) != 1)
                return false;
        return true;
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitReceived(-1, 0, SIM_MSG_RECALL_PRESET) && bAllMuted(); }));
    // Checked after the mutes have appeared in the program: no record for the first output on
    // block 0 may have gone out with them.
    EXPECT_FALSE(bUnitReceived(4, 0));
}

// "Rename" on the presets page opens the name field over the stored preset's row; the unit takes the typed name.
TEST_F(RavControlPanelShellTest, RenameOnThePresetsPageNamesTheStoredPresetOnTheUnit)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    // Idle is part of the wait because a preset list that is still being read could overwrite the
    // preset stored below.
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width() && bIdle(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetsTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_PRESETS; }));
    const CXPRect cRow = m_pcPanel->m_pcPresetList->cCalcRowRect(0);
    vClick(cView, QPoint(cRow.left + 20, (cRow.top + cRow.bottom) / 2));
    vClick(cView, cMiddle(m_pcPanel->m_pcStorePresetButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcRav->cImage().cSet(1).m_bStored && bIdle(); }));

    vClick(cView, cMiddle(m_pcPanel->m_pcRenamePresetButton->m_cRect));
    QLineEdit* pcEditor = nullptr;
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            // The pointer is set inside the condition, so the editor is searched for again on each
            // try. It also has to be visible, as a field could exist before it is shown.
            pcEditor = cView.findChild<QLineEdit*>();
            return pcEditor != nullptr && pcEditor->isVisible();
        }));
    pcEditor->setText("Choir");
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return is what commits the text; setting it alone sends nothing.
    QApplication::sendEvent(pcEditor, &cReturn);
    const auto fnUnitName = [this]
    {
        const CSimRavImage cImage = m_pcRav->cImage();
        // The name is at the start of the memory information and is read up to its first zero
        // byte.
        return std::string(reinterpret_cast<const char*>(cImage.cSet(1).m_achMemoryInfo.data()));
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Choir" && bIdle(); }));
}

// A preset recalled from the editor shows its bands on the EQ graph: the curve a drag raised is flat again.
TEST_F(RavControlPanelShellTest, APresetRecalledFromTheEditorRedrawsTheEQGraphWithItsBands)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    // Clicks a tab and waits for its page. The result is false when the page does not come up in
    // time, so callers have to assert it.
    const auto fnShowPage = [&](const CButtonControl* pcTab, uint32_t ulPage)
    {
        vClick(cView, cMiddle(pcTab->m_cRect));
        return bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == ulPage; });
    };

    // The unit's settings are read whole first: its preset list would overwrite a preset stored meanwhile.
    ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
    // Input B's thumbnail opens its EQ page; the first memory keeps its flat EQ.
    vClick(cView, cMiddle(m_pcPanel->m_pcEQThumbnailButton[1]->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_EQ; }));
    ASSERT_EQ(m_pcPanel->ulGetSelectedChannel(), 1u);
    ASSERT_TRUE(fnShowPage(m_pcPanel->m_pcPresetsTabButton, CRavControlPanel::PAGE_PRESETS));
    const CXPRect cRow = m_pcPanel->m_pcPresetList->cCalcRowRect(0);
    vClick(cView, QPoint(cRow.left + 20, (cRow.top + cRow.bottom) / 2));
    vClick(cView, cMiddle(m_pcPanel->m_pcStorePresetButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcRav->cImage().cSet(1).m_bStored && bIdle(); }));

    // Its first band is dragged up on its graph, which shows the raised curve.
    ASSERT_TRUE(fnShowPage(m_pcPanel->m_pcEQTabButton, CRavControlPanel::PAGE_EQ));
    CPEQControl& cGraph = *m_pcPanel->m_pcPEQGraph[1];
    const auto fnPeak = [&cGraph]
    {
        // The largest magnitude, in dB, of the first band's curve as last drawn.
        const CResponseCurve& cCurve = cGraph.cGetCurve(0);
        const auto ulColumns = static_cast<uint32_t>(cGraph.cGetPlotRect().right - cGraph.cGetPlotRect().left);
        double dPeak = 0.0;
        // Bounded by both the plot's width and the number of points the curve holds, so nothing is
        // read past the end. A curve that holds no points gives a peak of 0.
        for (uint32_t ulColumn = 0; ulColumn < std::min(ulColumns, cCurve.m_ulCount); ++ulColumn)
            dPeak = std::max(dPeak, std::abs(cCurve.dMagnitude(ulColumn)));
        return dPeak;
    };
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cHandle = cMiddle(cGraph.cGetHandleRect(0));
    vMouse(cView, QEvent::MouseMove, cHandle, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cHandle, Qt::LeftButton);
    // Straight up by 60, so the band's level is raised while its horizontal position stays.
    vMouse(cView, QEvent::MouseMove, cHandle + QPoint(0, -60), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cHandle + QPoint(0, -60), Qt::NoButton);
    // Three things have to hold together: the unit has the change, no message is waiting, and the
    // graph shows more than 3 dB. Only then does a flat curve after the recall prove anything.
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitReceived(1, 3) && bIdle() && fnPeak() > 3.0; }));

    // Recalled, the memory's flat band is what the graph draws when its page shows again.
    ASSERT_TRUE(fnShowPage(m_pcPanel->m_pcPresetsTabButton, CRavControlPanel::PAGE_PRESETS));
    vClick(cView, cMiddle(m_pcPanel->m_pcRecallPresetButton->m_cRect));
    // The page is changed only after the recall has gone out and the traffic has settled.
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(-1, 0, SIM_MSG_RECALL_PRESET) && bIdle(); }));
    ASSERT_TRUE(fnShowPage(m_pcPanel->m_pcEQTabButton, CRavControlPanel::PAGE_EQ));
    // The curve is calculated in floating point, so flat means below 0.01 dB rather than exactly
    // 0.
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnPeak() < 0.01; })) << fnPeak();
}

TEST_F(RavControlPanelShellTest, UpgradeFirmwareOnTheSystemPageLoadsTheNewestImageIntoTheUnitWithProgress)
{
    const uint32_t ulNewVersion = CSimRavDeviceInfo::ulPackFirmwareVersion(1, 2, 3, 9);
    // The length is 1576 bytes, which is not a multiple of 512, so the image ends in an incomplete
    // stretch of 40 bytes. The image is in place before the unit comes online.
    const std::vector<uint8_t> achImage = achInstallFirmware(ulNewVersion, 512 * 3 + 40);
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    CDevice& cDevice = *cCore().cGetDevices()[0];
    // The offer depends on the unit's own version being known, so it can appear a little after the
    // panel opens.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cDevice.bIsFirmwareUpdateAvailable(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcSystemTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_SYSTEM; }));

    // The window opens on the newest image; Load asks first, then the upload runs until the unit confirms it.
    QString strQuestion;
    QString strCompleted;
    int iProgressBeforeEnd = -1;
    bool bWindowShown = false;
    // The steps outlive one another: each holds plain pointers to what it fills in.
    QString* pstrCompleted = &strCompleted;
    int* piProgress = &iProgressBeforeEnd;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            bWindowShown = true;
            // The inner steps run later, when the window may already have closed. The guarded
            // pointer turns null in that case instead of dangling.
            QPointer<RavLoadFirmwareWindowController> pcGuard(pcDialog);
            vWhenMessageBoxShown(
                [pstrQuestion = &strQuestion, pstrCompleted, piProgress, pcGuard](QWidget* pcQuestion)
                {
                    // Answers the question and notes its text. The box is then passed on as the
                    // one to skip, so that it is not taken for the completion notice.
                    fnEndMessageBox("OK", nullptr, pstrQuestion)(pcQuestion);
                    // The completion notice may take a while on a loaded machine: wait up to ten seconds.
                    vWhenAnotherMessageBoxShown(
                        pcQuestion,
                        [pstrCompleted, piProgress, pcGuard](QMessageBox* pcBox)
                        {
                            // Read before the notice is answered, while the upload window should
                            // still be up. If it has gone, the value stays at -1 and the check for
                            // more than 0 fails.
                            if (pcGuard)
                                *piProgress = pcGuard->progressBar()->value();
                            fnEndMessageBox("OK", nullptr, pstrCompleted)(pcBox);
                        },
                        1000);
                });
            // Clicked last, as it brings up the question, whose answer has to be waiting by then.
            pcDialog->loadFirmwareButton()->click();
        });
    vClick(cView, cMiddle(m_pcPanel->m_pcUpgradeFirmwareButton->m_cRect));
    // Waiting until no modal window is left as well makes sure that the nested dialogs have closed
    // before the results are checked.
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strCompleted.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(bWindowShown);
    EXPECT_EQ(strQuestion.toStdString(),
              "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?");
    EXPECT_EQ(strCompleted.toStdString(), "Firmware load complete. Now reboot the device.");
    EXPECT_GT(iProgressBeforeEnd, 0);
    // Compared with the bytes of the file, so the header must reach the unit still bit-reversed.
    EXPECT_EQ(m_pcRav->achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_pcRav->bRebooted(); }));
    // The device now reports the installed version, and with nothing newer in the folder the
    // update is no longer offered.
    EXPECT_EQ(cDevice.ulGetFirmwareVersion(), ulNewVersion);
    EXPECT_FALSE(cDevice.bIsFirmwareUpdateAvailable());
}

TEST_F(RavControlPanelShellTest, ShiftOnTheSavePresetIconWritesALockedPresetThatLoadsWithItsLocks)
{
    // The unit's outputs each form a group of their own (link mask bytes 228 to 239 of its memory information).
    CSimRavImage cImage = m_pcRav->cImage();
    // A single bit per channel puts each output in a group of its own: channels 4 to 11 get 1, 2,
    // 4 and so on up to 128. Channel 5, for example, gets 1 << 1 = 2. A lock set on one output
    // therefore has no linked output to spread to.
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cImage.cSet(0).m_achMemoryInfo.at(228 + ulChannel) =
            static_cast<uint8_t>(ulChannel < 4 ? 1u << ulChannel : 1u << (ulChannel - 4));
    m_pcRav->vSetImage(cImage);
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetsTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_PRESETS; }));
    auto* pcRav = dynamic_cast<CRavDevice*>(cCore().cGetDevices()[0].get());
    // Reads the lock byte under the device's mutex.
    const auto fnLimiterLock = [pcRav](uint32_t ulOutput)
    {
        std::lock_guard cLock(pcRav->m_cMutex);
        return pcRav->m_cProcObjs.m_acLimiter[ulOutput].ucGetLockByte();
    };

    // With Shift held the locked-preset window takes a limiter lock and a password, then the file is saved.
    const std::string strFile = strMakeTestFolder("ravlocked") + "/Venue.ravlpre";
    vWhenModalsShown({[](QWidget* pcDialog)
                      {
                          auto* pcLimiter = pcDialog->findChild<QCheckBox*>("lockLimiterButton");
                          auto* pcPassword = pcDialog->findChild<QLineEdit*>("passwordTextField");
                          ASSERT_TRUE(pcLimiter != nullptr && pcPassword != nullptr);
                          pcLimiter->click();
                          pcPassword->setText("secret");
                          pcFindButton(pcDialog, "Save")->click();
                      },
                      fnEndFilePanel(strFile)});
    vClick(cView, cMiddle(m_pcPanel->m_pcSavePresetFileButton->m_cRect), Qt::ShiftModifier);
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));
    // The locks go into the file only; the settings open in the program stay unlocked.
    EXPECT_EQ(fnLimiterLock(0), 0);

    // Opened without Shift the file keeps its locks, and they reach the unit with the settings.
    m_cFleet.cUnit(0).vClearReceived();
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cView, cMiddle(m_pcPanel->m_pcLoadPresetFileButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnLimiterLock(0) != 0 && bUnitReceived(-1, 0); }));
    // Output 2 is in another link group, so the lock taken for output 1 must not appear on it.
    EXPECT_EQ(fnLimiterLock(1), 0);

    // Settings that carry locks cannot be locked again.
    QString strRefusal;
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strRefusal));
    vClick(cView, cMiddle(m_pcPanel->m_pcSavePresetFileButton->m_cRect), Qt::ShiftModifier);
    // The box's text doubles as the signal that it was shown and answered.
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty(); }));
    EXPECT_EQ(strRefusal.toStdString(), "Cannot re-lock a preset with locked parameters");
}

// Covers both ends of an upload: the progress window's result is 1 when the unit has confirmed
// everything and 0 when the program has given up.
TEST_F(RavControlPanelShellTest, ALibraryLoadedOnlineShowsItsProgressUntilTheUnitConfirmsItOrFallsSilent)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetsTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_PRESETS; }));
    auto* pcRav = dynamic_cast<CRavDevice*>(cCore().cGetDevices()[0].get());
    {
        // The two presets are marked as stored directly, under the mutex, instead of being stored
        // one by one through the panel.
        std::lock_guard cLock(pcRav->m_cMutex);
        pcRav->m_abPresetStored[0] = 1;
        pcRav->m_abPresetStored[1] = 1;
    }
    const std::string strFile = strMakeTestFolder("ravlibrary") + "/Tour.ravlib";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cView, cMiddle(m_pcPanel->m_pcSaveLibraryButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));

    // The window stays up until the unit has confirmed every section of the two presets.
    CProgressWindowWatch cWatch;
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cView, cMiddle(m_pcPanel->m_pcLoadLibraryButton->m_cRect));
    // The watch counts hides, so this waits for the window to have closed and not just to have
    // opened.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cWatch.m_iClosed == 1; }));
    EXPECT_EQ(cWatch.m_iShown, 1);
    EXPECT_EQ(cWatch.m_ulResult, 1u);
    // The program counts memories from 0, while set 0 in the unit is the working settings, so
    // presets 0 and 1 arrive in sets 1 and 2.
    EXPECT_TRUE(m_pcRav->cImage().cSet(1).m_bStored);
    EXPECT_TRUE(m_pcRav->cImage().cSet(2).m_bStored);

    // A unit that falls silent meanwhile: the window closes once the program has given up on the unit.
    vWhenModalShown(
        [this, strFile](QWidget* pcPanel)
        {
            // The fault starts only when the file panel is being answered, so the unit is still
            // online and answering when the load is asked for.
            m_cFleet.cUnit(0).vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 0, 100});
            fnEndFilePanel(strFile)(pcPanel);
        });
    vClick(cView, cMiddle(m_pcPanel->m_pcLoadLibraryButton->m_cRect));
    // The counts run on from the first load, so the second window brings them to 2.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cWatch.m_iClosed == 2; }));
    EXPECT_EQ(cWatch.m_iShown, 2);
    EXPECT_EQ(cWatch.m_ulResult, 0u);
    EXPECT_FALSE(pcRav->m_bOnline);
}

TEST_F(RavControlPanelShellTest, ARightClickOnAChannelStripOpensThatChannelsMenu)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    QStringList cEntries;
    vWhenPopupShown(
        [&cEntries](QWidget* pcWidget)
        {
            // A popup of another kind would leave the pointer null; the assertion then ends only
            // this callback, and the test fails on it.
            auto* pcMenu = qobject_cast<QMenu*>(pcWidget);
            ASSERT_NE(pcMenu, nullptr);
            for (QAction* pcAction : pcMenu->actions())
            {
                cEntries << pcAction->text();
                // Only marks the entry. Return is sent after the loop, so the texts of the entries
                // behind it are collected too.
                if (pcAction->text() == "Copy Output Channel")
                    pcMenu->setActiveAction(pcAction);
            }
            QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pcMenu, &cReturn);
        });
    // Output 2's strip is channel 5; its name field lies inside it.
    const QPoint cPoint = cMiddle(m_pcPanel->m_pcChannelNameText[5]->m_cRect);
    for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        // Built by hand because vMouse sends left-button events only. On release the changed
        // button is still the right one, but none is held any more.
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), Qt::RightButton,
                           eType == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&cView, &cEvent);
    }
    const CRavClipboard& cClipboard = cCore().m_cRavClipboard;
    ASSERT_TRUE(bProcessEventsUntil([&] { return cClipboard.m_lKind == CLIPBOARD_OUTPUT_CHANNEL; }));
    // Output 2 is channel 4 + 1 = 5, so the menu acted on the strip under the pointer and not on
    // the selected channel.
    EXPECT_EQ(cClipboard.m_ulOutputChannel, 5u);
    EXPECT_EQ(cEntries, (QStringList{"Load Output Channel Settings", "Save Output Channel Settings", "",
                                     "Copy Output Channel", "Copy Device"}));
}

TEST_F(RavControlPanelShellTest, TheSystemPageActionsReachTheUnit)
{
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcSystemTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_SYSTEM; }));
    CDevice& cDevice = *cCore().cGetDevices()[0];
    // Makes an action that clicks the control when it is run. The pointer is captured by value
    // because the parameter is gone by then, and the rectangle is read at the time of the click.
    const auto fnClick = [&](CBaseControl* pcControl)
    { return [&, pcControl] { vClick(cView, cMiddle(pcControl->m_cRect)); }; };
    CComboBoxControl& cInputMode = *m_pcPanel->m_pcIOModeCombo[0];
    struct CCase
    {
        const char* pchName;
        std::function<void()> fnAct;
        // The dialogs' answers in the order in which they appear; empty for an action that opens
        // none.
        std::vector<std::function<void(QWidget*)>> vecAnswers;
        std::function<bool()> fnDone;
    };
    // The order of the cases matters: unlocking needs the unit locked with 2468 by the case before
    // it. Locking asks for the PIN twice, unlocking once, and an unlocked unit holds 0 in that
    // field.
    const std::vector<CCase> CASES{
        {"Switch Sample Rate",
         fnClick(m_pcPanel->m_pcSwitchSampleRateButton),
         {fnEndMessageBox("OK")},
         [&] { return ulUnitInfo(64, 4) == 96000; }},
        {"Lock Device",
         fnClick(m_pcPanel->m_pcLockButton),
         {fnSetPin("2468"), fnSetPin("2468")},
         [&] { return ulUnitInfo(72, 2) == 2468 && cDevice.bIsLocked(); }},
        {"Unlock Device",
         fnClick(m_pcPanel->m_pcLockButton),
         {fnSetPin("2468")},
         [&] { return ulUnitInfo(72, 2) == 0 && !cDevice.bIsLocked(); }},
        {"first input pair to AES",
         [&]
         {
             // The first click opens the combo box's list and the second picks its item 1.
             vClick(cView, cMiddle(cInputMode.m_cRect));
             vClick(cView, cMiddle(cInputMode.cGetItemRect(1)));
         },
         {},
         [&] { return bUnitReceived(-1, 0, SIM_MSG_SET_AES_SETUP) && ulUnitInfo(81, 1) == 1; }},
    };
    for (const CCase& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        // Answers are set up only when a dialog is expected, as they would otherwise wait for one
        // that never comes.
        if (!cCase.vecAnswers.empty())
            vWhenModalsShown(cCase.vecAnswers);
        cCase.fnAct();
        ASSERT_TRUE(bProcessEventsUntil(cCase.fnDone));
    }
}

TEST_F(RavControlPanelShellTest, TheSystemPageShowsTheSerialNumberAndMessageErrorCountTheUnitReports)
{
    // Put into the unit's information before it comes online, lowest byte first: 600303 is
    // 0x0928EF, so the bytes are EF 28 09 00. The page shows it as 0.6.0.303.
    const uint32_t ulVersion = 600303;
    m_cFleet.cUnit(0).vPatchDeviceInfo(60, {static_cast<uint8_t>(ulVersion), static_cast<uint8_t>(ulVersion >> 8),
                                            static_cast<uint8_t>(ulVersion >> 16), 0});
    ControlPanel* pcWindow = pcOpenPanel();
    ASSERT_NE(pcWindow, nullptr);
    QWidget& cView = *pcWindow->panelSubView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->lGetWidth() == cView.width() && bIdle(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcSystemTabButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_SYSTEM; }));
    // Draws the whole panel into a recorder and searches the recorded text, so the check covers
    // what is really drawn and not just a stored value.
    const auto fnShown = [&](const std::string& strLine)
    {
        CRecordingGraphicsContext cContext;
        m_pcPanel->vDraw(cContext, CXPRect{0, 0, m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight()});
        return cContext.pcFindText(strLine) != nullptr;
    };
    EXPECT_TRUE(fnShown("Message Error Count : 0"));
    // Checked before the unit has reported it, so that finding the line later proves that the
    // record brought it.
    EXPECT_FALSE(fnShown("Serial Number : 4000000123"));

    std::vector<uint8_t> achStatus(60, 0);
    // Larger than 2147483647, so a display that treated the number as signed would show it
    // wrongly. It fills the last 4 of the 60 status bytes.
    const uint32_t ulSerial = 4000000123u;
    std::memcpy(achStatus.data() + 56, &ulSerial, 4);
    m_cFleet.cUnit(0).vSend(cApplication(), CSimRecord{SIM_DEVICE_CHANNEL, 0, 128, achStatus}.achBytes());
    // One word more than the 56 sent in the meter test; the extra last word carries the error
    // count.
    std::vector<uint32_t> aulMeters(57, 0);
    aulMeters[56] = 9;
    m_pcRav->vSendMeters(cApplication(), aulMeters);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return fnShown("Serial Number : 4000000123") && fnShown("Message Error Count : 9"); }));
    EXPECT_TRUE(fnShown("Firmware Version : 0.6.0.303"));
}
