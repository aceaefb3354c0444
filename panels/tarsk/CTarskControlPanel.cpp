/*
 * Builds the editor of one Tarsk device and answers the questions that depend on its model, output
 * count and lock. The constructor hands one builder through the creation steps, which fill the
 * strip, EQ and matrix arrays, and only then selects the main page. Tab orders are rebuilt from
 * those arrays for whichever page is asked for, with the selected output deciding which EQ fields
 * join in. The helpers read the device afresh on each call through a plain pointer, so the device
 * has to outlive the panel.
 */
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CEQButtonControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/DeviceModels.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/DrawingPrimitives.h"

#include <algorithm>

namespace
{
// In page-table order: the pages hidden before each shows, and whether the strips move with it.
std::vector<CPagedEditorPanel::CPageRule> vecPageRules()
{
    // Each row lists all seven other pages, so a new page needs its own row and an entry in every
    // existing one. The reduced page keeps its number 35 but sits in the eighth row.
    return {{0, {2, 4, 5, 6, 3, 1, 35}, true},  {1, {2, 4, 5, 6, 3, 0, 35}, true},  {2, {0, 1, 4, 5, 6, 3, 35}, false},
            {3, {0, 1, 4, 5, 2, 6, 35}, false}, {4, {0, 1, 2, 5, 6, 3, 35}, false}, {5, {0, 1, 2, 4, 6, 3, 35}, false},
            {6, {0, 1, 2, 4, 5, 3, 35}, true},  {35, {0, 1, 2, 4, 5, 3, 6}, true}};
}
} // namespace

// ESharedImage indexes this array, so both must keep the same order. Watch the pairs: mute, phase
// and routing list On before Off, while auto and bypass list Off first. A name too many fails to
// compile, but one too few leaves a null pointer at the end.
const std::array<const char*, CTarskControlPanel::SHARED_IMAGE_COUNT> CTarskControlPanel::SHARED_IMAGE_NAMES = {
    "FaderKnobBlue",
    "FaderKnobRed",
    "FaderKnobSmall",
    "MuteButtonOn",
    "MuteButtonOff",
    "PhaseButtonOn",
    "PhaseButtonOff",
    "RoutingButtonOn",
    "RoutingButtonOff",
    "KobLogoSmall",
    "QovLogo",
    "BrellinOneLogo",
    "OskerLogoSmall",
    "DruLogoSmall",
    "NuvLogoSmall",
    "MappelLogoSmall",
    "DanteLogoHorizontal",
    "TinyKnob",
    "QovMixerButton",
    "QovEQButton",
    "AutoButtonOff",
    "AutoButtonOn",
    "BypassButtonOff",
    "BypassButtonOn",
    "BypassButtonNarrowOff",
    "BypassButtonNarrowOn",
    "QovButtonOn",
    "FileOpenIcon",
    "FileSaveIcon",
    "WarningIcon",
    "KuxButtonOn",
    "BigKnob"};

CTarskControlPanel::CTarskControlPanel(CTarskDevice* pcDevice, CCore* pcCore)
    : CPagedEditorPanel(pcDevice, pcCore, vecPageRules(), pcDevice->ulGetPanelID()), m_pcDevice(pcDevice)
{
    vSetDesignSize(PANEL_WIDTH, PANEL_HEIGHT, EWindowMinimum::DESIGN_SIZE);

    CEditorBuilder cBuilder(*this, cSharedImages(), ulGetBrandColour());
    // The order of these calls matters: the EQ page takes each output's thumbnail from its strip,
    // so the strips must exist first.
    vCreateHeaderControls(cBuilder);
    vCreateStrips(cBuilder);
    vCreateEQPage(cBuilder);
    vCreateMatrixPage();
    vCreateReducedPage(cBuilder);
    vCreateLogoAndName(cBuilder);
    vCreateSystemPage(cBuilder);
    m_cPresets = cMakePresetsPage(cBuilder, CPresetsPageTable{.lStore = 11,
                                                              .lRecall = 12,
                                                              .lDelete = 13,
                                                              .lRename = 14,
                                                              .lList = 16,
                                                              .ulPresets = CTarskDevice::NUM_USER_PRESETS,
                                                              .lSavePresetFile = 23,
                                                              .lOpenPresetFile = 22,
                                                              .lReset = 24,
                                                              .lOpenLibrary = 27,
                                                              .lSaveLibrary = 26,
                                                              .lFileOpenImage = IMAGE_FILE_OPEN,
                                                              .lFileSaveImage = IMAGE_FILE_SAVE,
                                                              .ulPages = ulPageBit(PAGE_PRESETS)});
    // Selected last, once the members that the page methods show and hide have been filled in.
    vSetPage(PAGE_MAIN);
    vBuildTabOrder(PAGE_MAIN);
}

bool CTarskControlPanel::bIsKob() const
{
    return m_pcDevice->bIsKobDevice();
}

