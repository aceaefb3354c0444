// The panel's controls, made once in the order they are listed: that order is the drawing order and the order in
// which the panel looks for the control under the pointer.
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "devices/jux/CJuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

#include <string>

namespace
{
// In a binding this stands where the slot number would be. The object word is then 0 and the third
// word holds a CODE_ or COMMAND_ value of the device, where the strip table's other rows hold a
// slot, an OBJECT_ value and a parameter number.
constexpr int32_t DEVICE = CControlBinding::CHANNEL_DEVICE;
// Page mask bits, in the order of the panel's page table.
constexpr uint32_t P_INPUTS = 1u << 0;
constexpr uint32_t P_OUTPUTS = 1u << 1;
constexpr uint32_t P_EQ = 1u << 2;
constexpr uint32_t P_DEQ = 1u << 3;
constexpr uint32_t P_MATRIX = 1u << 4;
constexpr uint32_t P_NETWORK_IN = 1u << 5;
constexpr uint32_t P_PRESETS = 1u << 6;
constexpr uint32_t P_SYSTEM = 1u << 7;
constexpr uint32_t P_MONITOR = 1u << 8;
constexpr uint32_t P_MIXER = 1u << 9;
constexpr uint32_t P_NETWORK_OUT = 1u << 10;
// Bits 0 to 10, one for each of the eleven masks above (0x7FF = 2047). A twelfth page would need
// its bit added here too, or the tabs and the device name would be missing on it.
constexpr uint32_t EVERY_PAGE = 0x7FF;
// The pages that show the strips' select buttons and linked names; vDrawSelectorFrames draws its
// boxes for the same two pages, so a page added here needs its frames there.
constexpr uint32_t SELECTOR_PAGES = P_EQ | P_DEQ;
constexpr uint32_t LIMITER_PAGES = P_OUTPUTS | P_MIXER;
constexpr uint32_t COMPRESSOR_PAGES = P_INPUTS | P_MIXER;
// The distance from the highest level down to the lowest, used for the threshold fields as well as
// the graphs so that both cover the same span. With a top of 2000 they run from 2000 - 5200 =
// -3200 to 2000.
constexpr int32_t LEVEL_RANGE = 5200;
// The transfer curve of every compressor graph, strip and dynamic-EQ alike.
constexpr uint32_t COMP_CURVE_COLOUR = 0xFFCCCCCC;

// The strip of an input or an output slot; an output's limiter threshold stops at the slot's own top level. The
// fader's knob is blue on the inputs the model has.
CChannelStripTable cStripTable(bool bInput, bool bBlueKnob, int32_t lQovOn, int32_t lLimiterTop)
{
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    constexpr uint32_t STRIP_AND_MONITOR = STRIP_PAGE | P_MONITOR;
    CChannelStripTable cTable;
    // The rows of this table hold no slot number. The same table shape serves all slots, and
    // vCreateStrips hands the number to cMakeChannelStrip beside it.
    cTable.cLinkedNames = CFieldRow{.cBinding = {DEVICE, 0, CJuxDevice::CODE_LINKED_NAMES, 0, 0, EChannelIn::OBJECT},
                                    .lWidth = 250,
                                    .lHeight = 25,
                                    .ulStyle = 0x840004,
                                    .lFontPoints = 11,
                                    .ulPages = SELECTOR_PAGES};
    cTable.cSelect = CButtonRow{.cBinding = {DEVICE, 0, CJuxDevice::CODE_CHANNEL_SELECT, 0, 0, EChannelIn::OBJECT},
                                .lWidth = 30,
                                .lOnImage = lQovOn,
                                .ulPages = SELECTOR_PAGES};
    cTable.cGain = cChannelField({0, CJuxDevice::OBJECT_GAIN, 0}, -3000, 1500, STRIP_AND_MONITOR);
    cTable.lFaderKnobImage =
        bBlueKnob ? CJuxControlPanel::IMAGE_FADER_KNOB_BLUE : CJuxControlPanel::IMAGE_FADER_KNOB_RED;
    // The width is taken from whichever knob image was chosen just above, so this has to follow
    // that choice.
    cTable.lFaderWidthImage = cTable.lFaderKnobImage;
    cTable.ulFaderPages = STRIP_AND_MONITOR;
    cTable.cLevelMeter = CMeterRow{
        .cBinding = {0, CJuxDevice::OBJECT_LEVEL_METER, 0, 0, 0, CHANNEL}, .lWidth = 12, .ulPages = STRIP_PAGE};
    cTable.bSecondMeters = true;
    // A second control on the same meter object as cLevelMeter, so both show one value. It is
    // separate because the monitor page wants another width and style, and bIsRedrawShortcut looks
    // for it by its own pointer.
    cTable.cSecondLevelMeter = CMeterRow{.cBinding = {0, CJuxDevice::OBJECT_LEVEL_METER, 0, 0, 0, CHANNEL},
                                         .lWidth = 15,
                                         .ulStyle = 0x2,
                                         .ulPages = P_MONITOR};
    // Inputs get no such meter. The two rows below are filled in for them all the same, so it is
    // this flag that tells an input's table from an output's; code that walks the strips must be
    // ready for a null pointer there.
    cTable.bGRMeter = !bInput;
    cTable.cGRMeter = CMeterRow{.cBinding = {0, CJuxDevice::OBJECT_OUTPUT_METER, 0, 0, 0, CHANNEL},
                                .lWidth = 12,
                                .lHeight = 30,
                                .lRange = 1000,
                                .ulPages = LIMITER_PAGES};
    cTable.cSecondGRMeter = CMeterRow{.cBinding = {0, CJuxDevice::OBJECT_OUTPUT_METER, 0, 0, 0, CHANNEL},
                                      .lWidth = 15,
                                      .ulStyle = 0x1,
                                      .lRange = 1000,
                                      .ulPages = P_MONITOR};
    cTable.cName = cValueField({DEVICE, 0, CJuxDevice::CODE_CHANNEL_NAME, 0, 0, EChannelIn::OBJECT}, 0, 1300000,
                               STRIP_AND_MONITOR, 60);
    cTable.cName.lFontPoints = 8;
    // Mute and polarity are parameters 1 and 2 of the gain object whose parameter 0 is the fader's
    // value, so the three controls of a strip address one object.
    cTable.cMute = cImageButton({0, CJuxDevice::OBJECT_GAIN, 1, 0, 0, CHANNEL}, CJuxControlPanel::IMAGE_MUTE_OFF,
                                CJuxControlPanel::IMAGE_MUTE_ON, 0xFF800000, STRIP_AND_MONITOR);
    cTable.cDelay = cChannelField({0, CJuxDevice::OBJECT_DELAY, 0}, 0, 1300000, STRIP_AND_MONITOR, 60);
    cTable.cPolarity = cImageButton({0, CJuxDevice::OBJECT_GAIN, 2, 0, 0, CHANNEL}, CJuxControlPanel::IMAGE_PHASE_OFF,
                                    CJuxControlPanel::IMAGE_PHASE_ON, 0xFFD0D000, STRIP_AND_MONITOR);
    // For an input the flag is false and the caller passes 0 as lLimiterTop, so the limiter rows
    // below carry no meaning there.
    cTable.bLimiter = !bInput;
    constexpr int32_t LIMITER = CJuxDevice::OBJECT_LIMITER;
    cTable.cLimiterAuto = cImageButton({0, LIMITER, 5, 0, 0, CHANNEL}, CJuxControlPanel::IMAGE_AUTO_OFF,
                                       CJuxControlPanel::IMAGE_AUTO_ON, 0, LIMITER_PAGES);
    // The order is that of the limiter captions in vDrawStripsPage: threshold, attack, release,
    // clip threshold, clip release. Those captions are placed by fixed steps and not by looking at
    // the fields, so a change of order here has to be made there too. The threshold alone is also
    // on the monitor page, where the drawing writes just that one caption.
    cTable.acLimiterFields = {cChannelField({0, LIMITER, 0}, -3000, lLimiterTop, LIMITER_PAGES | P_MONITOR),
                              cChannelField({0, LIMITER, 1}, 100, 100000, LIMITER_PAGES),
                              cChannelField({0, LIMITER, 2}, 2, 32, LIMITER_PAGES),
                              cChannelField({0, LIMITER, 3}, 200, 1200, LIMITER_PAGES),
                              cChannelField({0, LIMITER, 4}, 2, 32, LIMITER_PAGES)};
    // The thumb's command is the one for the EQ page, with the slot carried in the sub-index word.
    // vCreateEQPage later passes this same thumb to the slot's EQ channel, which is why the strips
    // have to be made before the EQ page.
    cTable.cThumbBinding = CBindingRow{DEVICE, 0, CJuxDevice::CODE_PAGE_EQ, 1, 0, EChannelIn::SUB_INDEX};
    cTable.ulThumbPages = STRIP_AND_MONITOR;
    return cTable;
}
} // namespace

