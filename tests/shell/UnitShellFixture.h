#pragma once

#include "shell/AppDelegate.h"

#include "controls/CBaseControl.h"
#include "controls/CButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRecord.h"
#include "dialogs/ModuleChannelAssignWindowController.h"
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
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A column of buttons bound to a device's device-level commands, standing in for the editor page that holds them.
class CDeviceButtonsPanel : public CBaseControlPanel
{
public:
    CDeviceButtonsPanel(CCore* pcCore, int32_t lDevice, std::vector<int32_t> vecCodes)
        : CBaseControlPanel(pcCore), m_vecCodes(std::move(vecCodes))
    {
        m_lMinWidth = 300;
        m_lMinHeight = 50 * static_cast<int32_t>(m_vecCodes.size()) + 20;
        int32_t lTop = 20;
        for (const int32_t lCode : m_vecCodes)
        {
            pcAddControl(std::make_unique<CButtonControl>(this, CXPRect{20, lTop, 120, lTop + 30},
                                                          CControlBinding(lDevice, -1, 0, lCode, 0, 0), nullptr,
                                                          nullptr, 0xFF811B50u, CButtonControl::STYLE_NO_UNDO));
            lTop += 50;
        }
    }
    CXPString strGetTitle() override { return "Unit"; }
    // The middle of the command's button.
    QPoint cButton(int32_t lCode) const
    {
        const auto itAt = std::find(m_vecCodes.begin(), m_vecCodes.end(), lCode);
        return QPoint(70, 35 + 50 * static_cast<int>(itAt - m_vecCodes.begin()));
    }

private:
    std::vector<int32_t> m_vecCodes;
};

// Steps for vWhenModalsShown.
// Types the PIN into the PIN window's field key by key and presses OK.
inline std::function<void(QWidget*)> fnTypePin(const QString& strPin)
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

// Puts the PIN into the PIN window's field at once and presses OK.
inline std::function<void(QWidget*)> fnSetPin(const QString& strPin)
{
    return [strPin](QWidget* pcDialog)
    {
        auto* pcField = pcDialog->findChild<QLineEdit*>();
        ASSERT_NE(pcField, nullptr);
        pcField->setText(strPin);
        pcFindButton(pcDialog, "OK")->click();
    };
}

// Assigns the module's first channel to the named one in the assignment window and presses OK, queued: the
// confirmation OK opens is the next step's window.
inline std::function<void(QWidget*)> fnAssignFirstModuleChannel(const QString& strChannel)
{
    return [strChannel](QWidget* pcWidget)
    {
        auto* pcWindow = qobject_cast<ModuleChannelAssignWindowController*>(pcWidget);
        ASSERT_NE(pcWindow, nullptr);
        QComboBox* pcPopup = pcWindow->pcGetPopup(0);
        const int iIndex = pcPopup->findText(strChannel);
        ASSERT_GE(iIndex, 0);
        pcPopup->setCurrentIndex(iIndex);
        emit pcPopup->activated(iIndex);
        QMetaObject::invokeMethod(pcFindButton(pcWindow, "OK"), "click", Qt::QueuedConnection);
    };
}

// Notes and closes every message box that comes up while it lives, where any would be a failure.
class CAlertWatch
{
public:
    CAlertWatch()
    {
        QObject::connect(&m_cTimer, &QTimer::timeout,
                         [this]
                         {
                             if (auto* pcBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             {
                                 m_cAlerts
                                     << (pcBox->informativeText().isEmpty() ? pcBox->text() : pcBox->informativeText());
                                 pcBox->done(QMessageBox::Ok);
                             }
                         });
        m_cTimer.start(20);
    }
    CAlertWatch(const CAlertWatch&) = delete;
    CAlertWatch& operator=(const CAlertWatch&) = delete;

    // The texts of the boxes seen (what each tells, its informative text where it has one), in order; empty when
    // none came up.
    std::string strSeen() const { return m_cAlerts.join(" / ").toStdString(); }

private:
    QStringList m_cAlerts;
    QTimer m_cTimer;
};

// The program with one simulated unit of a type code on its loopback block; the unit starts with the test.
class CUnitShellFixture : public testing::Test
{
protected:
    explicit CUnitShellFixture(uint32_t ulTypeCode) : m_cFleet(m_cBlock, 1, ulTypeCode) {}
    // Units of several families; every unit answers the discovery that reaches the first, as a broadcast would.
    explicit CUnitShellFixture(const std::vector<CSimFleetGroup>& cGroups) : m_cFleet(m_cBlock, cGroups)
    {
        m_cFleet.vAnswerDiscoveryTogether();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        bProcessEventsUntil([this] { return cWindow().pcGetSideBarView()->width() > 0; });
    }

