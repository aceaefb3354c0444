// The panel's controls, made once in the order they are listed: that order is the drawing order and the order
// in which the panel looks for the control under the pointer.
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/rav/CRavDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

#include <cstdio>

namespace
{
// Page sets are bit masks, so one control can belong to several pages by OR-ing them: PAGE_0 |
// PAGE_5 is 0x21. ALL_PAGES is the sum of the six bits below (1 + 2 + 4 + 8 + 16 + 32 = 0x3F), so
// a seventh page bit has to be added here as well.
constexpr uint32_t ALL_PAGES = 0x3F;
constexpr uint32_t PAGE_0 = 0x01;
constexpr uint32_t PAGE_1 = 0x02;
constexpr uint32_t PAGE_2 = 0x04;
constexpr uint32_t PAGE_3 = 0x08;
constexpr uint32_t PAGE_4 = 0x10;
constexpr uint32_t PAGE_5 = 0x20;
constexpr uint32_t VALUE_FIELD = 0x4A3101;
// The same value as VALUE_FIELD with the one extra bit 0x1000000. A style change meant for all
// value fields has to be made in both constants.
constexpr uint32_t KNEE_FIELD = 0x14A3101;
constexpr uint32_t STATUS_LINE = 0x440004;
constexpr uint32_t NAMES_LINE = 0x840004;

// Takes unscaled units and applies ulScale once to width and height, so callers must pass raw
// design sizes; a size that is already scaled would be scaled twice. The origin stays at 0, 0, so
// the rectangle carries a size and no position.
CXPRect cSize(int32_t lWidth, int32_t lHeight)
{
    return CXPRect{0, 0, ulScale(lWidth), ulScale(lHeight)};
}

// Gives a control the scaled size of its picture. A missing image yields a default rectangle
// instead of a null dereference, so the control is still made and the member pointing to it is
// still filled.
CXPRect cImageSize(const CXPImage* pcImage)
{
    return pcImage != nullptr
               ? cSize(static_cast<int32_t>(pcImage->ulGetWidth()), static_cast<int32_t>(pcImage->ulGetHeight()))
               : CXPRect{};
}
} // namespace

// Makes the tab and view buttons and two status lines, which belong to all pages, plus two buttons
// tied to a single page each. The number passed after the size differs for each button and is what
// tells them apart, so it must stay unique.
void CRavControlPanel::vCreateHeaderControls()
{
    // Null unless the device is a Qov one, so on other devices the buttons below are made without
    // a special "on" picture. The ID and Routing Wizard buttons pass nullptr on all devices.
    const CXPImage* pcEditionOn = m_pcDevice->bIsQovDevice() ? pcGetSharedImage(IMAGE_QOV_BUTTON_ON) : nullptr;
    m_pcIDButton = pcMakeButton(cSize(50, 20), 11, "ID", 9, nullptr, ALL_PAGES);
    m_pcEQTabButton = pcMakeButton(cSize(50, 20), 1, "EQ", 9, pcEditionOn, ALL_PAGES);
    m_pcDEQTabButton = pcMakeButton(cSize(50, 20), 2, "DEQ", 9, pcEditionOn, ALL_PAGES);
    m_pcPresetsTabButton = pcMakeButton(cSize(50, 20), 3, "Presets", 9, pcEditionOn, ALL_PAGES);
    m_pcSystemTabButton = pcMakeButton(cSize(50, 20), 4, "System", 9, pcEditionOn, ALL_PAGES);
    m_pcMonitorTabButton = pcMakeButton(cSize(50, 20), 5, "Monitor", 9, pcEditionOn, ALL_PAGES);
    // The unique_ptr is moved into pcAdd, which hands back a plain pointer. The members filled
    // here and below therefore do not own their controls and must not delete them.
    m_pcRoutingModeText =
        pcAdd(std::make_unique<CTextControl>(this, cSize(300, 15), cBinding(-1, 0, 22), 0, 0, nullptr, STATUS_LINE),
              ALL_PAGES);
    m_pcPresetNameText =
        pcAdd(std::make_unique<CTextControl>(this, cSize(300, 15), cBinding(-1, 0, 30), 0, 0, nullptr, STATUS_LINE),
              ALL_PAGES);
    m_pcRoutingViewButton = pcMakeButton(cSize(50, 20), 8, "Routing", 9, pcEditionOn, ALL_PAGES);
    m_pcLimitersViewButton = pcMakeButton(cSize(50, 20), 9, "Limiters", 9, pcEditionOn, ALL_PAGES);
    m_pcRoutingWizardButton = pcMakeButton(cSize(100, 15), 21, "Routing Wizard", 8, nullptr, PAGE_0);
    m_pcShowGlobalEQButton = pcMakeButton(cSize(100, 15), 32, "Show Global EQ", 8, pcEditionOn, PAGE_1);
}

