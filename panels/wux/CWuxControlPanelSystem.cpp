// The System page (firmware, lock, network and the signal-flow overview: a meter per signal with the indicator
// boxes of the sources feeding it) and the background of the presets page.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/EditorDrawing.h"
#include "panels/wux/CWuxControlPanelPages.h"
#include "panels/wux/WuxEditorConstants.h"

#include <span>
#include <string>

namespace
{
// One table serves both vMakeFirmwareAndLock and vMakeNetworkBlock, which work on the same
// m_cSystem, so the two parts of the page share their codes and page mask.
constexpr CSystemPageTable SYSTEM_CODES{.lUpgradeFirmware = 12,
                                        .lLock = 32,
                                        .lAdvanced = 67,
                                        .lDHCP = 68,
                                        .lIPAddress = 69,
                                        .lSubnet = 70,
                                        .lApply = 71,
                                        .ulPages = WuxPages::SYSTEM};
// The indicator boxes read a source select's input as text under this sub-index.
constexpr int32_t INDICATOR_TEXT = 6;
constexpr uint32_t INDICATOR_STYLE = 0x490004;
// These are the channel codes of the output routing selectors, each one above its group's type
// code, in the order analogue, AES, Dante. The loop over the output groups indexes them from 0.
constexpr std::array<int32_t, 3> OUTPUT_SOURCE_CODES = {56, 58, 60};
// Source types whose colours the boxes start with: the failover entries as network, AES and analogue inputs,
// the outputs' first eight sources as fed by output processing, every other box as unused.
constexpr std::array<int32_t, 3> FAILOVER_START_TYPES = {3, 2, 1};
constexpr int32_t OUTPUT_PROC_TYPE = 6;
constexpr int32_t UNUSED_TYPE = 0;
} // namespace