    void TearDown() override
    {
        for (ControlPanel* pcPanel : std::vector<ControlPanel*>(m_cDelegate.cGetControlPanels()))
            pcPanel->panelSubView()->window()->close();
        bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); });
        m_pcButtons.reset();
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }

    // Presses and releases the toolbar button of the core method, a second after the last click: two clicks
    // stamped alike on one button would make a double click, which a button takes no action on.
    void vClickToolbar(int32_t lMethod)
    {
        MainView& cView = *cWindow().pcGetToolBarView();
        for (CBaseControl* pcControl : cCore().pcGetToolbarView()->cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod)
            {
                const CXPRect& cRect = pcControl->m_cRect;
                const QPoint cPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
                for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                {
                    QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), Qt::LeftButton,
                                       eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                       Qt::NoModifier);
                    cEvent.setTimestamp(m_ulTime += 10);
                    QApplication::sendEvent(&cView, &cEvent);
                }
                m_ulTime += 1000;
                return;
            }
        ADD_FAILURE() << "no toolbar button for method " << lMethod;
    }

    // Shows buttons for the device's commands in a window of their own; the view that hosts them.
    QWidget& cShowButtons(const CDevice& cDevice, std::vector<int32_t> vecCodes)
    {
        m_pcButtons = std::make_unique<CDeviceButtonsPanel>(&cCore(), static_cast<int32_t>(cDevice.m_ulDeviceID),
                                                            std::move(vecCodes));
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

    // Opens the device's own editor in a window; the view that hosts it.
    QWidget& cShowEditor(CDevice& cDevice)
    {
        CBaseControlPanel* pcEditor = cDevice.pcGetControlPanel();
        cCore().vShowDeviceControlPanel(pcEditor);
        QWidget* pcView = nullptr;
        EXPECT_TRUE(bProcessEventsUntil(
            [&]
            {
                for (ControlPanel* pcPanel : m_cDelegate.cGetControlPanels())
                    if (pcPanel->getPanel() == pcEditor && pcPanel->panelSubView()->isVisible())
                        pcView = pcPanel->panelSubView();
                return pcView != nullptr;
            }));
        return *pcView;
    }

    // Double-clicks the device's row in the sidebar, as a user opens its editor; the view of the editor's window once
    // it shows at the editor's width, or nullptr.
    QWidget* pcOpenEditorFromSidebar(CDevice& cDevice)
    {
        CBaseControlPanel* pcEditor = cDevice.pcGetControlPanel();
        const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(&cDevice);
        vDoubleClick(*cWindow().pcGetSideBarView(), QPoint(50, (cRow.top + cRow.bottom) / 2));
        QWidget* pcView = nullptr;
        const bool bShown = bProcessEventsUntil(
            [&]
            {
                for (ControlPanel* pcPanel : m_cDelegate.cGetControlPanels())
                    if (pcPanel->getPanel() == pcEditor && pcPanel->panelSubView()->isVisible())
                        pcView = pcPanel->panelSubView();
                return pcView != nullptr && pcEditor->lGetWidth() == pcView->width();
            });
        return bShown ? pcView : nullptr;
    }

    // Waits for the in-place text field to open over the view, types the text into it and presses Return.
    static void vTypeIntoField(QWidget& cView, const QString& strText)
    {
        QLineEdit* pcField = nullptr;
        ASSERT_TRUE(bProcessEventsUntil(
            [&]
            {
                pcField = cView.findChild<QLineEdit*>();
                return pcField != nullptr && pcField->isVisible();
            }));
        pcField->setText(strText);
        QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pcField, &cReturn);
    }

    // Moves to, presses and releases the left button at the point, as a user's click, a second after the last.
    void vClick(QWidget& cView, QPoint cPoint, Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
    {
        m_ulTime += 1000;
        for (const QEvent::Type eType : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            const Qt::MouseButtons eButtons = eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons,
                               eModifiers);
            cEvent.setTimestamp(m_ulTime += 10);
            QApplication::sendEvent(&cView, &cEvent);
        }
    }

    // Hands the next message box other than pcSkip to fnAct, looking again on each of iTries turns of the event
    // loop 10 ms apart.
    static void vWhenAnotherMessageBoxShown(QPointer<QWidget> pcSkip, std::function<void(QMessageBox*)> fnAct,
                                            int iTries)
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

    // One mouse event at the point with the buttons held, 300 ms after the last.
    void vMouse(QWidget& cView, QEvent::Type eType, QPoint cPoint, Qt::MouseButtons eButtons)
    {
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton, eButtons,
                           Qt::NoModifier);
        cEvent.setTimestamp(m_ulTime += 300);
        QApplication::sendEvent(&cView, &cEvent);
    }

    static QPoint cMiddle(const CXPRect& cRect)
    {
        return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
    }

    // Two presses and releases close enough together to make a double click.
    void vDoubleClick(QWidget& cView, QPoint cPoint, Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
    {
        for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                         QEvent::MouseButtonRelease})
        {
            QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), Qt::LeftButton,
                               eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, eModifiers);
            m_ulTime += 20;
            cEvent.setTimestamp(m_ulTime);
            QApplication::sendEvent(&cView, &cEvent);
        }
        m_ulTime += 1000;
    }

    // No settings read running, nothing queued for the unit and nothing awaiting its answer: a request taken off
    // the queue is on its way until its reply is handled, and the reply may still change the device (a preset
    // directory sets which presets are stored).
    static bool bDeviceIdle(CDevice& cDevice)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage && cDevice.m_cMessageQueue.empty();
    }

    // Whether the unit has received a record with the message id.
    bool bUnitWasAsked(uint32_t ulMessageID) { return !vecReceivedPayloads(ulMessageID).empty(); }

    // The payloads of the records with the message id that the unit has received, in order.
    std::vector<std::vector<uint8_t>> vecReceivedPayloads(uint32_t ulMessageID)
    {
        std::vector<std::vector<uint8_t>> vecPayloads;
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_ulMessageID == ulMessageID)
                    vecPayloads.push_back(cRecord.m_achPayload);
        return vecPayloads;
    }

    // A wall panel the user added from the Device menu, on the next address of the block, sends its item.
    void vSendWallPanelItem(const std::vector<uint8_t>& achItem)
    {
        const std::string strWallPanel = m_cBlock.strUnitAddress(1);
        if (cCore().cGetDevices().size() < 2)
        {
            ASSERT_NE(cCore().pcCreateDeviceFromMenu(401, strWallPanel), nullptr);
        }
        std::vector<uint8_t> achPayload(4, 0);
        achPayload.insert(achPayload.end(), achItem.begin(), achItem.end());
        const CSimRecord cRecord{SIM_DEVICE_CHANNEL, 0, CONTROL_PANEL_ITEM, achPayload};
        boost::asio::io_context cContext;
        boost::asio::ip::udp::socket cSocket(cContext);
        cSocket.open(boost::asio::ip::udp::v4());
        cSocket.bind({boost::asio::ip::make_address_v4(strWallPanel), 0});
        const std::vector<uint8_t> achDatagram = cRecord.achBytes();
        cSocket.send_to(boost::asio::buffer(achDatagram),
                        {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT});
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet;
    AppDelegate m_cDelegate;
    std::unique_ptr<CDeviceButtonsPanel> m_pcButtons;
    uint64_t m_ulTime = 100000;
};