// Builds what one channel needs on pages 0, 1, 2 and 5. Channels are numbered with the inputs
// first and the outputs after them, and that number goes into the bindings. It must run for a
// channel before vCreateEQChannel, which uses the thumbnail button made at the end.
void CRavControlPanel::vCreateChannelStrip(uint32_t ulChannel)
{
    const auto lChannel = static_cast<int32_t>(ulChannel);
    const bool bInput = ulChannel < ulNumInputs();
    // Meaningful for outputs alone. For an input the unsigned subtraction wraps round: channel 1
    // with 4 inputs gives 4294967293. Every use must therefore stay in a branch where bInput is
    // false, since as an array index it would run far out of bounds.
    const uint32_t ulOutput = ulChannel - ulNumInputs();
    const uint32_t ulBrand = ulGetBrandColour();

    auto* pcNames = pcAdd(
        std::make_unique<CTextControl>(this, cSize(250, 25), cBinding(-1, lChannel, 29), 0, 0, nullptr, NAMES_LINE),
        PAGE_1 | PAGE_2);
    // Set on the finished control, since the constructor call has no font argument. The same
    // pattern is used below for other fonts and colours.
    pcNames->m_cFont.lSize = 1100;
    m_pcLinkedNamesText[ulChannel] = pcNames;

    const CXPImage* pcEditionOn = m_pcDevice->bIsQovDevice() ? pcGetSharedImage(IMAGE_QOV_BUTTON_ON) : nullptr;
    auto* pcSelect = pcAdd(std::make_unique<CButtonControl>(this, cSize(30, 20), cBinding(-1, lChannel, 6), nullptr,
                                                            pcEditionOn, ulBrand, 0),
                           PAGE_1 | PAGE_2);
    // Inputs count from 'A', so channel 2 is "C". Outputs start again at their own first label,
    // either 'A' or 1 depending on the device: with 4 inputs, channel 5 is output 1 and reads "B"
    // or "2". snprintf bounds the text to the 8 bytes, terminator included.
    char achCaption[8];
    if (bInput)
        std::snprintf(achCaption, sizeof achCaption, "%c", static_cast<char>('A' + ulChannel));
    else if (m_pcDevice->bHasLetteredOutputs())
        std::snprintf(achCaption, sizeof achCaption, "%c", static_cast<char>('A' + ulOutput));
    else
        std::snprintf(achCaption, sizeof achCaption, "%u", ulOutput + 1);
    pcSelect->m_strText = achCaption;
    m_pcChannelSelectButton[ulChannel] = pcSelect;

    // Bound to the same channel parameter as the fader below, so both must keep the same limits.
    // The field is given them low first (-3000, 1500), the fader high first (1500, -3000).
    m_pcGainText[ulChannel] = pcAdd(std::make_unique<CTextControl>(this, cSize(52, 15), cBinding(lChannel, 0, 0), -3000,
                                                                   1500, nullptr, VALUE_FIELD),
                                    PAGE_0 | PAGE_5);
    const CXPImage* pcKnob = pcGetSharedImage(bInput ? IMAGE_FADER_KNOB_BLUE : IMAGE_FADER_KNOB_RED);
    // The fader is as wide as its knob picture. The raw width is passed because cSize does the
    // scaling; without the picture the width is 0 but the fader still exists.
    const auto lKnobWidth = pcKnob != nullptr ? static_cast<int32_t>(pcKnob->ulGetWidth()) : 0;
    m_pcGainFader[ulChannel] = pcAdd(
        std::make_unique<CFaderControl>(this, cSize(lKnobWidth, 200), pcKnob, cBinding(lChannel, 0, 0), 0, 1500, -3000),
        PAGE_0 | PAGE_5);
    // Page 0 and page 5 get separate meter controls for the same channel value, as they differ in
    // width and in the argument after the binding. Both must be handed to vAddMeterControl as well
    // as to pcAdd, or the panel's meter handling would not know of them.
    m_pcMeter[ulChannel] =
        pcAdd(std::make_unique<CMeterControl>(this, cSize(12, 200), cBinding(lChannel, 7, 0), 0, 3000), PAGE_0);
    vAddMeterControl(m_pcMeter[ulChannel]);
    m_pcMonitorMeter[ulChannel] =
        pcAdd(std::make_unique<CMeterControl>(this, cSize(15, 200), cBinding(lChannel, 7, 0), 2, 3000), PAGE_5);
    vAddMeterControl(m_pcMonitorMeter[ulChannel]);
    if (!bInput)
    {
        // These arrays are indexed by output, while the binding still takes the overall channel
        // number. With 4 inputs, output 0 sits at index 0 but is bound to channel 4.
        m_pcGRMeter[ulOutput] =
            pcAdd(std::make_unique<CGRMeterControl>(this, cSize(12, 30), cBinding(lChannel, 8, 0), 0, 1000), PAGE_0);
        vAddMeterControl(m_pcGRMeter[ulOutput]);
        m_pcMonitorGRMeter[ulOutput] =
            pcAdd(std::make_unique<CGRMeterControl>(this, cSize(15, 200), cBinding(lChannel, 8, 0), 1, 1000), PAGE_5);
        vAddMeterControl(m_pcMonitorGRMeter[ulOutput]);
    }
    auto* pcName = pcAdd(std::make_unique<CTextControl>(this, cSize(60, 15), cBinding(-1, lChannel, 20), 0, 1300000,
                                                        nullptr, VALUE_FIELD),
                         PAGE_0 | PAGE_5);
    pcName->m_cFont.lSize = 800;
    pcName->m_cTextColour = CXPColour::cFromARGB(0xFF000000);
    pcName->m_cFillColour = CXPColour::cFromARGB(0xFFDDDDDD);
    m_pcChannelNameText[ulChannel] = pcName;
    m_pcMuteButton[ulChannel] = pcAdd(std::make_unique<CButtonControl>(this, cSize(52, 15), cBinding(lChannel, 0, 1),
                                                                       pcGetSharedImage(IMAGE_MUTE_OFF),
                                                                       pcGetSharedImage(IMAGE_MUTE_ON), 0xFF800000, 0),
                                      PAGE_0 | PAGE_5);
    m_pcDelayText[ulChannel] = pcAdd(
        std::make_unique<CTextControl>(this, cSize(60, 15), cBinding(lChannel, 2, 0), 0, 1300000, nullptr, VALUE_FIELD),
        PAGE_0 | PAGE_5);
    m_pcPhaseButton[ulChannel] =
        pcAdd(std::make_unique<CButtonControl>(this, cSize(52, 15), cBinding(lChannel, 0, 2),
                                               pcGetSharedImage(IMAGE_PHASE_OFF), pcGetSharedImage(IMAGE_PHASE_ON),
                                               0xFFD0D000, 0),
              PAGE_0 | PAGE_5);
    if (bInput)
    {
        const int32_t lTop = m_pcDevice->lGetMaxInputLevel();
        // The span is a fixed 5200 below the device's top level: a top of 2000 gives a bottom of
        // -3200. The graph and the threshold field share both ends, so a threshold within the
        // field's limits always lies on the graph's scale.
        const int32_t lBottom = lTop - 5200;
        m_pcCompGraph[ulChannel] =
            pcAdd(std::make_unique<CCompGraphControl>(this, cSize(52, 52), cBinding(lChannel, 5, 0), 1, lTop, lBottom,
                                                      CXPColour::cFromARGB(0xFFCCCCCC),
                                                      CXPColour::cFromARGB(ulGetBrandCurveColour())),
                  PAGE_0);
        // The graph is registered with the meters although it is no plain meter, so it is reached
        // through the same meter handling.
        vAddMeterControl(m_pcCompGraph[ulChannel]);
        // Shortens the five fields below, which differ in parameter number, limits and style.
        // Parameter numbers do not follow the order of creation: ratio is parameter 1 but is made
        // fourth. Reordering the calls changes the drawing order, not the bindings.
        auto fnField = [&](int32_t lParameter, int32_t lLow, int32_t lHigh, uint32_t ulStyle)
        {
            return pcAdd(std::make_unique<CTextControl>(this, cSize(52, 15), cBinding(lChannel, 5, lParameter), lLow,
                                                        lHigh, nullptr, ulStyle),
                         PAGE_0);
        };
        m_pcCompThresholdText[ulChannel] = fnField(0, lBottom, lTop, VALUE_FIELD);
        m_pcCompAttackText[ulChannel] = fnField(2, 100, 100000, VALUE_FIELD);
        m_pcCompReleaseText[ulChannel] = fnField(3, 200, 720000, VALUE_FIELD);
        m_pcCompRatioText[ulChannel] = fnField(1, 1, 16, VALUE_FIELD);
        m_pcCompKneeText[ulChannel] = fnField(4, 0, 1200, KNEE_FIELD);
        // Made here, while the input strip is built. The row needs the input and output counts and
        // the device ID but no output control, so the output strips need not exist yet.
        vCreateCrosspointRow(ulChannel);
    }
    else
    {
        m_pcLimiterAutoButton[ulOutput] = pcAdd(
            std::make_unique<CButtonControl>(this, cSize(52, 15), cBinding(lChannel, 4, 5),
                                             pcGetSharedImage(IMAGE_AUTO_OFF), pcGetSharedImage(IMAGE_AUTO_ON), 0, 0),
            PAGE_0);
        // Unlike the input version this one takes the page set and fixes the style, because the
        // threshold appears on page 5 as well while the four other fields stay on page 0.
        auto fnField = [&](int32_t lParameter, int32_t lLow, int32_t lHigh, uint32_t ulPages)
        {
            return pcAdd(std::make_unique<CTextControl>(this, cSize(52, 15), cBinding(lChannel, 4, lParameter), lLow,
                                                        lHigh, nullptr, VALUE_FIELD),
                         ulPages);
        };
        // The upper limit comes from the device, so the allowed range can differ between models;
        // the lower one is fixed.
        m_pcLimiterThresholdText[ulOutput] = fnField(0, -3000, m_pcDevice->lGetMaxLevel(), PAGE_0 | PAGE_5);
        m_pcLimiterParam1Text[ulOutput] = fnField(1, 100, 100000, PAGE_0);
        m_pcLimiterParam2Text[ulOutput] = fnField(2, 2, 32, PAGE_0);
        m_pcLimiterParam3Text[ulOutput] = fnField(3, 200, 1200, PAGE_0);
        m_pcLimiterParam4Text[ulOutput] = fnField(4, 2, 32, PAGE_0);
    }
    // Made without curves. vCreateEQChannel later fetches this pointer from the array and adds the
    // channel's filters to it.
    auto* pcThumbnail = pcAdd(std::make_unique<CEQButtonControl>(this, cSize(50, 30), cBinding(-1, 0, 1, 1, lChannel),
                                                                 nullptr, nullptr, 0xFF008000, 0x10001),
                              PAGE_0 | PAGE_5);
    pcThumbnail->m_cCurveColour = CXPColour::cFromARGB(0xFFD0D0D0);
    m_pcEQThumbnailButton[ulChannel] = pcThumbnail;
}