// True for three of the brands. The answer picks between two sets of style words for the filter
// type buttons, on the EQ page and on the dynamic EQ page alike.
bool CJuxControlPanel::bBlueIcons() const
{
    const CJuxDevice& cDevice = *m_pcDevice;
    return cDevice.bIsKobDevice() || cDevice.bIsOskerDevice() || cDevice.bIsNuvDevice();
}

// The brands are tested in turn and the first match wins; a device that matches none gets
// 0xFF006D85. vCreateDEQPage compares against that very value to recognise an unbranded colour, so
// changing the default here means changing it there.
uint32_t CJuxControlPanel::ulEQGraphColour() const
{
    const CJuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF60123A;
    if (cDevice.bIsBrellinDevice())
        return 0xFF600060;
    if (cDevice.bIsNuvDevice())
        return 0xFF4B514B;
    return 0xFF006D85;
}

// The tests run in the same order as in ulEQGraphColour, so graph and scale come from the same
// brand: a Qov device gets 0xFF60123A with the lighter 0xFF811B50, and a device matching none gets
// 0xFF006D85 with 0xFF009CBE.
uint32_t CJuxControlPanel::ulEQScaleColour() const
{
    const CJuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF8C008C;
    if (cDevice.bIsNuvDevice())
        return 0xFF8BA18B;
    return 0xFF009CBE;
}

