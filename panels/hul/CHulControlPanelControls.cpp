// The panel's controls, made once in the order they are listed: that order is the drawing order and the order in
// which the panel looks for the control under the pointer.
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CHulPresetControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "devices/hul/CHulDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <string>

namespace
{
// Stands in the channel word of a binding whose control belongs to the device. Where such a
// control still concerns one channel, the channel number travels in another word, as EChannelIn
// says.
constexpr int32_t DEVICE = CControlBinding::CHANNEL_DEVICE;
// Page mask bits, in the order of the panel's page table.
constexpr uint32_t P_MIXER = 1u << 0;
// Each bit is 1 shifted by the page number, so PAGE_EQ, which is 1, gives 2. The masks combine:
// the channel select buttons use P_EQ | P_DEQ, which is 6, and so belong to both pages.
constexpr uint32_t P_EQ = 1u << 1;
constexpr uint32_t P_DEQ = 1u << 2;
constexpr uint32_t EVERY_PAGE = P_MIXER | P_EQ | P_DEQ;
// The lower limit of the gain and threshold fields and also of the compressor graphs, so a graph
// reaches as low as the threshold typed beside it.
constexpr int32_t LEVEL_BOTTOM = -3000;
constexpr uint32_t PRESET_ROWS = 20;
const CXPColour GRAPH_CURVE = CXPColour::cFromARGB(0xFFCCCCCC);

// Device-level codes of the panel's buttons and fields.
enum EHulCode : int32_t
{
    // The first three codes equal the numbers of the pages they show. The values are written out
    // and have gaps, so a new code must not shift the others.
    CODE_SHOW_MIXER = 0,
    CODE_SHOW_EQ = 1,
    CODE_SHOW_DEQ = 2,
    CODE_SELECT_CHANNEL = 3,
    CODE_DEVICE_NAME = 4,
    CODE_CHANNEL_NAME = 5,
    CODE_FIRMWARE = 6,
    CODE_IDENTIFY = 7,
    CODE_STORE = 8,
    CODE_RECALL = 9,
    CODE_DELETE = 10,
    CODE_RENAME = 11,
    CODE_PRESET_LIST = 13,
    CODE_SAVE_LIBRARY = 16,
    CODE_OPEN_LIBRARY = 17,
    CODE_CURRENT_PRESET_NAME = 18,
    CODE_LINKING = 19,
    CODE_SAVE_PRESET = 20,
    CODE_OPEN_PRESET = 21
};

// The strip of a channel; the name's binding is put right by the caller for an output.
CChannelStripTable cStripTable(bool bInput, int32_t lQovOn, int32_t lLimiterTop)
{
    // One table serves both directions. An output differs from an input in its red fader knob, its
    // shorter delay range, and the limiter and gain-reduction meter, which bLimiter and bGRMeter
    // switch on. The limiter rows are filled in for inputs too, but the flags are false there.
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    constexpr int32_t GAIN = CHulDevice::OBJECT_GAIN;
    constexpr int32_t LIMITER = CHulDevice::OBJECT_LIMITER;
    CChannelStripTable cTable;
    cTable.bLinkedNames = false;
    // The channel goes into the object word because the channel word already holds DEVICE.
    cTable.cSelect = CButtonRow{.cBinding = {DEVICE, 0, CODE_SELECT_CHANNEL, 0, 0, EChannelIn::OBJECT},
                                .lWidth = 30,
                                .lOnImage = lQovOn,
                                .ulPages = P_EQ | P_DEQ};
    cTable.cGain = cChannelField({0, GAIN, 0}, LEVEL_BOTTOM, 1500, P_MIXER);
    cTable.lFaderKnobImage = bInput ? CHulControlPanel::IMAGE_FADER_KNOB_BLUE : CHulControlPanel::IMAGE_FADER_KNOB_RED;
    // Taken from the blue knob for outputs too, so faders get the same width whichever knob they
    // show.
    cTable.lFaderWidthImage = CHulControlPanel::IMAGE_FADER_KNOB_BLUE;
    cTable.ulFaderPages = P_MIXER;
    cTable.cLevelMeter =
        CMeterRow{.cBinding = {0, CHulDevice::OBJECT_LEVEL_METER, 0, 0, 0, CHANNEL}, .lWidth = 12, .ulPages = P_MIXER};
    cTable.bGRMeter = !bInput;
    cTable.cGRMeter = CMeterRow{.cBinding = {0, CHulDevice::OBJECT_LIMITER_METER, 0, 0, 0, CHANNEL},
                                .lWidth = 12,
                                .lHeight = 30,
                                .lRange = 1000,
                                .ulPages = P_MIXER};
    // With the channel in the object word, input 1 edits name 1. That is right for inputs only;
    // vCreateStrips binds an output's name again.
    cTable.cName = cValueField({DEVICE, 0, CODE_CHANNEL_NAME, 0, 0, EChannelIn::OBJECT}, 0, 1300000, P_MIXER, 60);
    cTable.cName.lFontPoints = 8;
    // Mute is parameter 1 of the gain object, between the gain itself at 0 and the polarity at 2.
    cTable.cMute = cImageButton({0, GAIN, 1, 0, 0, CHANNEL}, CHulControlPanel::IMAGE_MUTE_OFF,
                                CHulControlPanel::IMAGE_MUTE_ON, 0xFF800000, P_MIXER);
    cTable.cDelay = cChannelField({0, CHulDevice::OBJECT_DELAY, 0}, 0, bInput ? 85000 : 10000, P_MIXER, 60);
    cTable.cPolarity = cImageButton({0, GAIN, 2, 0, 0, CHANNEL}, CHulControlPanel::IMAGE_PHASE_OFF,
                                    CHulControlPanel::IMAGE_PHASE_ON, 0xFFD0D000, P_MIXER);
    cTable.bLimiter = !bInput;
    cTable.cLimiterAuto = cImageButton({0, LIMITER, 5, 0, 0, CHANNEL}, CHulControlPanel::IMAGE_AUTO_OFF,
                                       CHulControlPanel::IMAGE_AUTO_ON, 0, P_MIXER);
    // The fields take the limiter's parameters 0 to 4 in order, and the auto button above has 5.
    // The threshold's upper limit comes from the device, the other limits are fixed.
    cTable.acLimiterFields = {
        cChannelField({0, LIMITER, 0}, LEVEL_BOTTOM, lLimiterTop, P_MIXER),
        cChannelField({0, LIMITER, 1}, 100, 100000, P_MIXER), cChannelField({0, LIMITER, 2}, 2, 32, P_MIXER),
        cChannelField({0, LIMITER, 3}, 200, 1200, P_MIXER), cChannelField({0, LIMITER, 4}, 2, 32, P_MIXER)};
    // Shares its code with the EQ tab but carries index 1 and the channel in the sub-index word,
    // so the binding names both the page and the channel to show.
    cTable.cThumbBinding = CBindingRow{DEVICE, 0, CODE_SHOW_EQ, 1, 0, EChannelIn::SUB_INDEX};
    cTable.ulThumbPages = P_MIXER;
    return cTable;
}
} // namespace

