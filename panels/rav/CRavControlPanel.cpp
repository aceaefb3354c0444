/*
 * Builds the Rav editor's controls, switches its pages and answers what depends on the unit's
 * brand. The constructor makes the controls of all pages before it selects the first one, because
 * vSetPage touches every page's group: it hides the others, then shows the one asked for. Colours,
 * logo and title are worked out from the device's family tests and type code on each call, and the
 * first match wins, so the order of those tests matters. A right press is turned into a channel
 * from the current page and the selected channel, and the device then opens the menu.
 */
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CDEQControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "devices/DeviceModels.h"
#include "devices/rav/CRavDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// The two ends of the range that strGetTitle checks before it shifts. A new code above 243 must
// move the upper end too, or its bit is never looked at.
constexpr uint32_t FIRST_PREFIXED_TYPE = 201;
constexpr uint32_t LAST_PREFIXED_TYPE = 243;
// Type codes whose window title names brand and model first: bit (code - 201).
constexpr uint64_t PREFIXED_TYPES = []
{
    uint64_t ulMask = 0;
    // Built at compile time: 201 sets bit 0, 204 bit 3 and 243 bit 42. The 64 bits reach up to
    // code 264.
    for (uint32_t ulType : {201, 202, 204, 206, 207, 209, 210, 211, 212, 213, 214, 215, 216, 217,
                            218, 220, 221, 222, 224, 225, 228, 230, 231, 232, 233, 239, 242, 243})
        ulMask |= uint64_t{1} << (ulType - FIRST_PREFIXED_TYPE);
    return ulMask;
}();
} // namespace

// Position is the only link to ESharedImage: "QovLogo" is entry 9 and so answers to
// IMAGE_QOV_LOGO. Insert a name and its enumerator at the same place. A name left out still
// compiles, but shifts the later ones and leaves a null pointer at the end.
const std::array<const char*, CRavControlPanel::SHARED_IMAGE_COUNT> CRavControlPanel::SHARED_IMAGE_NAMES = {
    "FaderKnobBlue",   "FaderKnobRed",     "MuteButtonOn",    "MuteButtonOff",   "PhaseButtonOn",  "PhaseButtonOff",
    "RoutingButtonOn", "RoutingButtonOff", "KobLogoSmall",    "QovLogo",         "BrellinOneLogo", "OskerLogoSmall",
    "NuvLogoSmall",    "TandrelLogoSmall", "FumLogoSmall",    "MappelLogoSmall", "YodLogoSmall",   "TinyKnob",
    "AutoButtonOff",   "AutoButtonOn",     "BypassButtonOff", "BypassButtonOn",  "QovButtonOn",    "FileOpenIcon",
    "FileSaveIcon",    "WarningIcon"};

CRavControlPanel::CRavControlPanel(CRavDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore, pcDevice->ulGetPanelID()), m_pcDevice(pcDevice),
      m_cFont("Oxygen", CXPColour{255, 255, 255, 255}, 8.0f)
{
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::NONE);

    vCreateHeaderControls();
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        vCreateChannelStrip(ulChannel);
    vCreateEQPage();
    vCreateDEQPage();
    vCreateSystemPage();
    vCreatePresetsPage();
    vCreateIOModeSelectors();
    // Has to follow the creation calls, since changing the page shows or hides the controls of all
    // six groups.
    vSetPage(PAGE_MAIN);
    vBuildTabOrder(PAGE_MAIN);
}

CControlBinding CRavControlPanel::cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                           int32_t lSubIndex) const
{
    return CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), lChannel, lObject, lParameter, lIndex,
                           lSubIndex);
}

CButtonControl* CRavControlPanel::pcMakeButton(const CXPRect& cSize, int32_t lCode, const char* pchCaption,
                                               int32_t lFontSize, const CXPImage* pcOnImage, uint32_t ulPages)
{
    // Channel -1 and object 0 are the same for all buttons made here, so lCode alone tells them
    // apart within the device. When this runs during construction, ulGetBrandColour is this
    // class's version even if a derived panel overrides it.
    auto* pcButton = pcAdd(std::make_unique<CButtonControl>(this, cSize, cBinding(-1, 0, lCode), nullptr, pcOnImage,
                                                            ulGetBrandColour(), 0),
                           ulPages);
    pcButton->m_strText = pchCaption;
    pcButton->m_ulFontSize = lFontSize;
    return pcButton;
}

uint32_t CRavControlPanel::ulNumInputs() const
{
    // The control arrays have a fixed size, so a unit reporting more than MAX_INPUTS is cut to
    // what they hold. Loops that index those arrays should use these counts and not the device's
    // own.
    return std::min(m_pcDevice->ulGetNumInputs(), MAX_INPUTS);
}