uint32_t CJuxControlPanel::ulCompGraphColour() const
{
    // The Nuv compressor graphs are lighter than its EQ graphs.
    return m_pcDevice->bIsNuvDevice() ? 0xFF6B816B : ulEQGraphColour();
}

// Brands come before the single device type, so type 216 gets its own logo only when no brand test
// above has matched. Whatever is left over falls through to the Kob logo, which means a new brand
// shows that logo until it is given a test here.
CJuxControlPanel::ESharedImage CJuxControlPanel::eLogo() const
{
    const CJuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return IMAGE_QOV_LOGO;
    if (cDevice.bIsBrellinDevice())
        return IMAGE_BRELLIN_LOGO;
    if (cDevice.bIsOskerDevice())
        return IMAGE_OSKER_LOGO;
    if (cDevice.bIsNuvDevice())
        return IMAGE_NUV_LOGO;
    if (cDevice.m_ulDeviceType == 216)
        return IMAGE_MAPPEL_LOGO;
    return IMAGE_KOB_LOGO;
}

// Makes what sits above the pages, then the few buttons that belong to single pages, and last the
// library view. The view is made here but put on its page by vCreateEQPage, so this has to run
// before that method.
void CJuxControlPanel::vCreateHeaderControls(CEditorBuilder& cBuilder)
{
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    // A tab's command code is the page number itself. It travels in the same word as the CODE_
    // values of the other buttons, so page numbers and codes must not overlap.
    auto fnTab = [&](int32_t lCode, const char* pchCaption, int32_t lWidth)
    { return cBuilder.pcButton(cCommand(lCode, lWidth, 20, pchCaption, 9, lQovOn, EVERY_PAGE)); };
    auto fnStatus = [&](int32_t lCode, int32_t lWidth, uint32_t ulPages)
    {
        return cBuilder.pcField(
            CFieldRow{.cBinding = {DEVICE, 0, lCode}, .lWidth = lWidth, .ulStyle = STATUS_LINE, .ulPages = ulPages});
    };
    m_pcIdentifyButton = cBuilder.pcButton(cCommand(CJuxDevice::CODE_FLASH_ID, 60, 20, "ID", 9, NO_IMAGE, EVERY_PAGE));
    m_pcMixerTab = fnTab(static_cast<int32_t>(PAGE_MIXER), "Mixer", 60);
    m_pcEQTab = fnTab(static_cast<int32_t>(PAGE_EQ), "EQ", 54);
    m_pcDEQTab = fnTab(static_cast<int32_t>(PAGE_DEQ), "DEQ", 54);
    m_pcMatrixTab = fnTab(static_cast<int32_t>(PAGE_MATRIX), "Matrix", 54);
    m_pcNetworkInTab = fnTab(static_cast<int32_t>(PAGE_NETWORK_IN), "Network In", 72);
    m_pcNetworkOutTab = fnTab(static_cast<int32_t>(PAGE_NETWORK_OUT), "Network Out", 72);
    m_pcPresetsTab = fnTab(static_cast<int32_t>(PAGE_PRESETS), "Presets", 60);
    m_pcSystemTab = fnTab(static_cast<int32_t>(PAGE_SYSTEM), "System", 60);
    m_pcMonitorTab = fnTab(static_cast<int32_t>(PAGE_MONITOR), "Monitor", 60);
    m_pcRoutingModeText = fnStatus(CJuxDevice::CODE_EMPTY_TEXT, 300, EVERY_PAGE);
    // The outputs page has no room for the preset's name.
    m_pcPresetNameText = fnStatus(CJuxDevice::CODE_CURRENT_PRESET_NAME, 100, EVERY_PAGE & ~P_OUTPUTS);
    // These two tabs come after the status lines and not with the other tabs. Moving them up would
    // change both the order of drawing and the order of the search under the pointer.
    m_pcInputsTab = fnTab(static_cast<int32_t>(PAGE_INPUTS), "Inputs", 60);
    m_pcOutputsTab = fnTab(static_cast<int32_t>(PAGE_OUTPUTS), "Outputs", 60);

    m_pcRoutingWizardButton = cBuilder.pcButton(cCommand(CJuxDevice::CODE_ROUTING_WIZARD, 100, 15, "Routing Wizard", 8,
                                                         NO_IMAGE, P_MIXER | P_INPUTS | P_OUTPUTS));
    m_pcShowGlobalEQButton =
        cBuilder.pcButton(cCommand(CJuxDevice::CODE_SHOW_GLOBAL_EQ, 100, 15, "Show Global EQ", 8, lQovOn, P_EQ));
    m_pcModuleLibraryButton = cBuilder.pcButton(
        cCommand(CJuxDevice::CODE_MODULE_LIBRARY, 100, 15, "Module Library", 8, NO_IMAGE, P_OUTPUTS, 0x2));
    // The outputs page takes the view once the output EQ is made.
    vCreateLibraryView(CJuxDevice::CODE_LIBRARY_ENTRY);
}