// Makes a knob, a gain field and a route button for each output this input can feed. The
// parameters belong to the output channel, which comes first in the binding; the device ID and the
// input follow at the end. With 4 inputs, input 1 to output 2 is bound to channel 6 with input 1.
void CRavControlPanel::vCreateCrosspointRow(uint32_t ulInput)
{
    const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    const auto lInput = static_cast<int32_t>(ulInput);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const auto lOutputChannel = static_cast<int32_t>(ulNumInputs() + ulOutput);
        // The page mask 0 ties the three crosspoint controls to none of the page bits, so showing
        // them cannot depend on a page mask. The knob and the gain field share one binding and the
        // range -4500 to 0, which must be kept in step.
        auto* pcKnob =
            pcAdd(std::make_unique<CKnobControl>(this, cSize(34, 34), pcGetSharedImage(IMAGE_TINY_KNOB),
                                                 cBinding(lOutputChannel, 1, 0, lDevice, lInput), 0, -4500, 0),
                  0);
        pcKnob->m_lRingWidth = 6;
        m_pcCrosspointKnob[ulInput][ulOutput] = pcKnob;
        m_pcCrosspointGainText[ulInput][ulOutput] =
            pcAdd(std::make_unique<CTextControl>(this, cSize(52, 15), cBinding(lOutputChannel, 1, 0, lDevice, lInput),
                                                 -4500, 0, nullptr, VALUE_FIELD),
                  0);
        // The size is taken from the "off" picture alone, so the "on" picture should have the same
        // dimensions.
        m_pcCrosspointRouteButton[ulInput][ulOutput] =
            pcAdd(std::make_unique<CButtonControl>(this, cImageSize(pcGetSharedImage(IMAGE_ROUTING_OFF)),
                                                   cBinding(lOutputChannel, 1, 1, lDevice, lInput),
                                                   pcGetSharedImage(IMAGE_ROUTING_OFF),
                                                   pcGetSharedImage(IMAGE_ROUTING_ON), 0, 0xC),
                  0);
    }
}

