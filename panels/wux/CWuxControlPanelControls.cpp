// The panel's controls, made once in the order they are listed: that order is the drawing order and the order in
// which the panel looks for the control under the pointer.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CTextControl.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/wux/CWuxControlPanelPages.h"
#include "panels/wux/WuxEditorConstants.h"

namespace
{
// These numbers travel in the same slot as others: fnTab passes page and view constants through
// the code argument of cCommand, and vCreatePresetsPage hands out 14 to 17, 19, 25 to 27, 29 and
// 30. A new code has to differ from all of them, or two controls can no longer be told apart by
// code.
constexpr int32_t CODE_FLASH_ID = 13;
constexpr int32_t CODE_CHANNEL_NAME = 22;
constexpr int32_t CODE_ROUTING_WIZARD = 23;
constexpr int32_t CODE_CURRENT_PRESET_NAME = 31;
constexpr int32_t CODE_SHOW_GLOBAL_EQ = 33;
constexpr int32_t CODE_FIR_CONFIG = 36;
constexpr int32_t CODE_DEVICE_NAME = 11;
// A name field whose editor takes free text: its digit limit is neither a 4- nor a 6-digit PIN.
constexpr int32_t FREE_TEXT_DIGITS = 49;
// Style bit: a typed value is rounded to whole decibels before it is clamped.
constexpr uint32_t WHOLE_DB_FIELD = 0x1000000 | VALUE_FIELD;

// A channel's strip: the name above, the gain with its fader and meter, mute, delay and polarity; the family's
// dynamics follow the polarity.
CChannelStripTable cStripTable(bool bInput)
{
    // Shorthand for the bindings whose channel number goes in the channel slot. The rows are
    // written with channel 0 there, because one table describes a kind of strip and not a
    // particular channel.
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    CChannelStripTable cTable;
    // Here the channel slot is already taken by WuxEditor::DEVICE, so the channel number goes in
    // the object slot instead, which is why this row uses EChannelIn::OBJECT. It is also the one
    // row that names both processing pages; the others carry STRIP_PAGE.
    cTable.cLinkedNames = CFieldRow{.cBinding = {WuxEditor::DEVICE, 0, CODE_CHANNEL_NAME, 0, 0, EChannelIn::OBJECT},
                                    .lWidth = 100,
                                    .lHeight = 60,
                                    .ulStyle = STATUS_LINE,
                                    .lFontPoints = 11,
                                    .ulPages = WuxPages::INPUT_PROC | WuxPages::OUTPUT_PROC};
    cTable.bSelectButton = false;
    // Gain, mute and polarity are parameters 0, 1 and 2 of the same device object, OBJECT_GAIN.
    // STRIP_PAGE leaves the page open here; vCreateStrips names the input or output page when it
    // calls cMakeChannelStrip.
    cTable.cGain = cChannelField({0, CWuxDevice::OBJECT_GAIN, 0}, -3000, 1500, STRIP_PAGE);
    cTable.lFaderKnobImage = bInput ? CWuxControlPanel::IMAGE_FADER_KNOB_BLUE : CWuxControlPanel::IMAGE_FADER_KNOB_RED;
    // The width refers to the blue knob for outputs too, so it does not follow the knob colour
    // chosen above.
    cTable.lFaderWidthImage = CWuxControlPanel::IMAGE_FADER_KNOB_BLUE;
    cTable.ulFaderPages = STRIP_PAGE;
    cTable.cLevelMeter = CMeterRow{
        .cBinding = {0, CWuxDevice::OBJECT_LEVEL_METER, 0, 0, 0, CHANNEL}, .lWidth = 12, .ulPages = STRIP_PAGE};
    // The strip's own gain reduction meter stays off because vCreateDynamics makes one itself, and
    // for outputs only. The strip's limiter is switched off below for the same reason.
    cTable.bGRMeter = false;
    // The name is already covered by cLinkedNames above.
    cTable.bName = false;
    cTable.cMute = cImageButton({0, CWuxDevice::OBJECT_GAIN, 1, 0, 0, CHANNEL}, CWuxControlPanel::IMAGE_MUTE_OFF,
                                CWuxControlPanel::IMAGE_MUTE_ON, 0xFF800000, STRIP_PAGE);
    // Inputs and outputs share the limits 0 to 1300000; just the last argument differs, 52 for an
    // input and 60 for an output.
    cTable.cDelay = cChannelField({0, CWuxDevice::OBJECT_DELAY, 0}, 0, 1300000, STRIP_PAGE, bInput ? 52 : 60);
    cTable.cPolarity = cImageButton({0, CWuxDevice::OBJECT_GAIN, 2, 0, 0, CHANNEL}, CWuxControlPanel::IMAGE_PHASE_OFF,
                                    CWuxControlPanel::IMAGE_PHASE_ON, 0xFFD0D000, STRIP_PAGE);
    cTable.bLimiter = false;
    cTable.bThumb = false;
    return cTable;
}
} // namespace

