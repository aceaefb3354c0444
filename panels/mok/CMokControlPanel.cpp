/*
 * Builds the editor panel for one Mok device, derives its colours and title from brand or model,
 * and points the dynamic and graphic EQ pages at the selected channel. The constructor makes the
 * controls once; afterwards vSelectChannel changes bindings, curves and title visibility, stores
 * the channel and has vBuildTabOrder list the fields of the current page again. Both index fixed
 * arrays that hold inputs first and outputs after them, and ulNumInputs and ulNumOutputs cap the
 * device's counts to the size of those arrays. In the colour functions the first matching test
 * decides.
 */
#include "panels/mok/CMokControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CDEQControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CLibraryView.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/DeviceModels.h"
#include "devices/mok/CMokDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>
#include <utility>

namespace
{
// Every page hides the six others, in page order, before it shows; the strips move with pages 0 and 6.
std::vector<CPagedEditorPanel::CPageRule> vecPageRules()
{
    std::vector<CPagedEditorPanel::CPageRule> vecRules;
    // The limit is inclusive because PAGE_MONITOR is the last page, not a count. Page 2, for
    // instance, gets the hide list 0, 1, 3, 4, 5, 6 and a false strips flag.
    for (uint32_t ulPage = 0; ulPage <= CMokControlPanel::PAGE_MONITOR; ++ulPage)
    {
        CPagedEditorPanel::CPageRule cRule{ulPage, {}, ulPage == 0 || ulPage == CMokControlPanel::PAGE_MONITOR};
        for (uint32_t ulOther = 0; ulOther <= CMokControlPanel::PAGE_MONITOR; ++ulOther)
            if (ulOther != ulPage)
                cRule.vecHideFirst.push_back(ulOther);
        vecRules.push_back(std::move(cRule));
    }
    return vecRules;
}

// The models whose window title names them first; the last two run straight into the unit's name.
constexpr std::array<uint32_t, 19> TITLED_MODELS = {235, 240, 301, 302, 303, 304, 305, 306, 311, 312,
                                                    313, 314, 315, 316, 317, 318, 320, 321, 322};
constexpr uint32_t FIRST_UNSEPARATED_MODEL = 321;
} // namespace

// Entry n names the image of ESharedImage value n, so both lists must change together: a name
// inserted in one alone would shift every later image. A name missing at the end still compiles
// and leaves a null pointer.
const std::array<const char*, CMokControlPanel::SHARED_IMAGE_COUNT> CMokControlPanel::SHARED_IMAGE_NAMES = {
    "FaderKnobBlue",    "FaderKnobRed",    "FaderKnobSmall",  "MuteButtonOn",          "MuteButtonOff",
    "PhaseButtonOn",    "PhaseButtonOff",  "RoutingButtonOn", "RoutingButtonOff",      "KobLogoSmall",
    "QovLogo",          "BrellinOneLogo",  "OskerLogoSmall",  "DruLogoSmall",          "MappelLogoSmall",
    "FumLogoSmall",     "NuvLogoSmall",    "PilskLogo",       "GravenAcousticsLogo",   "OssinLogoRack",
    "TandrelLogoSmall", "TinyKnob",        "QovMixerButton",  "QovEQButton",           "AutoButtonOff",
    "AutoButtonOn",     "BypassButtonOff", "BypassButtonOn",  "BypassButtonNarrowOff", "BypassButtonNarrowOn",
    "QovButtonOn",      "FileOpenIcon",    "FileSaveIcon",    "WarningIcon",           "FIRIcon",
    "FIRIconQov"};

// The device is already used in the initialiser list, so it must not be null. The strips come
// before the EQ page because vCreateEQPage hands each strip's thumb to its EQ channel, and the tab
// order comes last because it reads the finished controls.
CMokControlPanel::CMokControlPanel(CMokDevice* pcDevice, CCore* pcCore)
    : CPagedEditorPanel(pcDevice, pcCore, vecPageRules(), pcDevice->ulGetPanelID()), m_pcDevice(pcDevice)
{
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);

    CEditorBuilder cBuilder(*this, cSharedImages(), ulGetBrandColour());
    vCreateHeaderControls(cBuilder);
    vCreateStrips(cBuilder);
    vCreateEQPage(cBuilder);
    vCreateDEQPage(cBuilder);
    vCreateGEQPage(cBuilder);
    vCreateSystemAndPresets(cBuilder);
    // Last on the main page, so that the open library lies over the strips it covers.
    vAddToPages(m_pcLibraryView, ulPageBit(PAGE_MAIN));
    vSetPage(PAGE_MAIN);
    vBuildTabOrder(PAGE_MAIN);
}

uint32_t CMokControlPanel::ulNumInputs() const
{
    return std::min(m_pcDevice->ulGetNumInputs(), INPUTS);
}

uint32_t CMokControlPanel::ulNumOutputs() const
{
    return std::min(m_pcDevice->ulGetNumOutputs(), OUTPUTS);
}

