/*
 * These tests lay out the core's toolbar with images of known size, click its buttons by name and
 * check the effect on the core and on what is drawn. The images are registered before the core is
 * built, so that the button rectangles can be worked out from them. Clicks go through the
 * toolbar's mouse handling, and results are read from the core, from the actions and events the
 * scripted window recorded, or from recorded drawing calls. Whether a button is enabled is judged
 * by how faded its image is drawn.
 */
#include "panels/CToolbarView.h"

#include "controls/CButtonControl.h"
#include "core/CCore.h"
#include "core/CRack.h"
#include "core/CoreMessages.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "drawing/InputCodes.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemSnapshotPanel.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using testing::ElementsAre;

namespace
{
// The toolbar's images at sizes of the test's choosing: icons 30 x 30, the online switch 80 x 30 and the logo
// 90 x 45.
bool bAddToolbarImages(CScriptedGraphics& cGraphics)
{
    for (const char* pchName :
         {"FileOpenIcon", "FileSaveIcon", "AddDeviceIcon", "DeleteDeviceIcon", "AddRackButton", "DeleteRackButton",
          "UndoIcon", "RedoIcon", "GlobalMuteButtonOn", "GlobalMuteButtonOff", "AppSettingsIcon", "RemoteFileButton",
          "MonitorPanelIcon", "LinkingPanelIcon", "LinkingPanelIconOn", "SnapshotIconOff", "SnapshotIconOn"})
        cGraphics.pcAddNamedImage(pchName, 30, 30);
    cGraphics.pcAddNamedImage("Online", 80, 30);
    cGraphics.pcAddNamedImage("Offline", 80, 30);
    cGraphics.pcAddNamedImage("QovLogoSmall", 90, 45);
    // The result carries no news; returning a value lets the fixture call this from a member
    // initialiser, between building the services and the core.
    return true;
}

// The toolbar of a core, laid out 1200 x 60: every button 30 high from y 15 to 45.
class CToolbarViewTest : public testing::Test
{
protected:
    CToolbarViewTest() { m_cToolbar.vSetSize(CXPRect{0, 0, 1200, 60}); }

    // The buttons by tool tip, and the two without one by their images.
    std::map<std::string, CButtonControl*> cButtons()
    {
        std::map<std::string, CButtonControl*> cByName;
        for (CBaseControl* pcControl : m_cToolbar.cGetControls())
        {
            // The cast holds as long as the toolbar's control list contains nothing but buttons.
            auto* pcButton = static_cast<CButtonControl*>(pcControl);
            // The name comes from the off image, not the one showing, so "Offline" and
            // "GlobalMuteButtonOff" still find their buttons while these are lit. Two buttons with
            // one name would overwrite each other, which the count of 15 in the layout test would
            // reveal.
            cByName[pcButton->m_strCaption.bIsEmpty() ? pcButton->m_pcOffImage->strGetName().strGetString()
                                                      : pcButton->m_strCaption.strGetString()] = pcButton;
        }
        return cByName;
    }

    void vClick(const std::string& strButton)
    {
        // An unknown name throws here, so a misspelt button fails the test instead of clicking
        // nothing.
        const CXPRect cRect = cButtons().at(strButton)->m_cRect;
        const CXPPoint cCentre{(cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2};
        std::vector<CXPRect> vecRects;
        // The pointer moves onto the button before pressing, as a real one would, so hover is set
        // by the time of the click.
        m_cToolbar.vMouseEvent(MOUSE_MOVE, cCentre, 0, vecRects, 0);
        m_cToolbar.vMouseEvent(MOUSE_LEFT_DOWN, cCentre, 0, vecRects, 0);
        m_cToolbar.vMouseEvent(MOUSE_LEFT_UP, cCentre, 0, vecRects, 0);
    }

    // The enabled buttons, by how their images are drawn (alpha 1 enabled, 0.3 disabled).
    std::vector<std::string> vecDisabled()
    {
        // Returns the image names of the faded buttons in drawing order, which is not the order
        // from left to right. The fifth number of a drawImage call is its alpha, and 0.5 separates
        // 1 from 0.3. The logo is drawn at 0.5 itself and is left out by name.
        CRecordingGraphicsContext cContext;
        m_cToolbar.vDraw(cContext, CXPRect{0, 0, 1200, 60});
        std::vector<std::string> vecNames;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("drawImage"))
            if (cCall.vecNumbers[4] < 0.5 && cCall.strText != "QovLogoSmall")
                vecNames.push_back(cCall.strText);
        return vecNames;
    }