// Creates the meters and indicator boxes in any position and stores them in the member arrays;
// vLayoutSystemPage gives them their places. The boxes start with an assumed colour that
// vSetSourceTypeColour can replace later.
void CWuxControlPanel::vCreateSystemPage(CEditorBuilder& cBuilder)
{
    vMakeFirmwareAndLock(cBuilder, SYSTEM_CODES, m_cSystem);
    auto fnMeter = [&](uint32_t ulChannel)
    {
        CMeterControl* pcMeter =
            pcAdd(std::make_unique<CMeterControl>(
                      this, CEditorBuilder::cSize(12, 200),
                      cBinding(static_cast<int32_t>(ulChannel), CWuxDevice::OBJECT_LEVEL_METER, 0), 2, 3000),
                  WuxPages::SYSTEM);
        // A meter is registered twice: pcAdd puts it on the page, and this call adds it to the
        // panel's meters.
        vAddMeterControl(pcMeter);
        return pcMeter;
    };
    // ulIndex is whatever tells apart the sources under one parameter: the priority entry for
    // failover, the select for a processing channel, the row for an output.
    auto fnBox = [&](int32_t lChannel, int32_t lObject, int32_t lParameter, uint32_t ulIndex)
    {
        CTextControl* pcBox =
            pcAdd(std::make_unique<CTextControl>(
                      this, CEditorBuilder::cSize(10, 10),
                      cBinding(lChannel, lObject, lParameter, static_cast<int32_t>(ulIndex), INDICATOR_TEXT), 0, 0,
                      nullptr, INDICATOR_STYLE),
                  WuxPages::SYSTEM);
        pcBox->m_cFont.lSize = 800;
        return pcBox;
    };
    for (auto* papcMeters : {&m_pcAnalogueInputMeter, &m_pcAESInputMeter})
        for (uint32_t ulRow = 0; ulRow < papcMeters->size(); ++ulRow)
            (*papcMeters)[ulRow] = fnMeter(ulRow);
    // The network inputs have as many meters as there are network outputs, so DANTE_OUTPUTS serves
    // as the count for both.
    for (uint32_t ulRow = 0; ulRow < DANTE_OUTPUTS; ++ulRow)
        m_pcDanteInputMeter[ulRow] = fnMeter(ulRow);
    for (uint32_t ulRow = 0; ulRow < FAILOVER_CHANNELS; ++ulRow)
    {
        m_pcFailoverInputMeter[ulRow] = fnMeter(ulRow);
        for (uint32_t ulEntry = 0; ulEntry < FAILOVER_ENTRIES; ++ulEntry)
        {
            // The binding has the same channel, object, code and index as the channel selector on
            // the failover page, with INDICATOR_TEXT added, so box and selector refer to the same
            // setting.
            m_pcFailoverSourceBox[ulRow][ulEntry] =
                fnBox(WuxEditor::DEVICE, static_cast<int32_t>(ulRow), WuxEditor::CODE_FAILOVER_CHANNEL, ulEntry);
            // The colour call finds its box through the member array, so it must come after the
            // box has been stored there.
            vSetSourceTypeColour(4, ulRow, ulEntry, FAILOVER_START_TYPES[ulEntry]);
        }
    }
    const uint32_t ulInputs = m_pcDevice->ulGetNumInputs();
    // The group numbers are those of pcGetSourceBox, 5 for input and 6 for output processing, so
    // that they can be passed on to the colour call unchanged.
    for (uint32_t ulGroup = 5; ulGroup <= 6; ++ulGroup)
        for (uint32_t ulRow = 0; ulRow < INPUTS; ++ulRow)
        {
            // Output channels follow the inputs the device reports: with 8 inputs, output row 2 is
            // bound to channel 10.
            const uint32_t ulChannel = ulGroup == 5 ? ulRow : ulInputs + ulRow;
            (ulGroup == 5 ? m_pcInputProcMeter : m_pcOutputProcMeter)[ulRow] = fnMeter(ulChannel);
            for (uint32_t ulSelect = 0; ulSelect < SOURCES; ++ulSelect)
            {
                (ulGroup == 5 ? m_pcInputSourceBox : m_pcOutputSourceBox)[ulRow][ulSelect] =
                    fnBox(static_cast<int32_t>(ulChannel), CWuxDevice::OBJECT_SOURCE_SELECT, 0, ulSelect);
                vSetSourceTypeColour(ulGroup, ulRow, ulSelect, UNUSED_TYPE);
            }
        }
    // Spans keep each array's own length, so the Dante group gets more rows than the other two
    // from the same loop.
    const std::array<std::span<CMeterControl*>, 3> aspanMeters = {m_pcAnalogueOutputMeter, m_pcAESOutputMeter,
                                                                  m_pcDanteOutputMeter};
    const std::array<std::span<CTextControl*>, 3> aspanBoxes = {m_pcAnalogueOutputSourceBox, m_pcAESOutputSourceBox,
                                                                m_pcDanteOutputSourceBox};
    for (uint32_t ulGroup = 0; ulGroup < 3; ++ulGroup)
        for (uint32_t ulRow = 0; ulRow < aspanMeters[ulGroup].size(); ++ulRow)
        {
            aspanMeters[ulGroup][ulRow] = fnMeter(ulRow);
            aspanBoxes[ulGroup][ulRow] = fnBox(WuxEditor::DEVICE, 0, OUTPUT_SOURCE_CODES[ulGroup], ulRow);
            // The loop counts groups from 0 but pcGetSourceBox from 1, hence the addition.
            // Analogue and AES rows all start as fed by output processing; of the Dante rows only
            // those below OUTPUTS do, and the rest start as unused.
            vSetSourceTypeColour(ulGroup + 1, ulRow, 0, ulRow < OUTPUTS ? OUTPUT_PROC_TYPE : UNUSED_TYPE);
        }
}

// Separate from vCreateSystemPage, but it completes the same m_cSystem. Both have to run before
// vLayoutSystemPage, which uses the address, subnet, lock and firmware controls without checking
// them.
void CWuxControlPanel::vCreateNetworkBlock(CEditorBuilder& cBuilder)
{
    vMakeNetworkBlock(cBuilder, SYSTEM_CODES, m_cSystem);
}

// Reads the device's state afresh on each call, so it has to be called again when the lock, the
// network editing or the firmware offer changes. An available update counts as offered only while
// the device is online.
void CWuxControlPanel::vShowSystemControls(bool bShow)
{
    vShowSystemPage(
        m_cSystem, bShow,
        CSystemPageState{.bLocked = m_pcDevice->bIsLocked(),
                         .bFirmwareOffered = m_pcDevice->bIsFirmwareUpdateAvailable() && m_pcDevice->m_bOnline,
                         .bNetworkEdit = m_pcDevice->bIsNetworkEditEnabled()});
}

