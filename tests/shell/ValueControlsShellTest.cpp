/*
 * Drives text fields, a knob, combo boxes, a crossover button and a preset list with synthetic
 * mouse, wheel and key events, and checks the values that reach a test device. The fixture
 * launches the program, adds two devices, and shows one panel whose controls sit at fixed pixel
 * positions, so the points in the tests depend on the rectangles given in the panel's constructor.
 * An input goes to the view, from there to the control under the pointer or in focus, and the
 * outcome is read back through the core by the control's binding. Several tests then undo to see
 * how edits are grouped into steps.
 */
#include "shell/AppDelegate.h"

#include "controls/CComboBoxControl.h"
#include "controls/CKnobControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "panels/CBaseControlPanel.h"
#include "platform/qt/CQtTextEditor.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"
#include "support/CTestDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{
constexpr int32_t DEVICE_ID = 9;
const CControlBinding kcLevel(DEVICE_ID, 0, 0, 0, 0, 0);
const CControlBinding kcDelay(DEVICE_ID, 0, 2, 0, 0, 0);
const CControlBinding kcKnob(DEVICE_ID, 1, 0, 0, 0, 0);
const CControlBinding kcMode(DEVICE_ID, 0, 5, 8, 0, 0);
const CControlBinding kcHighPass(DEVICE_ID, 4, 3, 4, 8, 0);
const CControlBinding kcStore(DEVICE_ID, -1, 0, 44, 0, 0);
constexpr int32_t OTHER_DEVICE_ID = 12;
constexpr int32_t PRESET_ROWS = 4;
// The last three numbers of a binding are parameter, index and sub-index. The tests use parameter
// 17 for a stored name, its sub-index 1 for the row's flag, and index PRESET_ROWS for the selected
// row; a typed name arrives at parameter 16.
CControlBinding cPreset(int32_t lParameter, int32_t lIndex, int32_t lSubIndex = 0)
{
    return CControlBinding(DEVICE_ID, -1, 0, lParameter, lIndex, lSubIndex);
}

// A strip of value controls in a window of its own, as a device's panel would place them.
class CValuesPanel : public CBaseControlPanel
{
public:
    explicit CValuesPanel(CCore* pcCore) : CBaseControlPanel(pcCore)
    {
        m_lMinWidth = 400;
        m_lMinHeight = 300;
        // Gains are in hundredths of a dB, so this range is -100 dB to +15 dB and -600 shows as
        // "-6.0 dB".
        m_pcLevel = pcAdd<CTextControl>(CXPRect{20, 20, 100, 40}, kcLevel, -10000, 1500, nullptr,
                                        CTextControl::STYLE_DRAG | TEXT_STYLE_LEVEL_DECIMAL | TEXT_STYLE_UNITS);
        // Delays are in microseconds: 1500 shows as "1.500ms" and the range ends at 500 ms.
        m_pcDelay = pcAdd<CTextControl>(CXPRect{20, 60, 100, 80}, kcDelay, 0, 500000, nullptr, 0u);
        // The order of these two calls makes Tab go from the level to the delay.
        vAddToTabOrder(m_pcLevel);
        vAddToTabOrder(m_pcDelay);
        m_pcKnob = pcAdd<CKnobControl>(CXPRect{150, 20, 190, 60}, nullptr, kcKnob, 0u, -1500, 1500);
        m_pcMode = pcAdd<CComboBoxControl>(CXPRect{20, 120, 120, 140}, kcMode, 0xFF811B50u, 1u);
        m_pcMode->vAddItem("Boost Above", 1);
        m_pcMode->vAddItem("Cut Above", 2);
        m_pcStore = pcAdd<CRemoteDeviceComboBoxControl>(CXPRect{200, 120, 340, 140}, kcStore, 0xFF811B50u, 1u);
        // Opaque red, alpha first. The storage list test compares pixels with Qt::red exactly, so
        // another colour here would break it.
        m_pcStore->m_cTextColour = CXPColour{255, 255, 0, 0};
        m_pcStore->vAddItem("Test device", DEVICE_ID);
        m_pcStore->vAddItem("Other device", OTHER_DEVICE_ID);
        // Rows of 14 from y 192; the recall-flag boxes take the last 56 pixels of each.
        m_pcPresets = pcAdd<CRavPresetControl>(CXPRect{20, 190, 240, 260}, cPreset(17, 0), PRESET_ROWS, 0u);
        m_pcHighPass = pcAdd<CXoverTypeButtonControl>(CXPRect{250, 260, 280, 290}, kcHighPass, nullptr, nullptr,
                                                      0xFF811B50u, 0x3000u);
    }
    CXPString strGetTitle() override { return "Values"; }

