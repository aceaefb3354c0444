/*
 * Drives the Wux editor with mouse and keyboard events and checks that an edit arrives at each
 * end: in the control's value, in the device object and in the simulated unit's stored image or
 * received datagrams. SetUp leaves an idle unit with its editor open, and the tests then share
 * that panel and its view. They move between pages by clicking tabs, and after each edit they run
 * the event loop until the expected state is reached. Where a test looks at received traffic, the
 * unit's record is cleared just before the edit, so that older datagrams cannot satisfy the check.
 */
#include "WuxShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CLibraryView.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CModuleObjectControl.h"
#include "controls/CTextControl.h"
#include "devices/CommsMessageIDs.h"
#include "panels/CSystemView.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace
{
// The two codes go into a control binding and the filter type into a message's value, so all three
// have to match the numbers the core acts on.
constexpr int32_t CODE_SELECT_OUTPUT = 10;
constexpr int32_t CODE_ADD_BAND = 38;
constexpr int32_t PEAK_FILTER = 1;

// A Wux unit on loopback, found by the running program, read, brought to the family's defaults and opened from
// the sidebar as a user would.
class WuxControlPanelShellTest : public CWuxShellFixture
{
protected:
    // The order counts: the unit is online, at its defaults and idle before its panel is fetched
    // and the editor opened. A fatal assertion inside a helper ends only that helper, so the
    // results are checked again here before the tests use the pointers.
    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        cOnlineWuxAtDefaults();
        ASSERT_NE(pcDevice(), nullptr);
        ASSERT_TRUE(bIdle());
        m_pcPanel = dynamic_cast<CWuxControlPanel*>(pcDevice()->pcGetControlPanel());
        ASSERT_NE(m_pcPanel, nullptr);
        m_pcView = pcOpenEditorFromSidebar(*pcDevice());
        ASSERT_NE(m_pcView, nullptr);
    }

    // The tab has to be visible, because the click goes to wherever its rectangle lies. The wait
    // is on the panel's own page number, so the caller can use the new page's controls at once.
    void vShowPage(CButtonControl* pcTab, uint32_t ulPage)
    {
        ASSERT_TRUE(pcTab->bIsVisible()) << ulPage;
        vClick(*m_pcView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcPanel->ulGetCurrentPage() == ulPage; })) << ulPage;
    }

    // Opens the selector's list and picks the item of the value with the mouse.
    void vChoose(CComboBoxControl& cSelector, int32_t lValue)
    {
        // An item's position in m_vItemValue is also its row in the list: with values 0, 1, 3,
        // asking for 3 gives row 2. A value that is not offered stops here, before the list is
        // opened.
        const auto itItem = std::find(cSelector.m_vItemValue.begin(), cSelector.m_vItemValue.end(), lValue);
        ASSERT_NE(itItem, cSelector.m_vItemValue.end());
        vClick(*m_pcView, cMiddle(cSelector.m_cRect));
        ASSERT_TRUE(cSelector.m_bOpen);
        const QPoint cItem =
            cMiddle(cSelector.cGetItemRect(static_cast<uint32_t>(itItem - cSelector.m_vItemValue.begin())));
        // The pointer is moved onto the row before the click, as a real mouse would arrive there.
        vMouse(*m_pcView, QEvent::MouseMove, cItem, Qt::NoButton);
        vClick(*m_pcView, cItem);
        ASSERT_FALSE(cSelector.m_bOpen);
    }

    // A device-level command, as the editor's buttons and selectors send it.
    void vCommand(int32_t lCode, int32_t lObject, int32_t lValue)
    {
        // The binding is made by hand from the device's ID, the object and the code, so a command
        // can be given without finding a control on the page that carries it.
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(pcDevice()->m_ulDeviceID), -1, lObject, lCode, 0, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        cCore().vHandleControlMessage(cMessage, vecRects, m_pcPanel, true, false, true);
        // Waiting for idle lets a following command start from a device that has finished with
        // this one.
        ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
    }

    // The unit has received a record for the channel.
    bool bUnitReceived(int32_t lChannel)
    {
        // Looks through everything received since the last vClearReceived, so the caller has to
        // clear first. One datagram can hold several records, hence the inner loop.
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_lChannel == lChannel)
                    return true;
        return false;
    }

    // A gain keeps its number in m_lValue2 and other kinds in m_lValue. Gains are in hundredths,
    // so -6 typed into a field reads back as -600.
    int32_t lValue(const CControlBinding& cBinding)
    {
        const CControlMessage cValue = cCore().cGetControlValue(CControlMessage(cBinding));
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    // Every visible control of the current page lies inside the view, and no two overlap. The open module library
    // floats over the module columns, and the load bar lies over the end of the tab row, drawn only while a load
    // runs: those two are held to the view alone.
    void vExpectInsideAndApart(const char* pchPage)
    {
        SCOPED_TRACE(pchPage);
        std::vector<CBaseControl*> vecShown;
        std::vector<CBaseControl*> vecOverlays;
        // The conditional picks which of the two lists receives the control: the library and load
        // bar go to the overlays, the rest to the list that is compared pair by pair.
        for (CBaseControl* pcControl : *m_pcPanel->pcGetPageControls(m_pcPanel->ulGetCurrentPage()))
            if (pcControl->bIsVisible())
                (pcControl == m_pcPanel->m_pcLibraryView || pcControl == m_pcPanel->m_pcLoadProgress ? vecOverlays
                                                                                                     : vecShown)
                    .push_back(pcControl);
        // Without this, a page showing no ordinary controls would pass with nothing compared.
        ASSERT_FALSE(vecShown.empty());
        const CXPRect cView{0, 0, m_pcView->width(), m_pcView->height()};
        // Text for failure messages: class, caption, then the left, top and right, bottom corners,
        // enough to find the control in the layout.
        const auto fnName = [](CBaseControl* pcControl)
        {
            const CXPRect& cRect = pcControl->m_cRect;
            return pcControl->strGetClassName().strGetString() + " \"" + pcControl->m_strCaption.strGetString() +
                   "\" " + std::to_string(cRect.left) + "," + std::to_string(cRect.top) + " " +
                   std::to_string(cRect.right) + "," + std::to_string(cRect.bottom);
        };
        // Touching the view's edge counts as inside: in a view 800 wide, a right edge of 800
        // passes and 801 fails.
        const auto fnInside = [&cView](const CXPRect& cRect)
        {
            return cRect.left >= cView.left && cRect.top >= cView.top && cRect.right <= cView.right &&
                   cRect.bottom <= cView.bottom;
        };
        for (CBaseControl* pcOverlay : vecOverlays)
            EXPECT_TRUE(fnInside(pcOverlay->m_cRect)) << fnName(pcOverlay);
        for (size_t ulFirst = 0; ulFirst < vecShown.size(); ++ulFirst)
        {
            const CXPRect& cRect = vecShown[ulFirst]->m_cRect;
            EXPECT_TRUE(fnInside(cRect)) << fnName(vecShown[ulFirst]);
            // Starting after ulFirst compares each pair once and never a control with itself; four
            // controls make six pairs.
            for (size_t ulSecond = ulFirst + 1; ulSecond < vecShown.size(); ++ulSecond)
            {
                const CXPRect& cOther = vecShown[ulSecond]->m_cRect;
                // Two rectangles overlap only if they do so both across and down. The comparisons
                // are strict, so neighbours may share an edge: 0 to 50 and 50 to 80 are apart
                // because 50 < 50 is false.
                EXPECT_FALSE(cRect.left < cOther.right && cOther.left < cRect.right && cRect.top < cOther.bottom &&
                             cOther.top < cRect.bottom)
                    << fnName(vecShown[ulFirst]) << " and " << fnName(vecShown[ulSecond]);
            }
        }
    }

    // The device's blocks of the module slot on the system view.
    size_t ulBlocksOf(uint32_t ulSlot)
    {
        // Both the device and the slot are compared, since another device's block may have the
        // same slot index.
        const std::vector<CModuleObjectControl*>& vecIcons = cCore().pcGetSystemView()->cGetIcons();
        return static_cast<size_t>(std::count_if(vecIcons.begin(), vecIcons.end(),
                                                 [this, ulSlot](const CModuleObjectControl* pcIcon)
                                                 {
                                                     return pcIcon->m_cBinding.m_lTarget ==
                                                                static_cast<int32_t>(pcDevice()->m_ulDeviceID) &&
                                                            pcIcon->m_cBinding.m_lIndex == static_cast<int32_t>(ulSlot);
                                                 }));
    }

    // Both are set by SetUp and not deleted here. The panel holds the controls and their
    // rectangles; the view is the widget that receives the mouse and key events.
    CWuxControlPanel* m_pcPanel = nullptr;
    QWidget* m_pcView = nullptr;
};
} // namespace