void CHulControlPanel::vCreateHeaderControls(CEditorBuilder& cBuilder)
{
    // The three page tabs get an image for their lit state on Qov devices only. Identify and
    // Linking have none on any model.
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    auto fnButton = [&](int32_t lCode, const char* pchCaption, int32_t lOnImage)
    { return cBuilder.pcButton(cCommand(lCode, 50, 20, pchCaption, 9, lOnImage, EVERY_PAGE)); };
    m_pcIdentifyButton = fnButton(CODE_IDENTIFY, "ID", NO_IMAGE);
    m_pcLinkingButton = fnButton(CODE_LINKING, "Linking", NO_IMAGE);
    m_pcMixerTab = fnButton(CODE_SHOW_MIXER, "Mixer", lQovOn);
    m_pcEQTab = fnButton(CODE_SHOW_EQ, "EQ", lQovOn);
    m_pcDEQTab = fnButton(CODE_SHOW_DEQ, "DEQ", lQovOn);
    m_pcPresetNameText = cBuilder.pcField(CFieldRow{.cBinding = {DEVICE, 0, CODE_CURRENT_PRESET_NAME},
                                                    .lWidth = 300,
                                                    .ulStyle = STATUS_LINE,
                                                    .ulPages = EVERY_PAGE});
}

void CHulControlPanel::vCreateStrips(CEditorBuilder& cBuilder)
{
    const int32_t lQovOn = m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
    const uint32_t ulInputs = ulNumInputs();
    // Channels run through the inputs and then straight on to the outputs, so on a model with 2
    // inputs channel 2 is the first output. Strips beyond the model's channels keep their empty
    // defaults.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const bool bInput = bIsInput(ulChannel);
        const CChannelStripTable cTable = cStripTable(bInput, lQovOn, m_pcDevice->lGetLimiterThresholdMax());
        CChannelStrip& cStrip = m_acStrips[ulChannel];
        // The callback lets the strip maker add an input's compressor and matrix controls at its
        // own point in the creation order, which is also the drawing order. It captures this
        // pass's locals by reference, so it must run before the pass ends.
        cStrip = cMakeChannelStrip(cBuilder, cTable, ulChannel, 0,
                                   [&]
                                   {
                                       if (bInput)
                                           vCreateInputDynamics(cBuilder, ulChannel);
                                   });
        // Inputs are lettered, outputs numbered from 1; an output's name is the fifth name onwards.
        cStrip.pcSelect->m_strText =
            bInput ? std::string(1, static_cast<char>('A' + ulChannel)) : std::to_string(ulChannel - ulInputs + 1);
        // Output names start at INPUTS even when the model has fewer inputs. With 2 inputs,
        // channel 3 is the second output and gets name 4 + 3 - 2 = 5; names 2 and 3 are then not
        // used by any strip.
        if (!bInput)
            cStrip.pcName->vSetBinding(
                cBinding(DEVICE, static_cast<int32_t>(INPUTS + ulChannel - ulInputs), CODE_CHANNEL_NAME));
    }
}