// Builds the inputs, links their graphs, then does the same for the outputs. The channel strips
// must already exist, because each channel's thumbnail is filled along the way.
void CRavControlPanel::vCreateEQPage()
{
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        vCreateEQChannel(ulInput, INPUT_BANDS);
    // Linking needs a second pass: a graph can point to the others only once all of them are made.
    // Each graph skips itself, so 4 inputs give 3 links per graph. Inputs and outputs are never
    // linked to each other. The links are appended, so running this twice would double them.
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        for (uint32_t ulOther = 0; ulOther < ulNumInputs(); ++ulOther)
            if (ulOther != ulInput)
                m_pcPEQGraph[ulInput]->m_vecOtherGraphs.push_back(m_pcPEQGraph[ulOther]);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        vCreateEQChannel(ulNumInputs() + ulOutput, OUTPUT_BANDS);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        for (uint32_t ulOther = 0; ulOther < ulNumOutputs(); ++ulOther)
            if (ulOther != ulOutput)
                m_pcPEQGraph[ulNumInputs() + ulOutput]->m_vecOtherGraphs.push_back(
                    m_pcPEQGraph[ulNumInputs() + ulOther]);
}

// Makes the graph, the band controls and the pass filter controls of one channel. Control pointers
// go into separate input and output arrays, but the graph, the Force Flat button and the thumbnail
// are indexed by the overall channel number.
void CRavControlPanel::vCreateEQChannel(uint32_t ulChannel, uint32_t ulBands)
{
    const auto lChannel = static_cast<int32_t>(ulChannel);
    const bool bInput = ulChannel < ulNumInputs();
    const uint32_t ulOutput = ulChannel - ulNumInputs();
    const bool bBlue = bUsesBlueIcons();
    const uint32_t ulBrand = ulGetBrandColour();
    const CXPImage* pcBypassOff = pcGetSharedImage(IMAGE_BYPASS_OFF);
    const CXPImage* pcBypassOn = pcGetSharedImage(IMAGE_BYPASS_ON);
    auto fnField = [&](int32_t lParameter, int32_t lIndex, int32_t lLow, int32_t lHigh)
    {
        return pcAdd(std::make_unique<CTextControl>(this, cSize(70, 15), cBinding(lChannel, 3, lParameter, lIndex),
                                                    lLow, lHigh, nullptr, VALUE_FIELD),
                     PAGE_1);
    };
    // Takes a whole binding rather than a parameter number, because the bypass for the complete
    // channel is bound differently from the one for a single filter.
    auto fnBypass = [&](const CControlBinding& cBypass)
    {
        return pcAdd(std::make_unique<CButtonControl>(this, cSize(15, 15), cBypass, pcBypassOff, pcBypassOn, 0, 0),
                     PAGE_1);
    };
    // Uses the same parameter 4 as the band type buttons; the index, one of the device's filter
    // constants, selects the pass filter instead of a band.
    auto fnXover = [&](int32_t lIndex, uint32_t ulStyle)
    {
        return pcAdd(std::make_unique<CXoverTypeButtonControl>(this, cSize(30, 30), cBinding(lChannel, 3, 4, lIndex),
                                                               nullptr, nullptr, ulBrand, ulStyle),
                     PAGE_1);
    };

    auto* pcGraph = pcAdd(std::make_unique<CPEQControl>(this, cSize(15, 15), cBinding(lChannel, 3, 99), 0), PAGE_1);
    pcGraph->vSetColours({ulGetBrandCurveColour(), 0xFFD0D0D0, ulGetBrandAccentColour()});
    m_pcPEQGraph[ulChannel] = pcGraph;
    CButtonControl* pcBypassAll = fnBypass(cBinding(lChannel, -1, 33));
    if (bInput)
        m_pcInputEQBypassAllButton[ulChannel] = pcBypassAll;
    else
        m_pcOutputEQBypassAllButton[ulOutput] = pcBypassAll;
    // The first place of this binding is -1 and not a channel, so the channel travels in the
    // fourth place.
    auto* pcFlat = pcAdd(
        std::make_unique<CButtonControl>(this, cSize(50, 30), cBinding(-1, 0, 34, lChannel), nullptr, nullptr, 0, 0),
        PAGE_1);
    pcFlat->m_strText = "Force Flat";
    pcFlat->m_ulFontSize = 7;
    m_pcForceFlatButton[ulChannel] = pcFlat;

    // Must not be null: the curves below are added through it without a check. This is why the
    // channel strip has to be built first.
    CEQButtonControl* pcThumbnail = m_pcEQThumbnailButton[ulChannel];
    // Hands the same filter object to the large graph and to the thumbnail, so the two show the
    // same set of filters. A filter added to one alone would make the small picture disagree with
    // the large one.
    auto fnAddCurve = [&](uint32_t ulFilter)
    {
        const CFilterObj* pcFilter = m_pcDevice->pcGetFilterObj(ulChannel, ulFilter);
        pcGraph->vAddCurve(pcFilter);
        pcThumbnail->vAddCurve(pcFilter);
    };
    // ulBands is INPUT_BANDS or OUTPUT_BANDS as chosen by vCreateEQPage and must fit the second
    // dimension of the matching arrays, since nothing here checks it. The band number serves as
    // filter number, binding index and array index alike.
    for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
    {
        const auto lBand = static_cast<int32_t>(ulBand);
        auto* pcType =
            pcAdd(std::make_unique<CEQTypeButtonControl>(this, cSize(30, 30), cBinding(lChannel, 3, 4, lBand), nullptr,
                                                         nullptr, ulBrand, bBlue ? 0x2000 : 0x1000),
                  PAGE_1);
        CTextControl* pcGain = fnField(1, lBand, -3000, 1500);
        CTextControl* pcFreq = fnField(2, lBand, 2000, 2000000);
        CTextControl* pcQ = fnField(3, lBand, 40, 12800);
        CButtonControl* pcBypass = fnBypass(cBinding(lChannel, 3, 5, lBand));
        if (bInput)
        {
            m_pcInputEQTypeButton[ulChannel][ulBand] = pcType;
            m_pcInputEQGainText[ulChannel][ulBand] = pcGain;
            m_pcInputEQFreqText[ulChannel][ulBand] = pcFreq;
            m_pcInputEQQText[ulChannel][ulBand] = pcQ;
            m_pcInputEQBypassButton[ulChannel][ulBand] = pcBypass;
        }
        else
        {
            m_pcOutputEQTypeButton[ulOutput][ulBand] = pcType;
            m_pcOutputEQGainText[ulOutput][ulBand] = pcGain;
            m_pcOutputEQFreqText[ulOutput][ulBand] = pcFreq;
            m_pcOutputEQQText[ulOutput][ulBand] = pcQ;
            m_pcOutputEQBypassButton[ulOutput][ulBand] = pcBypass;
        }
        fnAddCurve(ulBand);
    }
    // Inputs have a high-pass filter and no low-pass, so they finish here. The return also keeps
    // the wrapped ulOutput of an input away from the output arrays below.
    if (bInput)
    {
        fnAddCurve(CRavDevice::FILTER_INPUT_HIGH_PASS);
        m_pcInputHPFTypeButton[ulChannel] = fnXover(CRavDevice::FILTER_INPUT_HIGH_PASS, bBlue ? 0xA000 : 0x3000);
        m_pcInputHPFFreqText[ulChannel] = fnField(2, CRavDevice::FILTER_INPUT_HIGH_PASS, 1000, 2000000);
        m_pcInputHPFBypassButton[ulChannel] = fnBypass(cBinding(lChannel, 3, 5, CRavDevice::FILTER_INPUT_HIGH_PASS));
        return;
    }
    const CFilterObj* pcHighPass = m_pcDevice->pcGetFilterObj(ulChannel, CRavDevice::FILTER_CROSSOVER_HIGH_PASS);
    const CFilterObj* pcLowPass = m_pcDevice->pcGetFilterObj(ulChannel, CRavDevice::FILTER_CROSSOVER_LOW_PASS);
    // High-pass before low-pass in both the graph and the thumbnail, so the two receive their
    // curves in the same order.
    pcGraph->vAddCurve(pcHighPass);
    pcGraph->vAddCurve(pcLowPass);
    pcThumbnail->vAddCurve(pcHighPass);
    pcThumbnail->vAddCurve(pcLowPass);
    m_pcOutputHPFTypeButton[ulOutput] = fnXover(CRavDevice::FILTER_CROSSOVER_HIGH_PASS, bBlue ? 0xA000 : 0x3000);
    m_pcOutputLPFTypeButton[ulOutput] = fnXover(CRavDevice::FILTER_CROSSOVER_LOW_PASS, bBlue ? 0xC000 : 0x5000);
    m_pcOutputHPFFreqText[ulOutput] = fnField(2, CRavDevice::FILTER_CROSSOVER_HIGH_PASS, 1000, 2000000);
    m_pcOutputLPFFreqText[ulOutput] = fnField(2, CRavDevice::FILTER_CROSSOVER_LOW_PASS, 2000, 2000000);
    m_pcOutputLPFBypassButton[ulOutput] = fnBypass(cBinding(lChannel, 3, 5, CRavDevice::FILTER_CROSSOVER_LOW_PASS));
}

