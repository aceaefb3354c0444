// The processing pages' EQ editors, source rows and dynamic EQ, and the operations that keep their graphs and
// bindings in step with the device: the value fields edit the band selected in the graph, and the crossover controls
// the filters after the channel's added bands.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/wux/CWuxControlPanelPages.h"
#include "panels/wux/WuxEditorConstants.h"

#include <string>

namespace
{
// Object words of the bindings made here: EQ addresses a channel's filters, DEQ the dynamic bands
// shown on the input page.
constexpr int32_t EQ = CWuxDevice::OBJECT_EQ;
constexpr int32_t DEQ = CWuxDevice::OBJECT_DEQ;
// EQ filter parameters.
constexpr int32_t FILTER_GAIN = 1;
constexpr int32_t FILTER_FREQUENCY = 2;
constexpr int32_t FILTER_Q = 3;
constexpr int32_t FILTER_TYPE = 4;
constexpr int32_t FILTER_BYPASS = 5;
// The index word while no band is selected. The band value fields are created with it, and
// vReloadDEQGraph puts the dynamic EQ controls back to it.
constexpr int32_t NO_BAND = -1;
// Device-level codes the EQ editor sends with the channel in the object word.
constexpr int32_t CODE_SELECT_INPUT = 9;
constexpr int32_t CODE_RESET_PEQ = 35;
constexpr int32_t CODE_ADD_BAND = 38;
constexpr int32_t CODE_REMOVE_BAND = 39;
constexpr int32_t CODE_NEXT_BAND = 61;
constexpr int32_t CODE_PREVIOUS_BAND = 62;
constexpr int32_t CODE_BAND_NUMBER = 63;
constexpr int32_t CODE_EXPORT_MODULE = 42;
// The selector codes for input, module and output are bound with a zero object word in
// vCreateProcessingPages, unlike the add, remove and band number codes, which carry the channel
// there.
constexpr int32_t CODE_SELECT_MODULE = 8;
constexpr int32_t CODE_SELECT_OUTPUT = 10;
// A frequency field whose value also drags.
constexpr uint32_t CROSSOVER_FIELD = 0x2480101;
constexpr uint32_t BAND_NUMBER_FIELD = 0x480004;
// The parameter of each dynamic-EQ kind, in the order of the kinds.
constexpr std::array<int32_t, CWuxControlPanel::DEQ_KINDS> DEQ_PARAMETERS = {4, 1, 2, 3, 11, 5, 7, 8, 6, 0, 10};
} // namespace

// True for five device families. The answer switches a style bit on the filter type buttons:
// 0x8000 instead of 0x1000 on the crossover types, and 0x6000 instead of 0x5000 on the dynamic EQ
// type.
bool CWuxControlPanel::bBlueIcons() const
{
    const CWuxDevice& cDevice = *m_pcDevice;
    return cDevice.bIsKobDevice() || cDevice.bIsFumDevice() || cDevice.bIsTandrelDevice() || cDevice.bIsOskerDevice() ||
           cDevice.bIsNuvDevice();
}

// The first matching family wins, and a device that matches none gets the last colour. The values
// are ARGB with full alpha; pcMakeEQGraph passes the result as the third of the graph's four
// colours.
uint32_t CWuxControlPanel::ulGetLightBrandColour() const
{
    const CWuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF8C008C;
    if (cDevice.bIsTandrelDevice())
        return 0xFFC2C1C1;
    if (cDevice.bIsPilskDevice())
        return 0xFFA8111F;
    if (cDevice.bIsDruDevice())
        return 0xFF1160C5;
    return 0xFF009CBE;
}

// The panel takes ownership through pcAdd, and m_pcEQGraph keeps a plain pointer for the other
// methods. vLinkGraphs, vRefreshEQGraphs and vSetSampleRate use that array without a null check,
// so each channel needs its graph before any of them runs.
CPEQControl* CWuxControlPanel::pcMakeEQGraph(uint32_t ulChannel, uint32_t ulPages)
{
    // The 15 by 15 size is provisional; vLayoutBandColumn gives the graph its real rectangle from
    // the panel size.
    auto* pcGraph = pcAdd(std::make_unique<CPEQControl>(this, CEditorBuilder::cSize(15, 15),
                                                        cBinding(static_cast<int32_t>(ulChannel), EQ, 99), 0),
                          ulPages);
    // The dark and light brand colours, the curves in light grey, the selected band shaded in the panel's own colour.
    pcGraph->vSetColours({ulGetDarkBrandColour(), 0xFFD0D0D0, ulGetLightBrandColour(), ulGetBackgroundColour()});
    m_pcEQGraph[ulChannel] = pcGraph;
    return pcGraph;
}

