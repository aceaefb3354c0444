#include "shell/AppDelegate.h"

#include "controls/CButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "core/FirmwareHeader.h"
#include "core/NumericHelpers.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimTarskUnit.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CToolbarView.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
constexpr uint32_t TARSK_TYPE = 502;
constexpr int32_t STORE = 11;
constexpr int32_t DELETE = 13;
constexpr int32_t OPEN_PRESET_FILE = 22;
constexpr int32_t SAVE_PRESET_FILE = 23;
constexpr int32_t RESET = 24;
constexpr int32_t UPGRADE_FIRMWARE = 9;
constexpr int32_t LOCK = 36;
constexpr int32_t BUTTON_CODES[] = {STORE, DELETE, RESET, SAVE_PRESET_FILE, OPEN_PRESET_FILE, UPGRADE_FIRMWARE, LOCK};

// Hands the next message box other than pcSkip to fnAct, polling every 10 ms up to iTries times.
void vWhenAnotherMessageBoxShown(QPointer<QWidget> pcSkip, std::function<void(QMessageBox*)> fnAct, int iTries)
{
    QTimer::singleShot(10,
                       [pcSkip, fnAct, iTries]
                       {
                           auto* pcBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           if (pcBox != nullptr && pcBox != pcSkip.data())
                               fnAct(pcBox);
                           else if (iTries > 0)
                               vWhenAnotherMessageBoxShown(pcSkip, fnAct, iTries - 1);
                           else
                               ADD_FAILURE() << "no further message box was shown";
                       });
}

std::function<void(QWidget*)> fnEnterPin(const QString& strPin)
{
    return [strPin](QWidget* pcDialog)
    {
        auto* pcField = pcDialog->findChild<QLineEdit*>();
        ASSERT_NE(pcField, nullptr);
        for (const QChar cChar : strPin)
        {
            QKeyEvent cKey(QEvent::KeyPress, 0, Qt::NoModifier, QString(cChar));
            QApplication::sendEvent(pcField, &cKey);
        }
        pcFindButton(pcDialog, "OK")->click();
    };
}

// The unit-wide buttons of a Tarsk editor, each bound to its device command: the Presets and System pages' buttons
// until the editor itself is built.
class CUnitButtonsPanel : public CBaseControlPanel
{
public:
    CUnitButtonsPanel(CCore* pcCore, int32_t lDevice) : CBaseControlPanel(pcCore)
    {
        m_lMinWidth = 300;
        m_lMinHeight = 50 * static_cast<int32_t>(std::size(BUTTON_CODES)) + 20;
        int32_t lTop = 20;
        for (const int32_t lCode : BUTTON_CODES)
        {
            pcAddControl(std::make_unique<CButtonControl>(this, CXPRect{20, lTop, 120, lTop + 30},
                                                          CControlBinding(lDevice, -1, 0, lCode, 0, 0), nullptr,
                                                          nullptr, 0xFF811B50u, CButtonControl::STYLE_NO_UNDO));
            lTop += 50;
        }
    }
    CXPString strGetTitle() override { return "Unit"; }
    static QPoint cButton(int32_t lCode)
    {
        const auto* pcAt = std::find(std::begin(BUTTON_CODES), std::end(BUTTON_CODES), lCode);
        return QPoint(70, 35 + 50 * static_cast<int>(pcAt - std::begin(BUTTON_CODES)));
    }
};