    CTestDevice* pcAddDevice(uint32_t ulID, bool bRecordUndo)
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID);
        // The core owns the device after the move, so the returned pointer is good only until the
        // core lets the device go.
        CTestDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, bRecordUndo);
        return pcAdded;
    }

    // The order of these members is needed: services, then images, then the core whose toolbar
    // uses them, then the reference into that core.
    CScopedScriptedServices m_cServices;
    const bool m_bImages = bAddToolbarImages(m_cServices.cGraphics());
    CCore m_cCore;
    CToolbarView& m_cToolbar = *m_cCore.pcGetToolbarView();
};
} // namespace

TEST_F(CToolbarViewTest, ButtonsRunLeftToRightInGroupsWithOnlineCentredAndMuteNearTheEnd)
{
    std::map<std::string, CButtonControl*> cByName = cButtons();
    ASSERT_EQ(cByName.size(), 15u);
    // Buttons in a group are 4 apart, as from 110 to 114, and groups mostly 20, as from 178 to
    // 198. Centred in 1200 the switch would start at 560, on top of the buttons before it, so it
    // follows them at 602 + 20 = 622.
    const std::vector<std::pair<std::string, CXPRect>> cExpected = {
        {"Application Preferences", {80, 15, 110, 45}},
        {"Save File", {114, 15, 144, 45}},
        {"Open File", {148, 15, 178, 45}},
        {"Undo", {198, 15, 228, 45}},
        {"Redo", {232, 15, 262, 45}},
        {"Add Device", {282, 15, 312, 45}},
        {"Delete Device", {316, 15, 346, 45}},
        {"Add Rack", {366, 15, 396, 45}},
        {"Delete Rack", {400, 15, 430, 45}},
        {"Show System Monitor", {470, 15, 500, 45}},
        {"Show Link Manager", {504, 15, 534, 45}},
        {"Show System Snapshot Manager", {538, 15, 568, 45}},
        {"Show Remote File Config Panel", {572, 15, 602, 45}},
        {"Offline", {622, 15, 702, 45}},
        {"GlobalMuteButtonOff", {1110, 15, 1140, 45}},
    };
    for (const auto& [strName, cRect] : cExpected)
        EXPECT_EQ(cByName.at(strName)->m_cRect, cRect) << strName;
    EXPECT_EQ(m_cToolbar.lGetWidth(), 1200);

    // A wide window centres the online switch; a narrow one pushes the mute button past the edge.
    m_cToolbar.vSetSize(CXPRect{0, 0, 2000, 80});
    // 2000 / 2 - 40 = 960 is clear of the other buttons, so here the switch is truly centred. The
    // height of 80 puts the buttons at (80 - 30) / 2 = 25.
    EXPECT_EQ(m_cToolbar.pcGetOnlineButton()->m_cRect, (CXPRect{960, 25, 1040, 55}));
    // The mute button starts 90 before the right edge: 2000 - 90 = 1910.
    EXPECT_EQ(m_cToolbar.pcGetGlobalMuteButton()->m_cRect, (CXPRect{1910, 25, 1940, 55}));
    m_cToolbar.vSetSize(CXPRect{0, 0, 700, 60});
    // 700 - 90 = 610 would cover the online switch, so the button goes 20 past the switch's end at
    // 702, beyond the window's 700.
    EXPECT_EQ(m_cToolbar.pcGetGlobalMuteButton()->m_cRect, (CXPRect{722, 15, 752, 45}));
}