// Makes a strip for every slot, inputs first, whatever the model has, so that other code can index
// m_acStrips by slot without asking whether the strip exists. What the model lacks among the
// inputs is held back through the page mask and not by leaving controls out.
void CJuxControlPanel::vCreateStrips(CEditorBuilder& cBuilder)
{
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    for (uint32_t ulSlot = 0; ulSlot < SLOTS; ++ulSlot)
    {
        const bool bOutput = ulSlot >= INPUT_SLOTS;
        // Stays 0 for an input slot the model lacks, so such a strip is given no pages of its own.
        // An input the model has gets the inputs and mixer pages, an output slot the outputs and
        // mixer pages.
        uint32_t ulStripPages = 0;
        if (bIsInput(ulSlot))
            ulStripPages = P_INPUTS | P_MIXER;
        else if (bOutput)
            ulStripPages = P_OUTPUTS | P_MIXER;
        // A slot's kind is the slot's, not the model's: the inputs a model lacks still hold input controls.
        const CChannelStripTable cTable =
            cStripTable(!bOutput, bIsInput(ulSlot), lQovOn, bOutput ? m_pcDevice->lGetMaxLevel(ulSlot) : 0);
        CChannelStrip& cStrip = m_acStrips[ulSlot];
        // The compressor controls are made from inside cMakeChannelStrip through the callback,
        // which puts them at that point of the strip's drawing order. The callback holds
        // references to this loop's variables, so it is good only for the length of the call. The
        // select button's text is set afterwards because the button does not exist before.
        cStrip = cMakeChannelStrip(cBuilder, cTable, ulSlot, ulStripPages, [&] { vCreateDynamics(cBuilder, ulSlot); });
        // Inputs and outputs are both numbered from 1.
        cStrip.pcSelect->m_strText = std::to_string(bOutput ? ulSlot - INPUT_SLOTS + 1 : ulSlot + 1);
    }
}

// Called back once per strip by cMakeChannelStrip. Output slots leave at once: their dynamics are
// the limiter, whose rows are already in the strip table, and the arrays filled here have entries
// for inputs.
void CJuxControlPanel::vCreateDynamics(CEditorBuilder& cBuilder, uint32_t ulSlot)
{
    if (ulSlot >= INPUT_SLOTS)
        return;
    const auto lSlot = static_cast<int32_t>(ulSlot);
    const int32_t lTop = CJuxDevice::lGetMaxInputLevel();
    // The curve stands out of the strip colour it would vanish into.
    m_pcInputCompGraph[ulSlot] =
        pcAdd(std::make_unique<CCompGraphControl>(
                  this, CEditorBuilder::cSize(52, 52), cBinding(lSlot, CJuxDevice::OBJECT_COMPRESSOR, 0),
                  CCompGraphControl::STYLE_PLAIN, lTop, lTop - LEVEL_RANGE, CXPColour::cFromARGB(COMP_CURVE_COLOUR),
                  CXPColour::cFromARGB(ulCompGraphColour())),
              COMPRESSOR_PAGES);
    // The graph is listed with the meters because it shows a live level. bIsRedrawShortcut knows
    // the same graphs, so a repaint of just one of them skips the panel's background.
    vAddMeterControl(m_pcInputCompGraph[ulSlot]);
    constexpr int32_t COMPRESSOR = CJuxDevice::OBJECT_COMPRESSOR;
    // The array is in display order, which is not the order of the parameters: the ratio is
    // parameter 1 but stands fourth, after parameters 2 and 3. vDrawStripsPage pairs its captions
    // (Threshold, Attack, Release, Ratio, Knee) with these fields by index and takes the last
    // one's bottom edge as the end of its grey box.
    const std::array<CFieldRow, COMPRESSOR_FIELDS> acFields = {
        cChannelField({0, COMPRESSOR, 0}, lTop - LEVEL_RANGE, lTop, COMPRESSOR_PAGES),
        cChannelField({0, COMPRESSOR, 2}, 100, 100000, COMPRESSOR_PAGES),
        cChannelField({0, COMPRESSOR, 3}, 200, 720000, COMPRESSOR_PAGES),
        cChannelField({0, COMPRESSOR, 1}, 1, 16, COMPRESSOR_PAGES),
        cChannelField({0, COMPRESSOR, 4}, 0, 1200, COMPRESSOR_PAGES, 52, 0x14a3101)};
    for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS; ++ulField)
        m_pcInputCompFields[ulSlot][ulField] = cBuilder.pcField(acFields[ulField], lSlot);
}