TEST_F(WuxControlPanelShellTest, EachPageSitsInsideTheWindowWithItsControlsApart)
{
    const CWuxControlPanel& cPanel = *m_pcPanel;
    for (const auto& [pcTab, ulPage] : std::vector<std::pair<CButtonControl*, uint32_t>>{
             {cPanel.m_pcOutputRoutingTab, CWuxControlPanel::PAGE_OUTPUT_ROUTING},
             {cPanel.m_pcInputProcTab, CWuxControlPanel::PAGE_INPUT_PROC},
             {cPanel.m_pcOutputProcTab, CWuxControlPanel::PAGE_OUTPUT_PROC},
             {cPanel.m_pcPresetsTab, CWuxControlPanel::PAGE_PRESETS},
             {cPanel.m_pcSystemTab, CWuxControlPanel::PAGE_SYSTEM},
             {cPanel.m_pcModulesTab, CWuxControlPanel::PAGE_MODULES},
             {cPanel.m_pcFailoverTab, CWuxControlPanel::PAGE_FAILOVER}})
    {
        vShowPage(pcTab, ulPage);
        vExpectInsideAndApart(std::to_string(ulPage).c_str());
    }

    // The input page's dynamic-EQ view.
    vShowPage(cPanel.m_pcInputProcTab, CWuxControlPanel::PAGE_INPUT_PROC);
    // This switches the view within the input page, so the wait is on the input page's view and
    // not on the page number.
    vClick(*m_pcView, cMiddle(cPanel.m_pcDEQViewButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.ulGetInputPageView() == CWuxControlPanel::VIEW_DEQ; }));
    vExpectInsideAndApart("dynamic EQ");

    // The modules page with its library open.
    vShowPage(cPanel.m_pcModulesTab, CWuxControlPanel::PAGE_MODULES);
    vClick(*m_pcView, cMiddle(cPanel.m_pcModuleLibraryButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.bIsLibraryViewShown(); }));
    vExpectInsideAndApart("library");

    // The module export page, which Export Module opens with Shift held.
    vShowPage(cPanel.m_pcOutputProcTab, CWuxControlPanel::PAGE_OUTPUT_PROC);
    // There is no tab for this page in the list above. Without Shift the same button asks for a
    // file to export to, as the next test uses it.
    vClick(*m_pcView, cMiddle(cPanel.m_pcExportModuleButton->m_cRect), Qt::ShiftModifier);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.ulGetCurrentPage() == CWuxControlPanel::PAGE_MODULE_EDITOR; }));
    vExpectInsideAndApart("module export");
}