    // Builds a control with this panel as its first constructor argument and hands its ownership
    // to pcAddControl. The pointer returned is for looking only and must not be deleted.
    template <typename T, typename... Args> T* pcAdd(Args&&... args)
    {
        return pcAddControl(std::make_unique<T>(this, std::forward<Args>(args)...));
    }

    CTextControl* m_pcLevel;
    CTextControl* m_pcDelay;
    CKnobControl* m_pcKnob;
    CComboBoxControl* m_pcMode;
    CRemoteDeviceComboBoxControl* m_pcStore;
    CRavPresetControl* m_pcPresets;
    CXoverTypeButtonControl* m_pcHighPass;
};

// The program with a test device and the panel shown in its window; the test works the window's view.
class ValueControlsShellTest : public testing::Test
{
protected:
    // Launching comes first because the core is reached through the delegate. The values are set
    // before the panel is built and shown, so the controls have them from the start.
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        auto pcDevice = std::make_unique<CTestDevice>(&cCore(), DEVICE_ID);
        // The raw pointer is taken before the move, which leaves pcDevice empty.
        m_pcDevice = pcDevice.get();
        cCore().vAddDevice(std::move(pcDevice), 0, false);
        // A gain travels in the second value, while delays and choices travel in the first; that
        // is why the gains pass 0 before their number.
        vSet(kcLevel, VALUE_GAIN, 0, -600);
        vSet(kcDelay, VALUE_DELAY, 1500);
        vSet(kcKnob, VALUE_GAIN, 0, 0);
        vSet(kcMode, VALUE_MULTIPLE, 1);
        vSet(kcHighPass, VALUE_MULTIPLE, 100);
        vSet(kcStore, VALUE_MULTIPLE, DEVICE_ID);
        // A stored file with a lock code on this device is what the storage list marks with its
        // dot and padlock. The other device is added without one, so choosing it must clear the
        // marks.
        m_pcDevice->m_pcRemoteFile = std::make_unique<CRemoteFile>();
        m_pcDevice->m_pcRemoteFile->m_vUsers.resize(2);
        m_pcDevice->m_pcRemoteFile->m_cInfo.m_lLockCode = 2468;
        cCore().vAddDevice(std::make_unique<CTestDevice>(&cCore(), OTHER_DEVICE_ID), 0, false);
        m_pcPanel = std::make_unique<CValuesPanel>(&cCore());
        cCore().vShowDeviceControlPanel(m_pcPanel.get());
        ASSERT_EQ(m_cDelegate.cGetControlPanels().size(), 1u);
        m_pcView = m_cDelegate.cGetControlPanels().front()->panelSubView();
        // Mouse points are pixels of the view, so no test starts until the view is visible and has
        // been given its width.
        ASSERT_TRUE(bProcessEventsUntil([this] { return m_pcView->isVisible() && m_pcView->width() >= 300; }));
    }

    // The window is closed and events run until the delegate has dropped it, and only then is the
    // panel destroyed. Without the reset the panel would outlive the delegate, since members are
    // destroyed in reverse order and m_pcPanel is declared first.
    void TearDown() override
    {
        m_pcPanel->vCloseWindow();
        bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); });
        m_pcPanel.reset();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    // Writes straight to the test device, not by way of a control.
    void vSet(const CControlBinding& cBinding, int32_t lKind, int32_t lValue, int32_t lValue2 = 0)
    {
        CControlMessage cValue(cBinding);
        cValue.m_lValueKind = lKind;
        cValue.m_lValue = lValue;
        cValue.m_lValue2 = lValue2;
        m_pcDevice->vSetValue(cValue);
    }
    CControlMessage cValue(const CControlBinding& cBinding)
    {
        return cCore().cGetControlValue(CControlMessage(cBinding));
    }

    // Sends one event synchronously, so its direct effects are there on return. eButtons is the
    // state after the event: a release passes none. A move names no button as its cause, as Qt
    // expects.
    void vMouse(QEvent::Type eType, QPoint cPoint, Qt::MouseButtons eButtons)
    {
        QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(m_pcView->mapToGlobal(cPoint)),
                           eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, eButtons, Qt::NoModifier);
        // Each event is 20 ms after the one before on the test's own clock, whatever the real
        // speed of the run.
        m_ulTime += 20;
        cEvent.setTimestamp(m_ulTime);
        QApplication::sendEvent(m_pcView, &cEvent);
    }
    void vPress(QPoint cPoint) { vMouse(QEvent::MouseButtonPress, cPoint, Qt::LeftButton); }
    void vDrag(QPoint cPoint) { vMouse(QEvent::MouseMove, cPoint, Qt::LeftButton); }
    void vRelease(QPoint cPoint)
    {
        vMouse(QEvent::MouseButtonRelease, cPoint, Qt::NoButton);
        // A second's pause keeps the next press from pairing with this one as a double click.
        m_ulTime += 1000;
    }
    void vClick(QPoint cPoint)
    {
        vMouse(QEvent::MouseMove, cPoint, Qt::NoButton);
        vPress(cPoint);
        vRelease(cPoint);
    }
    // The first release goes through vMouse, not vRelease, to leave out the pause: the presses
    // then lie 40 ms apart. No MouseButtonDblClick is sent, so the view has to tell the double
    // click from the presses.
    void vDoubleClick(QPoint cPoint)
    {
        vPress(cPoint);
        vMouse(QEvent::MouseButtonRelease, cPoint, Qt::NoButton);
        vPress(cPoint);
        vRelease(cPoint);
    }
    void vWheel(QPoint cPoint, int iNotches)
    {
        // Qt counts 120 units of angle to a wheel notch; a positive count turns the wheel up.
        QWheelEvent cEvent(QPointF(cPoint), QPointF(m_pcView->mapToGlobal(cPoint)), QPoint(), QPoint(0, 120 * iNotches),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_pcView, &cEvent);
    }
    void vKey(QWidget* pcTarget, int iKey, const QString& strText = QString())
    {
        QKeyEvent cEvent(QEvent::KeyPress, iKey, Qt::NoModifier, strText);
        QApplication::sendEvent(pcTarget, &cEvent);
    }
    // Null while no field is being edited, which is how the tests tell that an editor has opened
    // or closed.
    CQtTextEditor* pcEditor() { return m_pcView->findChild<CQtTextEditor*>(); }

    std::unique_ptr<CValuesPanel> m_pcPanel;
    AppDelegate m_cDelegate;
    CTestDevice* m_pcDevice = nullptr;
    QWidget* m_pcView = nullptr;
    uint64_t m_ulTime = 500000;
};
} // namespace

