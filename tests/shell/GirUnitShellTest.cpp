#include "shell/AppDelegate.h"

#include "controls/CButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimGirUnit.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CToolbarView.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace
{
constexpr int32_t DELETE_PAGE = 6;
constexpr int32_t SET_BITMAP = 27;
constexpr int32_t LOCK = 30;
constexpr int32_t ADD_PAGE = 51;
constexpr int32_t BUTTON_CODES[] = {DELETE_PAGE, SET_BITMAP, LOCK, ADD_PAGE};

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

// The Gir editor's buttons for the panel's pages, picture and lock, each bound to its device command, until the
// editor itself is built.
class CGirButtonsPanel : public CBaseControlPanel
{
public:
    CGirButtonsPanel(CCore* pcCore, int32_t lDevice) : CBaseControlPanel(pcCore)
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
    CXPString strGetTitle() override { return "Jeb"; }
    static QPoint cButton(int32_t lCode)
    {
        const auto* pcAt = std::find(std::begin(BUTTON_CODES), std::end(BUTTON_CODES), lCode);
        return QPoint(70, 35 + 50 * static_cast<int>(pcAt - std::begin(BUTTON_CODES)));
    }
};

// The program online with one simulated Gir panel, worked through its windows and menus as a user would.
class GirUnitShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        m_cDelegate.pcGetMainWindow()->resize(1280, 800);
        m_cFleet.cUnit(0).vSetDeviceInfo(CSimGirUnit::achDeviceInfo("Lobby Gir", {0x02, 0, 0, 0, 0, 2}, 10203004));
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        cCore().vGoOnline(true);
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }, 10000));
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
    CGirDevice* pcDevice()
    {
        return cCore().cGetDevices().empty() ? nullptr : dynamic_cast<CGirDevice*>(cCore().cGetDevices()[0].get());
    }
    bool bIdle()
    {
        CGirDevice* pcGir = pcDevice();
        std::lock_guard cLock(pcGir->m_cMutex);
        return pcGir->m_bOnline && !pcGir->m_pcOutstandingMessage && pcGir->m_cMessageQueue.empty();
    }

    void vSendMouse(QWidget& cView, QPoint cPoint, std::initializer_list<QEvent::Type> cTypes)
    {
        for (const QEvent::Type eType : cTypes)
        {
            const bool bDown = eType == QEvent::MouseButtonPress || eType == QEvent::MouseButtonDblClick;
            const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), eButton,
                               bDown ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            cEvent.setTimestamp(m_ulTime += 10);
            QApplication::sendEvent(&cView, &cEvent);
        }
    }
    void vClick(QWidget& cView, QPoint cPoint)
    {
        m_ulTime += 1000;
        vSendMouse(cView, cPoint, {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
    }

    // Shows the panel's buttons in a window of their own; the view that hosts them.
    QWidget& cShowButtons()
    {
        m_pcButtons = std::make_unique<CGirButtonsPanel>(&cCore(), static_cast<int32_t>(pcDevice()->m_ulDeviceID));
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
    CSimFleet m_cFleet{m_cBlock, 1, 401};
    CSimGirUnit m_cGirUnit{m_cFleet.cUnit(0)};
    AppDelegate m_cDelegate;
    std::unique_ptr<CGirButtonsPanel> m_pcButtons;
    uint64_t m_ulTime = 100000;
};
} // namespace

TEST_F(GirUnitShellTest, TheLockButtonLocksAndUnlocksThePanelWithItsPin)
{
    QWidget& cButtons = cShowButtons();
    vWhenModalsShown({fnEnterPin("2468"), fnEnterPin("2468")});
    vClick(cButtons, CGirButtonsPanel::cButton(LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 2468 && bIdle(); }, 5000));

    // Unlocking clears the PIN on the panel.
    vWhenModalsShown({fnEnterPin("2468")});
    vClick(cButtons, CGirButtonsPanel::cButton(LOCK));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.ulLockWord() == 0 && bIdle(); }, 5000));
}

TEST_F(GirUnitShellTest, PagesAreAddedFromTheMenuAndDeletedOnThePanel)
{
    QWidget& cButtons = cShowButtons();
    const QStringList cEntries = cPickPopupEntry(
        [&]
        {
            vClick(cButtons, CGirButtonsPanel::cButton(ADD_PAGE));
            bProcessEventsUntil([this] { return !m_cGirUnit.cPages()[0].empty() && bIdle(); }, 5000);
        },
        "Add Gain Change Pane");
    EXPECT_EQ(cEntries, (QStringList{"Add Preset Recall Pane", "Add Gain Change Pane", "Add Routing Change Pane",
                                     "Add Source Select Pane"}));
    ASSERT_FALSE(m_cGirUnit.cPages()[0].empty());
    // The record's kind word: a gain change.
    EXPECT_EQ(m_cGirUnit.cPages()[0][8], 2);

    vClick(cButtons, CGirButtonsPanel::cButton(DELETE_PAGE));
    ASSERT_TRUE(bProcessEventsUntil([this] { return m_cGirUnit.cPages()[0].empty() && bIdle(); }, 5000));
    EXPECT_EQ(pcDevice()->ulGetNumPages(), 0u);
}

TEST_F(GirUnitShellTest, TheChosenPictureGoesToThePanelUnderItsProgressSheet)
{
    const std::string strPath = strMakeTestFolder("girpicture") + "/logo.bmp";
    QImage cPicture(128, 128, QImage::Format_RGB32);
    std::vector<uint32_t> aulExpected(128 * 128);
    for (uint32_t i = 0; i < aulExpected.size(); ++i)
    {
        aulExpected[i] = 0xFF000000u | ((i * 2654435761u) >> 8);
        cPicture.setPixel(static_cast<int>(i % 128), static_cast<int>(i / 128), aulExpected[i]);
    }
    ASSERT_TRUE(cPicture.save(QString::fromStdString(strPath), "BMP"));

    QWidget& cButtons = cShowButtons();
    vWhenModalShown(fnEndFilePanel(strPath));
    vClick(cButtons, CGirButtonsPanel::cButton(SET_BITMAP));
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return m_cGirUnit.aulPicture() == aulExpected && bIdle() && !QApplication::activeModalWidget(); },
        20000));
}