// Tests the brands one after another and returns at the first match, so the order decides if a
// device satisfies more than one test. m_pcDevice is dereferenced without a check and must be set
// before the logo is made.
CWuxControlPanel::ESharedImage CWuxControlPanel::eLogo() const
{
    const CWuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return IMAGE_QOV_LOGO;
    if (cDevice.bIsBrellinDevice())
        return IMAGE_BRELLIN_LOGO;
    if (cDevice.bIsOskerDevice())
        return IMAGE_OSKER_LOGO;
    if (cDevice.bIsTandrelDevice())
        return IMAGE_TANDREL_LOGO;
    if (cDevice.bIsNuvDevice())
        return IMAGE_NUV_LOGO;
    if (cDevice.bIsFumDevice())
        return IMAGE_FUM_LOGO;
    if (cDevice.bIsDruDevice())
        return IMAGE_DRU_LOGO;
    if (cDevice.bIsPilskDevice())
        return IMAGE_PILSK_LOGO;
    // This brand is recognised by its raw device type number, not by a predicate of the device
    // class.
    if (cDevice.m_ulDeviceType == 216)
        return IMAGE_MAPPEL_LOGO;
    // The fallback: a device that matches none of the tests above gets this logo.
    return IMAGE_KOB_LOGO;
}

void CWuxControlPanel::vCreateHeaderControls(CEditorBuilder& cBuilder)
{
    using namespace WuxPages;
    // Fetched once and shared by the tabs, the view buttons, Show Global EQ and FIR Config, so
    // they all get the same image. The ID and Routing Wizard buttons pass NO_IMAGE instead.
    const int32_t lQovOn = lQovOnImage();
    // The first argument is the page or view the button stands for and doubles as its command
    // code; the last is the set of pages on which the button itself appears. The Presets tab, for
    // instance, carries PAGE_PRESETS but is shown on all TABBED_PAGES.
    auto fnTab = [&](uint32_t ulCode, const char* pchCaption, uint32_t ulPages)
    { return cBuilder.pcButton(cCommand(static_cast<int32_t>(ulCode), 75, 20, pchCaption, 9, lQovOn, ulPages)); };
    m_pcIDButton = cBuilder.pcButton(cCommand(CODE_FLASH_ID, 75, 20, "ID", 9, NO_IMAGE, TABBED_PAGES));
    m_pcInputProcTab = fnTab(PAGE_INPUT_PROC, "Input Proc", TABBED_PAGES);
    m_pcOutputProcTab = fnTab(PAGE_OUTPUT_PROC, "Output Proc", TABBED_PAGES);
    m_pcPresetsTab = fnTab(PAGE_PRESETS, "Presets", TABBED_PAGES);
    m_pcSystemTab = fnTab(PAGE_SYSTEM, "System", TABBED_PAGES);
    m_pcModulesTab = fnTab(PAGE_MODULES, "Modules", TABBED_PAGES);
    m_pcOutputRoutingTab = fnTab(PAGE_OUTPUT_ROUTING, "Output Routing", TABBED_PAGES);
    m_pcFailoverTab = fnTab(PAGE_FAILOVER, "Failover", TABBED_PAGES);
    // The two view buttons are built like tabs but carry VIEW_ codes and appear on the input page
    // alone.
    m_pcDEQViewButton = fnTab(VIEW_DEQ, "DEQ", INPUT_PROC);
    m_pcEQViewButton = fnTab(VIEW_EQ, "EQ", INPUT_PROC);
    m_pcRoutingWizardButton =
        cBuilder.pcButton(cCommand(CODE_ROUTING_WIZARD, 100, 15, "Routing Wizard", 8, NO_IMAGE, ROUTING));
    m_pcPresetNameText = cBuilder.pcField(CFieldRow{.cBinding = {WuxEditor::DEVICE, 0, CODE_CURRENT_PRESET_NAME},
                                                    .lWidth = 300,
                                                    .ulStyle = STATUS_LINE,
                                                    .ulPages = INPUT_PROC | OUTPUT_PROC | ROUTING | PRESETS | MODULES});
    // Made directly through pcAdd, so the caption and font size that cCommand takes as arguments
    // have to be set on the control afterwards.
    m_pcLoadProgress =
        pcAdd(std::make_unique<CLoadProgressControl>(this, CEditorBuilder::cSize(100, 15),
                                                     cBinding(WuxEditor::DEVICE, 0, CWuxDevice::CODE_LOAD_PROGRESS),
                                                     cBuilder.ulBrandColour(), 0),
              TABBED_PAGES);
    m_pcLoadProgress->m_strText = "Load Progress";
    m_pcLoadProgress->m_ulFontSize = 8;
    m_pcShowGlobalEQButton = cBuilder.pcButton(
        cCommand(CODE_SHOW_GLOBAL_EQ, 100, 15, "Show Global EQ", 8, lQovOn, INPUT_PROC | OUTPUT_PROC));
    // The height comes from the bypass picture, so the button is as tall as that image: a picture
    // 18 high gives a button of 60 by 18.
    m_pcFIRConfigButton = cBuilder.pcButton(cCommand(CODE_FIR_CONFIG, 60, cBuilder.cImageSize(IMAGE_BYPASS_OFF).bottom,
                                                     "FIR Config", 8, lQovOn, INPUT_PROC | OUTPUT_PROC));
}

