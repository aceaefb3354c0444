/*
 * Builds the editor panel of a Wux device and answers what its controls ask about channels,
 * colours and selections. The constructor gives the paged base class one rule per page, creates
 * the controls group by group and then shows the input processing page. Colours and the title are
 * worked out from the device on each call, so nothing here caches them. The refresh methods reach
 * the graphs and meters through pointers the panel keeps, within the channel limits set here.
 */
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CCompGraphControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "devices/DeviceModels.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>
#include <utility>

// The declared count fixes the array's size: a name too many does not compile, while a name too
// few leaves a null pointer at the end.
const std::array<const char*, CWuxControlPanel::SHARED_IMAGE_COUNT> CWuxControlPanel::SHARED_IMAGE_NAMES = {
    "FaderKnobBlue",        "FaderKnobRed",    "FaderKnobSmall",
    "MuteButtonOn",         "MuteButtonOff",   "PhaseButtonOn",
    "PhaseButtonOff",       "RoutingButtonOn", "RoutingButtonOff",
    "KobLogoSmall",         "QovLogo",         "BrellinOneLogo",
    "OskerLogoSmall",       "DruLogoSmall",    "MappelLogoSmall",
    "FumLogoSmall",         "NuvLogoSmall",    "PilskLogo",
    "TandrelLogoSmall",     "TinyKnob",        "QovMixerButton",
    "QovEQButton",          "AutoButtonOff",   "AutoButtonOn",
    "BypassButtonOff",      "BypassButtonOn",  "BypassButtonNarrowOff",
    "BypassButtonNarrowOn", "QovButtonOn",     "FileOpenIcon",
    "FileSaveIcon",         "WarningIcon",     "FIRIcon",
    "FIRIconQov",           "GirButtonAdd",    "GirButtonRemove"};

namespace
{
// The pages in the order their groups are hidden before a page shows; the strips and the module columns move
// with pages 0, 1, 2 and 5.
constexpr std::array<uint32_t, 8> PAGES = {CWuxControlPanel::PAGE_OUTPUT_ROUTING, CWuxControlPanel::PAGE_INPUT_PROC,
                                           CWuxControlPanel::PAGE_OUTPUT_PROC,    CWuxControlPanel::PAGE_PRESETS,
                                           CWuxControlPanel::PAGE_SYSTEM,         CWuxControlPanel::PAGE_MODULES,
                                           CWuxControlPanel::PAGE_MODULE_EDITOR,  CWuxControlPanel::PAGE_FAILOVER};

std::vector<CPagedEditorPanel::CPageRule> vecPageRules()
{
    std::vector<CPagedEditorPanel::CPageRule> vecRules;
    for (uint32_t ulPage : PAGES)
    {
        // The comparison relies on the routing, input and output pages having the lowest numbers;
        // a new page numbered below PAGE_OUTPUT_PROC would get the flag too.
        CPagedEditorPanel::CPageRule cRule{
            ulPage, {}, ulPage <= CWuxControlPanel::PAGE_OUTPUT_PROC || ulPage == CWuxControlPanel::PAGE_MODULES};
        // Each page hides every page but itself. The rule for PAGE_PRESETS, for instance, lists
        // routing, input and output processing, then system, modules, module editor and failover.
        for (uint32_t ulOther : PAGES)
            if (ulOther != ulPage)
                cRule.vecHideFirst.push_back(ulOther);
        vecRules.push_back(std::move(cRule));
    }
    return vecRules;
}
} // namespace

// The base class is initialised before m_pcDevice, so its arguments use the pcDevice parameter,
// which must not be null.
CWuxControlPanel::CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore)
    : CPagedEditorPanel(pcDevice, pcCore, vecPageRules(), pcDevice->ulGetPanelID()), m_pcDevice(pcDevice)
{
    // -1 stands for no band or filter, the same value the getters return for a channel out of
    // range.
    m_alSelectedEQBand.fill(-1);
    m_alHighlightedEQFilter.fill(-1);
    m_ulCurrentPage = PAGE_INPUT_PROC;
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);
    CEditorBuilder cBuilder(*this, cSharedImages(), ulGetBrandColour());
    vCreateHeaderControls(cBuilder);
    vCreateStrips(cBuilder);
    vCreateProcessingPages(cBuilder);
    vCreateFailoverPage(cBuilder);
    vCreateModulesPage(cBuilder);
    vCreateRoutingPage(cBuilder);
    vCreateModuleExportPage(cBuilder);
    vCreateLogoAndName(cBuilder);
    vCreateSystemPage(cBuilder);
    vCreatePresetsPage(cBuilder);
    vCreateNetworkBlock(cBuilder);
    // Showing a page hides the groups of the others, so this follows the calls that create them.
    vSetPage(PAGE_INPUT_PROC);
    vReloadDEQGraph();
    vClearTabOrder();
}

uint32_t CWuxControlPanel::ulNumInputs() const
{
    // The cap keeps loops over the inputs within INPUTS even when the device reports more; a
    // device with fewer keeps its own count.
    return std::min(m_pcDevice->ulGetNumInputs(), INPUTS);
}

