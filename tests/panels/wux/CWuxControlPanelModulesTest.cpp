/*
 * Checks the module pages of the Wux editor: the modules page with its columns and library, the
 * export page, and the parts of the output page that belong to modules. The fixture supplies
 * pictures of known size, then a device, then its panel, and the tests change device data directly
 * or send edits through the dispatcher. Afterwards they read bindings, rectangles, visibility,
 * recorded drawing calls and the blocks on the system view. Data written directly into the device
 * does not move controls by itself, so tests that compare positions run a layout pass by calling
 * vSetSize first.
 */
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CFaderControl.h"
#include "controls/CImageControl.h"
#include "controls/CLibraryView.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CMeterControl.h"
#include "controls/CModuleObjectControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "core/ModuleLibraryFixture.h"
#include "devices/wux/WuxDeviceFixture.h"
#include "panels/CSystemView.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <string>

namespace
{
using CWCP = CWuxControlPanel;

// Holds one device and its panel for a test, with helpers that reduce the loaded modules, capture
// painted texts and answer the assignment window. A new device has a default module in its slots,
// each at the display position of the same number, and several tests rely on that.
class CWuxControlPanelModulesTest : public CWuxDeviceFixture
{
protected:
    // The images at the sizes the layout values below assume, before the first panel loads them; the FIR sign as
    // the program ships it.
    bool bAddImages()
    {
        // The second call runs only if the first succeeded. The result is returned so that the
        // work can be done in a member initialiser, ahead of the device and the panel.
        return bAddShippedImages(m_cServices, {"FIRIcon"}) && bAddNamedImages(m_cServices, {{"FaderKnobBlue", 30, 20},
                                                                                            {"FaderKnobRed", 30, 20},
                                                                                            {"KobLogoSmall", 160, 40},
                                                                                            {"PhaseButtonOn", 40, 16},
                                                                                            {"MuteButtonOn", 40, 14},
                                                                                            {"BypassButtonOff", 15, 17},
                                                                                            {"WarningIcon", 16, 16}});
    }

    static CWuxControlPanel& cPanelOf(CWuxDevice& cDevice)
    {
        // The cast is unchecked, so the device has to be one whose control panel really is a
        // CWuxControlPanel.
        return static_cast<CWuxControlPanel&>(*cDevice.pcGetControlPanel());
    }

    // Only the two slots hold a module, at the two display positions.
    void vKeepModules(uint32_t ulFirst, uint32_t ulFirstPosition, uint32_t ulSecond, uint32_t ulSecondPosition)
    {
        // Slots and display positions are separate numbers: a slot is where the module is stored,
        // a position is the column it is shown in. Clearing the other slots here changes the data
        // but leaves their controls where they stood.
        for (uint32_t ulSlot = 0; ulSlot < CWCP::MODULE_SLOTS; ++ulSlot)
            if (ulSlot != ulFirst && ulSlot != ulSecond)
                CWuxDevice::vClearModuleSlot(m_cDevice.m_acModules[ulSlot]);
        // 255 marks a position without a module. Resetting the whole table first removes the
        // entries of the slots just cleared, and the old positions of the two that stay.
        std::fill(std::begin(m_cDevice.m_cMemoryInfo.ucModuleOrder), std::end(m_cDevice.m_cMemoryInfo.ucModuleOrder),
                  uint8_t{255});
        // The two positions have to differ, or the second assignment would overwrite the first.
        // For example, slots 3 and 5 at positions 0 and 2 leave column 1 empty between them.
        m_cDevice.m_cMemoryInfo.ucModuleOrder[ulFirstPosition] = static_cast<uint8_t>(ulFirst);
        m_cDevice.m_cMemoryInfo.ucModuleOrder[ulSecondPosition] = static_cast<uint8_t>(ulSecond);
    }

    // The texts the current page's background paints over the whole panel.
    std::vector<std::string> vecPainted()
    {
        // A new context for each call keeps the texts of one page from being counted for the next.
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, CXPRect{0, 0, 840, 700});
        return cContext.vecTexts();
    }

    // What the module channel-assignment window does on OK with the outputs it was given.
    void vAssign(const CModuleChannelSelection& alOutputs)
    {
        // This assertion leaves the helper and not the calling test, but it keeps back() from
        // being used on an empty list.
        ASSERT_FALSE(m_cServices.cWindow().m_cModuleAssignDialogs.empty());
        // The newest request is taken, since a test may have opened the window more than once. It
        // is copied, so it stays valid whatever the load does to the list.
        const CModuleAssignRequest cRequest = m_cServices.cWindow().m_cModuleAssignDialogs.back();
        // Confirming comes first and may refuse; the module is loaded only when it returns true.
        if (m_cDevice.bConfirmModuleLoad(alOutputs))
            m_cDevice.vLoadModule(cRequest.cModuleData.data(), static_cast<uint32_t>(cRequest.cModuleData.size()),
                                  alOutputs, cRequest.bCanExport);
    }

    size_t ulBlocksOf(uint32_t ulSlot) const
    {
        // The system view belongs to the core and may hold blocks of other devices, so an icon
        // counts only when both its device and its slot match.
        const std::vector<CModuleObjectControl*>& cIcons = m_cCore.pcGetSystemView()->cGetIcons();
        return static_cast<size_t>(std::count_if(cIcons.begin(), cIcons.end(),
                                                 [this, ulSlot](const CModuleObjectControl* pcIcon)
                                                 {
                                                     return pcIcon->m_cBinding.m_lTarget ==
                                                                static_cast<int32_t>(m_cDevice.m_ulDeviceID) &&
                                                            pcIcon->m_cBinding.m_lIndex == static_cast<int32_t>(ulSlot);
                                                 }));
    }