// vCreateEQEditor does not make this button, so it has to be called once for each channel as well.
// The layout reads pcAddBand without a null check when it places the band navigation.
CEQAddBandButtonControl* CWuxControlPanel::pcMakeAddBandButton(CEditorBuilder& cBuilder, uint32_t ulChannel,
                                                               uint32_t ulPages)
{
    const CXPImage* pcAdd = cBuilder.pcImage(IMAGE_ADD_BAND);
    // The call is qualified because the local image pointer pcAdd hides the member function of the
    // same name.
    auto* pcButton = CPagedEditorPanel::pcAdd(
        std::make_unique<CEQAddBandButtonControl>(
            this, cBuilder.cImageSize(IMAGE_ADD_BAND),
            cBinding(WuxEditor::DEVICE, static_cast<int32_t>(ulChannel), CODE_ADD_BAND), pcAdd, pcAdd, 0, 0),
        ulPages);
    m_acEQ[ulChannel].pcAddBand = pcButton;
    return pcButton;
}

// Builds one channel's editor. Channels count the inputs first and then the outputs, so output n
// is channel INPUTS + n, and a channel below INPUTS goes on the input page. The bindings made here
// are a starting state; vBindEQControls later points the fields at the selected band and the
// crossover controls at their current positions.
void CWuxControlPanel::vCreateEQEditor(CEditorBuilder& cBuilder, uint32_t ulChannel)
{
    const bool bInput = ulChannel < INPUTS;
    const uint32_t ulPages = bInput ? WuxPages::INPUT_PROC : WuxPages::OUTPUT_PROC;
    const auto lChannel = static_cast<int32_t>(ulChannel);
    CWuxEQControls& cEQ = m_acEQ[ulChannel];
    CPEQControl* pcGraph = pcMakeEQGraph(ulChannel, ulPages);
    cEQ.pcBypassAll = cBuilder.pcButton(
        cImageButton({lChannel, CWuxDevice::OBJECT_CHANNEL_COMMAND, CWuxDevice::COMMAND_BYPASS_ALL_EQ},
                     IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, ulPages, 15, 15));
    CButtonRow cReset = cCommand(CODE_RESET_PEQ, 75, 30, "Reset", 8, lQovOnImage(), ulPages);
    // cCommand takes no channel, so it is filled in here. The reset command carries it in lIndex,
    // whereas the remove button below carries it as the object.
    cReset.cBinding.lIndex = lChannel;
    cReset.bBrandColour = false;
    m_pcEQResetButton[ulChannel] = cBuilder.pcButton(cReset);
    cEQ.pcRemoveBand = cBuilder.pcButton(CButtonRow{.cBinding = {WuxEditor::DEVICE, lChannel, CODE_REMOVE_BAND},
                                                    .lWidth = IMAGE_SIZE,
                                                    .lOffImage = IMAGE_REMOVE_BAND,
                                                    .lOnImage = IMAGE_REMOVE_BAND,
                                                    .bBrandColour = false,
                                                    .ulPages = ulPages});
    // The value fields start on NO_BAND and so belong to no filter until vBindEQControls gives
    // them a band index.
    auto fnBandField = [&](int32_t lParameter, int32_t lLow, int32_t lHigh) {
        return cBuilder.pcField(cValueField({lChannel, EQ, lParameter, NO_BAND}, lLow, lHigh, ulPages, 100));
    };
    // The inputs list the gain first, the outputs the frequency.
    if (bInput)
        cEQ.pcBandGain = fnBandField(FILTER_GAIN, -3000, 1500);
    cEQ.pcBandFrequency = fnBandField(FILTER_FREQUENCY, 2000, 2000000);
    if (!bInput)
        cEQ.pcBandGain = fnBandField(FILTER_GAIN, -3000, 1500);
    cEQ.pcBandQ = fnBandField(FILTER_Q, 40, 12800);
    // This sets the bottom edge alone, so the resulting height depends on the top edge the builder
    // left. The layout later moves these fields with vCentreKeep and passes no new size for them.
    for (CTextControl* pcField : {cEQ.pcBandGain, cEQ.pcBandFrequency, cEQ.pcBandQ})
        pcField->m_cRect.bottom = ulScale(20);
    CButtonRow cBandBypass = cImageButton({lChannel, EQ, FILTER_BYPASS}, IMAGE_BYPASS_NARROW_OFF,
                                          IMAGE_BYPASS_NARROW_ON, 0, ulPages, 15, 15);
    cBandBypass.pchCaption = "Bypass";
    cBandBypass.lFontPoints = 8;
    cEQ.pcBandBypass = cBuilder.pcButton(cBandBypass);
    // One of two style bits, which fnXoverType ORs with the bit for the list of types. A high-pass
    // button gets 0x8000 | 0x2000 = 0xA000 where bBlueIcons is true and 0x1000 | 0x2000 = 0x3000
    // elsewhere.
    const uint32_t ulBlue = bBlueIcons() ? 0x8000 : 0x1000;
    auto fnXoverType = [&](int32_t lIndex, int32_t lSize, uint32_t ulList)
    {
        return pcAdd(std::make_unique<CXoverTypeButtonControl>(this, CEditorBuilder::cSize(lSize, lSize),
                                                               cBinding(lChannel, EQ, FILTER_TYPE, lIndex), nullptr,
                                                               nullptr, cBuilder.ulBrandColour(), ulBlue | ulList),
                     ulPages);
    };
    if (bInput)
    {
        // Position 0 is the high-pass only while the channel has no added bands, and the index 0
        // in the bindings below rests on the same condition. Once bands exist, vReloadGraphs
        // rebuilds the curves and rebinds these controls to the real positions.
        pcGraph->vAddCurve(m_pcDevice->pcGetFilterAtPosition(ulChannel, 0, nullptr));
        cEQ.pcHPFType = fnXoverType(0, 60, 0x2000);
        cEQ.pcHPFFrequency =
            cBuilder.pcField(cValueField({lChannel, EQ, FILTER_FREQUENCY, 0}, 1000, 2000000, ulPages, 60));
        cEQ.pcHPFBypass = cBuilder.pcButton(
            cImageButton({lChannel, EQ, FILTER_BYPASS, 0}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, ulPages, 15, 15));
    }
    else
    {
        // The arrays for output-only controls count from the first output, not from the first
        // channel.
        const uint32_t ulOutput = ulChannel - INPUTS;
        const ESharedImage eFIR = m_pcDevice->bIsQovDevice() ? IMAGE_FIR_QOV : IMAGE_FIR;
        // The icon takes the size of IMAGE_FIR even when the picture is IMAGE_FIR_QOV, and
        // vLayoutOutputPage measures with IMAGE_FIR too. A picture of another size needs a change
        // in both places.
        m_pcFIRIcon[ulOutput] = pcAdd(std::make_unique<CImageControl>(this, cBuilder.cImageSize(IMAGE_FIR),
                                                                      cBinding(0, 0, 0), cBuilder.pcImage(eFIR), 0),
                                      ulPages);
        // An output has two crossover filters after its added bands: with no bands they are
        // positions 0 and 1, with three bands they would be 3 and 4.
        pcGraph->vAddCurve(m_pcDevice->pcGetFilterAtPosition(ulChannel, 0, nullptr));
        pcGraph->vAddCurve(m_pcDevice->pcGetFilterAtPosition(ulChannel, 1, nullptr));
        cEQ.pcHPFType = fnXoverType(0, 40, 0x2000);
        cEQ.pcLPFType = fnXoverType(1, 40, 0x4000);
        cEQ.pcHPFFrequency = cBuilder.pcField(
            cValueField({lChannel, EQ, FILTER_FREQUENCY, 0}, 1000, 2000000, ulPages, 50, CROSSOVER_FIELD));
        cEQ.pcLPFFrequency = cBuilder.pcField(
            cValueField({lChannel, EQ, FILTER_FREQUENCY, 1}, 2000, 2000000, ulPages, 50, CROSSOVER_FIELD));
        cEQ.pcLPFBypass = cBuilder.pcButton(cImageButton({lChannel, EQ, FILTER_BYPASS, 1}, IMAGE_BYPASS_NARROW_OFF,
                                                         IMAGE_BYPASS_NARROW_ON, 0, ulPages, 15, 15));
    }
    vCreateSourceRows(cBuilder, ulChannel);
    cEQ.pcNextBand = cBuilder.pcButton(cCommand(CODE_NEXT_BAND, 20, 20, ">", 10, NO_IMAGE, ulPages));
    cEQ.pcPreviousBand = cBuilder.pcButton(cCommand(CODE_PREVIOUS_BAND, 20, 20, "<", 10, NO_IMAGE, ulPages));
    cEQ.pcBandNumber = cBuilder.pcField(CFieldRow{.cBinding = {WuxEditor::DEVICE, lChannel, CODE_BAND_NUMBER},
                                                  .lWidth = 50,
                                                  .lHeight = 20,
                                                  .ulStyle = BAND_NUMBER_FIELD,
                                                  .lFontPoints = 8,
                                                  .ulPages = ulPages});
    // cCommand leaves the channel out, so the object word is set on the finished controls. Without
    // it the step buttons of different channels would carry the same binding and could not be told
    // apart.
    for (CButtonControl* pcButton : {cEQ.pcNextBand, cEQ.pcPreviousBand})
        pcButton->m_cBinding.m_lObject = lChannel;
}

