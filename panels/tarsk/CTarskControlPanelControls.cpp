// The panel's controls, made once in the order they are listed: that order is the drawing order and the order
// in which the panel looks for the control under the pointer.
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

#include <string>

namespace
{
// Takes the binding's channel place for controls that address the device as a whole.
constexpr int32_t DEVICE = CControlBinding::CHANNEL_DEVICE;
constexpr uint32_t FREQUENCY_FIELD = 0x24a0101;
constexpr uint32_t GAIN_FIELD = 0x4a0101;
// Bits 0 to 6, so every page except the reduced one, whose bit is 7.
constexpr uint32_t HEADER_PAGES = 0x7F;
constexpr uint32_t EVERY_PAGE = 0xFF;
constexpr uint32_t PAGE_2_BIT = 0x04;
constexpr uint32_t PAGE_3_BIT = 0x08;
constexpr uint32_t PAGE_5_BIT = 0x20;
constexpr uint32_t PAGE_6_BIT = 0x40;
// The mask bit follows the page's place in the page table, not its number: page 35 is the eighth
// row and so has bit 7. A shift by 35 would not fit the 32-bit mask.
constexpr uint32_t PAGE_35_BIT = 0x80;
constexpr uint32_t MATRIX_ARC_COLOUR = 0xFF009CBE;

// For the page tabs the code equals the page number: 0 and 1 for the outputs pages, 2 for EQ, 3
// for Matrix, 4 for Presets and 5 for System. The ID button uses the same shape with code 10.
// Members not named here keep the row's defaults.
CButtonRow cTab(int32_t lCode, const char* pchCaption, uint32_t ulPages)
{
    return CButtonRow{.cBinding = {DEVICE, 0, lCode}, .pchCaption = pchCaption, .lFontPoints = 9, .ulPages = ulPages};
}

CButtonRow cHeaderButton(int32_t lCode, int32_t lWidth, const char* pchCaption, uint32_t ulStyle, uint32_t ulPages)
{
    return CButtonRow{.cBinding = {DEVICE, 0, lCode},
                      .lWidth = lWidth,
                      .lHeight = 15,
                      .pchCaption = pchCaption,
                      .lFontPoints = 8,
                      .ulStyle = ulStyle,
                      .ulPages = ulPages};
}

// The Tarsk output strip: every member but the meters, the limiter's automatic button and its time fields also
// shows on the compact page of all outputs.
CChannelStripTable cStripTable()
{
    // STRIP_PAGE stands for whichever outputs page the strip being made belongs to. One table can
    // then serve all strips, with vCreateStrips passing the actual page for each output.
    constexpr uint32_t STRIP_AND_6 = STRIP_PAGE | PAGE_6_BIT;
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    CChannelStripTable cTable;
    // The linked names and the select button are made along with the strip but show only on the EQ
    // page, where an output has to be picked.
    cTable.cLinkedNames = CFieldRow{.cBinding = {DEVICE, 0, 28, 0, 0, EChannelIn::OBJECT},
                                    .lWidth = 250,
                                    .lHeight = 25,
                                    .ulStyle = 0x840004,
                                    .lFontPoints = 11,
                                    .ulPages = PAGE_2_BIT};
    cTable.cSelect =
        CButtonRow{.cBinding = {DEVICE, 0, 7, 0, 0, EChannelIn::OBJECT}, .lWidth = 30, .ulPages = PAGE_2_BIT};
    cTable.cGain = cChannelField({0, 0, 0}, -3000, 1500, STRIP_AND_6);
    cTable.lFaderKnobImage = CTarskControlPanel::IMAGE_FADER_KNOB_RED;
    cTable.lFaderWidthImage = CTarskControlPanel::IMAGE_FADER_KNOB_BLUE;
    cTable.ulFaderPages = STRIP_AND_6;
    cTable.cLevelMeter = CMeterRow{.cBinding = {0, 7, 0, 0, 0, CHANNEL}, .ulPages = STRIP_PAGE};
    cTable.cGRMeter =
        CMeterRow{.cBinding = {0, 8, 0, 0, 0, CHANNEL}, .lHeight = 30, .lRange = 1000, .ulPages = STRIP_PAGE};
    cTable.cName = CFieldRow{.cBinding = {DEVICE, 0, 19, 0, 0, EChannelIn::OBJECT},
                             .lWidth = 60,
                             .ulStyle = VALUE_FIELD,
                             .lFontPoints = 8,
                             .ulPages = STRIP_AND_6};
    cTable.cMute = cImageButton({0, 0, 1, 0, 0, CHANNEL}, CTarskControlPanel::IMAGE_MUTE_OFF,
                                CTarskControlPanel::IMAGE_MUTE_ON, 0xFF800000, STRIP_AND_6);
    cTable.cDelay = cChannelField({0, 2, 0}, 0, 1300000, STRIP_AND_6, 60);
    cTable.cPolarity = cImageButton({0, 0, 2, 0, 0, CHANNEL}, CTarskControlPanel::IMAGE_PHASE_OFF,
                                    CTarskControlPanel::IMAGE_PHASE_ON, 0xFFD0D000, STRIP_AND_6);
    cTable.cLimiterAuto = cImageButton({0, 4, 5, 0, 0, CHANNEL}, CTarskControlPanel::IMAGE_AUTO_OFF,
                                       CTarskControlPanel::IMAGE_AUTO_ON, 0, STRIP_PAGE);
    // The order is fixed by use: the first entry is the threshold, which LIMITER_THRESHOLD indexes
    // for the tab order. It is also the only one of the five on the compact page. Its upper limit
    // comes from the device class, while the others have fixed ranges.
    cTable.acLimiterFields = {
        cChannelField({0, 4, 0}, -3000, CTarskDevice::lGetMaxLevel(), STRIP_AND_6),
        cChannelField({0, 4, 1}, 100, 100000, STRIP_PAGE), cChannelField({0, 4, 2}, 2, 32, STRIP_PAGE),
        cChannelField({0, 4, 3}, 200, 1200, STRIP_PAGE), cChannelField({0, 4, 4}, 2, 32, STRIP_PAGE)};
    // The thumbnail shares code 2 with the EQ tab; the 1 after the code tells the two apart, and
    // the channel goes into the sub-index.
    cTable.cThumbBinding = CBindingRow{DEVICE, 0, 2, 1, 0, EChannelIn::SUB_INDEX};
    cTable.ulThumbPages = STRIP_AND_6;
    return cTable;
}
} // namespace

