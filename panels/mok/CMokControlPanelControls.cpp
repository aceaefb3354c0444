// The panel's controls, made once in the order they are listed: that order is the drawing order and the order
// in which the panel looks for the control under the pointer.
#include "panels/mok/CMokControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/mok/CMokDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

#include <string>

namespace
{
constexpr int32_t DEVICE = CControlBinding::CHANNEL_DEVICE;
// Bit n stands for page n, so one mask can put a control on several pages: P0 | P6 is 0x41, the
// main and the monitor page.
constexpr uint32_t P0 = 0x01;
constexpr uint32_t P1 = 0x02;
constexpr uint32_t P2 = 0x04;
constexpr uint32_t P3 = 0x08;
constexpr uint32_t P4 = 0x10;
constexpr uint32_t P5 = 0x20;
constexpr uint32_t P6 = 0x40;
constexpr uint32_t EVERY_PAGE = 0x7F;
constexpr uint32_t SELECTOR_PAGES = P1 | P2 | P3;
constexpr uint32_t STRIP_PAGES = P0 | P6;
// The span below the top level that compressor thresholds and graphs cover: with a top of 1000 it
// reaches down to -4200.
constexpr int32_t LEVEL_RANGE = 5200;

// The channel goes into the index slot of a device command, the same place vSelectChannel puts it
// when it rebinds the graphic EQ's button. The code tells the two uses apart: 36 on the EQ page,
// 35 on the graphic EQ page.
CButtonRow cForceFlat(int32_t lCode, int32_t lOnImage, uint32_t ulPages)
{
    return CButtonRow{.cBinding = {DEVICE, 0, lCode, 0, 0, EChannelIn::INDEX},
                      .lWidth = 50,
                      .lHeight = 30,
                      .pchCaption = "Force Flat",
                      .lFontPoints = 7,
                      .lOnImage = lOnImage,
                      .bBrandColour = false,
                      .ulPages = ulPages};
}

// The strip of an input or an output: the rows both share, the knob and the meters that differ.
CChannelStripTable cStripTable(bool bInput, int32_t lQovOn)
{
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    CChannelStripTable cTable;
    // Rows addressed to DEVICE carry the strip's number in the object slot, while the strip's own
    // parameters further down carry it as the channel. Swapping the two would address something
    // else.
    cTable.cLinkedNames = CFieldRow{.cBinding = {DEVICE, 0, 30, 0, 0, EChannelIn::OBJECT},
                                    .lWidth = 250,
                                    .lHeight = 25,
                                    .ulStyle = 0x840004,
                                    .lFontPoints = 11,
                                    .ulPages = SELECTOR_PAGES};
    cTable.cSelect = CButtonRow{.cBinding = {DEVICE, 0, 7, 0, 0, EChannelIn::OBJECT},
                                .lWidth = 30,
                                .lOnImage = lQovOn,
                                .ulPages = SELECTOR_PAGES};
    cTable.cGain = cChannelField({0, 0, 0}, -3000, 1500, STRIP_PAGES);
    cTable.lFaderKnobImage = bInput ? CMokControlPanel::IMAGE_FADER_KNOB_BLUE : CMokControlPanel::IMAGE_FADER_KNOB_RED;
    // The knob's colour tells inputs from outputs, but the width comes from the blue image for
    // both, so the faders of all strips are equally wide.
    cTable.lFaderWidthImage = CMokControlPanel::IMAGE_FADER_KNOB_BLUE;
    cTable.ulFaderPages = STRIP_PAGES;
    cTable.cLevelMeter = CMeterRow{.cBinding = {0, 7, 0, 0, 0, CHANNEL}, .lWidth = 12, .ulPages = P0};
    // Level and gain reduction each have two rows on the same binding, a narrow meter for the main
    // page and a wider one for the monitor page. Their page bits do not overlap, so a pair never
    // shows together.
    cTable.bSecondMeters = true;
    cTable.cSecondLevelMeter =
        CMeterRow{.cBinding = {0, 7, 0, 0, 0, CHANNEL}, .lWidth = 15, .ulStyle = 0x2, .ulPages = P6};
    // Gain reduction goes with the limiter, so this flag has the same value as bLimiter, set for
    // outputs only, while the two rows below are filled in for both sides.
    cTable.bGRMeter = !bInput;
    cTable.cGRMeter =
        CMeterRow{.cBinding = {0, 8, 0, 0, 0, CHANNEL}, .lWidth = 12, .lHeight = 30, .lRange = 1000, .ulPages = P0};
    cTable.cSecondGRMeter =
        CMeterRow{.cBinding = {0, 8, 0, 0, 0, CHANNEL}, .lWidth = 15, .ulStyle = 0x1, .lRange = 1000, .ulPages = P6};
    cTable.cName = cValueField({DEVICE, 0, 21, 0, 0, EChannelIn::OBJECT}, 0, 1300000, STRIP_PAGES, 60);
    cTable.cName.lFontPoints = 8;
    cTable.cMute = cImageButton({0, 0, 1, 0, 0, CHANNEL}, CMokControlPanel::IMAGE_MUTE_OFF,
                                CMokControlPanel::IMAGE_MUTE_ON, 0xFF800000, STRIP_PAGES);
    cTable.cDelay = cChannelField({0, 2, 0}, 0, 1300000, STRIP_PAGES, 60);
    cTable.cPolarity = cImageButton({0, 0, 2, 0, 0, CHANNEL}, CMokControlPanel::IMAGE_PHASE_OFF,
                                    CMokControlPanel::IMAGE_PHASE_ON, 0xFFD0D000, STRIP_PAGES);
    cTable.bLimiter = !bInput;
    cTable.cLimiterAuto = cImageButton({0, 4, 5, 0, 0, CHANNEL}, CMokControlPanel::IMAGE_AUTO_OFF,
                                       CMokControlPanel::IMAGE_AUTO_ON, 0, P0);
    // The threshold comes first because vBuildTabOrder finds it at LIMITER_THRESHOLD, which is 0.
    // It is also the only one of the five that appears on the monitor page; the other four stay on
    // the main page.
    cTable.acLimiterFields = {cChannelField({0, 4, 0}, -3000, CMokDevice::MAX_LEVEL, STRIP_PAGES),
                              cChannelField({0, 4, 1}, 100, 100000, P0), cChannelField({0, 4, 2}, 2, 32, P0),
                              cChannelField({0, 4, 3}, 200, 1200, P0), cChannelField({0, 4, 4}, 2, 32, P0)};
    // Code 1 is also the one the EQ tab button carries. The thumb adds its channel in the
    // sub-index, which tells the strips apart.
    cTable.cThumbBinding = CBindingRow{DEVICE, 0, 1, 1, 0, EChannelIn::SUB_INDEX};
    cTable.ulThumbPages = STRIP_PAGES;
    return cTable;
}
} // namespace