uint32_t CRavControlPanel::ulNumOutputs() const
{
    return std::min(m_pcDevice->ulGetNumOutputs(), MAX_OUTPUTS);
}

void CRavControlPanel::vSetPage(uint32_t ulPage)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    vBuildTabOrder(ulPage);
    m_ulCurrentPage = ulPage;
    // Guards HIDE_ORDER and m_vecPageControls, which both have exactly NUM_PAGES entries.
    if (ulPage < NUM_PAGES)
    {
        // Main and monitor pages share the strips, so these are laid out afresh for the page now
        // current. The min and max keep left and top at or below right and bottom even for a
        // negative size: 840 by 700 gives 0, 0, 840, 700.
        if (ulPage == PAGE_MAIN || ulPage == PAGE_MONITOR)
            vSetSize(
                CXPRect{std::min(0, m_lWidth), std::min(0, m_lHeight), std::max(0, m_lWidth), std::max(0, m_lHeight)});
        // Row n lists every page but n. Hiding comes before showing because pages share controls:
        // for the EQ page, groups 0, 3, 4, 2 and 5 are hidden and then 1 is shown. A new page
        // needs a row here and a place in each of the others.
        static constexpr std::array<std::array<uint32_t, NUM_PAGES - 1>, NUM_PAGES> HIDE_ORDER = {
            {{1, 2, 3, 4, 5}, {0, 3, 4, 2, 5}, {0, 3, 4, 1, 5}, {0, 1, 2, 4, 5}, {0, 1, 2, 3, 5}, {0, 1, 2, 3, 4}}};
        for (uint32_t ulOther : HIDE_ORDER[ulPage])
            vShowGroup(ulOther, false);
        vShowGroup(ulPage, true);
        vSetCurrentControlList(&m_vecPageControls[ulPage]);
    }
    vUpdateMeterLayers();
}

void CRavControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    switch (ulPage)
    {
    case PAGE_MAIN:
        vShowPage0Controls(bShow);
        break;
    case PAGE_EQ:
        vShowPage1Controls(bShow);
        break;
    case PAGE_DEQ:
        vShowPage2Controls(bShow);
        break;
    case PAGE_PRESETS:
        vShowPage3Controls(bShow);
        break;
    case PAGE_SYSTEM:
        vShowPage4Controls(bShow);
        break;
    // Stands for the monitor page, but takes any other number as well, so callers must pass a
    // valid page.
    default:
        vShowPage5Controls(bShow);
        break;
    }
}

void CRavControlPanel::vBuildTabOrder(uint32_t ulPage)
{
    // The DEQ, presets and system pages have no branch below, so they are left with an empty
    // order.
    vClearTabOrder();
    auto fnStripFields = [this]
    {
        // Goes through one kind of field across all channels before the next: with 12 channels, 12
        // delays, then 12 gains, then 12 names.
        for (auto* pcFields : {&m_pcDelayText, &m_pcGainText, &m_pcChannelNameText})
            for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
                vAddToTabOrder((*pcFields)[ulChannel]);
    };
    if (ulPage == PAGE_MAIN)
    {
        for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            vAddToTabOrder(m_pcCompThresholdText[ulInput]);
        // vSetMainPageView only stores the view, so after a change this method must run again, or
        // the Tab key would still visit the fields of the view that was left.
        if (m_ulMainPageView == VIEW_ROUTING)
        {
            for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
                for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
                    vAddToTabOrder(m_pcCrosspointGainText[ulInput][ulOutput]);
        }
        else
        {
            for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
                vAddToTabOrder(m_pcLimiterThresholdText[ulOutput]);
        }
        fnStripFields();
    }
    else if (ulPage == PAGE_EQ && m_ulSelectedChannel < ulNumChannels())
    {
        if (m_ulSelectedChannel < ulNumInputs())
        {
            const uint32_t ulInput = m_ulSelectedChannel;
            vAddToTabOrder(m_pcInputHPFFreqText[ulInput]);
            for (uint32_t ulBand = 0; ulBand < INPUT_BANDS; ++ulBand)
            {
                vAddToTabOrder(m_pcInputEQGainText[ulInput][ulBand]);
                vAddToTabOrder(m_pcInputEQQText[ulInput][ulBand]);
                vAddToTabOrder(m_pcInputEQFreqText[ulInput][ulBand]);
            }
        }
        else
        {
            // Output arrays count from 0, the selection from the first input: with 4 inputs,
            // channel 6 is output 2.
            const uint32_t ulOutput = m_ulSelectedChannel - ulNumInputs();
            vAddToTabOrder(m_pcOutputHPFFreqText[ulOutput]);
            for (uint32_t ulBand = 0; ulBand < OUTPUT_BANDS; ++ulBand)
            {
                vAddToTabOrder(m_pcOutputEQGainText[ulOutput][ulBand]);
                vAddToTabOrder(m_pcOutputEQQText[ulOutput][ulBand]);
                vAddToTabOrder(m_pcOutputEQFreqText[ulOutput][ulBand]);
            }
            vAddToTabOrder(m_pcOutputLPFFreqText[ulOutput]);
        }
    }
    else if (ulPage == PAGE_MONITOR)
    {
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
            vAddToTabOrder(m_pcLimiterThresholdText[ulOutput]);
        fnStripFields();
    }
}