// Fills one table for inputs, copies and adjusts it for outputs, then makes an EQ channel per slot
// from the fitting table. The strips must exist, as each channel takes its strip's thumb, and so
// must the library view.
void CJuxControlPanel::vCreateEQPage(CEditorBuilder& cBuilder)
{
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    constexpr int32_t FILTER = CJuxDevice::OBJECT_FILTER;
    const bool bBlue = bBlueIcons();
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    // Holds what the band and filter fields have in common: the filter object, the EQ page and a
    // width of 70. Parameter 1 is the gain, 2 the frequency and 3 the Q; the high-pass and
    // low-pass frequencies use parameter 2 as well, on their own filters.
    auto fnBandField = [](int32_t lParameter, int32_t lLow, int32_t lHigh, uint32_t ulStyle) {
        return cChannelField({0, FILTER, lParameter}, lLow, lHigh, P_EQ, 70, ulStyle);
    };

    CEQChannelTable cInput;
    cInput.ulBands = INPUT_BANDS;
    cInput.cGraph = CBindingRow{0, FILTER, 99};
    // The colours go by position: the graph's ground, then 0xFFD0D0D0, then the scale. The output
    // table appends a fourth, so a colour inserted here would shift it.
    cInput.vecGraphColours = {ulEQGraphColour(), 0xFFD0D0D0, ulEQScaleColour()};
    cInput.cBypassAll =
        cImageButton({0, CJuxDevice::OBJECT_CHANNEL_COMMAND, CJuxDevice::COMMAND_BYPASS_ALL_EQ, 0, 0, CHANNEL},
                     IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P_EQ, 15);
    cInput.cForceFlat = CButtonRow{.cBinding = {DEVICE, 0, CJuxDevice::COMMAND_RESET_PEQ, 0, 0, EChannelIn::INDEX},
                                   .lWidth = 50,
                                   .lHeight = 30,
                                   .pchCaption = "Force Flat",
                                   .lFontPoints = 7,
                                   .lOnImage = lQovOn,
                                   .bBrandColour = false,
                                   .ulPages = P_EQ};
    // The style word depends on the icon set alone. The high-pass and low-pass styles further down
    // make the same choice and have to stay in step, or one page would mix two looks.
    cInput.ulTypeStyle = bBlue ? 0x2000 : 0x1000;
    cInput.cBandGain = fnBandField(1, -3000, 1500, VALUE_FIELD);
    cInput.cBandFreq = fnBandField(2, 2000, 2000000, VALUE_FIELD);
    cInput.cBandQ = fnBandField(3, 40, 12800, VALUE_FIELD);
    cInput.cBandBypass = cImageButton({0, FILTER, 5, 0, 0, CHANNEL}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P_EQ, 15);
    cInput.ulHighPass = CJuxDevice::INPUT_HIGH_PASS;
    cInput.bLowPass = false;
    cInput.ulHPFStyle = bBlue ? 0xa000 : 0x3000;
    // The high-pass may go down to 1000, half the lowest frequency of the bands, which stop at
    // 2000.
    cInput.cHPFFreq = fnBandField(2, 1000, 2000000, VALUE_FIELD);
    cInput.ulPages = P_EQ;

    // The copy is taken when the input table is complete. Whatever is not set again below, such as
    // the Q field, the type style and the two buttons for the whole EQ, is shared; a value set on
    // cInput after this line would not reach the outputs.
    CEQChannelTable cOutput = cInput;
    cOutput.ulBands = OUTPUT_BANDS;
    cOutput.vecGraphColours.push_back(ulGetBackgroundColour());
    cOutput.bOffsetGain = true;
    // The field lives on two pages. The EQ page writes its caption to the left of it and the
    // outputs page above it, each in its own drawing method.
    cOutput.cOffsetGain = cChannelField({0, CJuxDevice::OBJECT_OUTPUT_GAIN2, 0}, -3000, 1500, P_EQ | P_OUTPUTS);
    // Outputs have a low-pass column that inputs lack, so their columns are narrower. Their gain
    // and frequency fields take other style words, the bypass buttons take the narrow images, and
    // the page shortens the caption to "Freq".
    cOutput.cBandGain = fnBandField(1, -3000, 1500, 0x4a0101);
    cOutput.cBandFreq = fnBandField(2, 2000, 2000000, 0x24a0101);
    cOutput.cBandBypass =
        cImageButton({0, FILTER, 5, 0, 0, CHANNEL}, IMAGE_BYPASS_NARROW_OFF, IMAGE_BYPASS_NARROW_ON, 0, P_EQ, 15);
    cOutput.ulHighPass = CJuxDevice::OUTPUT_HIGH_PASS;
    cOutput.ulLowPass = CJuxDevice::OUTPUT_LOW_PASS;
    cOutput.bLowPass = true;
    cOutput.ulLPFStyle = bBlue ? 0xc000 : 0x5000;
    cOutput.cHPFFreq = fnBandField(2, 1000, 2000000, 0x24a0101);
    cOutput.cLPFFreq = fnBandField(2, 2000, 2000000, 0x24a0101);

    // The filter lookup captures the slot by value and asks the device when it is called, so it
    // stays usable after fnMake has returned and no filter pointer is kept here.
    auto fnMake = [&](uint32_t ulSlot, const CEQChannelTable& cTable)
    {
        m_acEQ[ulSlot] =
            cMakeEQChannel(cBuilder, cTable, ulSlot, 0, m_acStrips[ulSlot].pcThumb,
                           [this, ulSlot](uint32_t ulFilter) { return m_pcDevice->pcGetFilterObj(ulSlot, ulFilter); });
    };
    // All input slots get an EQ, also those the model lacks, while the outputs stop at the model's
    // count. The EQ entries of the remaining outputs stay unmade, so code reading them has to
    // check pcGraph or keep to ulNumOutputs().
    for (uint32_t ulSlot = 0; ulSlot < INPUT_SLOTS; ++ulSlot)
        fnMake(ulSlot, cInput);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
        fnMake(INPUT_SLOTS + ulOutput, cOutput);
    vAddToPages(m_pcLibraryView, P_OUTPUTS);
    // Inputs and outputs are linked as two separate groups. The spans stop at the model's own
    // counts, which keeps unmade outputs and absent inputs out of them.
    vLinkOtherGraphs(std::span<CEQChannel>(m_acEQ.data(), ulNumInputs()));
    vLinkOtherGraphs(std::span<CEQChannel>(m_acEQ.data() + INPUT_SLOTS, ulNumOutputs()));
}