// Makes what an input's strip has beyond the common controls: the compressor graph with its five
// fields, then a knob and a field for each output of the matrix.
void CHulControlPanel::vCreateInputDynamics(CEditorBuilder& cBuilder, uint32_t ulInput)
{
    const auto lInput = static_cast<int32_t>(ulInput);
    // The device's maximum level limits both the graph and the threshold field, so the two cover
    // the same range.
    const int32_t lTop = m_pcDevice->lGetMaxLevel();
    constexpr int32_t COMPRESSOR = CHulDevice::OBJECT_COMPRESSOR;
    m_pcCompGraph[ulInput] =
        pcAdd(std::make_unique<CCompGraphControl>(this, CEditorBuilder::cSize(52, 52), cBinding(lInput, COMPRESSOR, 0),
                                                  CCompGraphControl::STYLE_PLAIN, lTop, LEVEL_BOTTOM, GRAPH_CURVE,
                                                  CXPColour::cFromARGB(ulCompGraphColour())),
              P_MIXER);
    vAddMeterControl(m_pcCompGraph[ulInput]);
    // Listed in the order of m_pcCompFields, which is not the device's parameter order: ratio is
    // entry 3 here but parameter 1, while attack is entry 1 and parameter 2. When moving a row,
    // move its parameter and limits together, and keep to the order the header gives.
    const std::array<CFieldRow, COMPRESSOR_FIELDS> acFields = {
        cChannelField({0, COMPRESSOR, 0}, LEVEL_BOTTOM, lTop, P_MIXER),
        cChannelField({0, COMPRESSOR, 2}, 100, 100000, P_MIXER),
        cChannelField({0, COMPRESSOR, 3}, 200, 720000, P_MIXER), cChannelField({0, COMPRESSOR, 1}, 1, 16, P_MIXER),
        cChannelField({0, COMPRESSOR, 4}, 0, 1200, P_MIXER, 52, 0x14a3101)};
    for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS; ++ulField)
        m_pcCompFields[ulInput][ulField] = cBuilder.pcField(acFields[ulField], lInput);

    // The crosspoints carry the device id in the index word; the device addresses them by output and input.
    const auto lDevice = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        // The output is the channel and the input is the sub-index, the reverse of the
        // [input][output] arrays below. With 2 inputs, the crosspoint from input 1 to output 0 has
        // channel 2 and sub-index 1. The knob and the field share this row, so they edit the same
        // value.
        const CBindingRow cRow{static_cast<int32_t>(ulNumInputs() + ulOutput), CHulDevice::OBJECT_MATRIX_GAIN, 0,
                               lDevice, lInput};
        CKnobControl* pcKnob =
            pcAdd(std::make_unique<CKnobControl>(this, CEditorBuilder::cSize(34, 34), pcGetSharedImage(IMAGE_TINY_KNOB),
                                                 cBuilder.cBinding(cRow), 0, -4500, 0),
                  P_MIXER);
        pcKnob->m_lRingWidth = 6;
        m_pcMatrixKnob[ulInput][ulOutput] = pcKnob;
        m_pcMatrixField[ulInput][ulOutput] = cBuilder.pcField(cValueField(cRow, -4500, 0, P_MIXER));
    }
}