// Makes one row per source: a type selector, a channel selector that depends on the type, and a
// gain shown both as a knob and as a field. The channel and the source number together identify a
// row in m_acSources and in the bindings.
void CWuxControlPanel::vCreateSourceRows(CEditorBuilder& cBuilder, uint32_t ulChannel)
{
    const bool bInput = ulChannel < INPUTS;
    const uint32_t ulPages = bInput ? WuxPages::INPUT_PROC : WuxPages::OUTPUT_PROC;
    const auto lChannel = static_cast<int32_t>(ulChannel);
    const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    // The inputs' rows stop before "Input Proc.", the outputs' before "Output Proc.".
    const size_t ulTypes = WuxSources::TYPE_NAMES.size() - (bInput ? 2 : 1);
    for (uint32_t ulSource = 0; ulSource < SOURCES; ++ulSource)
    {
        const auto lSource = static_cast<int32_t>(ulSource);
        CWuxSourceRow& cRow = m_acSources[ulChannel][ulSource];
        // Both selectors use the same object and differ in the parameter: 1 is the source type, 0
        // the channel within that type. The source number goes into the index word.
        auto fnSelector = [&](int32_t lParameter)
        {
            return pcAdd(std::make_unique<CComboBoxControl>(
                             this, CEditorBuilder::cSize(100, 15),
                             cBinding(lChannel, CWuxDevice::OBJECT_SOURCE_SELECT, lParameter, lSource),
                             cBuilder.ulBrandColour(), 0),
                         ulPages);
        };
        cRow.pcType = fnSelector(1);
        for (size_t ulType = 0; ulType < ulTypes; ++ulType)
            cRow.pcType->vAddItem(WuxSources::TYPE_NAMES[ulType], static_cast<int32_t>(ulType));
        cRow.pcChannel = fnSelector(0);
        // The list starts with the channels of type 0. vFillSourceChannelList replaces them when
        // another type applies to this row.
        WuxSources::vFillChannels(*cRow.pcChannel, 0);
        // The unit reads no index word for a source gain; it carries the device.
        const CControlBinding cGain = cBinding(lChannel, CWuxDevice::OBJECT_MATRIX_GAIN, 0, lDevice, lSource);
        // The knob and the field share cGain and the range from -4500 to 0, so they are two views
        // of one value. A change to the binding or to the limits has to reach both.
        cRow.pcGainKnob = pcAdd(std::make_unique<CKnobControl>(this, CEditorBuilder::cSize(34, 34),
                                                               cBuilder.pcImage(IMAGE_TINY_KNOB), cGain, 0, -4500, 0),
                                ulPages);
        cRow.pcGainKnob->m_lRingWidth = 6;
        cRow.pcGain = pcAdd(
            std::make_unique<CTextControl>(this, CEditorBuilder::cSize(52, 15), cGain, -4500, 0, nullptr, VALUE_FIELD),
            ulPages);
    }
}