    // Members are initialised in the order they are declared, and these three depend on it: the
    // pictures must exist before the panel reads their sizes, and the panel comes from the device.
    const bool m_bImages = bAddImages();
    CWuxDevice& m_cDevice = cAddWux();
    CWuxControlPanel& m_cPanel = cPanelOf(m_cDevice);
};

// A one-way module as the library holds it, whose description asks for its block on the system view.
std::string strDisplayedModuleLine(const std::string& strNotes)
{
    ModuleInfo cInfo;
    cInfo.m_strName = "Sub";
    cInfo.m_strNotes = strNotes;
    cInfo.m_ulNumChannels = 1;
    cInfo.m_ucFlag = 1;
    CXPArchive cArchive;
    // The parts are written one after another with nothing to name them, so the order here has to
    // be the one the loader reads: this number, the module's data, its limits, then its processing
    // objects.
    cArchive.bWrite(int32_t{1});
    vSerialiseModuleInfo(cInfo, cArchive);
    WuxOutputLimits().vSerialise(cArchive);
    WuxOutputProcObjs().vSerialise(cArchive);
    // Filled in by the call below with the length of the whole archive, including the four bytes
    // that are cut off before encoding.
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    // Behind the archive's own version word.
    return strDataLineOfText(strBase64Encode(CXPString(std::string(pchContents.get() + 4, ulLength - 4))).m_strString);
}

// A binding's numbers read target, channel, object, parameter and index; the sixth is 0
// throughout. The target is left at 0 in the tables, because the device's id is not fixed there.
struct BindingCase
{
    const char* pchName;
    CBaseControl* pcControl;
    CControlBinding cBinding;
};

void vExpectBound(const std::vector<BindingCase>& vecCases, int32_t lDevice)
{
    for (const BindingCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // Works on a copy and puts in the real device id, so that one table of constants can be
        // compared with bEquals.
        CControlBinding cExpected = cCase.cBinding;
        cExpected.m_lTarget = lDevice;
        EXPECT_TRUE(cCase.pcControl->m_cBinding.bEquals(cExpected));
    }
}
} // namespace