// Slot 0's default module, exported to a file from the output page, is loaded over output 4 from the modules page
// and asked onto the system view with its column's check box.
TEST_F(WuxControlPanelShellTest, AModuleLoadedFromTheModulesPageReachesTheUnitAndShowsItsBlock)
{
    CWuxDevice& cDevice = *pcDevice();
    CWuxControlPanel& cPanel = *m_pcPanel;
    const std::string strFile = strMakeTestFolder("wuxpanelmodules") + "/Module 1.KobMod";
    vShowPage(cPanel.m_pcOutputProcTab, CWuxControlPanel::PAGE_OUTPUT_PROC);
    // The answer to the file panel is set up before the click, because a modal dialog can hold up
    // the click until it is closed.
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(*m_pcView, cMiddle(cPanel.m_pcExportModuleButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile) && bIdle(); }));

    vShowPage(cPanel.m_pcModulesTab, CWuxControlPanel::PAGE_MODULES);
    // The answers are given in the order the dialogs appear: the file, the channel to load onto,
    // then the closing message.
    vWhenModalsShown({fnEndFilePanel(strFile), fnAssignFirstModuleChannel("Channel 4"), fnEndMessageBox("OK")});
    vClick(*m_pcView, cMiddle(cPanel.m_pcLoadCustomModuleButton->m_cRect));
    // "Channel 4" is slot 3, as slots count from zero. The name shows that the device object has
    // the module, and idle that its traffic is done, so the unit's image can be read next.
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return cDevice.m_acModules[3].m_strName.strGetString() == "Default 1-Way Module" && bIdle(); }));
    const CSimWuxUnit::CImage cImage = m_pcWux->cImage();
    // The name starts 16 bytes into the stored module and is read as zero-terminated text. Taking
    // it from the unit's image proves that the load went beyond the program's own copy.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cImage[0].m_cModules[3].data()) + 16), "Default 1-Way Module");

    CCheckBoxControl& cDisplay = *cPanel.m_acModuleStrips[3].pcDisplay;
    ASSERT_TRUE(bProcessEventsUntil([&] { return cDisplay.bIsVisible(); }));
    // With no block beforehand, the single one counted later must come from the check box.
    ASSERT_EQ(ulBlocksOf(3), 0u);
    vClick(*m_pcView, cMiddle(cDisplay.cGetBoxRect()));
    ASSERT_TRUE(bProcessEventsUntil([&] { return ulBlocksOf(3) == 1; }));
    EXPECT_EQ(lValue(cDisplay.m_cBinding), 1);
}