// Creation order matters here. The graphs of a group must exist before vLinkGraphs copies their
// pointers, and vCreateEQEditor makes them, so each link call follows the loop that builds its
// group.
void CWuxControlPanel::vCreateProcessingPages(CEditorBuilder& cBuilder)
{
    using namespace WuxPages;
    for (uint32_t ulInput = 0; ulInput < INPUTS; ++ulInput)
        vCreateEQEditor(cBuilder, ulInput);
    // The inputs are linked among themselves and the outputs likewise further down, so an input
    // graph holds no reference to an output graph or the other way round.
    vLinkGraphs(0, INPUTS);
    vCreateDEQView(cBuilder);
    for (uint32_t ulOutput = 0; ulOutput < OUTPUTS; ++ulOutput)
        vCreateEQEditor(cBuilder, INPUTS + ulOutput);
    m_pcExportModuleButton =
        cBuilder.pcButton(cCommand(CODE_EXPORT_MODULE, 100, 20, "Export Module", 10, NO_IMAGE, OUTPUT_PROC));
    // The module and output selectors start without entries; vFillModuleList and
    // vFillModuleOutputList supply them later.
    auto fnSelector = [&](int32_t lCode)
    {
        return pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(100, 15),
                                                        cBinding(WuxEditor::DEVICE, 0, lCode), cBuilder.ulBrandColour(),
                                                        CComboBoxControl::STYLE_NO_UNDO),
                     OUTPUT_PROC);
    };
    m_pcModuleSelector = fnSelector(CODE_SELECT_MODULE);
    m_pcModuleOutputSelector = fnSelector(CODE_SELECT_OUTPUT);
    for (uint32_t ulOutput = 0; ulOutput < OUTPUTS; ++ulOutput)
        pcMakeAddBandButton(cBuilder, INPUTS + ulOutput, OUTPUT_PROC);
    vLinkGraphs(INPUTS, CHANNELS);
    m_pcInputSelector =
        pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(100, 15),
                                                 cBinding(WuxEditor::DEVICE, 0, CODE_SELECT_INPUT),
                                                 cBuilder.ulBrandColour(), CComboBoxControl::STYLE_NO_UNDO),
              INPUT_PROC);
    // The letter is counted from 'A' and the item value is the channel number: input 0 becomes
    // "Input A" with value 0, input 1 "Input B" with value 1.
    for (uint32_t ulInput = 0; ulInput < INPUTS; ++ulInput)
        m_pcInputSelector->vAddItem(CXPString(std::string("Input ") + static_cast<char>('A' + ulInput)),
                                    static_cast<int32_t>(ulInput));
    for (uint32_t ulInput = 0; ulInput < INPUTS; ++ulInput)
        pcMakeAddBandButton(cBuilder, ulInput, INPUT_PROC);
}