TEST_F(CWuxControlPanelModulesTest, TheModulePagesCarryTheirBindingsAndLists)
{
    // Looking at the first and the last strip shows that the index follows the slot, 0 and 7,
    // while the other numbers stay the same.
    const CWuxModuleStrip& cFirst = m_cPanel.m_acModuleStrips[0];
    const CWuxModuleStrip& cLast = m_cPanel.m_acModuleStrips[7];
    // Row names count from 1 and the array from 0, so "row 54" is element 53.
    const auto& apcLimits = m_cPanel.m_pcExportLimitControls;
    vExpectBound({{"first description", cFirst.pcDescription, {0, -2, 100, 101, 0, 0}},
                  {"first fader", cFirst.pcFader, {0, -2, 0, 0, 0, 0}},
                  {"last delay", cLast.pcDelay, {0, -2, 2, 0, 7, 0}},
                  {"last polarity", cLast.pcPolarity, {0, -2, 0, 2, 7, 0}},
                  {"edit of slot 5", m_cPanel.m_acModuleStrips[5].pcEdit, {0, -1, 0, 2, 5, 0}},
                  {"last name", cLast.pcName, {0, -2, 100, 102, 7, 0}},
                  {"last display", cLast.pcDisplay, {0, -2, 100, 107, 7, 0}},
                  {"load custom", m_cPanel.m_pcLoadCustomModuleButton, {0, -1, 0, 41, 0, 0}},
                  {"library button", m_cPanel.m_pcModuleLibraryButton, {0, -1, 0, 54, 0, 0}},
                  {"library", m_cPanel.m_pcLibraryView, {0, -1, 0, 53, 0, 0}},
                  {"output page description", m_cPanel.m_pcModuleDescriptionText, {0, -2, 100, 101, 0, 0}},
                  {"export output", m_cPanel.m_pcExportOutputSelector, {0, -1, 0, 46, 0, 0}},
                  {"continue", m_cPanel.m_pcExportContinueButton, {0, -1, 0, 51, 0, 0}},
                  {"unlock all", m_cPanel.m_pcUnlockAllButton, {0, -1, 0, 50, 0, 0}},
                  {"channel name", m_cPanel.m_pcExportChannelNameText, {0, -2, 100, 103, 0, 0}},
                  {"file version", m_cPanel.m_pcExportFileVersionText, {0, -2, 100, 106, 0, 0}},
                  {"row 1", apcLimits[0], {0, 0, 100, 0, 0, 0}},
                  {"row 6", apcLimits[5], {0, 0, 100, 6, 0, 0}},
                  {"row 17", apcLimits[16], {0, 0, 103, 6, 0, 0}},
                  {"row 40", apcLimits[39], {0, 0, 103, 29, 0, 0}},
                  {"row 47", apcLimits[46], {0, 0, 104, 0, 1, 0}},
                  {"row 54", apcLimits[53], {0, 0, 104, 7, 1, 0}},
                  {"row 63", apcLimits[62], {0, 0, 102, 9, 0, 0}},
                  {"row 68", apcLimits[67], {0, 0, 102, 16, 0, 0}},
                  {"band 16", m_cPanel.m_pcExportBandButton[15], {0, -1, 0, 47, 15, 0}}},
                 static_cast<int32_t>(m_cDevice.m_ulDeviceID));
    // The button's text counts from 1, while the index in its binding counts from 0.
    EXPECT_EQ(m_cPanel.m_pcExportBandButton[15]->m_strText, CXPString("16"));
    EXPECT_EQ(dynamic_cast<CCheckBoxControl*>(apcLimits[52])->m_strText, CXPString("Lock"));
    EXPECT_EQ(dynamic_cast<CCheckBoxControl*>(apcLimits[67])->m_strText, CXPString("Hide"));
    // The eighth row. It is checked for null because its type is only found by the cast.
    const auto* pcDelayMaximum = dynamic_cast<CTextControl*>(apcLimits[7]);
    ASSERT_NE(pcDelayMaximum, nullptr);
    EXPECT_EQ(pcDelayMaximum->m_lRangeHigh, 1300000);
    EXPECT_EQ(dynamic_cast<CTextControl*>(apcLimits[62])->m_lRangeLow, 40);
    // The fader is as wide as its knob image and as high as the travel.
    EXPECT_EQ(cFirst.pcFader->m_cRect.right - cFirst.pcFader->m_cRect.left, 30);

    // The library view follows the page's last button and is in no other page.
    const std::vector<CBaseControl*>* pcModules = m_cPanel.pcGetPageControls(CWCP::PAGE_MODULES);
    // The position in the list is compared, not just membership, so the element before the view is
    // read too; that needs the view not to come first.
    const auto itLibrary = std::find(pcModules->begin(), pcModules->end(), m_cPanel.m_pcLibraryView);
    ASSERT_NE(itLibrary, pcModules->end());
    EXPECT_EQ(*(itLibrary - 1), m_cPanel.m_pcModuleLibraryButton);
    EXPECT_FALSE(bIn(m_cPanel.pcGetPageControls(CWCP::PAGE_OUTPUT_PROC), m_cPanel.m_pcLibraryView));
    EXPECT_TRUE(bIn(m_cPanel.pcGetPageControls(CWCP::PAGE_OUTPUT_PROC), m_cPanel.m_pcModuleDescriptionText));
    EXPECT_FALSE(bIn(m_cPanel.pcGetPageControls(CWCP::PAGE_MODULE_EDITOR), m_cPanel.m_pcModuleDescriptionText));
    const std::vector<CBaseControl*>* pcExport = m_cPanel.pcGetPageControls(CWCP::PAGE_MODULE_EDITOR);
    // The page's own controls, then the logo and the device name every page shows.
    EXPECT_EQ(pcExport->size(), 1u + 5 + 5 + CWCP::EXPORT_LIMIT_CONTROLS + CWCP::EXPORT_BANDS + 2);
    EXPECT_FALSE(bIn(pcExport, m_cPanel.m_pcIDButton));
    // The band buttons come between the crossover rows and the band rows.
    const auto itBand = std::find(pcExport->begin(), pcExport->end(), m_cPanel.m_pcExportBandButton[0]);
    // The list has row 54, then the band buttons, then row 55. Going EXPORT_BANDS steps on from
    // the first button must land exactly on that row.
    EXPECT_EQ(*(itBand - 1), apcLimits[53]);
    EXPECT_EQ(*(itBand + CWCP::EXPORT_BANDS), apcLimits[54]);

    // Selecting a module points the six module texts at its slot.
    m_cPanel.vSelectModule(6);
    // Two of these texts were seen bound to index 0 above, so index 6 shows that the selection
    // moved them. The first is on the output page and the others on the export page, so both
    // follow one selection.
    for (const CTextControl* pcText : {m_cPanel.m_pcModuleDescriptionText, m_cPanel.m_pcExportNotesText,
                                       m_cPanel.m_pcExportProtectionText, m_cPanel.m_pcExportChannelNameText})
        EXPECT_EQ(pcText->m_cBinding.m_lIndex, 6);
    EXPECT_EQ(m_cPanel.ulGetSelectedModule(), 6u);
}

// At 840 by 700 with two modules at display positions 0 and 2: the worked example of the column grid.
TEST_F(CWuxControlPanelModulesTest, ModuleColumnsStandAtTheirDisplayPositions)
{
    // Slot 4 held the default module at display position 4 when the panel was made.
    const CXPRect cEmpty = m_cPanel.m_acModuleStrips[4].pcFader->m_cRect;
    // Columns stand 104 apart and the first fader starts at 40, so position 4 gives 40 + 4 * 104 =
    // 456. The width 30 is that of the knob picture.
    EXPECT_EQ(cEmpty, (CXPRect{456, 150, 486, 550}));
    vKeepModules(3, 0, 5, 2);
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    const CWuxModuleStrip& cFirst = m_cPanel.m_acModuleStrips[3];
    const CWuxModuleStrip& cThird = m_cPanel.m_acModuleStrips[5];
    // The parts of a column are centred on one line, 55 in the first column: the fader runs from
    // 40 to 70 and the name from 10 to 100. The third column adds 2 * 104 = 208, so its name
    // starts at 218. Polarity and mute take the picture heights 16 and 14.
    vExpectPlaced({{"fader", cFirst.pcFader, {40, 150, 70, 550}},
                   {"gain", cFirst.pcGain, {29, 555, 81, 570}},
                   {"polarity", cFirst.pcPolarity, {35, 580, 75, 596}},
                   {"mute", cFirst.pcMute, {35, 606, 75, 620}},
                   {"delay", cFirst.pcDelay, {35, 645, 75, 660}},
                   {"description", cFirst.pcDescription, {10, 75, 100, 95}},
                   {"name", cFirst.pcName, {10, 100, 100, 120}},
                   {"edit", cFirst.pcEdit, {25, 125, 85, 145}},
                   {"display", cFirst.pcDisplay, {15, 670, 95, 685}},
                   {"third column fader", cThird.pcFader, {248, 150, 278, 550}},
                   {"third column name", cThird.pcName, {218, 100, 308, 120}},
                   {"load custom module", m_cPanel.m_pcLoadCustomModuleButton, {732, 31, 832, 49}},
                   {"module library", m_cPanel.m_pcModuleLibraryButton, {732, 51, 832, 69}},
                   {"load progress", m_cPanel.m_pcLoadProgress, {657, 26, 722, 54}},
                   {"library", m_cPanel.m_pcLibraryView, {590, 70, 838, 398}}});
    // An empty slot keeps where it stood; a slot that takes a module moves into its column on the next pass.
    EXPECT_EQ(m_cPanel.m_acModuleStrips[4].pcFader->m_cRect, cEmpty);
    // Filling the slot is not enough: it also needs an entry in the order table, and the layout
    // pass after it, before its controls move.
    m_cDevice.m_acModules[4].vSetDefault(4);
    m_cDevice.m_cMemoryInfo.ucModuleOrder[1] = 4;
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    // Position 1 gives 40 + 104 = 144, although the slot is number 4.
    EXPECT_EQ(m_cPanel.m_acModuleStrips[4].pcFader->m_cRect, (CXPRect{144, 150, 174, 550}));
}