// Describes the EQ of an input and of an output as tables, then makes one EQ per channel from the
// table that fits. The page holds the controls of every channel at once.
void CHulControlPanel::vCreateEQPage(CEditorBuilder& cBuilder)
{
    constexpr EChannelIn CHANNEL = EChannelIn::CHANNEL;
    constexpr int32_t FILTER = CHulDevice::OBJECT_FILTER;
    const bool bBlue = bBlueIcons();
    // Builds a field on the filter object for this page. Parameter 1 is the gain, 2 the frequency
    // and 3 the Q; the high-pass and low-pass frequencies also use 2, with limits of their own.
    auto fnBandField = [](int32_t lParameter, int32_t lLow, int32_t lHigh) {
        return cChannelField({0, FILTER, lParameter}, lLow, lHigh, P_EQ, 70);
    };

    CEQChannelTable cInput;
    cInput.ulBands = INPUT_BANDS;
    cInput.cGraph = CBindingRow{0, FILTER, 99};
    // The colours are read once, while the page is made. The order matters: ulEQGraphColour is the
    // first colour and ulEQScaleColour the third.
    cInput.vecGraphColours = {ulEQGraphColour(), 0xFFD0D0D0, ulEQScaleColour(), ulGetBackgroundColour()};
    cInput.bChannelCommands = false;
    // bBlue picks this style and those of the high-pass and low-pass buttons, so the three must
    // change together to keep one icon colour on the page.
    cInput.ulTypeStyle = bBlue ? 0x2000 : 0x1000;
    cInput.cBandGain = fnBandField(1, LEVEL_BOTTOM, 1500);
    cInput.cBandFreq = fnBandField(2, 2000, 2000000);
    cInput.cBandQ = fnBandField(3, 40, 12800);
    cInput.cBandBypass = cImageButton({0, FILTER, 5, 0, 0, CHANNEL}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P_EQ, 15);
    cInput.ulHighPass = CHulDevice::FILTER_INPUT_HIGH_PASS;
    cInput.bLowPass = false;
    cInput.ulHPFStyle = bBlue ? 0xa000 : 0x3000;
    cInput.cHPFFreq = fnBandField(2, 1000, 2000000);
    cInput.ulPages = P_EQ;

    // Copied once the shared settings are complete, so an output differs only in what is set
    // below. A shared setting added after this line would reach the outputs only.
    CEQChannelTable cOutput = cInput;
    cOutput.ulBands = OUTPUT_BANDS;
    cOutput.ulHighPass = CHulDevice::FILTER_OUTPUT_HIGH_PASS;
    cOutput.ulLowPass = CHulDevice::FILTER_OUTPUT_LOW_PASS;
    cOutput.bLowPass = true;
    cOutput.ulLPFStyle = bBlue ? 0xc000 : 0x5000;
    cOutput.cLPFFreq = fnBandField(2, 2000, 2000000);

    // The strips must exist by now, since their thumbs are passed in. The callback captures the
    // channel by value, so it still finds the filters of its own channel if it is called after the
    // loop has moved on.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        m_acEQ[ulChannel] = cMakeEQChannel(
            cBuilder, bIsInput(ulChannel) ? cInput : cOutput, ulChannel, 0, m_acStrips[ulChannel].pcThumb,
            [this, ulChannel](uint32_t ulFilter) { return m_pcDevice->pcGetFilterObj(ulChannel, ulFilter); });
}