bool CMokControlPanel::bBlueIcons() const
{
    const CMokDevice& cDevice = *m_pcDevice;
    // The answer picks between two style values for the filter type buttons, for example 0x2000
    // against 0x1000 for the bands of the EQ page.
    return cDevice.bIsKobDevice() || cDevice.bIsFumDevice() || cDevice.bIsTandrelDevice() || cDevice.bIsOskerDevice() ||
           cDevice.bIsNuvDevice() || cDevice.bIsOssinDevice();
}

const CXPImage* CMokControlPanel::pcQovOnImage() const
{
    // Null means no special lit image; the table rows express the same case with NO_IMAGE.
    return m_pcDevice->bIsQovDevice() ? pcGetSharedImage(IMAGE_QOV_BUTTON_ON) : nullptr;
}

int32_t CMokControlPanel::lMaxDEQLevel() const
{
    // Only the dynamic EQ uses this top. The strips' compressors and limiters take MAX_LEVEL on
    // every type, 216 included.
    return m_pcDevice->m_ulDeviceType == 216 ? 1000 : CMokDevice::MAX_LEVEL;
}

uint32_t CMokControlPanel::ulGraphFillColour() const
{
    // The first match decides. Osker and Nuv devices have no test of their own and get the closing
    // default, the same value as Fum's.
    const CMokDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF60123A;
    if (cDevice.bIsBrellinDevice())
        return 0xFF600060;
    if (cDevice.bIsTandrelDevice())
        return 0xFF929191;
    if (cDevice.bIsOssinDevice())
        return 0xFF000000;
    if (cDevice.bIsFumDevice())
        return 0xFF006D85;
    if (cDevice.bIsPilskDevice())
        return 0xFF54080F;
    if (cDevice.bIsDruDevice())
        return 0xFF063062;
    if (cDevice.bIsGravenDevice())
        return 0xFF217B6E;
    return 0xFF006D85;
}