TEST_F(CWuxControlPanelModulesTest, TheModulesPageShowsTheLoadedSlotsAndTheOpenLibrary)
{
    // Leaves slot 4 empty, so the same page can be checked for shown and for hidden columns.
    vKeepModules(3, 0, 5, 2);
    m_cPanel.vSetPage(CWCP::PAGE_MODULES);
    EXPECT_TRUE(m_cPanel.m_acModuleStrips[3].pcDisplay->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_acModuleStrips[5].pcEdit->bIsVisible());
    EXPECT_FALSE(m_cPanel.m_acModuleStrips[4].pcFader->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_pcLoadCustomModuleButton->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_pcLoadProgress->bIsVisible());
    EXPECT_FALSE(m_cPanel.m_pcLibraryView->bIsVisible());

    // The library button opens the view through the device; a press away from it closes it.
    vDispatch(cEdit(m_cDevice, -1, 0, 54, 0, 0, VALUE_FLAG, 1));
    // The edit is sent to the device and the panel is then read, so the check covers the way from
    // the one to the other.
    EXPECT_TRUE(m_cPanel.m_pcLibraryView->bIsVisible());
    std::vector<CXPRect> vecRects;
    // The view covers 590 to 838 across and 70 to 398 down, so this point lies well outside it.
    m_cPanel.vMouseEvent(1, CXPPoint{300, 20}, 0, vecRects, 0);
    EXPECT_FALSE(m_cPanel.bIsLibraryViewShown());
    // The panel's own flag and the control's visibility are checked separately, since they have to
    // change together.
    EXPECT_FALSE(m_cPanel.m_pcLibraryView->bIsVisible());

    // Another page hides every column; a unit of another type shows none.
    m_cPanel.vSetPage(CWCP::PAGE_OUTPUT_PROC);
    EXPECT_FALSE(m_cPanel.m_acModuleStrips[3].pcFader->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_pcModuleDescriptionText->bIsVisible());
    CWuxDevice cOther(&m_cCore, 202, 900, "Other", MACAddress{});
    CWuxControlPanel& cOtherPanel = cPanelOf(cOther);
    cOtherPanel.vSetPage(CWCP::PAGE_MODULES);
    // Slot 0 is in use on this unit as well, so the hidden fader below cannot be explained by an
    // empty slot.
    EXPECT_TRUE(cOther.bIsModuleSlotUsed(0));
    EXPECT_FALSE(cOtherPanel.m_acModuleStrips[0].pcFader->bIsVisible());
}