void CWuxControlPanel::vCreateStrips(CEditorBuilder& cBuilder)
{
    // Channels are numbered with the inputs first and the outputs after them, and m_acStrips keeps
    // that numbering for both kinds.
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < INPUTS;
        // The lambda lets the shared strip code call back for the dynamics, which puts them in the
        // right place in the control order. It borrows cBuilder and the loop variable by
        // reference, so it may run only during this call and must not be stored.
        m_acStrips[ulChannel] = cMakeChannelStrip(cBuilder, cStripTable(bInput), ulChannel,
                                                  bInput ? WuxPages::INPUT_PROC : WuxPages::OUTPUT_PROC,
                                                  [&] { vCreateDynamics(cBuilder, ulChannel); });
    }
}

// Gives an input a compressor graph with its fields, and an output a limiter with meter, fields,
// auto button and band selector. Bindings use the full channel number in both cases, while the
// limiter arrays are indexed by output. If INPUTS were 4, channel 5 would fill output slot 1 but
// still be bound as channel 5.
void CWuxControlPanel::vCreateDynamics(CEditorBuilder& cBuilder, uint32_t ulChannel)
{
    using namespace WuxPages;
    const auto lChannel = static_cast<int32_t>(ulChannel);
    if (ulChannel < INPUTS)
    {
        // The graph and the threshold field below use the same top and bottom, so each threshold
        // the field accepts lies within the graph's range. Change both together.
        const int32_t lTop = CWuxDevice::lGetMaxInputLevel();
        m_pcCompGraph[ulChannel] =
            pcAdd(std::make_unique<CCompGraphControl>(
                      this, CEditorBuilder::cSize(60, 52), cBinding(lChannel, CWuxDevice::OBJECT_COMPRESSOR, 0),
                      CCompGraphControl::STYLE_PLAIN, lTop, lTop - WuxEditor::LEVEL_RANGE,
                      CXPColour::cFromARGB(0xFFCCCCCC), CXPColour::cFromARGB(ulGetDarkBrandColour())),
                  INPUT_PROC);
        vAddMeterControl(m_pcCompGraph[ulChannel]);
        constexpr int32_t COMPRESSOR = CWuxDevice::OBJECT_COMPRESSOR;
        // The list order is the order on screen and in m_pcCompFields, not the parameter order:
        // the parameters run 0, 2, 3, 1, 4. Index 3 of m_pcCompFields therefore holds parameter 1,
        // with the range 1 to 16.
        const std::array<CFieldRow, COMPRESSOR_FIELDS> acFields = {
            cChannelField({0, COMPRESSOR, 0}, lTop - WuxEditor::LEVEL_RANGE, lTop, INPUT_PROC, 60),
            cChannelField({0, COMPRESSOR, 2}, 100, 100000, INPUT_PROC, 60),
            cChannelField({0, COMPRESSOR, 3}, 200, 720000, INPUT_PROC, 60),
            cChannelField({0, COMPRESSOR, 1}, 1, 16, INPUT_PROC, 60),
            cChannelField({0, COMPRESSOR, 4}, 0, 1200, INPUT_PROC, 60, WHOLE_DB_FIELD)};
        for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS; ++ulField)
            m_pcCompFields[ulChannel][ulField] = cBuilder.pcField(acFields[ulField], lChannel);
        // Inputs must leave here: the unsigned subtraction below would wrap to a huge index for
        // them.
        return;
    }
    const uint32_t ulOutput = ulChannel - INPUTS;
    m_pcLimiterGRMeter[ulOutput] =
        pcAdd(std::make_unique<CGRMeterControl>(this, CEditorBuilder::cSize(12, 30),
                                                cBinding(lChannel, CWuxDevice::OBJECT_LIMITER_METER, 0), 0, 1000),
              OUTPUT_PROC);
    vAddMeterControl(m_pcLimiterGRMeter[ulOutput]);
    constexpr int32_t LIMITER = CWuxDevice::OBJECT_LIMITER;
    const int32_t lTop = CWuxDevice::lGetMaxLevel();
    // Crossover frequency; per band threshold, attack and release; per band clip threshold and clip release.
    const std::array<std::pair<int32_t, int32_t>, LIMITER_FIELDS> acRanges = {{{2000, 2000000},
                                                                               {-3000, lTop},
                                                                               {100, 100000},
                                                                               {2, 32},
                                                                               {-3000, lTop},
                                                                               {100, 100000},
                                                                               {2, 32},
                                                                               {200, 1200},
                                                                               {2, 32},
                                                                               {200, 1200},
                                                                               {2, 32}}};
    // Here the position in acRanges is also the limiter's parameter number, so the rows cannot be
    // reordered freely. Row 4, for example, is the second band's threshold, -3000 to lTop. The
    // control array is indexed by field and then output, the reverse of m_pcCompFields.
    for (uint32_t ulField = 0; ulField < LIMITER_FIELDS; ++ulField)
        m_pcLimiterParamText[ulField][ulOutput] =
            cBuilder.pcField(cChannelField({0, LIMITER, static_cast<int32_t>(ulField)}, acRanges[ulField].first,
                                           acRanges[ulField].second, OUTPUT_PROC),
                             lChannel);
    // The auto switch takes the parameter number directly after the last field, so it moves if
    // LIMITER_FIELDS changes. The band selector's 12 below is written out and would not move with
    // it.
    m_pcLimiterAutoButton[ulOutput] =
        cBuilder.pcButton(cImageButton({0, LIMITER, static_cast<int32_t>(LIMITER_FIELDS), 0, 0, EChannelIn::CHANNEL},
                                       IMAGE_AUTO_OFF, IMAGE_AUTO_ON, 0, OUTPUT_PROC),
                          lChannel);
    m_pcLimiterBandModeSelector[ulOutput] =
        pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(80, 15), cBinding(lChannel, LIMITER, 12),
                                                 cBuilder.ulBrandColour(), 1),
              OUTPUT_PROC);
    // The second argument is the item's number, 0 for one band and 1 for two.
    m_pcLimiterBandModeSelector[ulOutput]->vAddItem("Single-Band", 0);
    m_pcLimiterBandModeSelector[ulOutput]->vAddItem("Dual-Band", 1);
}