// Gives each graph in the half-open range from ulFirst to ulEnd the pointers of its neighbours,
// leaving out itself. For a range of 0 to 3, graph 1 receives graphs 0 and 2. The pointers are
// appended, so a second call for the same range would list each neighbour twice.
void CWuxControlPanel::vLinkGraphs(uint32_t ulFirst, uint32_t ulEnd)
{
    for (uint32_t ulChannel = ulFirst; ulChannel < ulEnd; ++ulChannel)
        for (uint32_t ulOther = ulFirst; ulOther < ulEnd; ++ulOther)
            if (ulOther != ulChannel)
                m_pcEQGraph[ulChannel]->m_vecOtherGraphs.push_back(m_pcEQGraph[ulOther]);
}

// There is one set of dynamic EQ controls, not one per input. They are created on channel 0, and
// vBindDEQBandControls moves them to the selected channel and band. That method walks
// m_apcDEQControls without a null check, so a new kind needs both a control here and an entry in
// DEQ_PARAMETERS.
void CWuxControlPanel::vCreateDEQView(CEditorBuilder& cBuilder)
{
    using namespace WuxPages;
    m_pcDEQGraph =
        pcAdd(std::make_unique<CDEQControl>(this, CEditorBuilder::cSize(15, 15), cBinding(0, DEQ, 5), 0), INPUT_PROC);
    m_pcDEQGraph->m_cBackgroundColour = CXPColour::cFromARGB(ulGetDarkBrandColour());
    m_pcDEQGraph->m_cCurveColour = CXPColour::cFromARGB(0xFFD0D0D0);
    m_pcDEQGraph->m_cSelectedFillColour = CXPColour::cFromARGB(ulGetBackgroundColour());
    vAddMeterControl(m_pcDEQGraph);
    auto& apcBand = m_apcDEQControls;
    apcBand[DEQ_TYPE] =
        pcAdd(std::make_unique<CEQTypeButtonControl>(this, CEditorBuilder::cSize(30, 30),
                                                     cBinding(0, DEQ, DEQ_PARAMETERS[DEQ_TYPE], NO_BAND), nullptr,
                                                     nullptr, cBuilder.ulBrandColour(), bBlueIcons() ? 0x6000 : 0x5000),
              INPUT_PROC);
    // The threshold field and the compressor graph both span LEVEL_RANGE below the device's
    // maximum output level, which keeps a threshold the field accepts within the graph's scale.
    const int32_t lTop = CWuxDevice::lGetMaxOutputLevel();
    // The parameter comes from DEQ_PARAMETERS by kind, so the table must follow the order of
    // EDEQKind. A kind inserted in the middle of one and not the other would bind the fields to
    // the wrong parameters.
    auto fnField = [&](EDEQKind eKind, int32_t lLow, int32_t lHigh)
    {
        apcBand[eKind] =
            cBuilder.pcField(cValueField({0, DEQ, DEQ_PARAMETERS[eKind], NO_BAND}, lLow, lHigh, INPUT_PROC, 70));
    };
    fnField(DEQ_MAX_EFFECT, 600, 1800);
    fnField(DEQ_FREQUENCY, 2000, 2000000);
    fnField(DEQ_Q, 40, 12800);
    apcBand[DEQ_BYPASS] = cBuilder.pcButton(cImageButton({0, DEQ, DEQ_PARAMETERS[DEQ_BYPASS], NO_BAND},
                                                         IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, INPUT_PROC, 20, 20));
    fnField(DEQ_THRESHOLD, lTop - WuxEditor::LEVEL_RANGE, lTop);
    fnField(DEQ_ATTACK, 100, 100000);
    fnField(DEQ_RELEASE, 200, 720000);
    fnField(DEQ_RATIO, 2, 16);
    apcBand[DEQ_COMP_GRAPH] = pcAdd(std::make_unique<CCompGraphControl>(
                                        this, CEditorBuilder::cSize(52, 52), cBinding(0, DEQ, 0, NO_BAND),
                                        CCompGraphControl::STYLE_PLAIN, lTop, lTop - WuxEditor::LEVEL_RANGE,
                                        CXPColour::cFromARGB(0xFFCCCCCC), CXPColour::cFromARGB(ulGetDarkBrandColour())),
                                    INPUT_PROC);
    auto* pcMode = pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(120, 15),
                                                            cBinding(0, DEQ, DEQ_PARAMETERS[DEQ_MODE], NO_BAND),
                                                            cBuilder.ulBrandColour(), 0),
                         INPUT_PROC);
    // The item values are the single bits 1, 2, 4 and 8, not list positions, so the entries may be
    // reordered but not renumbered.
    pcMode->vAddItem("Boost Above", 1);
    pcMode->vAddItem("Cut Above", 2);
    pcMode->vAddItem("Boost Below", 4);
    pcMode->vAddItem("Cut Below", 8);
    apcBand[DEQ_MODE] = pcMode;
}