void CTarskControlPanel::vCreateHeaderControls(CEditorBuilder& cBuilder)
{
    // Unlike the tabs after it, the ID button also stays on the reduced page.
    m_pcIDButton = cBuilder.pcButton(cTab(10, "ID", EVERY_PAGE));
    m_pcEQTab = cBuilder.pcButton(cTab(2, "EQ", HEADER_PAGES));
    m_pcMatrixTab = cBuilder.pcButton(cTab(3, "Matrix", HEADER_PAGES));
    m_pcPresetsTab = cBuilder.pcButton(cTab(4, "Presets", HEADER_PAGES));
    m_pcSystemTab = cBuilder.pcButton(cTab(5, "System", HEADER_PAGES));
    auto fnStatusLine = [&](int32_t lCode, int32_t lWidth)
    {
        return cBuilder.pcField(CFieldRow{
            .cBinding = {DEVICE, 0, lCode}, .lWidth = lWidth, .ulStyle = STATUS_LINE, .ulPages = HEADER_PAGES});
    };
    m_pcSpareText = fnStatusLine(21, 300);
    m_pcPresetNameText = fnStatusLine(29, 100);
    m_pcOutputs1To8Tab = cBuilder.pcButton(cTab(0, "Outputs 1-8", HEADER_PAGES));
    m_pcOutputs9To16Tab = cBuilder.pcButton(cTab(1, "Outputs 9-16", HEADER_PAGES));
    // Linking and the module library act on the strips, so their buttons show on the two outputs
    // pages only and not on the compact page.
    const uint32_t ulOutputsPages = ulPageBit(PAGE_MAIN) | ulPageBit(PAGE_OUTPUTS_9_TO_16);
    m_pcLinkingButton = cBuilder.pcButton(cHeaderButton(20, 80, "Linking", 0, ulOutputsPages));
    m_pcShowGlobalEQButton = cBuilder.pcButton(cHeaderButton(31, 100, "Show Global EQ", 0, PAGE_2_BIT));
    m_pcModuleLibraryButton = cBuilder.pcButton(cHeaderButton(39, 100, "Module Library", 2, ulOutputsPages));
    // The view is made here, but vCreateEQPage gives it its pages later, once the strips exist.
    vCreateLibraryView();
}