uint32_t CMokControlPanel::ulCompCurveColour() const
{
    return m_pcDevice->bIsOssinDevice() ? 0xFF03A0FF : 0xFFCCCCCC;
}

const CXPImage* CMokControlPanel::pcLogo() const
{
    const CMokDevice& cDevice = *m_pcDevice;
    // Every test is evaluated while the table is built, then the first true entry is taken. The
    // type test for 216 stands last, so a brand match wins over it; with no match at all the Kob
    // logo is used.
    const std::array<std::pair<bool, ESharedImage>, 11> acLogos = {
        {{cDevice.bIsQovDevice(), IMAGE_QOV_LOGO},
         {cDevice.bIsBrellinDevice(), IMAGE_BRELLIN_LOGO},
         {cDevice.bIsOskerDevice(), IMAGE_OSKER_LOGO},
         {cDevice.bIsNuvDevice(), IMAGE_NUV_LOGO},
         {cDevice.bIsFumDevice(), IMAGE_FUM_LOGO},
         {cDevice.bIsTandrelDevice(), IMAGE_TANDREL_LOGO},
         {cDevice.bIsOssinDevice(), IMAGE_OSSIN_LOGO},
         {cDevice.bIsDruDevice(), IMAGE_DRU_LOGO},
         {cDevice.bIsPilskDevice(), IMAGE_PILSK_LOGO},
         {cDevice.bIsGravenDevice(), IMAGE_GRAVEN_LOGO},
         {cDevice.m_ulDeviceType == 216, IMAGE_MAPPEL_LOGO}}};
    for (const auto& [bBrand, eImage] : acLogos)
        if (bBrand)
            return pcGetSharedImage(eImage);
    return pcGetSharedImage(IMAGE_KOB_LOGO);
}

void CMokControlPanel::vCreateHeaderControls(CEditorBuilder& cBuilder)
{
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    // For the tabs the code is the page number itself, so 4 is PAGE_PRESETS. The two view buttons
    // below use 9 and 10, the values of VIEW_ROUTING and VIEW_LIMITERS. Renumbering one of those
    // constants means changing the code here too.
    auto fnTab = [&](int32_t lCode, const char* pchCaption)
    { return cBuilder.pcButton(cCommand(lCode, 50, 20, pchCaption, 9, lQovOn, EVERY_PAGE)); };
    m_pcIdentifyButton = cBuilder.pcButton(cCommand(12, 50, 20, "ID", 9, NO_IMAGE, EVERY_PAGE));
    m_pcEQTabButton = fnTab(1, "EQ");
    m_pcDEQTabButton = fnTab(2, "DEQ");
    m_pcGEQTabButton = fnTab(3, "GEQ");
    m_pcPresetsTabButton = fnTab(4, "Presets");
    m_pcSystemTabButton = fnTab(5, "System");
    m_pcMonitorTabButton = fnTab(6, "Monitor");
    m_pcRoutingModeText = cBuilder.pcField(
        CFieldRow{.cBinding = {DEVICE, 0, 23}, .lWidth = 300, .ulStyle = STATUS_LINE, .ulPages = EVERY_PAGE});
    m_pcPresetNameText = cBuilder.pcField(
        CFieldRow{.cBinding = {DEVICE, 0, 31}, .lWidth = 100, .ulStyle = STATUS_LINE, .ulPages = EVERY_PAGE});
    m_pcRoutingViewButton = fnTab(9, "Routing");
    m_pcLimitersViewButton = fnTab(10, "Limiters");
    m_pcRoutingWizardButton = cBuilder.pcButton(cCommand(22, 100, 15, "Routing Wizard", 8, NO_IMAGE, P0));
    // The unique_ptr passes into pcAdd and a plain pointer comes back, so the member only refers
    // to the control and must not delete it.
    m_pcLoadProgress = pcAdd(std::make_unique<CLoadProgressControl>(this, CEditorBuilder::cSize(100, 15),
                                                                    cBinding(DEVICE, 0, 38), ulGetBrandColour(), 0),
                             EVERY_PAGE);
    m_pcLoadProgress->m_strText = "Load Progress";
    m_pcLoadProgress->m_ulFontSize = 8;
    m_pcShowGlobalEQButton = cBuilder.pcButton(cCommand(33, 100, 15, "Show Global EQ", 8, lQovOn, P1));
    // The height is that of the bypass image, so the button follows it if the image changes; only
    // the width is fixed.
    m_pcFIRConfigButton =
        cBuilder.pcButton(cCommand(37, 60, cBuilder.cImageSize(IMAGE_BYPASS_OFF).bottom, "FIR Config", 8, lQovOn, P1));
    m_pcModuleLibraryButton = cBuilder.pcButton(cCommand(39, 100, 15, "Module Library", 8, NO_IMAGE, P0, 0x2));
    // The view is made with the header, but the constructor puts it on the main page only after
    // all the other controls exist, because it has to lie over the strips.
    vCreateLibraryView();
}