// Makes lBand the band that the channel's value fields edit, and passes it on to the export page's
// rows. A channel out of range is ignored; the band itself is not checked here, so NO_BAND can be
// used to clear the selection.
void CWuxControlPanel::vSelectEQBand(int32_t lChannel, int32_t lBand)
{
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(CHANNELS))
        return;
    // Remembered so that vReloadGraphs can bind the fields to the same band again after it has
    // rebuilt the curves.
    m_alSelectedEQBand[static_cast<size_t>(lChannel)] = lBand;
    vBindEQControls(static_cast<uint32_t>(lChannel), lBand);
    vBindExportBandRows(lBand);
}

// Binds two groups by different rules: the band fields follow lBand, while the crossover controls
// follow the number of added bands. It therefore has to run again after a band is added or
// removed, even if the selection stays the same, or the crossover controls would address the wrong
// filters.
void CWuxControlPanel::vBindEQControls(uint32_t ulChannel, int32_t lBand)
{
    if (ulChannel >= CHANNELS)
        return;
    const CWuxEQControls& cEQ = m_acEQ[ulChannel];
    const auto lChannel = static_cast<int32_t>(ulChannel);
    // The null check is needed because an input's editor creates no low-pass controls and an
    // output's creates no separate high-pass bypass.
    auto fnBind = [&](CBaseControl* pcControl, int32_t lParameter, int32_t lIndex)
    {
        if (pcControl != nullptr)
            pcControl->vSetBinding(cBinding(lChannel, EQ, lParameter, lIndex));
    };
    fnBind(cEQ.pcBandGain, FILTER_GAIN, lBand);
    fnBind(cEQ.pcBandFrequency, FILTER_FREQUENCY, lBand);
    fnBind(cEQ.pcBandQ, FILTER_Q, lBand);
    fnBind(cEQ.pcBandBypass, FILTER_BYPASS, lBand);
    const bool bInput = ulChannel < INPUTS;
    // Bands are numbered from 0, so their count is also the position of the high-pass. With four
    // bands these are 0 to 3, the high-pass is 4 and an output's low-pass is 5.
    const auto lBands = static_cast<int32_t>(bInput ? m_pcDevice->ulGetInputEQBandCount(ulChannel)
                                                    : m_pcDevice->ulGetOutputEQBandCount(ulChannel - INPUTS));
    fnBind(cEQ.pcHPFType, FILTER_TYPE, lBands);
    fnBind(cEQ.pcHPFFrequency, FILTER_FREQUENCY, lBands);
    fnBind(cEQ.pcHPFBypass, FILTER_BYPASS, lBands);
    fnBind(cEQ.pcLPFType, FILTER_TYPE, lBands + 1);
    fnBind(cEQ.pcLPFFrequency, FILTER_FREQUENCY, lBands + 1);
    fnBind(cEQ.pcLPFBypass, FILTER_BYPASS, lBands + 1);
}