void CHulControlPanel::vCreateDEQPage(CEditorBuilder& cBuilder)
{
    constexpr int32_t DEQ = CHulDevice::OBJECT_DEQ;
    // Bound to channel 0 only to begin with, like the band controls below; vSelectChannel binds
    // the page to the selected channel.
    m_pcDEQGraph =
        pcAdd(std::make_unique<CDEQControl>(this, CEditorBuilder::cSize(15, 15), cBinding(0, DEQ, 5), 0), P_DEQ);
    vAddMeterControl(m_pcDEQGraph);
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    // Chosen by two type numbers and not by brand, unlike ulEQGraphColour, so another Qov or
    // Brellin model gets the default colour here.
    uint32_t ulFirst = 0xFF006D85;
    if (ulType == 203)
        ulFirst = 0xFF60123A;
    else if (ulType == 205)
        ulFirst = 0xFF600060;
    m_pcDEQGraph->m_cBackgroundColour = CXPColour::cFromARGB(ulFirst);
    m_pcDEQGraph->m_cCurveColour = CXPColour::cFromARGB(0xFFD0D0D0);
    m_pcDEQGraph->m_cSelectedFillColour = CXPColour::cFromARGB(ulGetBackgroundColour());

    const int32_t lTop = m_pcDevice->lGetMaxLevel();
    const auto cFill = CXPColour::cFromARGB(ulCompGraphColour());
    // Makes the same controls for both sets: entry 0 serves the inputs, entry 1 the outputs. Each
    // pass must fill every kind in EDEQKind, because a kind left out stays a null pointer in
    // m_pcDEQControls.
    for (auto& apcSet : m_pcDEQControls)
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        {
            const auto lBand = static_cast<int32_t>(ulBand);
            // The kind says where the pointer is stored and the parameter what the field edits,
            // and the two are numbered differently: DEQ_RATIO is 8 but edits parameter 6. The band
            // goes into the index word.
            auto fnField = [&](EDEQKind eKind, int32_t lParameter, int32_t lLow, int32_t lHigh) {
                apcSet[eKind][ulBand] =
                    cBuilder.pcField(cValueField({0, DEQ, lParameter, lBand}, lLow, lHigh, P_DEQ, 70));
            };
            // The style depends on the Kob brand alone, not on bBlueIcons as on the EQ page.
            apcSet[DEQ_TYPE][ulBand] =
                pcAdd(std::make_unique<CEQTypeButtonControl>(
                          this, CEditorBuilder::cSize(30, 30), cBinding(0, DEQ, 4, lBand), nullptr, nullptr,
                          ulGetBrandColour(), m_pcDevice->bIsKobDevice() ? 0x6000 : 0x5000),
                      P_DEQ);
            fnField(DEQ_MAX_EFFECT, 1, 600, 1800);
            fnField(DEQ_FREQUENCY, 2, 2000, 2000000);
            fnField(DEQ_Q, 3, 40, 12800);
            apcSet[DEQ_BYPASS][ulBand] =
                cBuilder.pcButton(cImageButton({0, DEQ, 11, lBand}, IMAGE_BYPASS_OFF, IMAGE_BYPASS_ON, 0, P_DEQ, 15));
            fnField(DEQ_THRESHOLD, 5, LEVEL_BOTTOM, lTop);
            fnField(DEQ_ATTACK, 7, 100, 100000);
            fnField(DEQ_RELEASE, 8, 200, 720000);
            fnField(DEQ_RATIO, 6, 2, 16);
            apcSet[DEQ_GRAPH][ulBand] =
                pcAdd(std::make_unique<CCompGraphControl>(this, CEditorBuilder::cSize(52, 52),
                                                          cBinding(0, DEQ, 0, lBand), CCompGraphControl::STYLE_PLAIN,
                                                          lTop, LEVEL_BOTTOM, GRAPH_CURVE, cFill),
                      P_DEQ);
            auto* pcMode = pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(70, 15),
                                                                    cBinding(0, DEQ, 10, lBand), ulGetBrandColour(), 0),
                                 P_DEQ);
            // The values are single bits, not row positions: the third row, "Boost Below", stands
            // for 4. New rows need their value given in the same way.
            for (const auto& [pchItem, lValue] : {std::pair{"Boost Above", 1}, std::pair{"Cut Above", 2},
                                                  std::pair{"Boost Below", 4}, std::pair{"Cut Below", 8}})
                pcMode->vAddItem(pchItem, lValue);
            apcSet[DEQ_MODE][ulBand] = pcMode;
        }
}

