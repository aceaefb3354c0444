/*
 * Sets up the editor of one device and keeps its channel selection and key order in step with the
 * page. The constructor hands the base class a set of paging rules, has all the controls made, and
 * only then shows the opening page. From there vSelectChannel and vBuildTabOrder work from two
 * shared values, the current page and the selected slot: the first rebinds the dynamic EQ and
 * stores the slot, the second reads it back. Both use slot numbers in which outputs start at
 * INPUT_SLOTS however many inputs the model has. The colour methods choose by the device's type
 * and brand.
 */
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/jux/CJuxDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>
#include <utility>

namespace
{
// The pages in the order their groups are hidden before a page shows; the strips move with pages 0, 1, 8 and 37.
constexpr std::array<uint32_t, 11> PAGES = {
    CJuxControlPanel::PAGE_INPUTS,  CJuxControlPanel::PAGE_OUTPUTS,    CJuxControlPanel::PAGE_EQ,
    CJuxControlPanel::PAGE_DEQ,     CJuxControlPanel::PAGE_MATRIX,     CJuxControlPanel::PAGE_NETWORK_IN,
    CJuxControlPanel::PAGE_PRESETS, CJuxControlPanel::PAGE_SYSTEM,     CJuxControlPanel::PAGE_MONITOR,
    CJuxControlPanel::PAGE_MIXER,   CJuxControlPanel::PAGE_NETWORK_OUT};

// Gives each page a rule that hides all the others first, in the order of PAGES. The rule for
// PAGE_EQ hides 0, 1, 3, 4, 5, 6, 7, 8, 37 and 39. A new page has to be added to PAGES, or it gets
// no rule and the other pages do not hide it.
std::vector<CPagedEditorPanel::CPageRule> vecPageRules()
{
    std::vector<CPagedEditorPanel::CPageRule> vecRules;
    for (uint32_t ulPage : PAGES)
    {
        CPagedEditorPanel::CPageRule cRule{
            ulPage,
            {},
            ulPage == CJuxControlPanel::PAGE_INPUTS || ulPage == CJuxControlPanel::PAGE_OUTPUTS ||
                ulPage == CJuxControlPanel::PAGE_MONITOR || ulPage == CJuxControlPanel::PAGE_MIXER};
        for (uint32_t ulOther : PAGES)
            if (ulOther != ulPage)
                cRule.vecHideFirst.push_back(ulOther);
        vecRules.push_back(std::move(cRule));
    }
    return vecRules;
}
} // namespace

// Indexed by ESharedImage, so the two orders must match: IMAGE_WARNING is 28 and finds the 29th
// name. A name too few would still compile and leave a null at the end.
const std::array<const char*, CJuxControlPanel::SHARED_IMAGE_COUNT> CJuxControlPanel::SHARED_IMAGE_NAMES = {
    "FaderKnobBlue",     "FaderKnobRed",    "FaderKnobSmall",  "MuteButtonOn",          "MuteButtonOff",
    "PhaseButtonOn",     "PhaseButtonOff",  "RoutingButtonOn", "RoutingButtonOff",      "KobLogoSmall",
    "QovLogo",           "BrellinOneLogo",  "OskerLogoSmall",  "NuvLogoSmall",          "MappelLogoSmall",
    "DanteLogoVertical", "TinyKnob",        "QovMixerButton",  "QovEQButton",           "AutoButtonOff",
    "AutoButtonOn",      "BypassButtonOff", "BypassButtonOn",  "BypassButtonNarrowOff", "BypassButtonNarrowOn",
    "QovButtonOn",       "FileOpenIcon",    "FileSaveIcon",    "WarningIcon",           "KuxButtonOn"};

// The device must not be null: the base class is initialised first, and its panel ID is read
// through the parameter because m_pcDevice is not set until after that.
CJuxControlPanel::CJuxControlPanel(CJuxDevice* pcDevice, CCore* pcCore)
    : CPagedEditorPanel(pcDevice, pcCore, vecPageRules(), pcDevice->ulGetPanelID()), m_pcDevice(pcDevice)
{
    // Set ahead of the controls, so the current page already has its opening value while they are
    // made; the vSetPage at the end is what shows it.
    m_ulCurrentPage = bLettered() ? PAGE_MIXER : PAGE_INPUTS;
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);

    CEditorBuilder cBuilder(*this, cSharedImages(), ulGetBrandColour());
    vCreateHeaderControls(cBuilder);
    vCreateStrips(cBuilder);
    vCreateEQPage(cBuilder);
    vCreateDEQPage(cBuilder);
    vCreateRouting(cBuilder);
    vCreateSystemPage(cBuilder);
    // Has to stay last: paging works on the controls, and those pointers are null until the calls
    // above have filled them.
    vSetPage(bLettered() ? PAGE_MIXER : PAGE_INPUTS);
}