CXPString CRavControlPanel::strGetTitle()
{
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    // The range must be tested before the shift. A code below 201 would wrap round to a huge shift
    // count, which the language leaves undefined. Code 205 passes the range, but its bit 4 is
    // clear, so it gets the plain name.
    if (ulType >= FIRST_PREFIXED_TYPE && ulType <= LAST_PREFIXED_TYPE &&
        (PREFIXED_TYPES & (uint64_t{1} << (ulType - FIRST_PREFIXED_TYPE))) != 0)
        return strGetModelTitle(ulType, m_pcDevice->m_strName);
    return m_pcDevice->m_strName;
}

uint32_t CRavControlPanel::ulGetBrandColour()
{
    if (m_pcDevice->bIsQovDevice())
        return 0xFF811B50;
    if (m_pcDevice->bIsBrellinDevice())
        return 0xFF6B006B;
    if (m_pcDevice->bIsTandrelDevice())
        return 0xFF929191;
    if (m_pcDevice->bIsFumDevice())
        return 0xFF006D85;
    if (m_pcDevice->bIsOskerDevice() || m_pcDevice->bIsNuvDevice())
        return 0xFF2B2B2B;
    // Reached only when no family test above has matched, so a Fum unit with this code already has
    // its colour.
    if (m_pcDevice->m_ulDeviceType == 224)
        return 0xFFB00000;
    return 0xFF009CBE;
}

uint32_t CRavControlPanel::ulGetBackgroundColour()
{
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    if (ulType == 201)
        return 0xFF606060;
    if (ulType == 209 || ulType == 216 || ulType == 224 || m_pcDevice->bIsTandrelDevice() || m_pcDevice->bIsFumDevice())
        return 0xFF202020;
    // All other units use the brand colour itself as background, so a change to ulGetBrandColour
    // shows here too.
    return ulGetBrandColour();
}

uint32_t CRavControlPanel::ulGetHighlightColour()
{
    if (m_pcDevice->bIsKobDevice())
        return 0xFF009CBE;
    if (m_pcDevice->bIsQovDevice())
        return 0xFFC12978;
    if (m_pcDevice->bIsNuvDevice())
        return 0xFF8BA18B;
    if (m_pcDevice->bIsFumDevice())
        return 0xFF009CBE;
    return 0xFFFFFFFF;
}

uint32_t CRavControlPanel::ulGetBrandCurveColour() const
{
    if (m_pcDevice->bIsQovDevice())
        return 0xFF60123A;
    if (m_pcDevice->bIsBrellinDevice())
        return 0xFF600060;
    if (m_pcDevice->bIsTandrelDevice())
        return 0xFF929191;
    // Fum has no test of its own in this method, so it must be excluded here for a Fum unit of
    // type 224 to get the last colour.
    if (m_pcDevice->m_ulDeviceType == 224 && !m_pcDevice->bIsFumDevice())
        return 0xFF600000;
    return 0xFF006D85;
}

// Runs the same tests in the same order as ulGetBrandCurveColour, so the two colours stay a
// matching pair. A brand added to one belongs in the other.
uint32_t CRavControlPanel::ulGetBrandAccentColour() const
{
    if (m_pcDevice->bIsQovDevice())
        return 0xFF811B50;
    if (m_pcDevice->bIsBrellinDevice())
        return 0xFF8C008C;
    if (m_pcDevice->bIsTandrelDevice())
        return 0xFFC2C1C1;
    if (m_pcDevice->m_ulDeviceType == 224 && !m_pcDevice->bIsFumDevice())
        return 0xFFB00000;
    return 0xFF009CBE;
}