void CMokControlPanel::vCreateStrips(CEditorBuilder& cBuilder)
{
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    const CChannelStripTable cInput = cStripTable(true, lQovOn);
    const CChannelStripTable cOutput = cStripTable(false, lQovOn);
    // The cap keeps the index inside m_acStrips. A device with fewer than twelve channels leaves
    // the remaining entries in their default state, so loops elsewhere must stop at the device's
    // own counts.
    const uint32_t ulChannels = std::min(m_pcDevice->ulGetNumChannels(), CHANNELS);
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        const bool bInput = bIsInput(ulChannel);
        CChannelStrip& cStrip = m_acStrips[ulChannel];
        // The extras are made from inside cMakeChannelStrip, so an input's compressor and matrix
        // controls take their place in the drawing and pointer order along with the strip's own.
        // The callback must not write to m_acStrips[ulChannel]: that entry is assigned when the
        // call returns, which would overwrite the change.
        cStrip = cMakeChannelStrip(cBuilder, bInput ? cInput : cOutput, ulChannel, 0,
                                   [&] { vCreateStripExtras(cBuilder, ulChannel); });
        // Inputs are lettered and outputs numbered from 1: with four inputs, channel 2 is C and
        // channel 6 is 6 - 4 + 1 = 3. The letter needs no upper check because there are at most
        // four inputs.
        cStrip.pcSelect->m_strText =
            bInput ? std::string(1, static_cast<char>('A' + ulChannel)) : std::to_string(ulChannel - ulNumInputs() + 1);
    }
}

void CMokControlPanel::vCreateStripExtras(CEditorBuilder& cBuilder, uint32_t ulChannel)
{
    // The compressor and matrix arrays are indexed by input and have four rows, so an output's
    // channel number could run past their end.
    if (!bIsInput(ulChannel))
        return;
    const auto lChannel = static_cast<int32_t>(ulChannel);
    const int32_t lTop = CMokDevice::MAX_LEVEL;
    // The OR forces full opacity whatever alpha the chosen colour carries.
    const auto cFill = CXPColour::cFromARGB(ulGraphFillColour() | 0xFF000000u);
    const auto cCurve = CXPColour::cFromARGB(ulCompCurveColour() | 0xFF000000u);
    m_pcCompGraphs[ulChannel] = pcAdd(
        std::make_unique<CCompGraphControl>(this, CEditorBuilder::cSize(52, 52), cBinding(lChannel, 5, 0),
                                            CCompGraphControl::STYLE_PLAIN, lTop, lTop - LEVEL_RANGE, cCurve, cFill),
        P0);
    vAddMeterControl(m_pcCompGraphs[ulChannel]);
    // The order is that of m_pcCompTexts, not of the parameter numbers: threshold 0, attack 2,
    // release 3, ratio 1, knee 4. Slot 0 must stay the threshold, as the main page's tab order
    // starts with it. Its limits are the same top and bottom the graph was given.
    const std::array<CFieldRow, COMPRESSOR_FIELDS> acFields = {
        cChannelField({0, 5, 0}, lTop - LEVEL_RANGE, lTop, P0), cChannelField({0, 5, 2}, 100, 100000, P0),
        cChannelField({0, 5, 3}, 200, 720000, P0), cChannelField({0, 5, 1}, 1, 16, P0),
        cChannelField({0, 5, 4}, 0, 1200, P0, 52, 0x14a3101)};
    for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS; ++ulField)
        m_pcCompTexts[ulChannel][ulField] = cBuilder.pcField(acFields[ulField], lChannel);

    const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    const auto lInputs = static_cast<int32_t>(m_pcDevice->ulGetNumInputs());
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const int32_t lOutput = lInputs + static_cast<int32_t>(ulOutput);
        // A crosspoint belongs to the output: the binding's channel is the output's, and the
        // source is named by the device ID as index and the input as sub-index. With four inputs,
        // input 1 into output 2 becomes channel 4 + 2 = 6, object 1, sub-index 1.
        const CControlBinding cGain = cBinding(lOutput, 1, 0, lDevice, lChannel);
        auto* pcKnob = pcAdd(std::make_unique<CKnobControl>(this, CEditorBuilder::cSize(34, 34),
                                                            cBuilder.pcImage(IMAGE_TINY_KNOB), cGain, 0, -4500, 0),
                             P0);
        pcKnob->m_lRingWidth = 6;
        m_pcMatrixKnobs[ulChannel][ulOutput] = pcKnob;
        // Bound to the same value as the knob, so either one edits the gain, between -4500 and 0.
        // The route button below addresses the same crosspoint and differs in its parameter, 1
        // instead of 0.
        m_pcMatrixGainTexts[ulChannel][ulOutput] =
            cBuilder.pcField(cValueField({lOutput, 1, 0, lDevice, lChannel}, -4500, 0, P0));
        m_pcMatrixRouteButtons[ulChannel][ulOutput] = cBuilder.pcButton(cImageButton(
            {lOutput, 1, 1, lDevice, lChannel}, IMAGE_ROUTING_OFF, IMAGE_ROUTING_ON, 0, P0, IMAGE_SIZE, 0, 0xC));
    }
}