// Capped so that an input never runs into the output slots: a device reporting 12 is treated as
// having 8. One reporting 4 leaves slots 4 to 7 unused.
uint32_t CJuxControlPanel::ulNumInputs() const
{
    return std::min(m_pcDevice->ulGetNumInputs(), INPUT_SLOTS);
}

// Output n lives in slot n + 8, so the cap of 8 keeps the last one at slot 15, the end of the slot
// arrays.
uint32_t CJuxControlPanel::ulNumOutputs() const
{
    return std::min(m_pcDevice->ulGetNumOutputs(), OUTPUTS);
}

bool CJuxControlPanel::bLettered() const
{
    return m_pcDevice->bHasLetteredOutputs();
}

bool CJuxControlPanel::bIsViewRestricted(uint32_t ulBit) const
{
    return m_pcDevice->bIsRestricted(static_cast<int32_t>(ulBit));
}

// The first test that holds decides; a device that passes none gets the last colour. The
// constructor calls this for the builder, which works because m_pcDevice is set by then.
uint32_t CJuxControlPanel::ulGetBrandColour()
{
    const CJuxDevice& cDevice = *m_pcDevice;
    if (cDevice.bIsQovDevice())
        return 0xFF811B50;
    if (cDevice.bIsBrellinDevice())
        return 0xFF6B006B;
    if (cDevice.bIsOskerDevice())
        return 0xFF2B2B2B;
    if (cDevice.bIsNuvDevice())
        return 0xFF6B816B;
    return 0xFF009CBE;
}

uint32_t CJuxControlPanel::ulGetBackgroundColour()
{
    const uint32_t ulType = m_pcDevice->m_ulDeviceType;
    // Tested before the brand, so types 501 and 508 get this background even where their brand has
    // a colour of its own.
    if (ulType == 501 || ulType == 508 || m_pcDevice->bIsNuvDevice())
        return 0xFF202020;
    return ulGetBrandColour();
}

