/*
 * Builds the editor of one Hul device and picks the looks that depend on the model. The
 * constructor makes the controls group by group and then shows the mixer page. The other methods
 * read the device's type number and brand tests again on each call, so nothing about the model is
 * cached here. Their tests run in order and the first match wins, with a default at the end, so
 * moving a test can change the result for a device that passes two of them.
 */
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CTextControl.h"
#include "devices/DeviceModels.h"
#include "devices/hul/CHulDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>
#include <utility>

namespace
{
// Each page hides the other two, in page order, before it shows.
std::vector<CPagedEditorPanel::CPageRule> vecPageRules()
{
    return {{CHulControlPanel::PAGE_MIXER, {CHulControlPanel::PAGE_EQ, CHulControlPanel::PAGE_DEQ}, false},
            {CHulControlPanel::PAGE_EQ, {CHulControlPanel::PAGE_MIXER, CHulControlPanel::PAGE_DEQ}, false},
            {CHulControlPanel::PAGE_DEQ, {CHulControlPanel::PAGE_MIXER, CHulControlPanel::PAGE_EQ}, false}};
}

// The models whose window title names them first.
constexpr std::array<uint32_t, 9> TITLED_MODELS = {203, 205, 208, 219, 223, 226, 227, 234, 238};
} // namespace

// Indexed by ESharedImage, so a name must stand at its enumerator's position: IMAGE_TINY_KNOB is
// 12 and finds "TinyKnob". An enumerator added without a name leaves a null pointer at the end of
// the array.
const std::array<const char*, CHulControlPanel::SHARED_IMAGE_COUNT> CHulControlPanel::SHARED_IMAGE_NAMES = {
    "FaderKnobBlue", "FaderKnobRed",  "MuteButtonOn",   "MuteButtonOff",   "PhaseButtonOn",   "PhaseButtonOff",
    "KobLogoSmall",  "QovLogo",       "OskerLogoSmall", "BrellinOneLogo",  "MappelLogoSmall", "TandrelLogoSmall",
    "TinyKnob",      "AutoButtonOff", "AutoButtonOn",   "BypassButtonOff", "BypassButtonOn",  "QovButtonOn",
    "FileOpenIcon",  "FileSaveIcon",  "WarningIcon"};

// The device must not be null: its panel ID is read for the base class before m_pcDevice is set.
CHulControlPanel::CHulControlPanel(CHulDevice* pcDevice, CCore* pcCore)
    : CPagedEditorPanel(pcDevice, pcCore, vecPageRules(), pcDevice->ulGetPanelID()), m_pcDevice(pcDevice)
{
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);

    CEditorBuilder cBuilder(*this, cSharedImages(), ulGetBrandColour());
    vCreateHeaderControls(cBuilder);
    vCreateStrips(cBuilder);
    // Needs the strips made first, because each channel's EQ takes over the thumb pointer from its
    // strip.
    vCreateEQPage(cBuilder);
    vCreateDEQPage(cBuilder);
    vCreateMixerColumn(cBuilder);
    // Comes last, since showing a page works on controls that must already exist.
    vSetPage(PAGE_MIXER);
}

uint32_t CHulControlPanel::ulNumInputs() const
{
    // Capped because the arrays by input have INPUTS entries: a device reporting 6 inputs is shown
    // with 4. With the same cap on outputs, a channel number stays below CHANNELS.
    return std::min(m_pcDevice->ulGetNumInputs(), INPUTS);
}

uint32_t CHulControlPanel::ulNumOutputs() const
{
    return std::min(m_pcDevice->ulGetNumOutputs(), OUTPUTS);
}

uint32_t CHulControlPanel::ulGetBrandColour()
{
    const CHulDevice& cDevice = *m_pcDevice;
    // Tested by type number ahead of the brands, so this model keeps its own colour whatever brand
    // test it passes.
    if (cDevice.m_ulDeviceType == 203)
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF6B006B;
    if (cDevice.bIsOskerDevice())
        return 0xFF2B2B2B;
    if (cDevice.bIsTandrelDevice())
        return 0xFF929191;
    return 0xFF009CBE;
}

uint32_t CHulControlPanel::ulGetBackgroundColour()
{
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    if (ulType == 208 || ulType == 219 || ulType == 223 || ulType == 226)
        return 0xFF606060;
    // Tandrel devices get a dark background here but keep their grey as brand colour.
    if (ulType == 229 || m_pcDevice->bIsTandrelDevice())
        return 0xFF202020;
    return ulGetBrandColour();
}

uint32_t CHulControlPanel::ulGetHighlightColour()
{
    const CHulDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsKobDevice())
        return 0xFF009CBE;
    if (cDevice.bIsQovDevice())
        return 0xFFC12978;
    if (cDevice.bIsNuvDevice())
        return 0xFF8BA18B;
    if (cDevice.bIsFumDevice())
        return 0xFF009CBE;
    return 0xFFFFFFFF;
}

CXPString CHulControlPanel::strGetTitle()
{
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    if (std::find(TITLED_MODELS.begin(), TITLED_MODELS.end(), ulType) != TITLED_MODELS.end())
        return strGetModelTitle(ulType, m_pcDevice->m_strName);
    return m_pcDevice->m_strName;
}

bool CHulControlPanel::bBlueIcons() const
{
    const CHulDevice& cDevice = *m_pcDevice;
    return cDevice.bIsKobDevice() || cDevice.bIsTandrelDevice() || cDevice.bIsOskerDevice();
}

uint32_t CHulControlPanel::ulEQGraphColour() const
{
    const CHulDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF60123A;
    if (cDevice.bIsBrellinDevice())
        return 0xFF600060;
    if (cDevice.bIsTandrelDevice())
        return 0xFF929191;
    return 0xFF006D85;
}

uint32_t CHulControlPanel::ulEQScaleColour() const
{
    const CHulDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF8C008C;
    if (cDevice.bIsTandrelDevice())
        return 0xFFC2C1C1;
    return 0xFF009CBE;
}

uint32_t CHulControlPanel::ulCompGraphColour() const
{
    const CHulDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF60123A;
    if (cDevice.bIsBrellinDevice())
        return 0xFF600060;
    return 0xFF006D85;
}

CHulControlPanel::ESharedImage CHulControlPanel::eLogo() const
{
    const CHulDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return IMAGE_QOV_LOGO;
    if (cDevice.bIsBrellinDevice())
        return IMAGE_BRELLIN_LOGO;
    if (cDevice.bIsOskerDevice())
        return IMAGE_OSKER_LOGO;
    if (cDevice.bIsTandrelDevice())
        return IMAGE_TANDREL_LOGO;
    // Chosen by type number, not by brand; a model that matches nothing above or here gets the Kob
    // logo.
    if (cDevice.m_ulDeviceType == 229)
        return IMAGE_MAPPEL_LOGO;
    return IMAGE_KOB_LOGO;
}