// Unlike the EQ page this makes a single set of controls, with channel 0 in its bindings, and not
// a set for each slot. Controls are stored by kind and band, and vDrawDEQPage finds them by the
// same two indexes to place its captions.
void CJuxControlPanel::vCreateDEQPage(CEditorBuilder& cBuilder)
{
    constexpr int32_t DEQ = CJuxDevice::OBJECT_DEQ;
    m_pcDEQGraph =
        pcAdd(std::make_unique<CDEQControl>(this, CEditorBuilder::cSize(15, 15), cBinding(0, DEQ, 5), 0), P_DEQ);
    // A Dru device gets its own darker ground only while the brand colour is the default. With
    // ulEQGraphColour() at 0xFF006D85 the result is 0xFF063062; with a brand colour such as
    // 0xFF60123A that colour is kept.
    m_pcDEQGraph->m_cBackgroundColour = CXPColour::cFromARGB(
        m_pcDevice->bIsDruDevice() && ulEQGraphColour() == 0xFF006D85 ? 0xFF063062 : ulEQGraphColour());
    m_pcDEQGraph->m_cCurveColour = CXPColour::cFromARGB(0xFFD0D0D0);
    m_pcDEQGraph->m_cSelectedFillColour = CXPColour::cFromARGB(ulGetBackgroundColour());
    // The threshold field and the band's graph both take their limits from this value, lTop -
    // LEVEL_RANGE to lTop, so any threshold that can be entered lies on the graph.
    const int32_t lTop = CJuxDevice::lGetMaxOutputLevel();
    const auto cFill = CXPColour::cFromARGB(ulCompGraphColour());
    const auto cCurve = CXPColour::cFromARGB(COMP_CURVE_COLOUR);
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        const auto lBand = static_cast<int32_t>(ulBand);
        // Covers the plain value fields of a band. The band goes into the binding's index word and
        // the kind picks the row of the control array, so the parameter numbers need not follow
        // the order of the kinds.
        auto fnField = [&](EDEQKind eKind, int32_t lParameter, int32_t lLow, int32_t lHigh)
        {
            m_pcDEQBandControls[eKind][ulBand] =
                cBuilder.pcField(cValueField({0, DEQ, lParameter, lBand}, lLow, lHigh, P_DEQ, 70));
        };
        m_pcDEQBandControls[DEQ_TYPE][ulBand] =
            pcAdd(std::make_unique<CEQTypeButtonControl>(this, CEditorBuilder::cSize(30, 30),
                                                         cBinding(0, DEQ, 4, lBand), nullptr, nullptr,
                                                         ulGetBrandColour(), bBlueIcons() ? 0x6000 : 0x5000),
                  P_DEQ);
        fnField(DEQ_GAIN, 1, 600, 1800);
        fnField(DEQ_FREQUENCY, 2, 2000, 2000000);
        fnField(DEQ_Q, 3, 40, 12800);
        m_pcDEQBandControls[DEQ_BYPASS][ulBand] =
            cBuilder.pcButton(cImageButton({0, DEQ, 11, lBand}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P_DEQ, 15));
        fnField(DEQ_THRESHOLD, 5, lTop - LEVEL_RANGE, lTop);
        fnField(DEQ_ATTACK, 7, 100, 400000);
        fnField(DEQ_RELEASE, 8, 200, 3000000);
        fnField(DEQ_RATIO, 6, 2, 16);
        m_pcDEQBandControls[DEQ_GRAPH][ulBand] =
            pcAdd(std::make_unique<CCompGraphControl>(this, CEditorBuilder::cSize(90, 90), cBinding(0, DEQ, 0, lBand),
                                                      CCompGraphControl::STYLE_PLAIN, lTop, lTop - LEVEL_RANGE, cCurve,
                                                      cFill),
                  P_DEQ);
        auto* pcMode = pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(114, 15),
                                                                cBinding(0, DEQ, 10, lBand), ulGetBrandColour(), 0),
                             P_DEQ);
        // The values are single bits, 1, 2, 4 and 8, and not positions in the list. Changing the
        // order of the items is harmless, but renumbering them would change what the device is
        // told.
        for (const auto& [pchItem, lValue] : {std::pair{"Boost Above", 1}, std::pair{"Cut Above", 2},
                                              std::pair{"Boost Below", 4}, std::pair{"Cut Below", 8}})
            pcMode->vAddItem(pchItem, lValue);
        m_pcDEQBandControls[DEQ_MODE][ulBand] = pcMode;
    }
    vAddMeterControl(m_pcDEQGraph);
}