// A module's description too wide for its box at its size beside an empty column is set smaller in its box, inside
// its own column's frame: never in the empty column, where it would read as that column's module.
TEST_F(CWuxControlPanelModulesTest, AModulesDescriptionStaysInItsOwnColumnBesideAnEmptyOne)
{
    // Column 1 is empty here, to the right of the first description, which is the room that a text
    // too wide for its box might otherwise spread into.
    vKeepModules(3, 0, 5, 2);
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    m_cPanel.vSetPage(CWCP::PAGE_MODULES);
    // A wide face: each character 0.7 of the size wide on one centred line the size high.
    const auto fnWide =
        [](const CDrawRect& cBox, const std::string&, uint32_t ulSize, const std::string& strText, int32_t)
    {
        // The text has 20 characters, so at size 8 it is 0.7 * 8 * 20 = 112 wide, more than the
        // box of 90. Size 7 still gives 98, while size 6 gives 84 and fits.
        const double dWidth = 0.7 * ulSize * static_cast<double>(strText.size());
        return CTextGlyphs{CDrawRect{cBox.dX + (cBox.dWidth - dWidth) / 2.0, cBox.dY + (cBox.dHeight - ulSize) / 2.0,
                                     dWidth, static_cast<double>(ulSize)},
                           true};
    };
    CRecordingGraphicsContext cContext;
    // Has to be set before drawing, because the panel uses the measure to choose the size of the
    // text.
    cContext.vSetGlyphMeasure(fnWide);
    m_cPanel.vDraw(cContext, CXPRect{0, 0, 840, 700});
    // The two descriptions, left to right: in the columns of display positions 0 and 2 (inside their outlines),
    // none in the empty column between them.
    std::vector<CRecordedCall> vecDrawn;
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("text"))
        if (cCall.strText == "Default 1-Way Module")
            vecDrawn.push_back(cCall);
    // Exactly two, as a third would be the same text drawn somewhere else; the loop below also
    // uses both elements by index.
    ASSERT_EQ(vecDrawn.size(), 2u);
    // Sorted by left edge, so the comparison does not depend on the order in which the panel draws
    // its controls.
    std::sort(vecDrawn.begin(), vecDrawn.end(),
              [](const CRecordedCall& cFirst, const CRecordedCall& cSecond)
              { return cFirst.vecNumbers[0] < cSecond.vecNumbers[0]; });
    // The frames follow the same step as the controls: 7 + 208 = 215 and 103 + 208 = 311.
    const std::vector<std::pair<uint32_t, CXPRect>> vecColumns{{3u, CXPRect{7, 71, 103, 693}},
                                                               {5u, CXPRect{215, 71, 311, 693}}};
    for (size_t i = 0; i < vecColumns.size(); ++i)
    {
        const auto& [ulSlot, cColumn] = vecColumns[i];
        SCOPED_TRACE(ulSlot);
        const CTextControl& cDescription = *m_cPanel.m_acModuleStrips[ulSlot].pcDescription;
        EXPECT_EQ(cDescription.strFormatValue(), "Default 1-Way Module");
        const std::vector<double>& vecAt = vecDrawn[i].vecNumbers;
        // The recorded call holds the box and the size, not the space the letters fill. Measuring
        // again with the same function gives the bounds that must stay inside the box and the
        // column.
        const CDrawRect cGlyphs = fnWide({vecAt[0], vecAt[1], vecAt[2], vecAt[3]}, "", static_cast<uint32_t>(vecAt[4]),
                                         vecDrawn[i].strText, vecDrawn[i].lFlags)
                                      .cBounds;
        // Set smaller in its own box.
        EXPECT_LT(vecAt[4], 8.0);
        EXPECT_GE(cGlyphs.dX, cDescription.m_cRect.left);
        EXPECT_LE(cGlyphs.dX + cGlyphs.dWidth, cDescription.m_cRect.right);
        EXPECT_GE(cGlyphs.dX, cColumn.left);
        EXPECT_LE(cGlyphs.dX + cGlyphs.dWidth, cColumn.right);
        // Its room past its box is its column's.
        EXPECT_EQ(m_cPanel.cGetControlCaptionBounds(cDescription).left, cColumn.left);
        EXPECT_EQ(m_cPanel.cGetControlCaptionBounds(cDescription).right, cColumn.right);
    }
}

TEST_F(CWuxControlPanelModulesTest, DraggingAModuleColumnOverAnotherSwapsTheirPlaces)
{
    // The default modules are kept here, so position n holds slot n before the drag.
    m_cPanel.vSetPage(CWCP::PAGE_MODULES);
    std::vector<CXPRect> vecRects;
    // A press in column 1 below its controls, a move within it and then over column 3.
    m_cPanel.vMouseEvent(1, CXPPoint{160, 690}, 0, vecRects, 0);
    // Column 1 runs from 111 to 207, so the pointer has not left it and the order must stay as it
    // was.
    m_cPanel.vMouseEvent(5, CXPPoint{170, 690}, 0, vecRects, 0);
    EXPECT_EQ(m_cDevice.lGetModuleAtPosition(1), 1);
    // Column 3 runs from 319 to 415. The swap happens during the move, before the button is
    // released.
    m_cPanel.vMouseEvent(5, CXPPoint{370, 690}, 0, vecRects, 0);
    EXPECT_EQ(m_cDevice.lGetModuleAtPosition(3), 1);
    EXPECT_EQ(m_cDevice.lGetModuleAtPosition(1), 3);
    // Position 3 gives 40 + 3 * 104 = 352. The test does not call vSetSize here, so the drag
    // itself has to lay the columns out again.
    EXPECT_EQ(m_cPanel.m_acModuleStrips[1].pcFader->m_cRect.left, 352);
    m_cPanel.vMouseEvent(2, CXPPoint{370, 690}, 0, vecRects, 0);
    // After the release the drag is over: a move across column 0 must not swap anything.
    m_cPanel.vMouseEvent(5, CXPPoint{60, 690}, 0, vecRects, 0);
    EXPECT_EQ(m_cDevice.lGetModuleAtPosition(0), 0);
}