TEST_F(WuxControlPanelShellTest, AnOutputSourceAndAnOutputEQBandEditedInTheEditorReachTheUnit)
{
    CWuxDevice& cDevice = *pcDevice();
    CWuxControlPanel& cPanel = *m_pcPanel;

    // The first analogue output takes the network's fourth channel, picked with the mouse.
    vShowPage(cPanel.m_pcOutputRoutingTab, CWuxControlPanel::PAGE_OUTPUT_ROUTING);
    // Cleared so that the wait below is met by these edits and not by what going online sent.
    m_cFleet.cUnit(0).vClearReceived();
    vChoose(*cPanel.m_pcAnalogueOutSourceType[0], 3);
    vChoose(*cPanel.m_pcAnalogueOutSourceChannel[0], 3);
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(CWuxDevice::MSG_SET_SOURCE_SELECTS) && bIdle(); }));
    // The message built from the device's present state gives the expected bytes. The first 8
    // bytes of its payload are skipped, and the rest must equal the selects the unit has stored.
    const std::unique_ptr<CCommsMessage> pcSent = cDevice.pcBuildSourceSelectsMessage(0);
    const std::vector<uint8_t> achSelects(pcSent->pchGetPayload() + 8,
                                          pcSent->pchGetPayload() + pcSent->m_ulPayloadLength);
    EXPECT_EQ(m_pcWux->cImage()[0].m_achSourceSelects, achSelects);
    EXPECT_EQ(lValue(cPanel.m_pcAnalogueOutSourceChannel[0]->m_cBinding), 3);
    // The stored channel counts from zero and the shown one from one, so 3 reads as "4".
    EXPECT_EQ(cPanel.m_pcAnalogueOutputSourceBox[0]->strFormatValue(), "4");

    // The second output, chosen on its page and given a band, shows the band; its gain typed into its field
    // reaches the unit, and undo takes it back.
    vShowPage(cPanel.m_pcOutputProcTab, CWuxControlPanel::PAGE_OUTPUT_PROC);
    // The output is selected before the band is added, and vCommand waits in between. The number 9
    // then recurs as the command's object, the index of the EQ controls and the channel of the
    // records looked for, so these have to be changed together.
    vCommand(CODE_SELECT_OUTPUT, 0, 1);
    vCommand(CODE_ADD_BAND, 9, PEAK_FILTER);
    CTextControl& cGain = *cPanel.m_acEQ[9].pcBandGain;
    ASSERT_TRUE(bProcessEventsUntil([&] { return cGain.bIsVisible(); }));
    const int32_t lGainBefore = lValue(cGain.m_cBinding);
    // If the gain were already -600, the wait after typing could not show that the edit changed
    // it.
    ASSERT_NE(lGainBefore, -600);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cGain.m_cRect);
    vMouse(*m_pcView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(*m_pcView, cField);
    vTypeIntoField(*m_pcView, "-6");
    ASSERT_TRUE(bProcessEventsUntil([&] { return lValue(cGain.m_cBinding) == -600 && bUnitReceived(9) && bIdle(); }));
    // The edit itself sent records for channel 9, so without clearing again they would satisfy the
    // wait for the undo.
    m_cFleet.cUnit(0).vClearReceived();
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return lValue(cGain.m_cBinding) == lGainBefore && bUnitReceived(9) && bIdle(); }));
}