// One table is built and reused, and the loop supplies only the channel and its page. The count is
// capped because m_acStrips has MAX_OUTPUTS entries; those past the device's channels keep their
// empty initial state.
void CTarskControlPanel::vCreateStrips(CEditorBuilder& cBuilder)
{
    const CChannelStripTable cTable = cStripTable();
    for (uint32_t ulOutput = 0; ulOutput < std::min(m_pcDevice->ulGetNumChannels(), MAX_OUTPUTS); ++ulOutput)
        m_acStrips[ulOutput] = cMakeChannelStrip(cBuilder, cTable, ulOutput, ulStripPageOf(ulOutput));
}

// Fills one table for all outputs and then makes each output's graph, bands and filters from it.
// It has to run after vCreateStrips, because each EQ channel is handed the thumbnail that its
// strip already made.
void CTarskControlPanel::vCreateEQPage(CEditorBuilder& cBuilder)
{
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    const bool bNuv = bIsNuv();
    CEQChannelTable cTable;
    cTable.ulBands = BANDS;
    cTable.cGraph = CBindingRow{0, 3, 99};
    // The third colour repeats the values of ulGetHighlightColour, so a change there has to be
    // made here too. The last one is read from the panel's background and follows it by itself.
    cTable.vecGraphColours = {bNuv ? 0xFF4B514Bu : 0xFF006D85u, 0xFFD0D0D0u, bNuv ? 0xFF8BA18Bu : 0xFF009CBEu,
                              ulGetBackgroundColour()};
    cTable.cBypassAll = cImageButton({0, -1, 32, 0, 0, CHANNEL}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, PAGE_2_BIT, 15);
    cTable.cForceFlat = CButtonRow{.cBinding = {DEVICE, 0, 33, 0, 0, EChannelIn::INDEX},
                                   .lHeight = 30,
                                   .pchCaption = "Force Flat",
                                   .lFontPoints = 7,
                                   .bBrandColour = false,
                                   .ulPages = PAGE_2_BIT};
    cTable.bOffsetGain = true;
    // This field shows on the EQ page and on the output's own strip page, but not on the compact
    // page, which is why that page's tab order has no offset gain pass.
    cTable.cOffsetGain = cChannelField({0, 13, 0}, -3000, 1500, PAGE_2_BIT | STRIP_PAGE, 60);
    // All band fields address block 3 of the binding and differ in the parameter: 1 for gain, 2
    // for frequency and 3 for Q. The bypass button uses parameter 5 of the same block.
    auto fnBandField = [](int32_t lParameter, int32_t lLow, int32_t lHigh, uint32_t ulStyle)
    {
        return CFieldRow{.cBinding = {0, 3, lParameter, 0, 0, EChannelIn::CHANNEL},
                         .lWidth = 70,
                         .lLow = lLow,
                         .lHigh = lHigh,
                         .ulStyle = ulStyle,
                         .ulPages = PAGE_2_BIT};
    };
    cTable.cBandGain = fnBandField(1, -3000, 1500, GAIN_FIELD);
    cTable.cBandFreq = fnBandField(2, 2000, 2000000, FREQUENCY_FIELD);
    cTable.cBandQ = fnBandField(3, 40, 12800, VALUE_FIELD);
    cTable.cBandBypass =
        cImageButton({0, 3, 5, 0, 0, CHANNEL}, IMAGE_BYPASS_NARROW_OFF, IMAGE_BYPASS_NARROW_ON, 0, PAGE_2_BIT, 15);
    // The high-pass and low-pass frequency fields use the same parameter 2 as the bands, so these
    // filter numbers are what tells them apart.
    cTable.ulHighPass = static_cast<uint32_t>(CTarskDevice::FILTER_HIGH_PASS);
    cTable.ulLowPass = static_cast<uint32_t>(CTarskDevice::FILTER_LOW_PASS);
    // The high-pass frequency may go down to 1000, half the lower limit of 2000 that the bands and
    // the low-pass have.
    cTable.cHPFFreq = fnBandField(2, 1000, 2000000, FREQUENCY_FIELD);
    cTable.cLPFFreq = fnBandField(2, 2000, 2000000, FREQUENCY_FIELD);
    cTable.ulPages = PAGE_2_BIT;
    // The lookup captures ulOutput by value, so each channel keeps its own number after the loop
    // has moved on; a reference would dangle. It also holds the panel's this pointer and asks the
    // device for the filter on each call.
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        m_acEQ[ulOutput] = cMakeEQChannel(
            cBuilder, cTable, ulOutput, ulStripPageOf(ulOutput), m_acStrips[ulOutput].pcThumb,
            [this, ulOutput](uint32_t ulFilter) { return m_pcDevice->pcGetFilterObj(ulOutput, ulFilter); });
    // Linking waits until all the graphs exist, since each may overlay the others' curves. The
    // span ends at the output count, which leaves out the entries of m_acEQ that were never made.
    vLinkOtherGraphs(std::span<CEQChannel>(m_acEQ.data(), ulNumOutputs()));
    // Over the strips, so that the open library lies above them.
    vAddToPages(m_pcLibraryView, ulPageBit(PAGE_MAIN) | ulPageBit(PAGE_OUTPUTS_9_TO_16));
}