bool CRavControlPanel::bUsesBlueIcons() const
{
    return m_pcDevice->bIsKobDevice() || m_pcDevice->bIsFumDevice() || m_pcDevice->bIsTandrelDevice() ||
           m_pcDevice->bIsOskerDevice() || m_pcDevice->bIsNuvDevice();
}

const CXPImage* CRavControlPanel::pcGetLogoPicture() const
{
    if (m_pcDevice->bIsQovDevice())
        return pcGetSharedImage(IMAGE_QOV_LOGO);
    if (m_pcDevice->bIsBrellinDevice())
        return pcGetSharedImage(IMAGE_BRELLIN_LOGO);
    if (m_pcDevice->bIsTandrelDevice())
        return pcGetSharedImage(IMAGE_TANDREL_LOGO);
    if (m_pcDevice->bIsFumDevice())
        return pcGetSharedImage(IMAGE_FUM_LOGO);
    if (m_pcDevice->bIsNuvDevice())
        return pcGetSharedImage(IMAGE_NUV_LOGO);
    if (m_pcDevice->bIsOskerDevice())
        return pcGetSharedImage(IMAGE_OSKER_LOGO);
    // Type codes are asked only after the families, so a unit that belongs to one keeps the
    // family's logo. The Kob logo is the answer for whatever is left.
    if (m_pcDevice->m_ulDeviceType == 216)
        return pcGetSharedImage(IMAGE_MAPPEL_LOGO);
    if (m_pcDevice->m_ulDeviceType == 224)
        return pcGetSharedImage(IMAGE_YOD_LOGO);
    return pcGetSharedImage(IMAGE_KOB_LOGO);
}

bool CRavControlPanel::bIsRestricted(uint32_t ulBit) const
{
    return m_pcDevice->bIsViewRestricted(ulBit);
}

void CRavControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType != MOUSE_RIGHT_DOWN)
        return;
    if (const std::optional<uint32_t> oChannel = oGetMenuChannel(cPoint))
        m_pcDevice->vShowChannelContextMenu(*oChannel, cPoint);
}

std::optional<uint32_t> CRavControlPanel::oGetMenuChannel(const CXPPoint& cPoint) const
{
    const int32_t lMargin = ulScale(6);
    const int32_t lBottom = lGetHeight() - ulScale(6);
    const uint32_t ulChannels = m_pcDevice->ulGetNumChannels();
    // Without channels the division below would fail. The lower edge is the same on each page, so
    // it is tested once here and not again for the graphs.
    if (ulChannels == 0 || cPoint.y > lBottom)
        return std::nullopt;
    if (m_ulCurrentPage == PAGE_MAIN || m_ulCurrentPage == PAGE_MONITOR)
    {
        if (cPoint.y < ulScale(70))
            return std::nullopt;
        // For a width of 840 at scale 1 with 2 inputs and 4 outputs, a strip is 820 / 6 = 136
        // wide. Channel 2, the first output, starts at 6 + 272 + 8 = 286 and takes x from 289 to
        // 419, both ends included.
        const int32_t lStrip = (lGetWidth() - ulScale(20)) / static_cast<int32_t>(ulChannels);
        const uint32_t ulInputs = m_pcDevice->ulGetNumInputs();
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        {
            // Output strips stand behind a gap after the inputs.
            const int32_t lLeft =
                lMargin + static_cast<int32_t>(ulChannel) * lStrip + (ulChannel < ulInputs ? 0 : ulScale(8));
            if (cPoint.x >= lLeft + ulScale(3) && cPoint.x <= lLeft + lStrip - ulScale(3))
                return ulChannel;
        }
        return std::nullopt;
    }
    if (m_ulCurrentPage != PAGE_EQ && m_ulCurrentPage != PAGE_DEQ)
        return std::nullopt;
    // Keeps the selection from indexing past the device's channels in the graph array.
    if (m_ulSelectedChannel >= ulChannels)
        return std::nullopt;
    // The two graphs are of different classes, so one is cast to their common base to give the
    // expression a single type. That conversion needs both full class definitions, not just
    // forward declarations.
    const CBaseControl* pcGraph =
        m_ulCurrentPage == PAGE_EQ ? static_cast<const CBaseControl*>(m_pcPEQGraph[m_ulSelectedChannel]) : m_pcDEQGraph;
    // Only the top edge comes from the graph; left and right are the panel's margins, so the
    // controls around the graph open the menu too.
    if (cPoint.x < lMargin || cPoint.x > lGetWidth() - ulScale(3) || cPoint.y < pcGraph->m_cRect.top)
        return std::nullopt;
    return m_ulSelectedChannel;
}