// Works downwards through the network block, the lock and the firmware button, each placed from
// the one above, and then lays out the meters. Within a cell the meter comes before its boxes,
// which are measured from it.
void CWuxControlPanel::vLayoutSystemPage(int32_t lWidth, int32_t lHeight)
{
    const int32_t lThird = lWidth / 3;
    // The network block under the information box; the prefix ends with the address, "Apply" is as wide as
    // "Advanced".
    vLayoutNetworkBlock(m_cSystem, lThird + ulScale(36), lHeight / 2 + ulScale(95));
    const CXPRect& cIP = m_cSystem.pcIPAddress->m_cRect;
    const CXPRect cSubnet = m_cSystem.pcSubnet->m_cRect;
    m_cSystem.pcSubnet->vSetRect(CXPRect{cSubnet.left, cSubnet.top, cIP.right, cSubnet.bottom});
    const CXPRect& cAdvanced = m_cSystem.pcAdvanced->m_cRect;
    const CXPRect cApply = m_cSystem.pcApply->m_cRect;
    m_cSystem.pcApply->vSetRect(CXPRect{cAdvanced.left, cApply.top, cAdvanced.right, cApply.bottom});
    const int32_t lButtonLeft = lThird + ulScale(16);
    // Both buttons hang below the subnet field, so moving the network block moves them with it.
    vPlace(m_cSystem.pcLock, lButtonLeft, m_cSystem.pcSubnet->m_cRect.bottom + ulScale(50));
    const CXPRect& cLock = m_cSystem.pcLock->m_cRect;
    const CXPRect cFirmware = m_cSystem.pcUpgradeFirmware->m_cRect;
    const int32_t lFirmwareTop = cLock.bottom + ulScale(10);
    // The firmware button takes the lock button's width but keeps its own height.
    m_cSystem.pcUpgradeFirmware->vSetRect(CXPRect{lButtonLeft, lFirmwareTop, lButtonLeft + cLock.right - cLock.left,
                                                  lFirmwareTop + cFirmware.bottom - cFirmware.top});

    // Three columns of five bands; a meter takes its cell less the room of its boxes on the left.
    const int32_t lCell = lWidth / 24;
    const int32_t lBand = (lHeight - ulScale(100)) / 5;
    // The 24 cells are three columns of eight. At scale one, with a width of 2400 and a height of
    // 1100, a cell is 100 wide and a band 200 high. The first meter then covers 60 to 100 across
    // and 100 to 260 down, and the next band starts at 300.
    auto fnMeter = [&](CMeterControl* pcMeter, int32_t lColumn, int32_t lBandIndex, int32_t lCellIndex)
    {
        // The last band is tied to the page height to take up what the division by five drops. At
        // a height of 1103 the general sum would end at 1060, this one ends at 1063.
        const int32_t lBottom = lBandIndex == 4 ? lHeight - ulScale(40) : ulScale(60) + (lBandIndex + 1) * lBand;
        pcMeter->vSetRect(CXPRect{lColumn + lWidth / 48 + ulScale(10) + lCellIndex * lCell,
                                  ulScale(100) + lBandIndex * lBand, lColumn + (lCellIndex + 1) * lCell, lBottom});
    };
    // A meter's boxes stacked upward from its bottom, one unit apart.
    auto fnBoxes =
        [&](std::span<CTextControl* const> apcBoxes, const CMeterControl* pcMeter, int32_t lColumn, int32_t lCellIndex)
    {
        const CXPRect& cMeter = pcMeter->m_cRect;
        // For a meter from 100 to 260 a box is 32 high: box 0 covers 228 to 260 and box 1 covers
        // 195 to 227. The first source is therefore the lowest box.
        const int32_t lBoxHeight = (cMeter.bottom - cMeter.top) / 5;
        for (size_t ulBox = 0; ulBox < apcBoxes.size(); ++ulBox)
        {
            const auto lBox = static_cast<int32_t>(ulBox);
            // The box fills the cell from its left margin to 3 short of the meter, so its width
            // follows from the meter's position.
            apcBoxes[ulBox]->vSetRect(CXPRect{lColumn + ulScale(10) + lCellIndex * lCell,
                                              cMeter.bottom - (lBox + 1) * lBoxHeight - lBox, cMeter.left - ulScale(3),
                                              cMeter.bottom - lBox * lBoxHeight - lBox});
        }
    };
    const int32_t lInputs = 0;
    const int32_t lProcessing = lWidth / 3;
    const int32_t lOutputs = 2 * (lWidth / 3);
    for (int32_t lRow = 0; lRow < 8; ++lRow)
    {
        fnMeter(m_pcAnalogueInputMeter[static_cast<size_t>(lRow)], lInputs, 0, lRow);
        fnMeter(m_pcAESInputMeter[static_cast<size_t>(lRow)], lInputs, 1, lRow);
    }
    // Sixteen network channels need two bands: row 11 goes to band 2 + 1 = 3, cell 3.
    for (int32_t lRow = 0; lRow < static_cast<int32_t>(DANTE_OUTPUTS); ++lRow)
        fnMeter(m_pcDanteInputMeter[static_cast<size_t>(lRow)], lInputs, 2 + lRow / 8, lRow % 8);
    for (int32_t lRow = 0; lRow < 8; ++lRow)
        fnMeter(m_pcFailoverInputMeter[static_cast<size_t>(lRow)], lInputs, 4, lRow);
    for (int32_t lRow = 0; lRow < 8; ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        fnBoxes(m_pcFailoverSourceBox[ulRow], m_pcFailoverInputMeter[ulRow], lInputs, lRow);
    }
    // The processing column uses bands 0 and 1 alone, since the information box takes the lower
    // half of the page there.
    for (int32_t lRow = 0; lRow < 8; ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        fnMeter(m_pcInputProcMeter[ulRow], lProcessing, 0, lRow);
        fnBoxes(m_pcInputSourceBox[ulRow], m_pcInputProcMeter[ulRow], lProcessing, lRow);
    }
    for (int32_t lRow = 0; lRow < 8; ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        fnMeter(m_pcOutputProcMeter[ulRow], lProcessing, 1, lRow);
        fnBoxes(m_pcOutputSourceBox[ulRow], m_pcOutputProcMeter[ulRow], lProcessing, lRow);
    }
    for (int32_t lRow = 0; lRow < 8; ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        fnMeter(m_pcAnalogueOutputMeter[ulRow], lOutputs, 0, lRow);
        // A span of one element lets the single source box of an output go through the same lambda
        // as the stacked ones.
        fnBoxes({&m_pcAnalogueOutputSourceBox[ulRow], 1}, m_pcAnalogueOutputMeter[ulRow], lOutputs, lRow);
    }
    for (int32_t lRow = 0; lRow < 8; ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        fnMeter(m_pcAESOutputMeter[ulRow], lOutputs, 1, lRow);
        fnBoxes({&m_pcAESOutputSourceBox[ulRow], 1}, m_pcAESOutputMeter[ulRow], lOutputs, lRow);
    }
    for (int32_t lRow = 0; lRow < static_cast<int32_t>(DANTE_OUTPUTS); ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        fnMeter(m_pcDanteOutputMeter[ulRow], lOutputs, 2 + lRow / 8, lRow % 8);
        // The cell index wraps here as it does for the meter, otherwise the boxes of rows 8 and up
        // would land to the right of their meters.
        fnBoxes({&m_pcDanteOutputSourceBox[ulRow], 1}, m_pcDanteOutputMeter[ulRow], lOutputs, lRow % 8);
    }
}