TEST_F(ValueControlsShellTest, ATextFieldIsEditedInPlaceFilteredCommittedAndTabbedOn)
{
    // The single click gives the field the focus; the double click after it opens the editor.
    vClick(QPoint(50, 30));
    vDoubleClick(QPoint(50, 30));
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() != nullptr; }));
    EXPECT_EQ(pcEditor()->text(), "-6.0 dB");
    // The editor covers the field's rectangle exactly: from 20, 20 to 100, 40 is 80 by 20.
    EXPECT_EQ(pcEditor()->geometry(), QRect(20, 20, 80, 20));
    // Letters a level does not use are dropped as they are typed.
    pcEditor()->selectAll();
    // The keys carry only their text, with 0 as the key code. Of the six, "x" and "q" are dropped,
    // leaving "-3.5", which Tab commits as -350.
    for (const char* pchKey : {"-", "3", "x", ".", "5", "q"})
        vKey(pcEditor(), 0, pchKey);
    EXPECT_EQ(pcEditor()->text(), "-3.5");
    vKey(pcEditor(), Qt::Key_Tab);
    ASSERT_TRUE(bProcessEventsUntil([this] { return cValue(kcLevel).m_lValue2 == -350; }));
    // Tab took the focus to the delay field and opened its editor.
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() != nullptr && pcEditor()->text() == "1.500ms"; }));
    EXPECT_EQ(m_pcPanel->pcGetFocusControl(), m_pcPanel->m_pcDelay);
    pcEditor()->setText("2.3ms");
    vKey(pcEditor(), Qt::Key_Escape);
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() == nullptr; }));
    // One more round of events lets a late commit show itself; had Escape sent the text, the delay
    // would read 2300.
    QCoreApplication::processEvents();
    EXPECT_EQ(cValue(kcDelay).m_lValue, 1500);

    // Undo goes back to the level before the edit.
    ASSERT_TRUE(cCore().bCanUndo());
    // The abandoned delay edit left no step of its own, so a single undo reaches the level.
    cCore().vUndo(1);
    EXPECT_EQ(cValue(kcLevel).m_lValue2, -600);
}