bool CMokControlPanel::bIsViewRestricted(uint32_t ulBit) const
{
    // ulBit is a bit number, not a mask: 3 tests flag 0x8. It must stay below 32, as a larger
    // shift is undefined.
    return m_pcDevice->bIsRestricted(1u << ulBit);
}

bool CMokControlPanel::bIsEQViewRestricted() const
{
    return bIsViewRestricted(3) && bIsViewRestricted(15);
}

// Also called during construction, when the call resolves to this class's version and m_pcDevice
// is already set. A device that matches no test gets 0xFF009CBE.
uint32_t CMokControlPanel::ulGetBrandColour()
{
    const CMokDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF6B006B;
    if (cDevice.bIsOskerDevice() || cDevice.bIsNuvDevice())
        return 0xFF2B2B2B;
    if (cDevice.bIsTandrelDevice() || cDevice.bIsOssinDevice())
        return 0xFF929191;
    if (cDevice.bIsGravenDevice())
        return 0xFF00BE9A;
    if (cDevice.bIsFumDevice())
        return 0xFF006D85;
    if (cDevice.bIsPilskDevice())
        return 0xFFA8111F;
    if (cDevice.bIsDruDevice())
        return 0xFF1160C5;
    return 0xFF009CBE;
}

uint32_t CMokControlPanel::ulGetBackgroundColour()
{
    const uint32_t ulBrand = ulGetBrandColour();
    const CMokDevice& cDevice = *m_pcDevice;
    const uint32_t ulType = cDevice.m_ulDeviceType;
    // Model numbers are tested before brands, so types 301, 311, 302 and 312 get their grey
    // whatever their brand. Devices that match none of the tests use their brand colour as
    // background.
    if (ulType == 301 || ulType == 311)
        return 0xFF606060;
    if (ulType == 302 || ulType == 312)
        return 0xFF202020;
    if (cDevice.bIsGravenDevice())
        return 0xFF4B7471;
    if (cDevice.bIsDruDevice() || cDevice.bIsTandrelDevice() || cDevice.bIsFumDevice() || cDevice.bIsPilskDevice() ||
        cDevice.bIsOssinDevice())
        return 0xFF202020;
    return ulBrand;
}

uint32_t CMokControlPanel::ulGetHighlightColour()
{
    const CMokDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsKobDevice() || cDevice.bIsFumDevice())
        return 0xFF009CBE;
    if (cDevice.bIsQovDevice())
        return 0xFFC12978;
    if (cDevice.bIsNuvDevice())
        return 0xFF8BA18B;
    if (cDevice.bIsPilskDevice())
        return 0xFFA8111F;
    return 0xFFFFFFFF;
}

CXPString CMokControlPanel::strGetTitle()
{
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    if (std::find(TITLED_MODELS.begin(), TITLED_MODELS.end(), ulType) == TITLED_MODELS.end())
        return m_pcDevice->m_strName;
    // The search above has already sent unlisted types away, so this holds for 321 and 322 only.
    // Their model name and the unit's name are joined with nothing between; the other listed
    // models go through strGetModelTitle.
    if (ulType >= FIRST_UNSEPARATED_MODEL)
        return CXPString(std::string(pchGetModelName(ulType)) + m_pcDevice->m_strName.strGetString());
    return strGetModelTitle(ulType, m_pcDevice->m_strName);
}