// Paints in layers: the information box and its text, then the group boxes, then the row numbers.
// Meter groups are framed from the meters' rectangles, so the layout has to be done first.
void CWuxControlPanel::vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect cInformation{m_lWidth / 3 + ulScale(10), m_lHeight / 2, 2 * m_lWidth / 3 - ulScale(10),
                               m_lHeight - ulScale(6)};
    vSetPanelFontSize(12);
    if (bRectsMeet(cInformation, cDirty))
        vDarkBox(cContext, cInformation);
    const CXPRect cTitle{cInformation.left + ulScale(5), cInformation.top + ulScale(5), cInformation.right - ulScale(5),
                         cInformation.top + ulScale(25)};
    if (bRectsMeet(cTitle, cDirty))
        vDrawPanelText(cContext, cTitle, "Information", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    // The rectangle for a line reaches far below it; aligning the text to the top makes each line
    // sit at cLine.top.
    CXPRect cLine{cInformation.left + ulScale(5), cInformation.top + ulScale(35), cInformation.right - ulScale(5),
                  cInformation.bottom - ulScale(5)};
    for (const std::string& strLine : vecCompleteLines(m_pcDevice->strGetDeviceInfoText()))
    {
        if (bRectsMeet(cLine, cDirty))
            vDrawPanelText(cContext, cLine, strLine, FLAGS_LEFT_TOP);
        // Advances outside the dirty test, so a line that needs no painting still takes up its
        // place and those after it stay put.
        cLine.top += ulScale(15);
        cLine.bottom += ulScale(15);
    }
    // The version text belongs to the button and is left out while that is hidden. The core is
    // needed as well, since it holds the firmware record.
    if (m_cSystem.pcUpgradeFirmware->bIsVisible() && m_pcCore != nullptr)
    {
        const CXPRect& cButton = m_cSystem.pcUpgradeFirmware->m_cRect;
        // Moves a copy of the button's rectangle to the right by its own width plus 5, which puts
        // the text beside it at the same height.
        const int32_t lShift = cButton.right - cButton.left + ulScale(5);
        const auto ulAvailable = static_cast<uint32_t>(m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_WUX).m_lVersion);
        vDrawText(cContext, CXPRect{cButton.left + lShift, cButton.top, cButton.right + lShift, cButton.bottom},
                  "Oxygen", 10, strFirmwareVersion(ulAvailable) + " available", FLAGS_RIGHT_MIDDLE,
                  CXPColour{255, 255, 255, 0});
    }
    vDrawNetworkLabels(cContext, m_cSystem, cDirty, m_pcDevice->bIsNetworkEditEnabled());

    // The spans refer to the panel's own meter arrays and copy nothing, so a group is valid as
    // long as the panel is.
    struct CMeterGroup
    {
        std::span<CMeterControl* const> apcMeters;
        const char* pchHeading;
        CXPColour cOutline;
    };
    const CXPColour cWhite{255, 255, 255, 255};
    // The input and processing groups are outlined in the colours vSetSourceTypeColour gives to
    // sources of their type. Outputs are no source for anything, so they are white.
    const std::array<CMeterGroup, 9> acGroups = {
        CMeterGroup{m_pcAnalogueInputMeter, "Analogue Inputs", CXPColour{255, 0, 0, 255}},
        CMeterGroup{m_pcAESInputMeter, "AES Inputs", CXPColour{255, 0, 255, 0}},
        CMeterGroup{m_pcDanteInputMeter, "Dante Inputs", CXPColour{255, 0, 255, 255}},
        CMeterGroup{m_pcFailoverInputMeter, "Failover Inputs", CXPColour{255, 255, 0, 255}},
        CMeterGroup{m_pcInputProcMeter, "Input Processing", CXPColour{255, 255, 165, 0}},
        CMeterGroup{m_pcOutputProcMeter, "Output Processing", CXPColour{255, 128, 0, 128}},
        CMeterGroup{m_pcAnalogueOutputMeter, "Analogue Outputs", cWhite},
        CMeterGroup{m_pcAESOutputMeter, "AES Outputs", cWhite},
        CMeterGroup{m_pcDanteOutputMeter, "Dante Outputs", cWhite}};
    for (const CMeterGroup& cGroup : acGroups)
    {
        const CXPRect& cFirst = cGroup.apcMeters.front()->m_cRect;
        const CXPRect& cLast = cGroup.apcMeters.back()->m_cRect;
        // First and last meter span the group, even for Dante, whose rows run over two bands. At
        // scale one a group ending at 260 is framed to 270, and the next, starting at 300, from
        // 275, so 5 stay free between them.
        const CXPRect cBox{cFirst.left - ulScale(23), cFirst.top - ulScale(25), cLast.right + ulScale(3),
                           cLast.bottom + ulScale(10)};
        if (!bRectsMeet(cBox, cDirty))
            continue;
        vDarkBox(cContext, cBox, 3);
        vStrokeRoundedRect(cContext, cBox, static_cast<uint32_t>(ulScale(2)), 1, cGroup.cOutline);
        vSetPanelFontSize(10);
        vDrawPanelText(cContext, cBox, cGroup.pchHeading, FLAGS_CENTRE_TOP);
    }
    // A second pass, so that no group's dark box can be painted over numbers already drawn.
    for (const CMeterGroup& cGroup : acGroups)
        for (size_t ulRow = 0; ulRow < cGroup.apcMeters.size(); ++ulRow)
        {
            const CXPRect& cMeter = cGroup.apcMeters[ulRow]->m_cRect;
            // A strip 12 wide that ends 3 before the meter; the number stands at its top right.
            const CXPRect cNumber{cMeter.left - ulScale(15), cMeter.top, cMeter.left - ulScale(3), cMeter.bottom};
            vSetPanelFontSize(8);
            if (bRectsMeet(cNumber, cDirty))
                vDrawPanelText(cContext, cNumber, std::to_string(ulRow + 1), TEXT_RIGHT | TEXT_TOP);
        }
}

void CWuxControlPanel::vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The background is drawn from the panel's current size and its own font, so it follows a
    // resize without a layout step here.
    vDrawPresetsBackground(cContext, cDirty, m_cPresets, m_cPanelFont, m_lWidth, m_lHeight);
}