bool CTarskControlPanel::bIsNuv() const
{
    return m_pcDevice->bIsNuvDevice();
}

// Capped at the size of the per-output arrays, which the loops over this count index directly.
uint32_t CTarskControlPanel::ulNumOutputs() const
{
    return std::min(m_pcDevice->ulGetNumOutputs(), MAX_OUTPUTS);
}

// Splits at half the device's count, not at a fixed 8: with 16 outputs, 0 to 7 go to the main
// page, while with 8 outputs only 0 to 3 do. The result is a page mask, not a page number.
uint32_t CTarskControlPanel::ulStripPageOf(uint32_t ulOutput) const
{
    return ulPageBit(ulOutput < ulNumOutputs() / 2 ? PAGE_MAIN : PAGE_OUTPUTS_9_TO_16);
}

// Takes a bit number and passes on a mask: VIEW_EQ, 3, becomes 8.
bool CTarskControlPanel::bIsViewRestricted(uint32_t ulBit) const
{
    return m_pcDevice->bIsRestricted(1u << ulBit);
}

uint32_t CTarskControlPanel::ulGetBrandColour()
{
    return bIsNuv() ? 0xFF6B816B : 0xFF009CBE;
}

// Differs from the brand colour only on Nuv devices.
uint32_t CTarskControlPanel::ulGetHighlightColour()
{
    return bIsNuv() ? 0xFF8BA18B : 0xFF009CBE;
}

CXPString CTarskControlPanel::strGetTitle()
{
    return strGetModelTitle(m_pcDevice->m_ulDeviceType, m_pcDevice->m_strName);
}

// The number is not checked here; vBuildTabOrder leaves the EQ page's order empty when it is not
// below the output count.
void CTarskControlPanel::vSelectChannel(uint32_t ulChannel)
{
    m_ulSelectedChannel = ulChannel;
    vBuildTabOrder(m_ulCurrentPage);
}

// Clearing first makes each call replace the old order. Presets, system and reduced pages reach
// the default case and end with an empty one.
void CTarskControlPanel::vBuildTabOrder(uint32_t ulPage)
{
    vClearTabOrder();
    const uint32_t ulOutputs = ulNumOutputs();
    // Adds one kind of field across all strips before the next kind, so tabbing runs sideways. The
    // end is exclusive: 0 to 8 gives five passes of eight fields, 40 in all.
    auto fnPasses = [this](uint32_t ulFirst, uint32_t ulEnd)
    {
        for (uint32_t ulOutput = ulFirst; ulOutput < ulEnd; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].cLimiter.apcFields[LIMITER_THRESHOLD]);
        for (uint32_t ulOutput = ulFirst; ulOutput < ulEnd; ++ulOutput)
            vAddToTabOrder(m_acEQ[ulOutput].pcOffsetGain);
        for (uint32_t ulOutput = ulFirst; ulOutput < ulEnd; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].pcDelay);
        for (uint32_t ulOutput = ulFirst; ulOutput < ulEnd; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].pcGain);
        for (uint32_t ulOutput = ulFirst; ulOutput < ulEnd; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].pcName);
    };
    switch (ulPage)
    {
    case PAGE_MAIN:
        fnPasses(0, ulOutputs / 2);
        break;
    case PAGE_OUTPUTS_9_TO_16:
        fnPasses(ulOutputs / 2, ulOutputs);
        break;
    case PAGE_EQ:
        if (m_ulSelectedChannel < ulOutputs)
        {
            const CEQChannel& cEQ = m_acEQ[m_ulSelectedChannel];
            vAddToTabOrder(cEQ.pcHPFFreq);
            vAddToTabOrder(cEQ.pcOffsetGain);
            // With 16 bands the page has 51 stops: high-pass frequency, offset gain, three per
            // band and the low-pass frequency.
            for (const CEQBandControls& cBand : cEQ.vecBands)
            {
                vAddToTabOrder(cBand.pcGain);
                vAddToTabOrder(cBand.pcQ);
                vAddToTabOrder(cBand.pcFreq);
            }
            vAddToTabOrder(cEQ.pcLPFFreq);
        }
        break;
    case PAGE_MATRIX:
        // The matrix is square, so the output count also bounds the inputs. Each row starts with
        // its input gain.
        for (uint32_t ulInput = 0; ulInput < ulOutputs; ++ulInput)
        {
            vAddToTabOrder(m_pcInputGainText[ulInput]);
            for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
                vAddToTabOrder(m_pcMatrixText[ulInput][ulOutput]);
        }
        break;
    case PAGE_ALL_OUTPUTS:
        // The compact page is not split in halves, and its order leaves out the offset gains and
        // names.
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].cLimiter.apcFields[LIMITER_THRESHOLD]);
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].pcDelay);
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAddToTabOrder(m_acStrips[ulOutput].pcGain);
        break;
    default:
        break;
    }
}