// The program online with one simulated Tarsk unit, worked through its windows as a user would.
class TarskUnitShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        m_cDelegate.pcGetMainWindow()->resize(1280, 800);
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcTarsk = std::make_unique<CSimTarskUnit>(m_cFleet.cUnit(0));
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }, 8000));
    }

    void TearDown() override
    {
        cQtFolderServices().vSetResourcesFolder("");
        for (ControlPanel* pcPanel : std::vector<ControlPanel*>(m_cDelegate.cGetControlPanels()))
            pcPanel->panelSubView()->window()->close();
        bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); });
        m_pcButtons.reset();
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    CTarskDevice* pcDevice()
    {
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CTarskDevice*>(cCore().cGetDevices()[0].get());
    }
    bool bIdle()
    {
        CTarskDevice* pcTarsk = pcDevice();
        std::lock_guard cLock(pcTarsk->m_cMutex);
        return pcTarsk->m_bOnline && !pcTarsk->m_bLoadingSettings && !pcTarsk->m_pcOutstandingMessage &&
               pcTarsk->m_cMessageQueue.empty();
    }

    // A word of the unit's device-information record.
    uint32_t ulUnitInfo(size_t ulOffset)
    {
        const std::vector<uint8_t> achPayload = m_cFleet.cUnit(0).achDeviceInfoPayload();
        uint32_t ulWord = 0;
        std::memcpy(&ulWord, achPayload.data() + 8 + ulOffset, 4);
        return ulWord;
    }

    void vClick(QWidget& cView, QPoint cPoint)
    {
        m_ulTime += 1000;
        for (const QEvent::Type eType : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            const Qt::MouseButtons eButtons = eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons,
                               Qt::NoModifier);
            cEvent.setTimestamp(m_ulTime += 10);
            QApplication::sendEvent(&cView, &cEvent);
        }
    }
    void vClickToolbar(int32_t lMethod)
    {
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

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, TARSK_TYPE};
    std::unique_ptr<CSimTarskUnit> m_pcTarsk;
    AppDelegate m_cDelegate;
    std::unique_ptr<CUnitButtonsPanel> m_pcButtons;
    uint64_t m_ulTime = 100000;
};
} // namespace

TEST_F(TarskUnitShellTest, ThePresetButtonsStoreDeleteAndResetOnTheUnit)
{
    QWidget& cButtons = cShowButtons();
    vClick(cButtons, CUnitButtonsPanel::cButton(STORE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcTarsk->cImage().cSet(1).m_bStored && bIdle(); }, 3000));
    EXPECT_TRUE(pcDevice()->bIsPresetValid(0));

    QString strQuestion;
    vWhenModalShown(fnEndMessageBox("OK", &strQuestion));
    vClick(cButtons, CUnitButtonsPanel::cButton(DELETE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return !m_pcTarsk->cImage().cSet(1).m_bStored && bIdle(); }, 3000));
    EXPECT_EQ(strQuestion.toStdString(), "This will permanently delete the currently selected preset. Continue?");

    // The reset sends the whole settings with every output muted: the unit's first output gain carries the mute.
    vWhenModalShown(fnEndMessageBox("OK"));
    vClick(cButtons, CUnitButtonsPanel::cButton(RESET));
    ASSERT_TRUE(bProcessEventsUntil(
        [this]
        {
            const CSimTarskImage cImage = m_pcTarsk->cImage();
            const std::vector<uint8_t>& achOutputs = cImage.cSet(0).m_cSections[6];
            return (achOutputs.at(CSimTarskImage::OUTPUT_GAIN + 12) & 1) != 0 && bIdle();
        },
        3000));
}

TEST_F(TarskUnitShellTest, APresetFileSavedThroughItsPanelLoadsBackAndReachesTheUnit)
{
    QWidget& cButtons = cShowButtons();
    const std::string strFile = strMakeTestFolder("tarskfiles") + "/Stage.tarskpre";
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, CUnitButtonsPanel::cButton(SAVE_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::ifstream(strFile).good(); }, 3000));

    const CXPString strSaved = pcDevice()->strGetChannelName(2);
    CControlMessage cRename(CControlBinding(static_cast<int32_t>(pcDevice()->m_ulDeviceID), -1, 2, 19, 0, 0));
    cRename.vSetText(cRename, CXPString("Sub"));
    std::vector<CXPRect> cRects;
    cCore().vHandleControlMessage(cRename, cRects, nullptr, true, false, true);
    ASSERT_EQ(pcDevice()->strGetChannelName(2), CXPString("Sub"));
    const auto fnUnitName = [this]
    {
        const CSimTarskImage cImage = m_pcTarsk->cImage();
        return std::string(reinterpret_cast<const char*>(cImage.cSet(0).m_achMemoryInfo.data()) + 64 + 2 * 12);
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnUnitName() == "Sub" && bIdle(); }, 3000));

    // Opened again, the file's settings are the device's and the unit's: the saved output name comes back.
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cButtons, CUnitButtonsPanel::cButton(OPEN_PRESET_FILE));
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        { return pcDevice()->strGetChannelName(2) == strSaved && fnUnitName() == strSaved.strGetString() && bIdle(); },
        5000));
}