// Makes the presets and file buttons of the mixer page, and also the logo and the device name,
// which belong to every page.
void CHulControlPanel::vCreateMixerColumn(CEditorBuilder& cBuilder)
{
    // The box is a quarter of the Qov logo's size whichever logo is shown, so the layout does not
    // depend on the brand. Integer division drops any remainder.
    const CXPRect cQovLogo = cBuilder.cImageSize(IMAGE_QOV_LOGO);
    m_pcLogoImage = pcAdd(std::make_unique<CImageControl>(this, CXPRect{0, 0, cQovLogo.right / 4, cQovLogo.bottom / 4},
                                                          cBinding(0, 0, 0), pcGetSharedImage(eLogo()), 0),
                          EVERY_PAGE);
    m_pcDeviceNameField = cBuilder.pcField(CFieldRow{.cBinding = {DEVICE, 0, CODE_DEVICE_NAME},
                                                     .lWidth = 500,
                                                     .lHeight = 25,
                                                     .ulStyle = 0x440000,
                                                     .lFontPoints = 14,
                                                     .ulPages = EVERY_PAGE});
    // A digit count no formatter knows: the name's editor takes any text.
    m_pcDeviceNameField->m_lPinDigits = 49;
    auto fnCommand = [&](int32_t lCode, int32_t lWidth, int32_t lHeight, const char* pchCaption)
    { return cBuilder.pcButton(cCommand(lCode, lWidth, lHeight, pchCaption, 8, NO_IMAGE, P_MIXER)); };
    m_pcUpgradeFirmwareButton = fnCommand(CODE_FIRMWARE, 120, 15, "Upgrade Firmware");
    m_pcStoreButton = fnCommand(CODE_STORE, 60, 20, "Store");
    m_pcRecallButton = fnCommand(CODE_RECALL, 60, 20, "Recall");
    m_pcDeleteButton = fnCommand(CODE_DELETE, 60, 20, "Delete");
    m_pcRenameButton = fnCommand(CODE_RENAME, 60, 20, "Rename");
    m_pcPresetList = pcAdd(std::make_unique<CHulPresetControl>(this, CEditorBuilder::cSize(300, 250),
                                                               cBinding(DEVICE, 0, CODE_PRESET_LIST), PRESET_ROWS, 0),
                           P_MIXER);
    m_pcPresetList->m_cSelectedRowColour = CXPColour::cFromARGB(ulGetBrandColour());
    // The same image serves for on and off, so the button looks alike in both states. The preset
    // and library buttons share the open and save icons, and only their codes tell them apart.
    auto fnIcon = [&](int32_t lCode, int32_t lImage)
    {
        return cBuilder.pcButton(CButtonRow{.cBinding = {DEVICE, 0, lCode},
                                            .lWidth = IMAGE_SIZE,
                                            .lOffImage = lImage,
                                            .lOnImage = lImage,
                                            .ulPages = P_MIXER});
    };
    m_pcSavePresetFileButton = fnIcon(CODE_SAVE_PRESET, IMAGE_FILE_SAVE);
    m_pcOpenPresetFileButton = fnIcon(CODE_OPEN_PRESET, IMAGE_FILE_OPEN);
    m_pcOpenLibraryButton = fnIcon(CODE_OPEN_LIBRARY, IMAGE_FILE_OPEN);
    m_pcSaveLibraryButton = fnIcon(CODE_SAVE_LIBRARY, IMAGE_FILE_SAVE);
}