void CMokControlPanel::vCreateEQPage(CEditorBuilder& cBuilder)
{
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    const bool bBlue = bBlueIcons();
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    const CMokDevice& cDevice = *m_pcDevice;
    // The third graph colour of brands without a case below, Osker, Nuv and Fum among them.
    uint32_t ulThird = 0xFF009CBE;
    if (cDevice.bIsQovDevice())
        ulThird = 0xFF811B50;
    else if (cDevice.bIsBrellinDevice())
        ulThird = 0xFF8C008C;
    else if (cDevice.bIsTandrelDevice() || cDevice.bIsOssinDevice())
        ulThird = 0xFFC2C1C1;
    else if (cDevice.bIsGravenDevice())
        ulThird = 0xFF00BE9A;
    else if (cDevice.bIsPilskDevice())
        ulThird = 0xFFA8111F;
    else if (cDevice.bIsDruDevice())
        ulThird = 0xFF1160C5;
    const uint32_t ulSecond = cDevice.bIsOssinDevice() ? 0xFF03A0FF : 0xFFD0D0D0;
    // The binding names no filter, only object 3 and the parameter: one row serves every band of a
    // channel, and cMakeEQChannel makes the separate fields from it.
    auto fnBandField = [](int32_t lParameter, int32_t lLow, int32_t lHigh, uint32_t ulStyle) {
        return cChannelField({0, 3, lParameter}, lLow, lHigh, P1, 70, ulStyle);
    };

    CEQChannelTable cInput;
    cInput.ulBands = INPUT_BANDS;
    cInput.cGraph = CBindingRow{0, 3, 99};
    cInput.vecGraphColours = {ulGraphFillColour(), ulSecond, ulThird, ulGetBackgroundColour()};
    // Ossin alone gets a fifth colour, half transparent with alpha 0x80. It is added before the
    // output table is copied, so outputs have it as well.
    if (cDevice.bIsOssinDevice())
        cInput.vecGraphColours.push_back(0x8003A0FF);
    cInput.cBypassAll = cImageButton({0, -1, 34, 0, 0, CHANNEL}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P1, 15);
    cInput.cForceFlat = cForceFlat(36, lQovOn, P1);
    cInput.ulTypeStyle = bBlue ? 0x2000 : 0x1000;
    cInput.cBandGain = fnBandField(1, -3000, 1500, VALUE_FIELD);
    cInput.cBandFreq = fnBandField(2, 2000, 2000000, VALUE_FIELD);
    cInput.cBandQ = fnBandField(3, 40, 12800, VALUE_FIELD);
    cInput.cBandBypass = cImageButton({0, 3, 5, 0, 0, CHANNEL}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P1, 15);
    // Filters are numbered in one sequence: the bands take 0 to 7, so an input's high-pass is
    // filter 8. Changing INPUT_BANDS moves it along.
    cInput.ulHighPass = INPUT_BANDS;
    // Inputs are built without a low-pass, which is why vBuildTabOrder tests pcLPFFreq for null
    // before adding it.
    cInput.bLowPass = false;
    cInput.ulHPFStyle = bBlue ? 0xa000 : 0x3000;
    // The high-pass may go down to 1000, while the bands stop at 2000.
    cInput.cHPFFreq = fnBandField(2, 1000, 2000000, VALUE_FIELD);
    cInput.ulPages = P1;

    // The copy has to follow the finished input table, because whatever is not overridden below is
    // inherited: the graph binding, Bypass All, Force Flat, the Q field, the type and high-pass
    // styles and the page.
    CEQChannelTable cOutput = cInput;
    cOutput.ulBands = OUTPUT_BANDS;
    // Index 2 is the third colour and exists on every brand, as the list starts with four. Only
    // the output graphs change; the input table was copied, not shared.
    if (cDevice.bIsOssinDevice())
        cOutput.vecGraphColours[2] = 0xFF03A0FF;
    cOutput.pcIndicatorImage = pcGetSharedImage(cDevice.bIsQovDevice() ? IMAGE_FIR_QOV : IMAGE_FIR);
    // The size comes from the plain icon whichever image is used, so the indicator takes the same
    // room on Qov devices.
    cOutput.cIndicatorSize = cBuilder.cImageSize(IMAGE_FIR);
    cOutput.cBandGain = fnBandField(1, -3000, 1500, 0x4a0101);
    cOutput.cBandFreq = fnBandField(2, 2000, 2000000, 0x24a0101);
    cOutput.cBandBypass =
        cImageButton({0, 3, 5, 0, 0, CHANNEL}, IMAGE_BYPASS_NARROW_OFF, IMAGE_BYPASS_NARROW_ON, 0, P1, 15);
    // Outputs take their pass filter numbers from the device's constants, not from the band count
    // as the inputs do.
    cOutput.ulHighPass = CMokDevice::FILTER_HIGH_PASS;
    cOutput.ulLowPass = CMokDevice::FILTER_LOW_PASS;
    cOutput.bLowPass = true;
    cOutput.ulLPFStyle = bBlue ? 0xc000 : 0x5000;
    cOutput.cHPFFreq = fnBandField(2, 1000, 2000000, 0x2480101);
    cOutput.cLPFFreq = fnBandField(2, 2000, 2000000, 0x2480101);

    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        // vCreateStrips must have run, or the thumb passed here would still be null. The filter
        // lookup captures the channel by value, so it keeps its own number when the loop moves on.
        m_acEQ[ulChannel] = cMakeEQChannel(
            cBuilder, bIsInput(ulChannel) ? cInput : cOutput, ulChannel, 0, m_acStrips[ulChannel].pcThumb,
            [this, ulChannel](uint32_t ulFilter) { return m_pcDevice->pcGetFilterObj(ulChannel, ulFilter); });
        // This array counts outputs from 0: with four inputs, channel 4 fills entry 0.
        if (!bIsInput(ulChannel))
            m_pcFIRImages[ulChannel - ulInputs] = m_acEQ[ulChannel].pcIndicator;
    }
    // Inputs and outputs are linked as separate groups, so the global EQ view overlays curves of
    // the same side only. With four inputs and eight outputs the spans are channels 0 to 3 and 4
    // to 11; entries that were not filled belong to neither.
    vLinkOtherGraphs(std::span<CEQChannel>(m_acEQ.data(), ulInputs));
    vLinkOtherGraphs(std::span<CEQChannel>(m_acEQ.data() + ulInputs, ulChannels - ulInputs));
}