// The module library's double click goes to the device through the dispatcher; a loaded module that asks for its
// block shows it on the system view until the module is unloaded again.
TEST_F(CWuxControlPanelModulesTest, AModuleLoadedFromTheLibraryShowsItsBlockUntilItIsUnloaded)
{
    m_cPanel.vSetPage(CWCP::PAGE_MODULES);
    vDispatch(cEdit(m_cDevice, -1, 0, 54, 0, 0, VALUE_FLAG, 1));
    CControlMessage cLoad;
    // The message carries the library view's own binding and the module as one line of text. It is
    // kept in a variable because the same module is loaded a second time further down.
    cLoad.vSetText(m_cPanel.m_pcLibraryView->m_cBinding, CXPString(strDisplayedModuleLine("Sub")));
    vDispatch(cLoad);
    ASSERT_EQ(m_cServices.cWindow().m_cModuleAssignDialogs.size(), 1u);
    // Choosing a module closes the library as well as opening the assignment window.
    EXPECT_FALSE(m_cPanel.bIsLibraryViewShown());
    // The reply has to be in place before vAssign, whose confirmation step needs it.
    m_cServices.cWindow().vAnswerQuestion("", FIRST_BUTTON);
    // The module has one channel, so one entry names an output, counted from 0, and the rest are
    // -1 for unused.
    vAssign({6, -1, -1, -1, -1, -1});

    // The default module of output 7 gave its slot up; the new module took the first free one.
    const int32_t lSlot = m_cDevice.lModuleSlotHolding(6);
    // Checked before the conversion, because a negative slot would turn into a huge unsigned
    // index.
    ASSERT_GE(lSlot, 0);
    const auto ulSlot = static_cast<uint32_t>(lSlot);
    EXPECT_EQ(m_cDevice.m_acModules[ulSlot].m_strNotes, CXPString("Sub"));
    EXPECT_EQ(ulBlocksOf(ulSlot), 1u);
    // The flag that asks for a block came with the module's data, and it reads back through the
    // binding of the "Display Module" box.
    EXPECT_EQ(lValueOf(m_cDevice, -2, 100, 107, lSlot), 1);
    EXPECT_TRUE(m_cPanel.m_acModuleStrips[ulSlot].pcFader->bIsVisible());

    // A drag of the slot's fader to the bottom edits the module's gain, and undo takes the drag back.
    CFaderControl* pcFader = m_cPanel.m_acModuleStrips[ulSlot].pcFader;
    const CXPRect cCap = pcFader->cGetCapRect();
    // The cap has to be grabbed at its middle. Its place depends on the current gain, so it is
    // asked for and not written as a number.
    const CXPPoint cGrab{(cCap.left + cCap.right) / 2, (cCap.top + cCap.bottom) / 2};
    std::vector<CXPRect> vecRects;
    m_cPanel.vMouseEvent(1, cGrab, 0, vecRects, 0);
    // Goes 50 beyond the end of the travel on purpose: the value has to stop at the lowest gain.
    m_cPanel.vMouseEvent(5, CXPPoint{cGrab.x, pcFader->m_cRect.bottom + 50}, 0, vecRects, 0);
    m_cPanel.vMouseEvent(2, CXPPoint{cGrab.x, pcFader->m_cRect.bottom + 50}, 0, vecRects, 0);
    EXPECT_EQ(lValueOf(m_cDevice, -2, CWuxDevice::OBJECT_GAIN, 0, lSlot), -3000);
    // One undo step takes back the press, the move and the release together, and the gain returns
    // to the 0 it had before.
    m_cCore.vUndo(1);
    EXPECT_EQ(lValueOf(m_cDevice, -2, CWuxDevice::OBJECT_GAIN, 0, lSlot), 0);

    // "Display Module" takes the block off and puts it back.
    vDispatch(cEdit(m_cDevice, -2, 100, 107, lSlot, 0, VALUE_FLAG, 0));
    // The module stays loaded and only its block goes, so the flag can bring it back.
    EXPECT_EQ(ulBlocksOf(ulSlot), 0u);
    vDispatch(cEdit(m_cDevice, -2, 100, 107, lSlot, 0, VALUE_FLAG, 1));
    EXPECT_EQ(ulBlocksOf(ulSlot), 1u);

    // Another module on the same output unloads it, and its block goes with it.
    vDispatch(cLoad);
    m_cServices.cWindow().vAnswerQuestion("", FIRST_BUTTON);
    vAssign({6, -1, -1, -1, -1, -1});
    // The slot is looked up again, because the new module need not take the same one as before.
    const auto ulNewSlot = static_cast<uint32_t>(m_cDevice.lModuleSlotHolding(6));
    EXPECT_EQ(ulBlocksOf(ulNewSlot), 1u);
    // Counts the blocks of the whole view, so a block left over from the unloaded module would
    // show up here even under another slot.
    EXPECT_EQ(m_cCore.pcGetSystemView()->cGetIcons().size(), 1u);
}