TEST_F(CToolbarViewTest, DrawsTheBackgroundAndTheLogoBesideTheMuteButtonsPlace)
{
    CRecordingGraphicsContext cContext;
    m_cToolbar.vDraw(cContext, CXPRect{0, 0, 1200, 60});
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].cState.cFillColour, (CDrawColour{0.08, 0.08, 0.08, 1.0}));
    const std::vector<CRecordedCall> vecImages = cContext.vecCallsNamed("drawImage");
    // Fifteen buttons and the logo, which is drawn first.
    ASSERT_EQ(vecImages.size(), 16u);
    // 90 x 45 scaled to the button's 30: 60 wide, 20 right of the mute button.
    EXPECT_EQ(vecImages[0].strDescribe(), "drawImage 1160 15 60 30 0.5 \"QovLogoSmall\"");

    // Hidden by the preferences, the mute button is neither drawn nor clickable; the logo keeps its place.
    CAppPreferences cPreferences = m_cCore.cGetAppPreferences();
    cPreferences.m_bShowGlobalMuteButton = false;
    m_cCore.bSaveAppPreferences(cPreferences, L"");
    // The toolbar is laid out again after the preference changes, so the checks below see the new
    // arrangement.
    m_cToolbar.vSetSize(CXPRect{0, 0, 1200, 60});
    CRecordingGraphicsContext cHidden;
    m_cToolbar.vDraw(cHidden, CXPRect{0, 0, 1200, 60});
    EXPECT_EQ(cHidden.ulCountNamed("drawImage"), 15u);
    EXPECT_EQ(cHidden.vecCallsNamed("drawImage")[0].strDescribe(), "drawImage 1160 15 60 30 0.5 \"QovLogoSmall\"");
    // This point lay in the mute button, from 1110 to 1140. With the button hidden it counts as
    // bare toolbar, by which the window can be dragged.
    EXPECT_TRUE(m_cToolbar.bIsWindowDragPoint(CXPPoint{1120, 30}));
    // The hidden button is still in the control list, or the lookup would throw; the click on its
    // old place must leave the mute off.
    vClick("GlobalMuteButtonOff");
    EXPECT_FALSE(m_cCore.bIsGlobalMute());
    EXPECT_FALSE(m_cToolbar.bIsWindowDragPoint(CXPPoint{90, 30}));
    EXPECT_TRUE(m_cToolbar.bIsWindowDragPoint(CXPPoint{20, 30}));
}

TEST_F(CToolbarViewTest, GlobalMuteTurnsTheBackgroundRedAndLightsItsButton)
{
    CTestDevice* pcDevice = pcAddDevice(1, false);
    vClick("GlobalMuteButtonOff");
    EXPECT_TRUE(m_cCore.bIsGlobalMute());
    // Every device is told.
    EXPECT_EQ(pcDevice->m_cMessageQueue.size(), 1u);
    CRecordingGraphicsContext cContext;
    m_cToolbar.vDraw(cContext, CXPRect{0, 0, 1200, 60});
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].cState.cFillColour, (CDrawColour{0.5, 0.0, 0.0, 1.0}));
    EXPECT_THAT(cContext.vecTexts(), testing::IsEmpty());
    const std::vector<CRecordedCall> vecImages = cContext.vecCallsNamed("drawImage");
    // Index 9 counts in drawing order after the logo at 0; by position the mute button would come
    // last.
    EXPECT_EQ(vecImages[9].strText, "GlobalMuteButtonOn");
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(
        m_cServices.cWindow().cEventCodes(),
        testing::IsSupersetOf({CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW}));
}

TEST_F(CToolbarViewTest, TheCoreEnablesTheButtonsForTheDocumentAndTheSelection)
{
    // An empty document offline.
    EXPECT_THAT(vecDisabled(), ElementsAre("DeleteDeviceIcon", "DeleteRackButton", "UndoIcon", "RedoIcon"));

    // Modified: a device added with an undo step, selected in the first rack.
    pcAddDevice(1, true);
    EXPECT_THAT(vecDisabled(), ElementsAre("DeleteRackButton", "RedoIcon"));

    // In a rack of its own the selected device makes its rack deletable.
    vClick("Add Rack");
    CDevice* pcDevice = m_cCore.cGetDevices()[0].get();
    // The device is taken out of the first rack before it goes into the second, so it is never in
    // two racks at once.
    m_cCore.cGetRacks()[0]->bRemoveDevice(pcDevice);
    m_cCore.cGetRacks()[1]->vAddDevice(pcDevice);
    EXPECT_THAT(vecDisabled(), ElementsAre("RedoIcon"));

    // One undo takes the device away even though a rack was added since and the device was moved
    // to it. With nothing selected, both delete buttons go off and only Redo has a step to offer.
    vClick("Undo");
    EXPECT_TRUE(m_cCore.cGetDevices().empty());
    EXPECT_THAT(vecDisabled(), ElementsAre("DeleteDeviceIcon", "DeleteRackButton", "UndoIcon"));
    vClick("Redo");
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);
}