// The fixture of one family's unit: the program's first device as the family's class (null before it is found),
// and whether it is online with nothing running.
template <class TDevice> class CFamilyShellFixture : public CUnitShellFixture
{
protected:
    using CUnitShellFixture::CUnitShellFixture;

    TDevice* pcDevice()
    {
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<TDevice*>(cCore().cGetDevices()[0].get());
    }
    bool bIdle() { return pcDevice()->m_bOnline && bDeviceIdle(*pcDevice()); }
};

// The program online with one simulated unit of the family, its simulation (TSimUnit) running over the fleet's
// first unit, found and read before each test starts. vPrepareUnit sets the unit up before it starts.
template <class TDevice, class TSimUnit> class CFamilyUnitShellFixture : public CFamilyShellFixture<TDevice>
{
protected:
    explicit CFamilyUnitShellFixture(uint32_t ulType, int iOnlineTimeoutMs = 20000)
        : CFamilyShellFixture<TDevice>(ulType), m_iOnlineTimeoutMs(iOnlineTimeoutMs)
    {
    }

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        vPrepareUnit(this->m_cFleet.cUnit(0));
        std::string strError;
        ASSERT_TRUE(this->m_cFleet.bStart(strError)) << strError;
        m_pcUnit = std::make_unique<TSimUnit>(this->m_cFleet.cUnit(0));
        this->vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_TRUE(
            bProcessEventsUntil([this] { return this->pcDevice() != nullptr && this->bIdle(); }, m_iOnlineTimeoutMs));
    }

    virtual void vPrepareUnit([[maybe_unused]] CSimUnit& cUnit) {}

    // The unit has received a record of the block for the channel.
    bool bUnitReceived(int32_t lChannel, uint32_t ulBlock)
    {
        for (const CSimDatagram& cDatagram : this->m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_lChannel == lChannel && cRecord.m_ulBlock == ulBlock)
                    return true;
        return false;
    }

    // The program's value for the binding, a gain's level for a gain.
    int32_t lValue(const CControlBinding& cBinding)
    {
        const CControlMessage cValue = this->cCore().cGetControlValue(CControlMessage(cBinding));
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    std::unique_ptr<TSimUnit> m_pcUnit;

private:
    int m_iOnlineTimeoutMs;
};