TEST_F(CWuxControlPanelModulesTest, ExportModuleWithShiftOpensTheExportPageOfTheSelectedOutput)
{
    // The export page offers one button for each band in use, so three bands are prepared, at
    // positions 0 to 2.
    for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
    {
        m_cDevice.m_cProcObjs.m_acOutputs[2].m_acEQ[ulBand].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
        m_cDevice.m_cProcObjs.m_acOutputs[2].m_acEQ[ulBand].vSetBandPosition(ulBand);
    }
    m_cDevice.m_acModules[2].m_astrChannelNames[0] = "Horn";
    // Module and channel are two separate selections and have to agree: channel 10 is the output
    // at index 2, since the outputs follow the first eight channels, and slot 2 holds the default
    // module of that output.
    m_cPanel.vSelectModule(2);
    m_cPanel.vSelectChannel(10);
    m_cPanel.vSetPage(CWCP::PAGE_OUTPUT_PROC);
    // The Shift key is read from the window when the edit arrives, so it has to be down before the
    // dispatch.
    m_cServices.cWindow().m_bShiftKeyDown = true;
    vDispatch(cEdit(m_cDevice, -1, 0, 42, 0, 0, VALUE_FLAG, 1));
    // The checks that follow describe the export page and mean nothing on another one.
    ASSERT_EQ(m_cPanel.ulGetCurrentPage(), CWCP::PAGE_MODULE_EDITOR);
    // The module has one channel, so the selector has one entry: it shows the channel's name and
    // carries the output index 2 as its value.
    EXPECT_EQ(m_cPanel.m_pcExportOutputSelector->m_vItemText, std::vector<CXPString>{CXPString("Horn")});
    EXPECT_EQ(m_cPanel.m_pcExportOutputSelector->m_vItemValue, std::vector<int32_t>{2});
    // Opening the page also selects the first band, so the band rows have something to show.
    EXPECT_EQ(m_cPanel.lGetSelectedEQBand(10), 0);
    // Three added bands show the band buttons "1" to "3"; the tabs are not on this page.
    EXPECT_TRUE(m_cPanel.m_pcExportBandButton[2]->bIsVisible());
    EXPECT_FALSE(m_cPanel.m_pcExportBandButton[3]->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_pcExportLimitControls[67]->bIsVisible());
    EXPECT_FALSE(m_cPanel.m_pcInputProcTab->bIsVisible());
    EXPECT_FALSE(m_cPanel.m_pcModuleDescriptionText->bIsVisible());

    // A band button moves the band rows to its band; "Cancel" goes back to the output page.
    vDispatch(cEdit(m_cDevice, -1, 0, 47, 2, 0, VALUE_FLAG, 1));
    // Element 54 is the first of the band rows. The rows are not duplicated for each band; their
    // binding is given the band's index.
    EXPECT_EQ(m_cPanel.m_pcExportLimitControls[54]->m_cBinding.m_lIndex, 2);
    vDispatch(cEdit(m_cDevice, -1, 0, 52, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(m_cPanel.ulGetCurrentPage(), CWCP::PAGE_OUTPUT_PROC);
}

// At 840 by 700: the export page's worked examples, on the first pass and once the pass has run twice.
TEST_F(CWuxControlPanelModulesTest, TheExportPageLaysOutItsFixedGrid)
{
    // The limit rows are named from 1 here as well, so element 0 is "row 1".
    const auto& apcRows = m_cPanel.m_pcExportLimitControls;
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    // Band buttons stand 25 apart in rows of eight: the eighth starts at 585 + 7 * 25 = 760, and
    // the ninth goes back to 585, 30 lower. The selector is tied to the right edge, starting 110
    // before it, at 730.
    vExpectPlaced({{"selector", m_cPanel.m_pcExportOutputSelector, {730, 85, 830, 100}},
                   {"lock all", m_cPanel.m_pcLockAllButton, {580, 520, 780, 540}},
                   {"unlock all", m_cPanel.m_pcUnlockAllButton, {580, 570, 780, 590}},
                   {"cancel", m_cPanel.m_pcExportCancelButton, {580, 595, 675, 615}},
                   {"continue", m_cPanel.m_pcExportContinueButton, {685, 595, 780, 615}},
                   {"channel name", m_cPanel.m_pcExportChannelNameText, {16, 71, 236, 110}},
                   {"description", m_cPanel.m_pcExportDescriptionText, {242, 71, 462, 110}},
                   {"password", m_cPanel.m_pcExportProtectionText, {468, 71, 688, 110}},
                   {"notes", m_cPanel.m_pcExportNotesText, {345, 440, 560, 630}},
                   {"file version", m_cPanel.m_pcExportFileVersionText, {20, 675, 120, 695}},
                   {"row 1", apcRows[0], {60, 170, 120, 190}},
                   {"row 2", apcRows[1], {60, 195, 120, 215}},
                   {"row 3", apcRows[2], {140, 175, 190, 185}},
                   {"row 5", apcRows[4], {60, 245, 110, 255}},
                   {"row 6", apcRows[5], {140, 245, 190, 255}},
                   {"row 10", apcRows[9], {140, 385, 190, 395}},
                   {"row 12", apcRows[11], {280, 170, 330, 180}},
                   {"row 16", apcRows[15], {510, 170, 560, 180}},
                   {"row 17", apcRows[16], {420, 220, 480, 240}},
                   {"row 20", apcRows[19], {500, 250, 550, 260}},
                   {"row 28", apcRows[27], {500, 385, 550, 395}},
                   {"row 29", apcRows[28], {250, 220, 310, 240}},
                   {"row 40", apcRows[39], {330, 385, 380, 395}},
                   {"row 46", apcRows[45], {205, 500, 255, 510}},
                   {"row 47", apcRows[46], {60, 580, 120, 600}},
                   {"row 54", apcRows[53], {270, 610, 320, 620}},
                   {"first band", m_cPanel.m_pcExportBandButton[0], {585, 170, 605, 190}},
                   {"eighth band", m_cPanel.m_pcExportBandButton[7], {760, 170, 780, 190}},
                   {"ninth band", m_cPanel.m_pcExportBandButton[8], {585, 200, 605, 220}},
                   {"row 55", apcRows[54], {615, 240, 675, 260}},
                   {"row 58", apcRows[57], {695, 270, 745, 280}},
                   {"row 63", apcRows[62], {615, 380, 675, 400}},
                   {"row 68", apcRows[67], {695, 480, 745, 490}}});
    // A wider panel moves the selector with the right edge and no limit row.
    m_cPanel.vSetSize(CXPRect{0, 0, 900, 700});
    // 900 - 110 = 790, while the last row below keeps the rectangle it had at 840.
    EXPECT_EQ(m_cPanel.m_pcExportOutputSelector->m_cRect.left, 790);
    EXPECT_EQ(apcRows[67]->m_cRect, (CXPRect{695, 480, 745, 490}));
}

TEST_F(CWuxControlPanelModulesTest, TheOutputPageCompletesItsLayout)
{
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    // The icon starts 30 to the right of the description, 522 + 30 = 552, and has the size of the
    // shipped picture.
    vExpectPlaced({{"module description", m_cPanel.m_pcModuleDescriptionText, {272, 71, 522, 110}},
                   {"FIR icon", m_cPanel.m_pcFIRIcon[7], {552, 81, 582, 96}}});
}

TEST_F(CWuxControlPanelModulesTest, TheBackgroundsPaintEachPagesFramesAndCaptions)
{
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    // One page in one state: the texts its background has to paint, and those that would belong to
    // another state and must be missing.
    struct PageCase
    {
        uint32_t ulPage;
        uint32_t ulView;
        uint32_t ulChannel;
        std::vector<std::string> vecTexts;
        std::vector<std::string> vecAbsent;
    };
    // Pairs of cases differ in one setting, so each absent text is tied to a cause. Input
    // processing with channel 9, an output, loses "Channel selection", and the DEQ view loses
    // "Bypass All EQ".
    for (const PageCase& cCase :
         std::vector<PageCase>{{CWCP::PAGE_INPUT_PROC,
                                CWCP::VIEW_EQ,
                                2,
                                {"View", "Wux 88", "Delay", "Compressor", "Knee", "HPF", "Type", "Frequency",
                                 "Channel selection", "Freq", "Q", "Bypass All EQ", "Reset EQ Curve"},
                                {"Max Effect", "Limiter"}},
                               {CWCP::PAGE_INPUT_PROC, CWCP::VIEW_EQ, 9, {"Compressor"}, {"Channel selection", "Freq"}},
                               {CWCP::PAGE_INPUT_PROC,
                                CWCP::VIEW_DEQ,
                                2,
                                {"Channel selection", "Max Effect", "Filter", "Type", "Mode", "Ratio"},
                                {"Bypass All EQ"}},
                               {CWCP::PAGE_OUTPUT_PROC,
                                CWCP::VIEW_EQ,
                                10,
                                {"Module selection", "Channel selection", "HPF", "LPF", "Limiter", "Limiter Mode",
                                 "Clip Release", "Threshold"},
                                {"Xover Freq", "HF", "LF", "Compressor"}},
                               {CWCP::PAGE_MODULES, CWCP::VIEW_EQ, 10, {"View", "Delay"}, {"Limiter"}},
                               {CWCP::PAGE_MODULE_EDITOR,
                                CWCP::VIEW_EQ,
                                10,
                                {"Channel selection",
                                 "Channel Name",
                                 "Module Name",
                                 "Password",
                                 "Notes",
                                 "Gain",
                                 "Gain value",
                                 "Min",
                                 "Max",
                                 "Mute",
                                 "Phase",
                                 "Delay Value",
                                 "Limiter",
                                 "Auto",
                                 "Xover Freq",
                                 "HF",
                                 "LF",
                                 "Clip Thres",
                                 "HPF Xover",
                                 "LPF Xover",
                                 "Xover Type",
                                 "Bypass",
                                 "PEQ",
                                 "EQ Band select",
                                 "Q"},
                                {"View"}}})
    {
        SCOPED_TRACE(cCase.ulPage);
        m_cPanel.vSelectChannel(cCase.ulChannel);
        // Set in each round, even for pages other than the input page, so that no case takes over
        // the view of the one before.
        m_cPanel.vSetInputPageView(cCase.ulView);
        m_cPanel.vSetPage(cCase.ulPage);
        vExpectPainted(vecPainted(), PaintCase{cCase.ulPage, cCase.ulChannel, cCase.vecTexts, cCase.vecAbsent});
    }
    // A two-band limiter shows its crossover and band tags.
    CControlMessage cDualBand = cEdit(m_cDevice, 10, CWuxDevice::OBJECT_LIMITER, 12, 0, 0, VALUE_MULTIPLE, 1);
    // Done after the loop, because the output page case there expects these three texts to be
    // missing on the same channel.
    vDispatch(cDualBand);
    m_cPanel.vSelectChannel(10);
    m_cPanel.vSetPage(CWCP::PAGE_OUTPUT_PROC);
    vExpectPainted(vecPainted(), PaintCase{2, 10, {"Xover Freq", "HF", "LF"}, {}});
    // With no module loaded the modules page draws no column.
    for (ModuleInfo& cModule : m_cDevice.m_acModules)
        CWuxDevice::vClearModuleSlot(cModule);
    m_cPanel.vSetPage(CWCP::PAGE_MODULES);
    // The same page painted "Delay" in the loop while modules were loaded, so its absence comes
    // from the cleared slots.
    vExpectPainted(vecPainted(), PaintCase{5, 0, {}, {"Delay"}});
}

TEST_F(CWuxControlPanelModulesTest, AGraphsOrAMetersOwnRectangleRepaintsNoBackground)
{
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    m_cPanel.vSelectChannel(10);
    m_cPanel.vSetPage(CWCP::PAGE_OUTPUT_PROC);
    // Reports whether the background made any drawing call at all for the given area; a new
    // context each time keeps the answers independent.
    auto fnPaints = [this](const CXPRect& cDirty)
    {
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, cDirty);
        return !cContext.vecCalls().empty();
    };
    // Both rectangles are taken from the controls after the layout pass, so the test does not
    // depend on their exact place.
    const CXPRect cGraph = m_cPanel.m_pcEQGraph[8]->m_cRect;
    const CXPRect cMeter = m_cPanel.m_acStrips[12].pcLevelMeter->m_cRect;
    EXPECT_FALSE(fnPaints(cGraph));
    EXPECT_FALSE(fnPaints(cMeter));
    // One unit wider to the left already uncovers background outside the meter, so the area has to
    // be painted again.
    EXPECT_TRUE(fnPaints(CXPRect{cMeter.left - 1, cMeter.top, cMeter.right, cMeter.bottom}));
    m_cPanel.vSetPage(CWCP::PAGE_MODULES);
    // The same area has to be painted on the modules page, where no graph covers it: what may be
    // skipped depends on the current page, not on the rectangle alone.
    EXPECT_TRUE(fnPaints(cGraph));
}