uint32_t CWuxControlPanel::ulNumOutputs() const
{
    return std::min(m_pcDevice->ulGetNumOutputs(), OUTPUTS);
}

bool CWuxControlPanel::bIsViewRestricted(uint32_t ulBit) const
{
    return m_pcDevice->bIsRestricted(static_cast<int32_t>(ulBit));
}

int32_t CWuxControlPanel::lQovOnImage() const
{
    return m_pcDevice->bIsQovDevice() ? IMAGE_QOV_BUTTON_ON : NO_IMAGE;
}

uint32_t CWuxControlPanel::ulGetBrandColour()
{
    // The tests run in order and the first match wins. A maker without a case, Kob among them,
    // gets the last value.
    const CWuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF6B006B;
    if (cDevice.bIsOskerDevice() || cDevice.bIsNuvDevice())
        return 0xFF2B2B2B;
    if (cDevice.bIsTandrelDevice())
        return 0xFF929191;
    if (cDevice.bIsFumDevice())
        return 0xFF006D85;
    if (cDevice.bIsPilskDevice())
        return 0xFFA8111F;
    if (cDevice.bIsDruDevice())
        return 0xFF1160C5;
    return 0xFF009CBE;
}

uint32_t CWuxControlPanel::ulGetBackgroundColour()
{
    // A device of WUX_TYPE has this fixed grey whatever its brand; other types take the brand
    // colour.
    return m_pcDevice->m_ulDeviceType == CWuxDevice::WUX_TYPE ? 0xFF606060 : ulGetBrandColour();
}

uint32_t CWuxControlPanel::ulGetHighlightColour()
{
    // Brellin, Osker, Tandrel and Dru have no case here and get white, while Pilsk's highlight
    // equals its brand colour.
    const CWuxDevice& cDevice = *m_pcDevice;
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

uint32_t CWuxControlPanel::ulGetDarkBrandColour() const
{
    // For Tandrel and Fum this equals the brand colour: Tandrel by its own case, Fum through the
    // default at the end.
    const CWuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF60123A;
    if (cDevice.bIsBrellinDevice())
        return 0xFF600060;
    if (cDevice.bIsTandrelDevice())
        return 0xFF929191;
    if (cDevice.bIsPilskDevice())
        return 0xFF54080F;
    if (cDevice.bIsDruDevice())
        return 0xFF063062;
    return 0xFF006D85;
}

CXPString CWuxControlPanel::strGetTitle()
{
    // Only WUX_TYPE has its title made from the model and the name; other types show the name
    // alone.
    if (m_pcDevice->m_ulDeviceType == CWuxDevice::WUX_TYPE)
        return strGetModelTitle(CWuxDevice::WUX_TYPE, m_pcDevice->m_strName);
    return m_pcDevice->m_strName;
}

void CWuxControlPanel::vSelectChannel(uint32_t ulChannel)
{
    // The channel is stored without a range check, so the caller passes a valid one.
    m_ulSelectedChannel = ulChannel;
    vClearTabOrder();
}

void CWuxControlPanel::vBuildTabOrder(uint32_t)
{
    // The pages keep no tab order of their own: a page switch starts without one.
    vClearTabOrder();
}

int32_t CWuxControlPanel::lGetSelectedEQBand(int32_t lChannel) const
{
    // A result of -1 can mean either a channel outside the array or a channel with no band
    // selected; callers cannot tell the two apart.
    if (lChannel < 0 || static_cast<size_t>(lChannel) >= m_alSelectedEQBand.size())
        return -1;
    return m_alSelectedEQBand[static_cast<size_t>(lChannel)];
}

int32_t CWuxControlPanel::lGetHighlightedEQFilter(int32_t lChannel) const
{
    if (lChannel < 0 || static_cast<size_t>(lChannel) >= m_alHighlightedEQFilter.size())
        return -1;
    return m_alHighlightedEQFilter[static_cast<size_t>(lChannel)];
}

void CWuxControlPanel::vRefreshCompGraphs()
{
    // The graphs are used without a null test, so every input below ulNumInputs() needs its graph
    // before this is called.
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        m_pcCompGraph[ulInput]->vRecalcCurve();
}

void CWuxControlPanel::vMarkMetersDirty()
{
    // The loop covers all CHANNELS rather than the device's own count, hence the null test for
    // strips without a meter. Only flags are set here; nothing is drawn.
    for (uint32_t ulChannel = 0; ulChannel < CHANNELS; ++ulChannel)
        if (m_acStrips[ulChannel].pcLevelMeter != nullptr)
            m_acStrips[ulChannel].pcLevelMeter->m_bRedrawAll = true;
    for (CGRMeterControl* pcMeter : m_pcLimiterGRMeter)
        if (pcMeter != nullptr)
            pcMeter->m_bFullRedraw = true;
}

void CWuxControlPanel::vBeginPresetRename()
{
    // On any other page the call does nothing, so editing cannot start in a preset list that is
    // not on the current page.
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_cPresets.pcList->vBeginEdit();
}