// Makes a knob and a text field for each crosspoint, and another pair for each input's gain. With
// 16 outputs that is 256 crosspoints and 16 inputs, or 544 controls.
void CTarskControlPanel::vCreateMatrixPage()
{
    const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    // The upper limit is derived from the lower one: -4500 marks a crosspoint and gives a top of
    // 0, and any other value gives 1500. A new kind of knob with another range needs this choice
    // extended.
    auto fnKnob = [this](const CControlBinding& cKnobBinding, int32_t lLow)
    {
        auto* pcKnob = pcAdd(std::make_unique<CKnobControl>(this, CEditorBuilder::cSize(16, 16), nullptr, cKnobBinding,
                                                            1, lLow, lLow == -4500 ? 0 : 1500),
                             PAGE_3_BIT);
        pcKnob->m_lRingWidth = 6;
        pcKnob->m_cArcColour = CXPColour::cFromARGB(MATRIX_ARC_COLOUR);
        return pcKnob;
    };
    auto fnField = [this](const CControlBinding& cFieldBinding, int32_t lLow, int32_t lHigh)
    {
        auto* pcField = pcAdd(std::make_unique<CTextControl>(this, CEditorBuilder::cSize(38, 10), cFieldBinding, lLow,
                                                             lHigh, nullptr, VALUE_FIELD),
                              PAGE_3_BIT);
        pcField->m_cFont.lSize = 900;
        return pcField;
    };
    for (uint32_t ulInput = 0; ulInput < ulNumOutputs(); ++ulInput)
    {
        const auto lInput = static_cast<int32_t>(ulInput);
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        {
            // The binding names the output first and the input last, while the arrays are indexed
            // the other way round. Input 2 to output 5 is bound as (5, 12, 0, device, 2) but
            // stored at [2][5].
            const CControlBinding cCell = cBinding(static_cast<int32_t>(ulOutput), 12, 0, lDevice, lInput);
            // Knob and text share one binding and one range, so both edit the same value.
            m_pcMatrixKnob[ulInput][ulOutput] = fnKnob(cCell, -4500);
            m_pcMatrixText[ulInput][ulOutput] = fnField(cCell, -4500, 0);
        }
        // The gain of a network input belongs to the input alone, so its binding has the input in
        // the channel place, and its range of -3000 to 1500 goes above 0, unlike a crosspoint's.
        m_pcInputGainKnob[ulInput] = fnKnob(cBinding(lInput, 14, 0), -3000);
        m_pcInputGainText[ulInput] = fnField(cBinding(lInput, 14, 0), -3000, 1500);
    }
}

void CTarskControlPanel::vCreateReducedPage(CEditorBuilder& cBuilder)
{
    // The knob and the text field below carry the same binding and range and so are two views of
    // one level. A change to the limits must be made in both.
    m_pcVolumeKnob =
        pcAdd(std::make_unique<CKnobControl>(this, CEditorBuilder::cSize(200, 200), cBuilder.pcImage(IMAGE_BIG_KNOB),
                                             cBinding(0, 0, 0), 6, -3000, 1500),
              PAGE_35_BIT);
    m_pcVolumeKnob->m_lRingWidth = 6;
    // This is the Nuv brand colour written out, so the arc keeps it on every model.
    m_pcVolumeKnob->m_cArcColour = CXPColour::cFromARGB(0xFF6B816B);
    m_pcVolumeText = cBuilder.pcField(CFieldRow{.cBinding = {0, 0, 0},
                                                .lWidth = 80,
                                                .lHeight = 20,
                                                .lLow = -3000,
                                                .lHigh = 1500,
                                                .ulStyle = VALUE_FIELD,
                                                .lFontPoints = 12,
                                                .ulPages = PAGE_35_BIT});
    // The preset's index, 0 to 5, follows the shared code 37 and tells the buttons apart. They are
    // made without a caption.
    for (uint32_t ulPreset = 0; ulPreset < QUICK_PRESETS; ++ulPreset)
        m_pcQuickPresetButton[ulPreset] = cBuilder.pcButton(CButtonRow{
            .cBinding = {DEVICE, 0, 37, static_cast<int32_t>(ulPreset)}, .lWidth = 200, .ulPages = PAGE_35_BIT});
    // All 16 meters are made whatever the device's output count, so every entry of m_pcQuickMeter
    // is valid after construction.
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
    {
        m_pcQuickMeter[ulOutput] =
            pcAdd(std::make_unique<CMeterControl>(this, CEditorBuilder::cSize(20, 200),
                                                  cBinding(static_cast<int32_t>(ulOutput), 7, 0), 0, 3000),
                  PAGE_35_BIT);
        // These meters are made directly, not through the strip table, so each is added to the
        // panel's meters here.
        vAddMeterControl(m_pcQuickMeter[ulOutput]);
    }
    m_pcUnlockButton = cBuilder.pcButton(CButtonRow{.cBinding = {DEVICE, 0, 36},
                                                    .lWidth = 100,
                                                    .pchCaption = "Unlock",
                                                    .bBrandColour = false,
                                                    .ulPages = PAGE_35_BIT});
}