// Makes three pages: the local matrix, the network inputs and the network outputs. The first two
// share one helper, since their crosspoints differ only in object, page and the arrays that
// receive the controls.
void CJuxControlPanel::vCreateRouting(CEditorBuilder& cBuilder)
{
    const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    // The crosspoints carry the device id in the index word, as the knob's parameter match ignores it.
    auto fnCrosspoint = [&](int32_t lObject, uint32_t ulSource, uint32_t ulOutput, uint32_t ulPages,
                            CKnobControl*& pcKnob, CTextControl*& pcField)
    {
        // The channel word is the output's slot and the sub-index word the source. Source 2 into
        // the first output gives channel INPUT_SLOTS and sub-index 2. Knob and field are built
        // from this one row, so they address the same crosspoint and have the same range of -4500
        // to 0.
        const CBindingRow cRow{static_cast<int32_t>(INPUT_SLOTS + ulOutput), lObject, 0, lDevice,
                               static_cast<int32_t>(ulSource)};
        pcKnob = pcAdd(std::make_unique<CKnobControl>(this, CEditorBuilder::cSize(34, 34), nullptr,
                                                      cBuilder.cBinding(cRow), 0, -4500, 0),
                       ulPages);
        pcKnob->m_lRingWidth = 6;
        pcKnob->m_cArcColour = CXPColour::cFromARGB(0xFF009CBE);
        pcField = cBuilder.pcField(cValueField(cRow, -4500, 0, ulPages));
    };
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
            fnCrosspoint(CJuxDevice::OBJECT_LOCAL_MATRIX, ulInput, ulOutput, P_MATRIX,
                         m_pcMatrixKnob[ulInput][ulOutput], m_pcMatrixField[ulInput][ulOutput]);
    // The network matrix is made in full, whatever the model's output count, while the local
    // matrix above keeps to what the model has. vDrawMatrixPage reads only as many columns as
    // there are outputs.
    for (uint32_t ulInput = 0; ulInput < NETWORK_INPUTS; ++ulInput)
        for (uint32_t ulOutput = 0; ulOutput < OUTPUTS; ++ulOutput)
            fnCrosspoint(CJuxDevice::OBJECT_NETWORK_MATRIX, ulInput, ulOutput, P_NETWORK_IN,
                         m_pcNetworkMatrixKnob[ulInput][ulOutput], m_pcNetworkMatrixField[ulInput][ulOutput]);
    // Counts down without wrapping: the test compares before the decrement, so the body sees
    // NETWORK_OUTPUTS - 1 down to 0. The first row is therefore made last and drawn after the rows
    // below it.
    for (uint32_t ulOutput = NETWORK_OUTPUTS; ulOutput-- > 0;)
    {
        const auto lOutput = static_cast<int32_t>(ulOutput);
        // Here the mode's value is in the index word and the output in the sub-index word. The
        // source list further down has no mode and carries the output in the index word, so the
        // two bindings are not interchangeable.
        for (size_t ulMode = 0; ulMode < NETWORK_OUT_MODES.size(); ++ulMode)
            m_pcNetworkOutModeCheckBox[ulOutput][ulMode] =
                pcAdd(std::make_unique<CCheckBoxControl>(
                          this, "",
                          cBinding(DEVICE, 0, CJuxDevice::CODE_NETWORK_OUT_SOURCE, NETWORK_OUT_MODES[ulMode], lOutput),
                          CEditorBuilder::cSize(10, 10), 0x440000),
                      P_NETWORK_OUT);
        auto* pcSource =
            pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(60, 15),
                                                     cBinding(DEVICE, 0, CJuxDevice::CODE_NETWORK_OUT_CHANNEL, lOutput),
                                                     ulGetBrandColour(), 0),
                  P_NETWORK_OUT);
        // The stored value counts from 0 and the text from 1, so value 0 reads "1".
        for (int32_t lSource = 0; lSource < static_cast<int32_t>(OUTPUTS); ++lSource)
            pcSource->vAddItem(std::to_string(lSource + 1), lSource);
        m_pcNetworkOutSourceCombo[ulOutput] = pcSource;
    }
}