// Tests a different set of brands from ulGetBrandColour, so a device with its own brand colour can
// still end up with the last value here.
uint32_t CJuxControlPanel::ulGetHighlightColour()
{
    const CJuxDevice& cDevice = *m_pcDevice;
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

CXPString CJuxControlPanel::strGetTitle()
{
    // The model shows under the logo; the title is the name the user gave.
    return m_pcDevice->m_strName;
}

void CJuxControlPanel::vSelectChannel(uint32_t ulSlot)
{
    if (m_ulCurrentPage == PAGE_DEQ)
    {
        const auto lSlot = static_cast<int32_t>(ulSlot);
        m_pcDEQGraph->vClearCurves();
        // Parameter 5 is also the one the DEQ_THRESHOLD controls are bound to below.
        m_pcDEQGraph->vSetBinding(cBinding(lSlot, CJuxDevice::OBJECT_DEQ, 5));
        // The parameter each kind edits, in the order of the kinds.
        constexpr std::array<int32_t, DEQ_KINDS> PARAMETERS = {4, 1, 2, 3, 11, 5, 7, 8, 6, 10, 0};
        // Kind and parameter numbers differ, so the table must follow EDEQKind: DEQ_BYPASS is kind
        // 4 and edits parameter 11, DEQ_GRAPH is kind 10 and edits parameter 0. A kind inserted in
        // the enum needs its entry at the same place.
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
            for (uint32_t ulKind = 0; ulKind < DEQ_KINDS; ++ulKind)
                m_pcDEQBandControls[ulKind][ulBand]->vSetBinding(
                    cBinding(lSlot, CJuxDevice::OBJECT_DEQ, PARAMETERS[ulKind], static_cast<int32_t>(ulBand)));
        // Only an input gets curves. An output slot, or slot 5 on a four-input model, leaves the
        // graph empty after the clear above.
        if (bIsInput(ulSlot))
            for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
                m_pcDEQGraph->vAddCurve(m_pcDevice->pcGetDEQBand(ulSlot, ulBand));
        m_pcDEQGraph->vInvalidateCurves();
        // Bit 5 is VIEW_INPUT_DEQ. When it is restricted, no input's linked names show, the chosen
        // one's included.
        const bool bRestricted = bIsViewRestricted(5);
        // All inputs are visited so that the names of the one selected before disappear. Choosing
        // an output hides them all.
        for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            m_acStrips[ulInput].pcLinkedNames->vSetVisible(ulInput == ulSlot && !bRestricted);
    }
    // Must precede the rebuild, which reads the slot for the EQ and DEQ pages.
    m_ulSelectedChannel = ulSlot;
    vBuildTabOrder(m_ulCurrentPage);
}

// Starts from an empty list and adds controls in the order the keys visit them, one kind of field
// at a time on the strip pages. A page without a case keeps an empty order.
void CJuxControlPanel::vBuildTabOrder(uint32_t ulPage)
{
    vClearTabOrder();
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulOutputs = ulNumOutputs();
    // An input's number is its slot, so it is passed on as it is.
    auto fnEachInput = [&](auto fnControl)
    {
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            vAddToTabOrder(fnControl(ulInput));
    };
    // Passes the slot, not the output number: output 2 arrives as slot 10. The control pickers
    // below can therefore serve both sides unchanged.
    auto fnEachOutput = [&](auto fnControl)
    {
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAddToTabOrder(fnControl(ulOutput + INPUT_SLOTS));
    };
    auto fnLimiterThresholds = [&]
    { fnEachOutput([this](uint32_t ulSlot) { return m_acStrips[ulSlot].cLimiter.apcFields[LIMITER_THRESHOLD]; }); };
    auto fnDelay = [this](uint32_t ulSlot) { return m_acStrips[ulSlot].pcDelay; };
    auto fnGain = [this](uint32_t ulSlot) { return m_acStrips[ulSlot].pcGain; };
    auto fnName = [this](uint32_t ulSlot) { return m_acStrips[ulSlot].pcName; };
    switch (ulPage)
    {
    case PAGE_INPUTS:
        fnEachInput([this](uint32_t ulSlot) { return m_pcInputCompFields[ulSlot][COMP_THRESHOLD]; });
        fnEachInput(fnDelay);
        fnEachInput(fnGain);
        fnEachInput(fnName);
        break;
    case PAGE_OUTPUTS:
        fnLimiterThresholds();
        fnEachOutput([this](uint32_t ulSlot) { return m_acEQ[ulSlot].pcOffsetGain; });
        fnEachOutput(fnDelay);
        fnEachOutput(fnGain);
        fnEachOutput(fnName);
        break;
    case PAGE_EQ:
    {
        const uint32_t ulSlot = m_ulSelectedChannel;
        // Refuses slots past the arrays and the gap above the model's inputs. With 4 inputs, slot
        // 3 passes, 4 to 7 stop here and 8, the first output, passes.
        if (ulSlot >= SLOTS || (ulSlot >= ulInputs && ulSlot < INPUT_SLOTS))
            break;
        const CEQChannel& cEQ = m_acEQ[ulSlot];
        vAddToTabOrder(cEQ.pcHPFFreq);
        // The offset gain and the low-pass field further down are null on channels that lack them,
        // and are then skipped.
        if (cEQ.pcOffsetGain != nullptr)
            vAddToTabOrder(cEQ.pcOffsetGain);
        for (const CEQBandControls& cBand : cEQ.vecBands)
        {
            vAddToTabOrder(cBand.pcGain);
            vAddToTabOrder(cBand.pcQ);
            vAddToTabOrder(cBand.pcFreq);
        }
        if (cEQ.pcLPFFreq != nullptr)
            vAddToTabOrder(cEQ.pcLPFFreq);
        break;
    }
    case PAGE_DEQ:
        // The keys go through threshold, gain, frequency and Q of one band before the next, which
        // is not the order of the enum. An input gives 2 x 4 = 8 stops; an output gives none.
        if (bIsInput(m_ulSelectedChannel))
            for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
                for (const EDEQKind eKind : {DEQ_THRESHOLD, DEQ_GAIN, DEQ_FREQUENCY, DEQ_Q})
                    vAddToTabOrder(m_pcDEQBandControls[eKind][ulBand]);
        break;
    case PAGE_MATRIX:
        // Runs along one input's row across the outputs before the next row. It stops at the
        // model's inputs because the rows beyond them hold null.
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
                vAddToTabOrder(m_pcMatrixField[ulInput][ulOutput]);
        break;
    case PAGE_NETWORK_IN:
        // All 8 network rows are taken whatever the model; only the outputs vary. With 4 outputs
        // there are 32 stops.
        for (uint32_t ulRow = 0; ulRow < NETWORK_INPUTS; ++ulRow)
            for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
                vAddToTabOrder(m_pcNetworkMatrixField[ulRow][ulOutput]);
        break;
    case PAGE_MONITOR:
        // Each kind covers the inputs and then the outputs before the next kind starts; the names
        // are left out on this page.
        fnLimiterThresholds();
        fnEachInput(fnDelay);
        fnEachOutput(fnDelay);
        fnEachInput(fnGain);
        fnEachOutput(fnGain);
        break;
    default:
        break;
    }
}