void CWuxControlPanel::vCreateLogoAndName(CEditorBuilder& cBuilder)
{
    // Every logo takes a quarter of the edition's own logo.
    const CXPRect cQovLogo = cBuilder.cImageSize(IMAGE_QOV_LOGO);
    // The rectangle is measured from one fixed logo while the picture comes from eLogo, so the
    // space taken is the same for every brand. The division drops fractions: a logo 202 wide gives
    // 50.
    m_pcLogoImage = pcAdd(std::make_unique<CImageControl>(this, CXPRect{0, 0, cQovLogo.right / 4, cQovLogo.bottom / 4},
                                                          cBinding(0, 0, 0), cBuilder.pcImage(eLogo()), 0),
                          WuxPages::EVERY_PAGE);
    m_pcDeviceNameText = cBuilder.pcField(CFieldRow{.cBinding = {WuxEditor::DEVICE, 0, CODE_DEVICE_NAME},
                                                    .lWidth = 500,
                                                    .lHeight = 25,
                                                    .ulStyle = 0x440000,
                                                    .lFontPoints = 14,
                                                    .ulPages = WuxPages::EVERY_PAGE});
    // Set on the finished control, since the row above does not carry a digit limit.
    m_pcDeviceNameText->m_lPinDigits = FREE_TEXT_DIGITS;
}

// Supplies the shared presets page with this panel's command codes, images and preset count, and
// keeps the result in m_cPresets. The file codes follow no common pattern: a preset file opens
// with 25 and saves with 26, while the library saves with 29 and opens with 30.
void CWuxControlPanel::vCreatePresetsPage(CEditorBuilder& cBuilder)
{
    m_cPresets = cMakePresetsPage(cBuilder, CPresetsPageTable{.lStore = 14,
                                                              .lRecall = 15,
                                                              .lDelete = 16,
                                                              .lRename = 17,
                                                              .lList = 19,
                                                              .ulPresets = CWuxDevice::NUM_PRESETS,
                                                              .lSavePresetFile = 26,
                                                              .lOpenPresetFile = 25,
                                                              .lReset = 27,
                                                              .lOpenLibrary = 30,
                                                              .lSaveLibrary = 29,
                                                              .lFileOpenImage = IMAGE_FILE_OPEN,
                                                              .lFileSaveImage = IMAGE_FILE_SAVE,
                                                              .ulPages = WuxPages::PRESETS});
}