TEST_F(WuxControlPanelShellTest, TheNameFieldShowsAndRenamesTheDeviceAndTheLoadBarReadsTheProgress)
{
    CWuxDevice& cDevice = *pcDevice();
    CWuxControlPanel& cPanel = *m_pcPanel;
    vShowPage(cPanel.m_pcSystemTab, CWuxControlPanel::PAGE_SYSTEM);
    CTextControl& cName = *cPanel.m_pcDeviceNameText;
    ASSERT_TRUE(cName.bIsVisible());
    // Rules out the next comparison passing merely because both names are empty.
    ASSERT_FALSE(cDevice.m_strName.strGetString().empty());
    EXPECT_EQ(cName.strFormatValue(), cDevice.m_strName);

    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cName.m_cRect);
    vMouse(*m_pcView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(*m_pcView, cField);
    vTypeIntoField(*m_pcView, "Balcony");
    // The device object may change before the unit is told, so the new name, the request at the
    // unit and idle are all waited for.
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return cDevice.m_strName.strGetString() == "Balcony" && bUnitWasAsked(SET_DEVICE_NAME) && bIdle(); }));
    EXPECT_EQ(cName.strFormatValue(), "Balcony");

    // The bar reads how far a read has got, in whole percent.
    const CControlMessage cBar(cPanel.m_pcLoadProgress->m_cBinding);
    // The percentage is cut, not rounded: 3 of 8 steps is 37.5 and reads 37, while 8 of 8 reads
    // 100.
    for (const auto& [ulDone, lPercent] : {std::pair<uint32_t, int32_t>{3, 37}, {8, 100}})
    {
        {
            // The step counts are set directly, under the device's mutex, so no real read has to
            // be caught halfway. The inner block releases the lock before the core is asked for
            // the value.
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.m_ulLoadSteps = 8;
            cDevice.m_ulLoadStepsDone = ulDone;
        }
        const CControlMessage cRead = cCore().cGetControlValue(cBar);
        EXPECT_EQ(cRead.m_lValueKind, VALUE_MULTIPLE);
        EXPECT_EQ(cRead.m_lValue, lPercent);
    }
}