TEST_F(ValueControlsShellTest, KnobAndTextFieldDragAndTheWheelEachMakeOneUndoStep)
{
    // The knob at 0 dB: 50 pixels up reach the top of its range.
    vPress(QPoint(170, 40));
    // The last move lies above the view's top edge, and the knob has to keep following the drag
    // there.
    for (int iY : {35, 20, -10})
        vDrag(QPoint(170, iY));
    vRelease(QPoint(170, -10));
    EXPECT_EQ(cValue(kcKnob).m_lValue2, 1500);

    // The focused level field steps 0.1 dB a notch; the arrows step it too.
    vClick(QPoint(50, 30));
    vWheel(QPoint(50, 30), 1);
    vWheel(QPoint(50, 30), 1);
    // Two notches of 10 take -600 to -580, and the Down key then takes it to -590.
    EXPECT_EQ(cValue(kcLevel).m_lValue2, -580);
    vKey(m_pcView, Qt::Key_Down);
    EXPECT_EQ(cValue(kcLevel).m_lValue2, -590);

    // One undo takes back both notches and the arrow key together; the next takes back the whole
    // drag, not just its last move.
    cCore().vUndo(1);
    EXPECT_EQ(cValue(kcLevel).m_lValue2, -600);
    cCore().vUndo(1);
    EXPECT_EQ(cValue(kcKnob).m_lValue2, 0);
}