TEST_F(CToolbarViewTest, OnlineTheSwitchLightsAndOpeningAndDeletingAreOff)
{
    // Online on this process's own loopback block, where no unit answers.
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    // Interface and discovery destination both point at the loopback block, so going online does
    // not depend on the machine's real network.
    m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
    m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
    pcAddDevice(1, true);
    // The answer has to be in place before the click, because the dialog is asked for while the
    // click is handled.
    m_cServices.cWindow().vAnswerGoOnlineDialog(CGoOnlineAnswer{true, 0, false});
    vClick("Offline");
    ASSERT_TRUE(m_cCore.bIsOnline());
    // Undoing the step that added a device found online is refused too.
    EXPECT_THAT(vecDisabled(),
                ElementsAre("FileOpenIcon", "DeleteDeviceIcon", "DeleteRackButton", "UndoIcon", "RedoIcon"));
    CRecordingGraphicsContext cContext;
    m_cToolbar.vDraw(cContext, CXPRect{0, 0, 1200, 60});
    EXPECT_EQ(cContext.vecCallsNamed("drawImage")[1].strText, "Online");
    // Both buttons are disabled while online, so these clicks must neither ask the window for
    // anything nor remove the device.
    vClick("Open File");
    vClick("Delete Device");
    EXPECT_TRUE(m_cServices.cWindow().m_cDelegateActions.empty());
    EXPECT_EQ(m_cCore.cGetDevices().size(), 1u);

    // The same name works although the switch now shows "Online", because buttons are looked up by
    // their off image.
    vClick("Offline");
    EXPECT_FALSE(m_cCore.bIsOnline());
    EXPECT_THAT(vecDisabled(), ElementsAre("DeleteRackButton", "RedoIcon"));
    vClick("Delete Device");
    EXPECT_TRUE(m_cCore.cGetDevices().empty());
}

TEST_F(CToolbarViewTest, ClicksRunTheCoresMethods)
{
    vClick("Save File");
    vClick("Application Preferences");
    vClick("Add Device");
    vClick("Show System Snapshot Manager");
    EXPECT_EQ(m_cCore.pcGetCurrentMainPanel(), m_cCore.pcGetSnapshotPanel());
    // The actions must come in the order of the clicks. The system monitor is clicked only after
    // this check, so its change of panel is not in the list.
    EXPECT_THAT(m_cServices.cWindow().m_cDelegateActions,
                ElementsAre(EDelegateAction::FILE_SAVE, EDelegateAction::SHOW_PREFERENCES,
                            EDelegateAction::SHOW_DEVICE_MENU, EDelegateAction::SET_MAIN_WINDOW_PANEL));
    // After a dialog no button stays lit under the pointer.
    EXPECT_FALSE(cButtons().at("Application Preferences")->m_bHover);
    vClick("Show System Monitor");
    EXPECT_EQ(m_cCore.pcGetCurrentMainPanel(), m_cCore.pcGetSysMonPanel());

    vClick("Add Rack");
    vClick("Add Rack");
    // A new document starts with one rack, so two clicks make three. Names count from 1, which
    // makes the rack at index 2 "Rack 3".
    EXPECT_EQ(m_cCore.cGetRacks().size(), 3u);
    EXPECT_EQ(m_cCore.cGetRacks()[2]->m_strName, "Rack 3");

    EXPECT_EQ(m_cToolbar.strGetToolTip(CXPPoint{120, 30}), "Save File");
    // (650, 30) is inside the online switch, from 622 to 702, which has no tool tip, so the text
    // is empty although a button is there.
    EXPECT_EQ(m_cToolbar.strGetToolTip(CXPPoint{650, 30}), "");
}