void CMokControlPanel::vCreateDEQPage(CEditorBuilder& cBuilder)
{
    const bool bOssin = m_pcDevice->bIsOssinDevice();
    // One set of controls serves every channel. It is bound to channel 0 here and gets no curves
    // yet; vSelectChannel rebinds it and adds the curves while this page is the current one.
    m_pcDEQControl =
        pcAdd(std::make_unique<CDEQControl>(this, CEditorBuilder::cSize(15, 15), cBinding(0, 6, 5), 0), P2);
    m_pcDEQControl->m_cBackgroundColour = CXPColour::cFromARGB(ulGraphFillColour());
    m_pcDEQControl->m_cCurveColour = CXPColour::cFromARGB(bOssin ? 0xFF03A0FF : 0xFFD0D0D0);
    m_pcDEQControl->m_cSelectedFillColour = CXPColour::cFromARGB(ulGetBackgroundColour());
    vAddMeterControl(m_pcDEQControl);
    // Sets the upper end of the thresholds and of the band graphs: on type 216 both run from -4200
    // to 1000.
    const int32_t lTop = lMaxDEQLevel();
    const auto cFill = CXPColour::cFromARGB(ulGraphFillColour() | 0xFF000000u);
    const auto cCurve = CXPColour::cFromARGB(ulCompCurveColour() | 0xFF000000u);
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        const auto lBand = static_cast<int32_t>(ulBand);
        // The parameter passed here must be the one PARAMETERS in vSelectChannel lists for the
        // same kind. Otherwise the next selection would turn the field to another parameter while
        // it keeps the limits set here.
        auto fnField = [&](EDEQKind eKind, int32_t lParameter, int32_t lLow, int32_t lHigh) {
            m_pcDEQBandControls[eKind][ulBand] =
                cBuilder.pcField(cValueField({0, 6, lParameter, lBand}, lLow, lHigh, P2, 70));
        };
        m_pcDEQBandControls[DEQ_TYPE][ulBand] =
            pcAdd(std::make_unique<CEQTypeButtonControl>(this, CEditorBuilder::cSize(30, 30), cBinding(0, 6, 4, lBand),
                                                         nullptr, nullptr, ulGetBrandColour(),
                                                         bBlueIcons() ? 0x6000 : 0x5000),
                  P2);
        // The gain has no negative range, only 600 to 1800; whether a band boosts or cuts is
        // chosen in the mode box below.
        fnField(DEQ_GAIN, 1, 600, 1800);
        fnField(DEQ_FREQUENCY, 2, 2000, 2000000);
        fnField(DEQ_Q, 3, 40, 12800);
        m_pcDEQBandControls[DEQ_BYPASS][ulBand] =
            cBuilder.pcButton(cImageButton({0, 6, 11, lBand}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P2, 15));
        // Given the same limits as the band's graph, so each threshold that can be entered lies
        // within its scale.
        fnField(DEQ_THRESHOLD, 5, lTop - LEVEL_RANGE, lTop);
        fnField(DEQ_ATTACK, 7, 100, 400000);
        fnField(DEQ_RELEASE, 8, 200, 3000000);
        fnField(DEQ_RATIO, 6, 2, 16);
        m_pcDEQBandControls[DEQ_GRAPH][ulBand] =
            pcAdd(std::make_unique<CCompGraphControl>(this, CEditorBuilder::cSize(52, 52), cBinding(0, 6, 0, lBand),
                                                      CCompGraphControl::STYLE_PLAIN, lTop, lTop - LEVEL_RANGE, cCurve,
                                                      cFill),
                  P2);
        auto* pcMode = pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(70, 15),
                                                                cBinding(0, 6, 10, lBand), ulGetBrandColour(), 0),
                             P2);
        // An item's value is a single bit, not its row: the third item, Boost Below, stands for 4.
        for (const auto& [pchItem, lValue] : {std::pair{"Boost Above", 1}, std::pair{"Cut Above", 2},
                                              std::pair{"Boost Below", 4}, std::pair{"Cut Below", 8}})
            pcMode->vAddItem(pchItem, lValue);
        m_pcDEQBandControls[DEQ_MODE][ulBand] = pcMode;
    }
}

