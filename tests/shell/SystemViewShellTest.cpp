/*
 * Drives the system view through the real main window with synthetic mouse, wheel and key events,
 * and checks where module blocks land, how zooming shifts them and how a module is renamed. Set-up
 * gives a test device two named modules, adds it to the core and switches the main view to the
 * system view, but the tests add the blocks themselves. The mouse helpers share one artificial
 * clock, m_ulTime, whose steps keep separate clicks apart and bring the presses of a double click
 * together.
 */
#include "shell/AppDelegate.h"

#include "controls/CModuleObjectControl.h"
#include "core/CCore.h"
#include "panels/CSystemView.h"
#include "platform/qt/CQtTextEditor.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/CTestDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{
// The program's main window showing the system view, picked from the View menu, with module blocks of a device
// placed as the device model places them; the blocks are moved with the mouse on the main view.
class SystemViewShellTest : public testing::Test
{
protected:
    static constexpr int32_t DEVICE_ID = 41;

    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        ASSERT_TRUE(bProcessEventsUntil([this] { return cMainView().width() > 0; }));
        auto pcDevice = std::make_unique<CTestDevice>(&cCore(), DEVICE_ID);
        for (int32_t lModule = 0; lModule < 2; ++lModule)
        {
            CControlMessage cName;
            // The module index in the binding keeps the two names apart, so module 0 is "Sub 0"
            // and module 1 is "Sub 1". They are set before the core takes the device over.
            cName.vSetText(CControlBinding(DEVICE_ID, -2, 100, 102, lModule, 0), "Sub " + std::to_string(lModule));
            pcDevice->vSetValue(cName);
        }
        cCore().vAddDevice(std::move(pcDevice), 0, false);
        cWindow().m_pcSystemViewAction->trigger();
        // The mouse events go to the main view, so the system view must be its panel before a test
        // sends one.
        ASSERT_TRUE(bProcessEventsUntil([this] { return cMainView().pcGetPanel() == &cView(); }));
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }
    MainView& cMainView() { return *cWindow().pcGetMainView(); }
    CSystemView& cView() { return *cCore().pcGetSystemView(); }

    void vMouse(QEvent::Type eType, QPoint cPoint)
    {
        // Qt separates the button that changed from the buttons held after the event. A release
        // names the left button but holds none, while a move names none and holds the left.
        const Qt::MouseButtons eButtons = eType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cMainView().mapToGlobal(cPoint)), eButton, eButtons,
                           Qt::NoModifier);
        // Timestamps count milliseconds, so successive events lie a full second apart and two
        // presses do not look like a double click.
        m_ulTime += 1000;
        cEvent.setTimestamp(m_ulTime);
        QApplication::sendEvent(&cMainView(), &cEvent);
    }
    void vDrag(const CModuleObjectControl& cIcon, QPoint cBy)
    {
        // The start point is fixed before the first event, as the block's rectangle changes while
        // it is dragged.
        const QPoint cFrom((cIcon.m_cRect.left + cIcon.m_cRect.right) / 2,
                           (cIcon.m_cRect.top + cIcon.m_cRect.bottom) / 2);
        vMouse(QEvent::MouseMove, cFrom);
        vMouse(QEvent::MouseButtonPress, cFrom);
        vMouse(QEvent::MouseMove, cFrom + cBy / 2);
        vMouse(QEvent::MouseMove, cFrom + cBy);
        vMouse(QEvent::MouseButtonRelease, cFrom + cBy);
    }
    void vDoubleClick(QPoint cPoint)
    {
        // From a clock of 100000, the first press is stamped 101000, the release 101020, the
        // second press 101040 and its release 101060. The second press is sent as an ordinary
        // press, not as Qt's double-click event, so the timing is what marks the pair.
        vMouse(QEvent::MouseButtonPress, cPoint);
        for (const QEvent::Type eType :
             {QEvent::MouseButtonRelease, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            const bool bPress = eType == QEvent::MouseButtonPress;
            QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cMainView().mapToGlobal(cPoint)), Qt::LeftButton,
                               bPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            m_ulTime += 20;
            cEvent.setTimestamp(m_ulTime);
            QApplication::sendEvent(&cMainView(), &cEvent);
        }
        // Puts distance between this pair and whatever click follows.
        m_ulTime += 1000;
    }
    void vWheel(QPoint cAt, int iAngle)
    {
        // Qt gives the angle in eighths of a degree, so 120 is one 15-degree notch of a common
        // wheel. The pixel delta stays empty.
        QWheelEvent cEvent(QPointF(cAt), QPointF(cMainView().mapToGlobal(cAt)), QPoint(), QPoint(0, iAngle),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cMainView(), &cEvent);
    }
    static std::string strAt(const CModuleObjectControl& cIcon)
    {
        return std::to_string(cIcon.m_lCanvasX) + "," + std::to_string(cIcon.m_lCanvasY);
    }

    AppDelegate m_cDelegate;
    uint64_t m_ulTime = 100000;
};
} // namespace