TEST_F(ValueControlsShellTest, AComboAndACrossoverButtonChooseFromTheirLists)
{
    vClick(QPoint(50, 130));
    EXPECT_TRUE(m_pcPanel->m_pcMode->m_bOpen);
    // The list hangs below the box, and y 170 falls on its second entry, "Cut Above", whose value
    // is 2.
    vMouse(QEvent::MouseMove, QPoint(50, 170), Qt::NoButton);
    vClick(QPoint(50, 170));
    EXPECT_FALSE(m_pcPanel->m_pcMode->m_bOpen);
    EXPECT_EQ(cValue(kcMode).m_lValue, 2);

    // The crossover list opens above its button; "24dB Linkwitz-Riley" is its ninth name.
    vClick(QPoint(265, 275));
    ASSERT_TRUE(m_pcPanel->m_pcHighPass->m_bPopupOpen);
    // The entry's place is asked of the open popup, so the test doesn't depend on how the list is
    // laid out. Index 8 on top of the first type's 100 gives the 108 expected below.
    const CXPRect cEntry = m_pcPanel->m_pcHighPass->cGetEntries()[8].cRect;
    const QPoint cName((cEntry.left + cEntry.right) / 2, (cEntry.top + cEntry.bottom) / 2);
    vMouse(QEvent::MouseMove, cName, Qt::NoButton);
    vClick(cName);
    EXPECT_FALSE(m_pcPanel->m_pcHighPass->m_bPopupOpen);
    EXPECT_EQ(cValue(kcHighPass).m_lValue, 108);
    cCore().vUndo(1);
    EXPECT_EQ(cValue(kcHighPass).m_lValue, 100);
}

TEST_F(ValueControlsShellTest, TheStorageDeviceListMarksTheDeviceHoldingALockedFileAndChoosesAnother)
{
    // The chosen device's dot and padlock beside its name.
    const auto bMarked = [this]
    {
        // The grabbed image is in device pixels, so each point is scaled first: at a ratio of 2,
        // (310, 130) is looked up at (620, 260).
        const QImage cShown = m_pcView->grab().toImage();
        const auto bRed = [&cShown](int iX, int iY)
        { return cShown.pixelColor((QPointF(iX, iY) * cShown.devicePixelRatio()).toPoint()) == Qt::red; };
        return bRed(310, 130) && bRed(290, 135);
    };
    EXPECT_TRUE(bMarked());
    vClick(QPoint(250, 130));
    ASSERT_TRUE(m_pcPanel->m_pcStore->m_bOpen);
    vMouse(QEvent::MouseMove, QPoint(250, 170), Qt::NoButton);
    vClick(QPoint(250, 170));
    EXPECT_FALSE(m_pcPanel->m_pcStore->m_bOpen);
    // The list's values are device IDs, not row numbers.
    EXPECT_EQ(cValue(kcStore).m_lValue, OTHER_DEVICE_ID);
    // The other device stores no file: no marks.
    EXPECT_TRUE(bProcessEventsUntil([&] { return !bMarked(); }));
}

TEST_F(ValueControlsShellTest, TheSelectedStoredPresetIsRenamedInPlace)
{
    for (const auto& [lRow, pchName] : {std::pair{0, "Intro"}, std::pair{1, "Speech"}})
    {
        CControlMessage cName(cPreset(17, lRow));
        cName.vSetText(cPreset(17, lRow), pchName);
        m_pcDevice->vSetValue(cName);
        vSet(cPreset(17, lRow, 1), VALUE_FLAG, 1);
    }
    // (213 - 192) / 14 is 1, so this is the second row, and x 100 lies left of the flag boxes,
    // which begin at 184.
    vClick(QPoint(100, 213));
    ASSERT_EQ(cValue(cPreset(17, PRESET_ROWS)).m_lValue, 1);

    // Escape keeps the name; Return sends the typed one for the edited preset.
    for (const auto& [eKey, pchExpected] : {std::pair{Qt::Key_Escape, ""}, std::pair{Qt::Key_Return, "Keynote"}})
    {
        vDoubleClick(QPoint(100, 213));
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() != nullptr; }));
        EXPECT_EQ(pcEditor()->text(), "Speech");
        // The editor spans the list's width and stands one pixel over the row on each side: the
        // row starts at 206 and is 14 high.
        EXPECT_EQ(pcEditor()->geometry(), QRect(20, 205, 220, 16));
        pcEditor()->setText("Keynote");
        vKey(pcEditor(), eKey);
        ASSERT_TRUE(bProcessEventsUntil([this] { return pcEditor() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(cValue(cPreset(16, 1)).m_strText, pchExpected);
    }
}