// Highlights a curve in the graph and records it apart from m_alSelectedEQBand. The value fields
// keep their bindings; moving them is the job of vSelectEQBand.
void CWuxControlPanel::vSetSelectedEQFilter(int32_t lChannel, int32_t lIndex)
{
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(CHANNELS))
        return;
    m_alHighlightedEQFilter[static_cast<size_t>(lChannel)] = lIndex;
    m_pcEQGraph[static_cast<size_t>(lChannel)]->vSetSelectedBand(lIndex);
}

// Works on the channel in m_ulSelectedChannel, so that must be set before a band is selected.
void CWuxControlPanel::vSelectDEQBand(int32_t lBand)
{
    m_lSelectedDEQBand = lBand;
    vBindDEQBandControls(lBand);
}

// Points the shared controls at one band of the selected channel, or at none with NO_BAND. The
// graph itself is bound to the channel without a band index.
void CWuxControlPanel::vBindDEQBandControls(int32_t lBand)
{
    const auto lChannel = static_cast<int32_t>(m_ulSelectedChannel);
    m_pcDEQGraph->vSetBinding(cBinding(lChannel, DEQ, 5));
    for (uint32_t ulKind = 0; ulKind < DEQ_KINDS; ++ulKind)
        m_apcDEQControls[ulKind]->vSetBinding(cBinding(lChannel, DEQ, DEQ_PARAMETERS[ulKind], lBand));
}

// Loads the selected channel's dynamic bands into the shared graph. The band selection is dropped
// first, in the graph, in the member and in the bindings, so the controls do not keep editing a
// band of the channel shown before.
void CWuxControlPanel::vReloadDEQGraph()
{
    m_pcDEQGraph->vSetSelectedBand(NO_BAND);
    m_lSelectedDEQBand = NO_BAND;
    vBindDEQBandControls(NO_BAND);
    m_pcDEQGraph->vClearCurves();
    // The bands are read from inputs only. With an output selected the graph stays empty after the
    // clear above.
    if (m_ulSelectedChannel < ulNumInputs())
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
            m_pcDEQGraph->vAddCurve(m_pcDevice->pcGetInputDEQBand(m_ulSelectedChannel, ulBand));
    m_pcDEQGraph->vInvalidateCurves();
}

void CWuxControlPanel::vRefreshDEQGraph()
{
    m_pcDEQGraph->vInvalidateCurves();
}

// Invalidates the curves already in the graphs without changing which filters they hold. When the
// set of bands has changed, vReloadGraphs is needed instead.
void CWuxControlPanel::vRefreshEQGraphs()
{
    for (CPEQControl* pcGraph : m_pcEQGraph)
        pcGraph->vInvalidateCurves();
}

// Brings graphs and bindings back in step with the device. Each channel is cleared before it is
// rebuilt, because vRebuildEQGraph only appends and would otherwise double the curves. The
// remembered band is then bound again, which also moves the crossover controls to the current band
// count.
void CWuxControlPanel::vReloadGraphs()
{
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
    {
        vClearEQGraph(ulChannel);
        vRebuildEQGraph(ulChannel);
        vBindEQControls(ulChannel, m_alSelectedEQBand[ulChannel]);
    }
    vReloadDEQGraph();
    vRefreshCompGraphs();
}

void CWuxControlPanel::vRefreshGraphs()
{
    vReloadGraphs();
    CPagedEditorPanel::vRefreshGraphs();
}

void CWuxControlPanel::vClearEQGraph(uint32_t ulChannel)
{
    if (ulChannel < CHANNELS)
        m_pcEQGraph[ulChannel]->vClearCurves();
}

void CWuxControlPanel::vRemovePEQCurves(uint32_t ulChannel)
{
    if (ulChannel < CHANNELS)
        m_pcEQGraph[ulChannel]->vRemoveEQCurves();
}

// The output accessor counts from the first output, hence the subtraction. The channel is not
// checked here; vRebuildEQGraph and vAddEQFilterCurve reject one out of range before they call
// this.
uint32_t CWuxControlPanel::ulBandCount(uint32_t ulChannel) const
{
    return ulChannel < INPUTS ? m_pcDevice->ulGetInputEQBandCount(ulChannel)
                              : m_pcDevice->ulGetOutputEQBandCount(ulChannel - INPUTS);
}

// Appends the curves in position order and expects an empty graph, so vClearEQGraph comes first.
// An output with three bands gets 3 + 2 = 5 curves, an input with three bands 3 + 1 = 4.
void CWuxControlPanel::vRebuildEQGraph(uint32_t ulChannel)
{
    if (ulChannel >= CHANNELS)
        return;
    // The added bands, then the high-pass and, on an output, the low-pass.
    const uint32_t ulCurves = ulBandCount(ulChannel) + (ulChannel < INPUTS ? 1 : 2);
    for (uint32_t ulPosition = 0; ulPosition < ulCurves; ++ulPosition)
        m_pcEQGraph[ulChannel]->vAddCurve(
            m_pcDevice->pcGetFilterAtPosition(ulChannel, static_cast<int32_t>(ulPosition), nullptr));
    m_pcEQGraph[ulChannel]->vInvalidateCurves();
}