void CMokControlPanel::vCreateGEQPage(CEditorBuilder& cBuilder)
{
    const bool bOssin = m_pcDevice->bIsOssinDevice();
    // As with the dynamic EQ, channel 0 is only the starting point; vSelectChannel supplies the
    // binding, the curve entries and the channel's GEQ object.
    m_pcGEQControl =
        pcAdd(std::make_unique<CGEQControl>(this, CEditorBuilder::cSize(15, 15), cBinding(0, 11, 5), 0), P3);
    m_pcGEQControl->m_cGradientColour = CXPColour::cFromARGB(ulGraphFillColour());
    m_pcGEQControl->m_cCurveColour = CXPColour::cFromARGB(bOssin ? 0xFF03A0FF : 0xFFD0D0D0);
    m_pcGEQBypassButton = cBuilder.pcButton(cImageButton({0, 11, 1}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P3, 15));
    // Starts with channel 0 in the index. vSelectChannel must replace it, or the button would go
    // on addressing channel 0 after another one is selected.
    m_pcGEQFlatButton =
        cBuilder.pcButton(cForceFlat(35, m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE, P3));
    const int32_t lKnobWidth = cBuilder.cImageSize(IMAGE_FADER_KNOB_SMALL).right;
    for (uint32_t ulBand = 0; ulBand < GEQ_BANDS; ++ulBand)
    {
        const auto lBand = static_cast<int32_t>(ulBand);
        // As wide as the knob image itself, while the height is a scaled length. The limits are
        // passed with the upper one first, 1200 and then -1200.
        auto* pcFader = pcAdd(std::make_unique<CFaderControl>(this, CXPRect{0, 0, lKnobWidth, ulScale(200)},
                                                              cBuilder.pcImage(IMAGE_FADER_KNOB_SMALL),
                                                              cBinding(0, 11, 0, lBand), 1, 1200, -1200),
                              P3);
        pcFader->m_ulNumMarks = 9;
        pcFader->m_ulNumMinorSteps = 4;
        m_pcGEQFaders[ulBand] = pcFader;
        // Has the fader's binding, so a typed and a dragged value change the same band gain; a
        // rebinding has to move both, as vSelectChannel does.
        m_pcGEQTexts[ulBand] = cBuilder.pcField(cValueField({0, 11, 0, lBand}, -3000, 1500, P3, 52, 0x4a0100));
        m_pcGEQTexts[ulBand]->m_cFont.lSize = 750;
    }
}