void CMokControlPanel::vSelectChannel(uint32_t ulChannel)
{
    const auto lChannel = static_cast<int32_t>(ulChannel);
    if (m_ulCurrentPage == PAGE_GEQ)
    {
        // The old curves are cleared before one null entry per band is added, so that a second
        // selection leaves 28 entries and not 56.
        m_pcGEQControl->vClearCurves();
        for (uint32_t ulBand = 0; ulBand < GEQ_BANDS; ++ulBand)
            m_pcGEQControl->vAddCurve(nullptr);
        m_pcGEQControl->vSetGEQObject(m_pcDevice->pcGetGEQObj(ulChannel));
        m_pcGEQControl->vSetBinding(cBinding(lChannel, CMokDevice::OBJECT_GEQ, 5));
        for (uint32_t ulBand = 0; ulBand < GEQ_BANDS; ++ulBand)
        {
            const CControlBinding cBand = cBinding(lChannel, CMokDevice::OBJECT_GEQ, 0, static_cast<int32_t>(ulBand));
            m_pcGEQFaders[ulBand]->vSetBinding(cBand);
            m_pcGEQTexts[ulBand]->vSetBinding(cBand);
        }
        // At most one input title shows, the selected one. An output matches no input number, so
        // all of them are hidden then.
        for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            m_acStrips[ulInput].pcLinkedNames->vSetVisible(ulInput == ulChannel && !bIsViewRestricted(17));
        m_pcGEQBypassButton->vSetBinding(cBinding(lChannel, CMokDevice::OBJECT_GEQ, 1));
        // This command is addressed to the device, so the channel travels in the index.
        m_pcGEQFlatButton->vSetBinding(cBinding(CControlBinding::CHANNEL_DEVICE, 0, 35, lChannel));
        m_pcGEQControl->vInvalidateCurves();
    }
    if (m_ulCurrentPage == PAGE_DEQ)
    {
        m_pcDEQControl->vClearCurves();
        m_pcDEQControl->vSetBinding(cBinding(lChannel, CMokDevice::OBJECT_DEQ, 5));
        // The parameter each kind edits, in the order of the kinds.
        constexpr std::array<int32_t, DEQ_KINDS> PARAMETERS = {1, 3, 2, 11, 4, 5, 7, 8, 6, 10, 0};
        // The table must agree with the parameters vCreateDEQPage binds first: DEQ_RATIO, kind 8,
        // reads entry 8 and gets parameter 6.
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        {
            for (uint32_t ulKind = 0; ulKind < DEQ_KINDS; ++ulKind)
                m_pcDEQBandControls[ulKind][ulBand]->vSetBinding(
                    cBinding(lChannel, CMokDevice::OBJECT_DEQ, PARAMETERS[ulKind], static_cast<int32_t>(ulBand)));
            // Only inputs add curves; for an output the graph stays cleared although the band
            // controls are still rebound.
            if (bIsInput(ulChannel))
                m_pcDEQControl->vAddCurve(m_pcDevice->pcGetInputDEQBand(ulChannel, ulBand));
        }
        for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            m_acStrips[ulInput].pcLinkedNames->vSetVisible(ulInput == ulChannel && !bIsViewRestricted(5));
        m_pcDEQControl->vInvalidateCurves();
    }
    // Stored before the tab order is rebuilt, since the EQ and DEQ pages pick their fields by it.
    m_ulSelectedChannel = ulChannel;
    vBuildTabOrder(m_ulCurrentPage);
}

void CMokControlPanel::vBuildTabOrder(uint32_t ulPage)
{
    vClearTabOrder();
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    auto fnEach = [this](uint32_t ulFirst, uint32_t ulEnd, auto fnControl)
    {
        for (uint32_t ulChannel = ulFirst; ulChannel < ulEnd; ++ulChannel)
            vAddToTabOrder(fnControl(ulChannel));
    };
    auto fnStripFields = [&]()
    {
        // Row by row across the strips: the order runs through every delay, then every gain, then
        // every name, instead of down one strip.
        fnEach(0, ulChannels, [this](uint32_t ulChannel) { return m_acStrips[ulChannel].pcDelay; });
        fnEach(0, ulChannels, [this](uint32_t ulChannel) { return m_acStrips[ulChannel].pcGain; });
        fnEach(0, ulChannels, [this](uint32_t ulChannel) { return m_acStrips[ulChannel].pcName; });
    };
    auto fnLimiterThresholds = [&]()
    {
        // Starts at the first output, as input strips are built without a limiter.
        fnEach(ulInputs, ulChannels,
               [this](uint32_t ulChannel) { return m_acStrips[ulChannel].cLimiter.apcFields[LIMITER_THRESHOLD]; });
    };
    switch (ulPage)
    {
    case PAGE_MAIN:
        fnEach(0, ulInputs, [this](uint32_t ulInput) { return m_pcCompTexts[ulInput][0]; });
        if (m_ulMainPageView == VIEW_ROUTING)
            for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
                fnEach(0, ulNumOutputs(),
                       [this, ulInput](uint32_t ulOutput) { return m_pcMatrixGainTexts[ulInput][ulOutput]; });
        else
            fnLimiterThresholds();
        fnStripFields();
        break;
    case PAGE_EQ:
        // vSelectChannel does not check its argument, so an out-of-range selection ends here with
        // an empty order.
        if (m_ulSelectedChannel < ulChannels)
        {
            const CEQChannel& cEQ = m_acEQ[m_ulSelectedChannel];
            vAddToTabOrder(cEQ.pcHPFFreq);
            for (const CEQBandControls& cBand : cEQ.vecBands)
            {
                vAddToTabOrder(cBand.pcGain);
                vAddToTabOrder(cBand.pcQ);
                vAddToTabOrder(cBand.pcFreq);
            }
            if (cEQ.pcLPFFreq != nullptr)
                vAddToTabOrder(cEQ.pcLPFFreq);
        }
        break;
    case PAGE_DEQ:
        if (bIsInput(m_ulSelectedChannel))
            for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
                for (const EDEQKind eKind : {DEQ_THRESHOLD, DEQ_GAIN, DEQ_FREQUENCY, DEQ_Q})
                    vAddToTabOrder(m_pcDEQBandControls[eKind][ulBand]);
        break;
    case PAGE_MONITOR:
        fnLimiterThresholds();
        fnStripFields();
        break;
    // The graphic EQ, presets and system pages keep the empty order left by vClearTabOrder.
    default:
        break;
    }
}