TEST_F(SystemViewShellTest, BlocksArePlacedDraggedClearOfEachOtherZoomedAboutThePointerAndFitted)
{
    cView().vAddDeviceIcon(DEVICE_ID, MACAddress{}, 0);
    cView().vAddDeviceIcon(DEVICE_ID, MACAddress{}, 1);
    ASSERT_EQ(cView().cGetIcons().size(), 2u);
    const CModuleObjectControl& cFirst = *cView().cGetIcons()[0];
    const CModuleObjectControl& cSecond = *cView().cGetIcons()[1];
    EXPECT_EQ(strAt(cFirst), "0,0");
    EXPECT_EQ(strAt(cSecond), "0,60");
    EXPECT_EQ(cFirst.m_strLabel, "Sub 0");

    // The block is drawn in its colour where it lies.
    const QImage cShown = cMainView().grab().toImage();
    // The pixel (50, 8) lies inside the first block, which is still at 0,0.
    EXPECT_EQ(cShown.pixelColor(50, 8), QColor(0, 156, 190));

    vDrag(cFirst, QPoint(300, 200));
    EXPECT_EQ(strAt(cFirst), "300,200");
    // Dragged up onto the first from below: its upper edge lands on the first's lower edge.
    vDrag(cSecond, QPoint(0, 300));
    EXPECT_EQ(strAt(cSecond), "0,360");
    // Moving sideways at height 360 keeps the second block clear of the first, which spans 200 to
    // 250.
    vDrag(cSecond, QPoint(300, 0));
    EXPECT_EQ(strAt(cSecond), "300,360");
    vDrag(cSecond, QPoint(0, -130));
    // 360 - 130 would be 230, inside the first block, so the second is held at 250.
    EXPECT_EQ(strAt(cSecond), "300,250");

    // One notch up at (200, 100) zooms in by a tenth about the pointer.
    vWheel(QPoint(200, 100), 120);
    // 1000 stands for full size, so a tenth more is 1100.
    EXPECT_EQ(cView().lGetZoom(), 1100);
    // The canvas point under the pointer stays put: 200 * 1.1 - 200 = 20 across and 100 * 1.1 -
    // 100 = 10 down.
    EXPECT_EQ(cView().lGetOriginX(), 20);
    EXPECT_EQ(cView().lGetOriginY(), 10);
    // The first block's canvas position 300 becomes 330 at this zoom, less the origin of 20.
    EXPECT_EQ(cFirst.m_cRect.left, 330 - 20);

    // Far out on the canvas, a block makes the view zoom out no further than where everything fits.
    vDrag(cSecond, QPoint(2000, 0));
    // Far more notches than needed, so the zoom runs into its lower limit.
    for (int i = 0; i < 20; ++i)
        vWheel(QPoint(10, 10), -120);
    cView().vCalcFitZoom();
    EXPECT_LT(cView().lGetZoom(), 1000);
    EXPECT_EQ(cView().lGetZoom(), cView().lGetFitZoom());
    EXPECT_LE(cSecond.m_cRect.right, cMainView().width());
}

TEST_F(SystemViewShellTest, ADoubleClickOnABlocksNameRenamesTheModuleInPlace)
{
    // Only module 1 is added, so it is icon 0 in the view while its name and binding keep index 1.
    cView().vAddDeviceIcon(DEVICE_ID, MACAddress{}, 1);
    const CModuleObjectControl& cIcon = *cView().cGetIcons().at(0);
    const CXPRect cName = cIcon.cGetNameRect();
    vDoubleClick(QPoint(cName.left + 10, (cName.top + cName.bottom) / 2));
    CQtTextEditor* pcEditor = nullptr;
    // The editor appears in answer to the clicks, so it is looked for repeatedly. The capture by
    // reference keeps the found pointer for the steps below.
    ASSERT_TRUE(bProcessEventsUntil(
        [this, &pcEditor]
        {
            pcEditor = cMainView().findChild<CQtTextEditor*>();
            return pcEditor != nullptr;
        }));
    EXPECT_EQ(pcEditor->text(), "Sub 1");
    pcEditor->setText("Left Hang");
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pcEditor, &cReturn);
    // The same binding that set-up used for module 1, so this reads back the value that held "Sub
    // 1".
    const CControlMessage cKey(CControlBinding(DEVICE_ID, -2, 100, 102, 1, 0));
    ASSERT_TRUE(bProcessEventsUntil([this, &cKey] { return cCore().cGetControlValue(cKey).m_strText == "Left Hang"; }));
    EXPECT_EQ(cIcon.m_strLabel, "Left Hang");
}