// Makes the logo and device name that stand on every page, then the system page, and last the
// presets page. vDrawHeader reads the rectangles of the first two for the name box, the notice and
// the model title.
void CJuxControlPanel::vCreateSystemPage(CEditorBuilder& cBuilder)
{
    // The box comes from the Qov logo at a quarter of its size, whichever logo is shown, so all
    // brands get the same space: an image of 400 by 100 would give 100 by 25.
    const CXPRect cQovLogo = cBuilder.cImageSize(IMAGE_QOV_LOGO);
    m_pcLogoImage = pcAdd(std::make_unique<CImageControl>(this, CXPRect{0, 0, cQovLogo.right / 4, cQovLogo.bottom / 4},
                                                          cBinding(0, 0, 0), pcGetSharedImage(eLogo()), 0),
                          EVERY_PAGE);
    m_pcDeviceNameField = cBuilder.pcField(CFieldRow{.cBinding = {DEVICE, 0, CJuxDevice::CODE_DEVICE_NAME},
                                                     .lWidth = 500,
                                                     .lHeight = 25,
                                                     .ulStyle = 0x440000,
                                                     .lFontPoints = 14,
                                                     .ulPages = EVERY_PAGE});
    // A digit count no formatter knows: the name's editor takes any text.
    m_pcDeviceNameField->m_lPinDigits = 49;
    // Used twice, for the firmware and lock controls and later for the network block. The contacts
    // and the failover box are made between the two, which fixes their place in the drawing order.
    const CSystemPageTable cSystem{.lUpgradeFirmware = CJuxDevice::CODE_FIRMWARE,
                                   .lLock = CJuxDevice::CODE_LOCK,
                                   .lAdvanced = CJuxDevice::CODE_NETWORK_EDIT,
                                   .lDHCP = CJuxDevice::CODE_IP_AUTOMATIC,
                                   .lIPAddress = CJuxDevice::CODE_IP_ADDRESS,
                                   .lSubnet = CJuxDevice::CODE_IP_PREFIX,
                                   .lApply = CJuxDevice::CODE_APPLY_NETWORK,
                                   .ulPages = P_SYSTEM};
    vMakeFirmwareAndLock(cBuilder, cSystem, m_cSystem);
    // Counts down like the network output rows, so the first contact's lists are made last and
    // drawn after those of the contacts below.
    for (uint32_t ulContact = CONTACTS; ulContact-- > 0;)
    {
        const auto lContact = static_cast<int32_t>(ulContact);
        auto fnCombo = [&](int32_t lCode, int32_t lWidth)
        {
            return pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(lWidth, 15),
                                                            cBinding(DEVICE, 0, lCode, lContact), ulGetBrandColour(),
                                                            0),
                         P_SYSTEM);
        };
        CComboBoxControl* pcMode = fnCombo(CJuxDevice::CODE_CONTACT_FUNCTION, 200);
        pcMode->vAddItem("Disabled", 0);
        // Only the first contact can mute on the fire alarm.
        if (ulContact == 0)
        {
            pcMode->vAddItem("Fire Alarm Mute Contact Closed", 1);
            pcMode->vAddItem("Fire Alarm Mute Contact Open", 2);
        }
        // The value stays 3 for contacts whose list lacks 1 and 2: they offer 0 and 3, and a
        // stored mode means the same for any contact.
        pcMode->vAddItem("Preset Recall Contact Closed", 3);
        m_pcContactModeCombo[ulContact] = pcMode;
        CComboBoxControl* pcPreset = fnCombo(CJuxDevice::CODE_CONTACT_PRESET, 50);
        // Presets are stored as 0 to 9 and shown as 1 to 10.
        for (int32_t lPreset = 0; lPreset < 10; ++lPreset)
            pcPreset->vAddItem(std::to_string(lPreset + 1), lPreset);
        m_pcContactPresetCombo[ulContact] = pcPreset;
    }
    m_pcDanteFailoverCheckBox =
        pcAdd(std::make_unique<CCheckBoxControl>(this, "Dante Input Failover to Analogue",
                                                 cBinding(DEVICE, 0, CJuxDevice::CODE_DANTE_FAILOVER),
                                                 CEditorBuilder::cSize(10, 10), 0x440000),
              P_SYSTEM);
    vMakeNetworkBlock(cBuilder, cSystem, m_cSystem);
    m_cPresets = cMakePresetsPage(cBuilder, CPresetsPageTable{.lStore = CJuxDevice::CODE_STORE_PRESET,
                                                              .lRecall = CJuxDevice::CODE_RECALL_PRESET,
                                                              .lDelete = CJuxDevice::CODE_DELETE_PRESET,
                                                              .lRename = CJuxDevice::CODE_RENAME_PRESET,
                                                              .lList = CJuxDevice::CODE_PRESET_LIST,
                                                              .ulPresets = CJuxDevice::NUM_PRESETS,
                                                              .lSavePresetFile = CJuxDevice::CODE_SAVE_PRESET_FILE,
                                                              .lOpenPresetFile = CJuxDevice::CODE_OPEN_PRESET_FILE,
                                                              .lReset = CJuxDevice::CODE_RESET_SETTINGS,
                                                              .lOpenLibrary = CJuxDevice::CODE_OPEN_LIBRARY_FILE,
                                                              .lSaveLibrary = CJuxDevice::CODE_SAVE_LIBRARY_FILE,
                                                              .lFileOpenImage = IMAGE_FILE_OPEN,
                                                              .lFileSaveImage = IMAGE_FILE_SAVE,
                                                              .ulPages = P_PRESETS});
}