// Makes one graph for the page and a full group of band controls for each entry of m_cDEQSets.
// Everything is bound to channel 0 and group 6, with the band as index.
void CRavControlPanel::vCreateDEQPage()
{
    m_pcDEQGraph = pcAdd(std::make_unique<CDEQControl>(this, cSize(15, 15), cBinding(0, 6, 5), 0), PAGE_2);
    m_pcDEQGraph->m_cBackgroundColour = CXPColour::cFromARGB(ulGetBrandCurveColour());
    m_pcDEQGraph->m_cCurveColour = CXPColour::cFromARGB(0xFFD0D0D0);
    vAddMeterControl(m_pcDEQGraph);
    const int32_t lTop = m_pcDevice->lGetMaxDEQLevel();
    const uint32_t ulBrand = ulGetBrandColour();
    // The set is not part of any binding: band 2 of every set addresses the same parameters. Both
    // levels are taken by reference, because the pointers have to land in the member and not in a
    // copy.
    for (auto& cSet : m_cDEQSets)
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        {
            const auto lBand = static_cast<int32_t>(ulBand);
            DEQBandControls& cBand = cSet[ulBand];
            auto fnField = [&](int32_t lParameter, int32_t lLow, int32_t lHigh)
            {
                return pcAdd(std::make_unique<CTextControl>(this, cSize(70, 15), cBinding(0, 6, lParameter, lBand),
                                                            lLow, lHigh, nullptr, VALUE_FIELD),
                             PAGE_2);
            };
            cBand.pcType =
                pcAdd(std::make_unique<CEQTypeButtonControl>(this, cSize(30, 30), cBinding(0, 6, 4, lBand), nullptr,
                                                             nullptr, ulBrand, bUsesBlueIcons() ? 0x6000 : 0x5000),
                      PAGE_2);
            // Both gain limits are positive. Whether the band raises or lowers the level is named
            // by the mode list below, not by a sign here.
            cBand.pcGain = fnField(1, 600, 1800);
            cBand.pcFreq = fnField(2, 2000, 2000000);
            cBand.pcQ = fnField(3, 40, 12800);
            cBand.pcBypass = pcAdd(std::make_unique<CButtonControl>(this, cSize(15, 15), cBinding(0, 6, 11, lBand),
                                                                    pcGetSharedImage(IMAGE_BYPASS_OFF),
                                                                    pcGetSharedImage(IMAGE_BYPASS_ON), 0, 0),
                                   PAGE_2);
            // The limits come from the DEQ top level, not from the input level used in the channel
            // strip, but span the same 5200 and match the band's graph below.
            cBand.pcThreshold = fnField(5, lTop - 5200, lTop);
            cBand.pcAttack = fnField(7, 100, 100000);
            cBand.pcRelease = fnField(8, 200, 720000);
            cBand.pcRatio = fnField(6, 2, 16);
            cBand.pcCompGraph =
                pcAdd(std::make_unique<CCompGraphControl>(this, cSize(52, 52), cBinding(0, 6, 0, lBand), 1, lTop,
                                                          lTop - 5200, CXPColour::cFromARGB(0xFFCCCCCC),
                                                          CXPColour::cFromARGB(ulGetBrandCurveColour())),
                      PAGE_2);
            cBand.pcMode = pcAdd(
                std::make_unique<CComboBoxControl>(this, cSize(70, 15), cBinding(0, 6, 10, lBand), ulBrand, 0), PAGE_2);
            // The values are separate bits, not list positions: the third entry carries 4, not 2.
            // A new mode would need the next free bit, and code handling the selection must not
            // treat the value as an index.
            cBand.pcMode->vAddItem("Boost Above", 1);
            cBand.pcMode->vAddItem("Cut Above", 2);
            cBand.pcMode->vAddItem("Boost Below", 4);
            cBand.pcMode->vAddItem("Cut Below", 8);
        }
}