void CMokControlPanel::vCreateSystemAndPresets(CEditorBuilder& cBuilder)
{
    const CXPRect cQovLogo = cBuilder.cImageSize(IMAGE_QOV_LOGO);
    // The box is a quarter of the Qov logo's size for every brand, whichever image pcLogo picks,
    // so the logo's room in the header does not depend on the brand.
    m_pcLogoImage = pcAdd(std::make_unique<CImageControl>(this, CXPRect{0, 0, cQovLogo.right / 4, cQovLogo.bottom / 4},
                                                          cBinding(0, 0, 0), pcLogo(), 0),
                          EVERY_PAGE);
    m_pcDeviceNameText = cBuilder.pcField(CFieldRow{.cBinding = {DEVICE, 0, 8},
                                                    .lWidth = 500,
                                                    .lHeight = 25,
                                                    .ulStyle = 0x440000,
                                                    .lFontPoints = 14,
                                                    .ulPages = EVERY_PAGE});
    m_pcUpgradeFirmwareButton = cBuilder.pcButton(cCommand(11, 120, 15, "Upgrade Firmware", 8, NO_IMAGE, P5));
    m_pcLockButton = cBuilder.pcButton(cCommand(32, 120, 15, "", 8, NO_IMAGE, P5));
    // Designated initialisers must keep the order in which the struct declares its members, or the
    // code does not compile; a new code has to be inserted at the matching place.
    m_cPresets = cMakePresetsPage(cBuilder, CPresetsPageTable{.lStore = 13,
                                                              .lRecall = 14,
                                                              .lDelete = 15,
                                                              .lRename = 16,
                                                              .lList = CMokDevice::CODE_PRESET_LIST,
                                                              .ulPresets = CMokDevice::NUM_PRESETS,
                                                              .lSavePresetFile = 25,
                                                              .lOpenPresetFile = 24,
                                                              .lReset = 26,
                                                              .lOpenLibrary = 29,
                                                              .lSaveLibrary = 28,
                                                              .lFileOpenImage = IMAGE_FILE_OPEN,
                                                              .lFileSaveImage = IMAGE_FILE_SAVE,
                                                              .ulPages = P4});
    // Counts down from 5 to 0: the test looks at the counter before the decrement, so the body
    // sees 5 first and 0 last and never a wrapped unsigned value. As creation order is drawing
    // order, the box of mode 0 is drawn after the five others.
    for (uint32_t ulMode = IO_MODES; ulMode-- > 0;)
    {
        auto* pcCombo = pcAdd(std::make_unique<CComboBoxControl>(
                                  this, CEditorBuilder::cSize(100, 15),
                                  cBinding(DEVICE, 0, CMokDevice::CODE_AES_SETUP, static_cast<int32_t>(ulMode)),
                                  ulGetBrandColour(), 0),
                              P5);
        // The values are the state of this mode's bit in the AES set-up, clear for analogue and
        // set for AES; the bit number is the index in the binding.
        pcCombo->vAddItem("Analogue", 0);
        pcCombo->vAddItem("AES", 1);
        m_pcIOModeCombos[ulMode] = pcCombo;
    }
}