// Adds a single curve without rebuilding the graph. The device must already hold the new filter,
// because both the filter and the band count are read from it; a position without a filter is
// ignored.
void CWuxControlPanel::vAddEQFilterCurve(uint32_t ulChannel, int32_t lPosition)
{
    if (ulChannel >= CHANNELS)
        return;
    const CFilterObj* pcFilter = m_pcDevice->pcGetFilterAtPosition(ulChannel, lPosition, nullptr);
    if (pcFilter == nullptr)
        return;
    // The crossover curves stay last.
    if (lPosition < static_cast<int32_t>(ulBandCount(ulChannel)))
        m_pcEQGraph[ulChannel]->vInsertCurve(pcFilter, ulChannel < INPUTS ? 1 : 2);
    else
        m_pcEQGraph[ulChannel]->vAddCurve(pcFilter);
}

// ulIndex goes to the graph unchanged, so it must be a curve's place in the graph's list. The
// bindings are left alone and need vBindEQControls afterwards.
void CWuxControlPanel::vRemoveEQFilterCurve(uint32_t ulChannel, uint32_t ulIndex)
{
    if (ulChannel < CHANNELS)
        m_pcEQGraph[ulChannel]->vRemoveCurve(ulIndex);
}

// Switches the neighbours stored by vLinkGraphs on or off in each graph. Nothing is invalidated
// here.
void CWuxControlPanel::vSetShowGlobalEQ(bool bShow)
{
    m_bShowGlobalEQ = bShow;
    for (CPEQControl* pcGraph : m_pcEQGraph)
        pcGraph->m_bShowOtherGraphs = bShow;
}

// Writes one rate into each channel's graph, then lays the panel out again and posts a redraw. The
// order lets the redraw find the controls in their final places.
void CWuxControlPanel::vSetSampleRate(uint32_t ulSampleRate)
{
    for (CPEQControl* pcGraph : m_pcEQGraph)
        pcGraph->m_ulSampleRate = ulSampleRate;
    for (uint32_t ulOutput = 0; ulOutput < OUTPUTS; ++ulOutput)
    {
        m_acEQ[INPUTS + ulOutput].pcHPFType->vShow48dBTypes(true);
        m_acEQ[INPUTS + ulOutput].pcLPFType->vShow48dBTypes(true);
    }
    vRelayout();
    // Without a core there is no message queue to post to; the new rate and layout still apply.
    if (m_pcCore != nullptr)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// The first graph can answer for the rest because vSetSampleRate writes the same rate to them all.
uint32_t CWuxControlPanel::ulGetSampleRate() const
{
    return m_pcEQGraph[0]->m_ulSampleRate;
}

// Refills one row's channel selector for a new source type. An unknown channel, source or type
// leaves the list as it is, but the panel redraw is still sent. LAST_TYPE itself is a valid type.
void CWuxControlPanel::vFillSourceChannelList(uint32_t ulChannel, uint32_t ulSource, int32_t lType)
{
    if (ulChannel < CHANNELS && ulSource < SOURCES && lType >= 0 && lType <= WuxSources::LAST_TYPE)
        WuxSources::vFillChannels(*m_acSources[ulChannel][ulSource].pcChannel, lType);
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Unnamed slots are left out, yet each item keeps its slot number as value. The names "A", "" and
// "C" give two items with the values 0 and 2, so the value must be used, not the list position.
void CWuxControlPanel::vFillModuleList(const std::array<std::string, OUTPUTS>& astrNames)
{
    m_pcModuleSelector->vClearItems();
    for (uint32_t ulSlot = 0; ulSlot < astrNames.size(); ++ulSlot)
        if (!astrNames[ulSlot].empty())
            m_pcModuleSelector->vAddItem(CXPString(astrNames[ulSlot]), static_cast<int32_t>(ulSlot));
}

// The value of each item comes from the pair, so leaving out an entry without a name does not
// shift the others.
void CWuxControlPanel::vFillModuleOutputList(const std::vector<std::pair<std::string, int32_t>>& vecOutputs)
{
    m_pcModuleOutputSelector->vClearItems();
    for (const auto& [strName, lOutput] : vecOutputs)
        if (!strName.empty())
            m_pcModuleOutputSelector->vAddItem(CXPString(strName), lOutput);
}