// Despite the method's name, the logo and the device name go on all pages; the buttons after them
// are limited to page 4.
void CRavControlPanel::vCreateSystemPage()
{
    const CXPImage* pcQovLogo = pcGetSharedImage(IMAGE_QOV_LOGO);
    // A quarter of the picture's size, divided in whole numbers before scaling, so a width of 203
    // becomes 50. The size follows the Qov logo while the picture shown comes from
    // pcGetLogoPicture(), so changing the latter does not resize the control.
    const CXPRect cLogoSize = pcQovLogo != nullptr ? cSize(static_cast<int32_t>(pcQovLogo->ulGetWidth() / 4),
                                                           static_cast<int32_t>(pcQovLogo->ulGetHeight() / 4))
                                                   : CXPRect{};
    m_pcLogoImage =
        pcAdd(std::make_unique<CImageControl>(this, cLogoSize, cBinding(0, 0, 0), pcGetLogoPicture(), 0), ALL_PAGES);
    m_pcDeviceNameText = pcAdd(
        std::make_unique<CTextControl>(this, cSize(500, 25), cBinding(-1, 0, 7), 0, 0, nullptr, 0x440000), ALL_PAGES);
    m_pcDeviceNameText->m_cFont.lSize = 1400;
    m_pcDeviceNameText->m_cFont.lStyle = 0;
    m_pcDeviceNameText->m_lPinDigits = 49;
    m_pcUpgradeFirmwareButton = pcMakeButton(cSize(120, 15), 10, "Upgrade Firmware", 8, nullptr, PAGE_4);
    m_pcSwitchSampleRateButton = pcMakeButton(cSize(120, 15), 19, "Switch Sample Rate", 8, nullptr, PAGE_4);
    m_pcLockButton = pcMakeButton(cSize(120, 15), 31, "", 8, nullptr, PAGE_4);
}