void CTarskControlPanel::vCreateLogoAndName(CEditorBuilder& cBuilder)
{
    // The frame is a quarter of the Qov logo's size for both brands, so the Nuv and Kob images
    // occupy the same space. The integer division drops any remainder.
    const CXPRect cQovLogo = cBuilder.cImageSize(IMAGE_QOV_LOGO);
    m_pcLogo = pcAdd(std::make_unique<CImageControl>(this, CXPRect{0, 0, cQovLogo.right / 4, cQovLogo.bottom / 4},
                                                     cBinding(0, 0, 0),
                                                     cBuilder.pcImage(bIsNuv() ? IMAGE_NUV_LOGO : IMAGE_KOB_LOGO), 0),
                     EVERY_PAGE);
    m_pcDeviceNameText = cBuilder.pcField(CFieldRow{.cBinding = {DEVICE, 0, 8},
                                                    .lWidth = 500,
                                                    .lHeight = 25,
                                                    .ulStyle = 0x440000,
                                                    .lFontPoints = 14,
                                                    .ulPages = EVERY_PAGE});
}

// The table holds the codes for two shared building steps, which both store their controls in
// m_cSystem. The contact boxes are made between them, which places them between the two in the
// drawing order.
void CTarskControlPanel::vCreateSystemPage(CEditorBuilder& cBuilder)
{
    const CSystemPageTable cTable{.lUpgradeFirmware = 9,
                                  .lLock = 30,
                                  .lAdvanced = 41,
                                  .lDHCP = 43,
                                  .lIPAddress = 42,
                                  .lSubnet = 44,
                                  .lApply = 45,
                                  .ulPages = PAGE_5_BIT};
    vMakeFirmwareAndLock(cBuilder, cTable, m_cSystem);
    // Counts down from 3 to 0, so contact 0 is made last and is drawn over the others. The test
    // happens before the decrement, because an unsigned counter can never fall below zero to end
    // the loop.
    for (uint32_t ulContact = CONTACTS; ulContact-- > 0;)
    {
        const auto lContact = static_cast<int32_t>(ulContact);
        auto* pcFunction =
            pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(190, 15),
                                                     cBinding(DEVICE, 0, 34, lContact), ulGetBrandColour(), 0),
                  PAGE_5_BIT);
        // Each item carries its own value, which need not match its position: on contacts 1 to 3
        // the preset recall item is second in the list but still has the value 3.
        pcFunction->vAddItem("Disabled", 0);
        // Only the first contact offers the fire alarm mute.
        if (ulContact == 0)
        {
            pcFunction->vAddItem("Fire Alarm Mute Contact Closed", 1);
            pcFunction->vAddItem("Fire Alarm Mute Contact Open", 2);
        }
        pcFunction->vAddItem("Preset Recall Contact Closed", 3);
        m_pcContactFunction[ulContact] = pcFunction;
        auto* pcPreset =
            pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(50, 15),
                                                     cBinding(DEVICE, 0, 38, lContact), ulGetBrandColour(), 0),
                  PAGE_5_BIT);
        // Captions count from 1 and values from 0, so "10" stands for preset index 9.
        for (int32_t lPreset = 0; lPreset < 10; ++lPreset)
            pcPreset->vAddItem(std::to_string(lPreset + 1).c_str(), lPreset);
        m_pcContactPreset[ulContact] = pcPreset;
    }
    vMakeNetworkBlock(cBuilder, cTable, m_cSystem);
}