TEST_F(TarskUnitShellTest, TheLockButtonAsksThePinTwiceAndLocksTheUnitWhosePanelThenAsksIt)
{
    QWidget& cButtons = cShowButtons();
    vWhenModalsShown({fnEnterPin("2468"), fnEnterPin("2468")});
    vClick(cButtons, CUnitButtonsPanel::cButton(LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return ulUnitInfo(76) == 2468 && bIdle(); }, 3000));
    EXPECT_TRUE(pcDevice()->bIsLocked());

    // Opening its editor now asks for the PIN; a wrong one keeps it closed.
    QString strAlert;
    vWhenModalsShown({fnEnterPin("1111"), fnEndMessageBox("OK", &strAlert)});
    EXPECT_FALSE(pcDevice()->bCheckControlPanelPin());
    EXPECT_EQ(strAlert.toStdString(), "Wrong PIN number");
}

TEST_F(TarskUnitShellTest, TheUpgradeButtonLoadsTheNewestTarskImageIntoTheUnit)
{
    const std::string strResources = strMakeTestFolder("tarskfirmware");
    std::filesystem::create_directories(strResources + "/Firmware");
    std::filesystem::create_directory_symlink(cQtFolderServices().strGetResourcesFolder() + "/images",
                                              strResources + "/images");
    std::vector<uint8_t> achImage(512 * 3 + 40);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 5 + 1);
    const uint32_t aulHeader[] = {static_cast<uint32_t>(FIRMWARE_SIGNATURE_A), 20000000};
    std::memcpy(achImage.data(), &aulHeader[0], 4);
    std::memcpy(achImage.data() + FIRMWARE_VERSION_OFFSET, &aulHeader[1], 4);
    for (size_t ulByte = 0; ulByte < FIRMWARE_HEADER_SIZE; ++ulByte)
        achImage[ulByte] = ucReverseBits(achImage[ulByte]);
    std::ofstream(strResources + "/Firmware/Tarsk-Update.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    cQtFolderServices().vSetResourcesFolder(strResources);
    cCore().vScanFirmwareFolder();
    ASSERT_TRUE(pcDevice()->bIsFirmwareUpdateAvailable());

    QWidget& cButtons = cShowButtons();
    QString strQuestion;
    QString strCompleted;
    QString* pstrCompleted = &strCompleted;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWidget);
            ASSERT_NE(pcDialog, nullptr);
            vWhenMessageBoxShown(
                [pstrQuestion = &strQuestion, pstrCompleted](QWidget* pcQuestion)
                {
                    fnEndMessageBox("OK", pstrQuestion)(pcQuestion);
                    vWhenAnotherMessageBoxShown(
                        pcQuestion,
                        [pstrCompleted](QMessageBox* pcBox) { fnEndMessageBox("OK", pstrCompleted)(pcBox); }, 1000);
                });
            pcDialog->loadFirmwareButton()->click();
        });
    vClick(cButtons, CUnitButtonsPanel::cButton(UPGRADE_FIRMWARE));
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return !strCompleted.isEmpty() && !QApplication::activeModalWidget(); }, 15000));
    EXPECT_EQ(strQuestion.toStdString(),
              "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?");
    EXPECT_EQ(m_pcTarsk->cFirmware().achFirmware(), achImage);
    EXPECT_TRUE(bProcessEventsUntil([this] { return m_pcTarsk->cFirmware().bRebooted(); }, 3000));
    EXPECT_EQ(pcDevice()->ulGetFirmwareVersion(), 20000000u);
    EXPECT_FALSE(pcDevice()->bIsFirmwareUpdateAvailable());
}