// Makes the preset buttons and the list, then the file, reset and library buttons, all on page 3.
void CRavControlPanel::vCreatePresetsPage()
{
    m_pcStorePresetButton = pcMakeButton(cSize(60, 20), 12, "Store", 8, nullptr, PAGE_3);
    m_pcRecallPresetButton = pcMakeButton(cSize(60, 20), 13, "Recall", 8, nullptr, PAGE_3);
    m_pcDeletePresetButton = pcMakeButton(cSize(60, 20), 14, "Delete", 8, nullptr, PAGE_3);
    m_pcRenamePresetButton = pcMakeButton(cSize(60, 20), 15, "Rename", 8, nullptr, PAGE_3);
    m_pcPresetList =
        pcAdd(std::make_unique<CRavPresetControl>(this, cSize(300, 250), cBinding(-1, 0, 17), 30, 0), PAGE_3);
    m_pcPresetList->m_cSelectedRowColour = CXPColour::cFromARGB(ulGetBrandColour());
    // Makes a button as large as its icon and uses that icon for both states, so the picture does
    // not change when the button is on. A missing icon leaves an empty rectangle.
    auto fnIcon = [this](int32_t lCode, ESharedImage eIcon)
    {
        const CXPImage* pcIcon = pcGetSharedImage(eIcon);
        return pcAdd(std::make_unique<CButtonControl>(this, cImageSize(pcIcon), cBinding(-1, 0, lCode), pcIcon, pcIcon,
                                                      ulGetBrandColour(), 0),
                     PAGE_3);
    };
    m_pcSavePresetFileButton = fnIcon(24, IMAGE_FILE_SAVE);
    m_pcLoadPresetFileButton = fnIcon(23, IMAGE_FILE_OPEN);
    m_pcResetSettingsButton = pcMakeButton(cSize(200, 30), 25, "Reset Current Settings to Default", 8, nullptr, PAGE_3);
    // Shares its icon with the preset file button above; the code, 28 against 23, is what
    // separates them. The save pair works the same way with 27 and 24.
    m_pcLoadLibraryButton = fnIcon(28, IMAGE_FILE_OPEN);
    m_pcSaveLibraryButton = fnIcon(27, IMAGE_FILE_SAVE);
}

void CRavControlPanel::vCreateIOModeSelectors()
{
    // Counts down without wrapping: the test comes before the decrement, so 4 selectors give 3, 2,
    // 1, 0 and the loop ends, and a count of 0 never enters it. The lowest selector is made last
    // and so drawn last. Array index and binding still use the selector's own number, so the
    // reverse order affects nothing else.
    for (uint32_t ulSelector = IO_MODE_SELECTORS; ulSelector-- > 0;)
    {
        auto* pcCombo = pcAdd(std::make_unique<CComboBoxControl>(this, cSize(100, 15),
                                                                 cBinding(-1, 0, 26, static_cast<int32_t>(ulSelector)),
                                                                 ulGetBrandColour(), 0),
                              PAGE_4);
        pcCombo->vAddItem("Analogue", 0);
        pcCombo->vAddItem("AES", 1);
        m_pcIOModeCombo[ulSelector] = pcCombo;
    }
}
